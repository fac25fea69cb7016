// Shared by the particle units: a checked set's tables.
#pragma once
#include "sdk/ptcl.h"

namespace ptcl {
struct SetView {
  const char* names;  // textures × kNameSize
  u32 textures, effects;
};
// The set's checks, filling view (when given) from a sound set.
const char* walk_set(const void* data, u32 size, SetView* view);
// Entry of a checked texture pack by name, -1 when absent.
s32 texture_index(const void* tex, const char* name);
}  // namespace ptcl
