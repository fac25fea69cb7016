// mkexp PROGRAM OUT: writes the export list of PROGRAM (gamehost) to OUT.
#include <cstdio>
#include <exception>
#include <set>
#include <stdexcept>
#include "engine/vq_dll.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkexp PROGRAM OUT\n");
    return 2;
  }
  try {
    auto syms = exp_symbols_of(elf_read_file(read_whole_file(argv[1])));
    std::vector<std::string> dropped;
    auto list = exp_build(syms, &dropped);
    for (const auto& n : dropped) std::fprintf(stderr, "mkexp: %s left out: its hash is shared\n", n.c_str());
    // Read back as the loader reads it: every name kept at its address, and
    // the names the loader checks at start-up present.
    auto rows = exp_read(list);
    std::set<std::string> gone(dropped.begin(), dropped.end());
    for (const ExpSymbol& s : syms)
      if (!gone.count(s.name) && exp_find(rows, s.name) != s.addr)
        throw std::runtime_error(s.name + " does not read back at its address");
    for (const char* n : kDllOwnExports)
      if (!exp_find(rows, n)) throw std::runtime_error(std::string(n) + " is not exported: gamehost would refuse the list");
    std::filesystem::path out(argv[2]);
    disc_write_file(out.parent_path(), out.filename().string(), list);
    std::printf("mkexp: %zu names exported to %s\n", (list.size() - 16) / 8, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkexp: %s\n", e.what());
    return 1;
  }
  return 0;
}
