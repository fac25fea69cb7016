// The force-pack entries of the bonbon and hit-volume forces (3, 4, 8, 17,
// 22, 53, 54, 56), written by tools/disc/force_bonbon_entries.cpp.
#pragma once
#include <functional>
#include "base/types.h"

// Calls ball(n, frames, from, to, lift) for each entry n: a ball of its own
// colour over `frames`, swelling from `from` to `to`, `lift` over its place.
void force_bonbon_entries(const std::function<void(s32 n, s16 frames, f32 from, f32 to, f32 lift)>& ball);
