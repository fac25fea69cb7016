// Writer of the pack container ("vqfa"), shared by every tool and test fixture.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

struct PackEntry {
  std::string name;
  std::vector<u8> data;  // empty = an absent entry (size 0)
};

// loc_size 0 picks the smallest directory entry (4-byte multiple) that holds
// the longest name; entry data starts at multiples of `align`. Throws
// std::invalid_argument on a name that does not fit or holds a zero byte, an
// alignment that is not a power of two up to 32768, a pack past 2 GB.
std::vector<u8> pack_build(const std::vector<PackEntry>& entries, int loc_size = 0, int align = 32);
