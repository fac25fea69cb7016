// Writer of the export list "dll/system.exp": one table of {name hash,
// address}, big-endian, sorted by the hash taken as a signed number.
#pragma once
#include <string>
#include <vector>
#include "engine/types.h"

struct ExpSymbol {
  std::string name;  // the name modules import
  u32 addr;
};

// Throws when two different names share a hash (a module could bind the
// wrong one) or an address does not fit 32 bits.
std::vector<u8> exp_build(const std::vector<ExpSymbol>& symbols);
