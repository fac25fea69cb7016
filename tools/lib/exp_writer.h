// Writer of the export list "dll/system.exp": one table of {name hash,
// address}, big-endian, sorted by the hash taken as a signed number.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

struct ExpSymbol {
  std::string name;  // the name modules import
  u32 addr;
};

// Two different names that share a hash are both left out (a module could
// otherwise bind the wrong one) and reported in `dropped`; a module that
// needs one of them then fails its build. The same name twice is kept once.
std::vector<u8> exp_build(const std::vector<ExpSymbol>& symbols, std::vector<std::string>* dropped = nullptr);

struct ElfFileInfo;
// What a program exports to modules: its defined global functions and data,
// and each C runtime forwarder gh_rt_NAME under the plain NAME that compiled
// code calls.
std::vector<ExpSymbol> exp_symbols_of(const ElfFileInfo& program);

// One row of table 0 as the loader reads it.
struct ExpRow {
  s32 hash;
  u32 addr;
};
// Reads table 0 of a list as the loader does, checking what the loader
// relies on: the descriptors and the table inside the list, the table clear
// of the header and descriptors, and the rows sorted by signed hash with no
// hash twice (the loader's binary search). Throws std::runtime_error.
std::vector<ExpRow> exp_read(const std::vector<u8>& list);
// The address listed for `name`, or 0.
u32 exp_find(const std::vector<ExpRow>& rows, const std::string& name);
