// Shared test entry: maps game memory before any test runs.
#include <gtest/gtest.h>
#include "sdk/os_arena.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  OSInitMemory();
  return RUN_ALL_TESTS();
}
