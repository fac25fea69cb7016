/*
 * Pins down platform properties: arenas that are writable and lie below 2 GB, ptr32 fields that
 * refuse an address they cannot hold, float conversions that clamp, and Shift-JIS literals with
 * unsigned plain char.
 */
#include <gtest/gtest.h>
#include "base/types.h"
#include "sdk/os_arena.h"

TEST(GameMemory, ArenasLieBelowTwoGigabytesAndAreWritable) {
  for (void* p : {OSGetMEM1ArenaLo(), OSGetMEM2ArenaLo(), OSGetStackRegionLo()}) {
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(p), 0x80000000u);
    EXPECT_TRUE(OSIsGameMemory(p));
    *static_cast<volatile u32*>(p) = 0x12345678;
  }
  EXPECT_GE(static_cast<u8*>(OSGetMEM1ArenaHi()) - static_cast<u8*>(OSGetMEM1ArenaLo()), 24 << 20);
  EXPECT_GE(static_cast<u8*>(OSGetMEM2ArenaHi()) - static_cast<u8*>(OSGetMEM2ArenaLo()), 64 << 20);
  int stack_var = 0;
  EXPECT_FALSE(OSIsGameMemory(&stack_var));
}

TEST(GameMemory, Ptr32HoldsGameAndProgramAddresses) {
  static int program_global = 5;
  auto* game = static_cast<int*>(OSGetMEM2ArenaLo());
  *game = 9;
  // b points at a static of the program, so the program's own data must lie below 4 GB too.
  ptr32<int> a = game, b = &program_global, n = nullptr;
  EXPECT_EQ(*a, 9);
  EXPECT_EQ(*b, 5);
  EXPECT_FALSE(n);
  EXPECT_EQ(a.get(), game);
}

TEST(GameMemoryDeathTest, Ptr32RefusesAnAddressAboveFourGigabytes) {
  // Only bit 33 is set, so plain truncation to 32 bits would silently give a null pointer.
  auto* high = reinterpret_cast<int*>(std::uintptr_t{1} << 33);
  EXPECT_DEATH({ ptr32<int> p = high; (void)p; }, "does not fit a 32-bit field");
}

TEST(Float, ConversionSaturatesLikeTheOriginal) {
  EXPECT_EQ(f2i_sat(1e20f), 0x7fffffff);
  EXPECT_EQ(f2i_sat(-1e20f), static_cast<s32>(0x80000000u));
  EXPECT_EQ(f2i_sat(__builtin_nanf("")), 0);
  EXPECT_EQ(f2i_sat(-2.7f), -2);
  EXPECT_EQ(f2u_sat(-3.0f), 0u);
  // 5e9 exceeds 4294967295, so it clamps to the maximum.
  EXPECT_EQ(f2u_sat(5e9f), 0xffffffffu);
}

TEST(Charset, NarrowLiteralsAreShiftJis) {
  const char* s = "あ";
  EXPECT_EQ(static_cast<u8>(s[0]), 0x82);
  EXPECT_EQ(static_cast<u8>(s[1]), 0xA0);
  EXPECT_EQ(s[2], 0);
  // With a signed char this would be -1.
  char c = static_cast<char>(0xFF);
  EXPECT_GT(static_cast<int>(c), 0);  // plain char is unsigned
}
