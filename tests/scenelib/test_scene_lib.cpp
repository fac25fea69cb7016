// The shared scene library's units built as host code (with the sanitizers
// in that preset): its tables and bodies tested in-process.
#include <gtest/gtest.h>
#include "scp_src/common/scene.h"

namespace {
// The story flags done_func reads and writes.
constexpr u32 kWatched[] = {13, 728, 731, 734, 737, 742, 1253, 1254, 1255, 1256, 1257};

std::vector<u32> set_flags() {
  std::vector<u32> on;
  for (u32 f : kWatched)
    if (flag_bit(f)) on.push_back(f);
  return on;
}
}  // namespace

// Leaving a scene: the set-up state ends, flag 13 goes, and each of the five
// carried flags sets its partner while staying set itself.
TEST(SceneLib, DoneFuncClearsFlag13AndCarriesTheFiveFlags) {
  struct Case {
    std::vector<u32> before, after;
  } cases[] = {
      {{734}, {734, 1255}},
      {{13, 728, 742}, {728, 742, 1253, 1257}},
      {{731, 737}, {731, 737, 1254, 1256}},
      {{1253}, {1253}},  // a target alone stays as it was
      {{}, {}},
  };
  for (const Case& c : cases) {
    for (u32 f : kWatched) flag_bit_clr(f);
    for (u32 f : c.before) flag_bit_set(f);
    init_func_flag = 2;
    done_func();
    EXPECT_EQ(set_flags(), c.after) << "first flag set before: " << (c.before.empty() ? 0 : c.before[0]);
    EXPECT_EQ(init_func_flag, 0);
  }
  flag_bit_set(734);
  init_func_flag = 1;
  scp_done_func();  // the same body under its library name
  EXPECT_TRUE(flag_bit(1255));
  EXPECT_EQ(init_func_flag, 0);
}
