// The game's one pseudo-random generator, shared by the main program and the
// modules (modules call it as rand/srand through the export list). It is not
// the C library's: libraries in this process must not move the game's sequence.
#pragma once
#include "base/types.h"

// next = next * 1103515245 + 12345 (mod 2^32), kGameRandPowerOn at power-on;
// returns (next >> 16) & 32767.
inline constexpr u32 kGameRandPowerOn = 1;
s32 game_rand();
void game_srand(u32 seed);
