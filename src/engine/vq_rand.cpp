/*
 * Steps one 32-bit state shared by both pairs of entry points; from seed 1 the first result is
 * 16838.
 */
#include "engine/vq_rand.h"

namespace {
u32 g_next = kGameRandPowerOn;
}

s32 game_rand() {
  g_next = g_next * 1103515245u + 12345u;
  return static_cast<s32>((g_next >> 16) & 32767);
}

void game_srand(u32 seed) { g_next = seed; }

extern "C" {
int gh_rt_rand() { return game_rand(); }
void gh_rt_srand(unsigned seed) { game_srand(seed); }
}
