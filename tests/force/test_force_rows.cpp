// The force table made from its rows: the filled ids, the functions that
// rows share, the empty ids, and ids past the table.
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include "force/eff_func.h"

namespace {
TEST(ForceRows, FilledSharedAndEmpty) {
  force_test_reset();
  std::set<s32> filled;
  for (s32 i = 1; i <= 12; ++i) filled.insert(i);
  for (s32 i = 17; i <= 28; ++i) filled.insert(i);
  for (s32 i : {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 50, 52, 53, 54, 55, 56, 57, 58, 59, 60, 80, 139, 140, 141,
                142, 210, 211, 212, 213, 214})
    filled.insert(i);
  for (s32 i = 192; i <= 208; ++i) filled.insert(i);
  ASSERT_EQ(filled.size(), 71u);
  ASSERT_EQ(force_rows_c, 71);
  std::set<s32> rows;
  for (s32 k = 0; k < force_rows_c; ++k) rows.insert(force_rows[k].id);
  EXPECT_EQ(rows, filled);
  for (s32 id = 0; id < FORCE_TBL_SIZE; ++id)
    EXPECT_EQ(force_tbl[id] != nullptr, filled.count(id) == 1) << "id " << id;
  EXPECT_EQ(force_func_of(256), nullptr);
  EXPECT_EQ(force_func_of(300), nullptr);
  EXPECT_EQ(force_func_of(-1), nullptr);
  // Rows share a choreography: 36..38 run 33..35's, 54 53's, 140 26's;
  // every other row its own of the same number.
  const std::map<s32, const char*> shared = {
      {36, "f033_func"}, {37, "f034_func"}, {38, "f035_func"}, {54, "f053_func"}, {140, "f026_func"}};
  for (s32 k = 0; k < force_rows_c; ++k) {
    const ForceRow& r = force_rows[k];
    char own[16];
    std::snprintf(own, sizeof own, "f%03d_func", r.id);
    const auto it = shared.find(r.id);
    EXPECT_EQ(std::string(r.name), it == shared.end() ? own : it->second) << "id " << r.id;
  }
}
}  // namespace
