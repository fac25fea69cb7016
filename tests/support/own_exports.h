// This test program's exports and the export list mkexp makes of them for
// gamehost, read from the program's own file once a process: the file does
// not change while it runs, and reading its symbol table (50-120 MB mapped)
// is most of a start-up test's set-up under the sanitizers. A death test's
// child reads them once more.
#pragma once
#include <vector>
#include "tests/support/own_program.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"

namespace gh_test {

inline const std::vector<ExpSymbol>& own_symbols() {
  static const std::vector<ExpSymbol> syms = exp_symbols_of(elf_read_file(own_program_bytes()));
  return syms;
}

inline const std::vector<u8>& own_export_list() {
  static const std::vector<u8> list = exp_build(own_symbols());
  return list;
}

}  // namespace gh_test
