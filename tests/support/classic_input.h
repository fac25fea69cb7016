// Scripted input lines (docs/input.md) for the classic controller shared by
// the battle runs.
#pragma once
#include <string>

// A throw: the right stick tilted for three frames before frame f, let go
// at f.
inline std::string classic_throw(int f) {
  return std::to_string(f - 3) + "-" + std::to_string(f - 1) + " wpad0 - cstick=127,0\n";
}
