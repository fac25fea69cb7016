/*
 * Pins the first three values of game_rand from its starting state and checks that game_srand(1)
 * restarts the same sequence.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "engine/vq_rand.h"

TEST(GameRand, SequenceFromPowerOnAndUntouchedByTheCLibrary) {
  // next = 1 * 1103515245 + 12345 = 0x41C67E56 (mod 2^32) -> (next >> 16) & 32767 = 16838.
  std::srand(99);
  (void)std::rand();
  EXPECT_EQ(game_rand(), 16838);
  EXPECT_EQ(game_rand(), 5758);
  EXPECT_EQ(game_rand(), 10113);
  game_srand(1);
  EXPECT_EQ(game_rand(), 16838);
}
