// The licence tables and the group mask of the shared scene library, as
// host code. The rows expected here are written from the tables' own
// description, the texts as their Shift-JIS bytes.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "game/game_env.h"
#include "scp_src/common/scene.h"

namespace {
// Building a std::string from a null pointer is undefined, so a null table text becomes "(null)"
// and fails its comparison instead of crashing the run.
std::string text(const char* s) { return s ? s : "(null)"; }
}  // namespace

// Samples five rows by index; the empty rows 0 and 28 must have group 0 and texts that are ""
// rather than null.
TEST(SceneLibLicence, NameRowsHoldTheirGroupAndShiftJisTexts) {
  struct Row {
    s32 id, group;
    const char *job, *rank;
  } rows[] = {
      {0, 0, "", ""},
      {6, 0x1, "\x76\x75\x72\x65\x64\x69\x83\x4b\x81\x5b\x83\x68", "\x83\x74\x83\x40\x83\x43\x83\x75\x83\x58\x83\x5e\x81\x5b"},
      {28, 0, "", ""},
      {67, 0x2000, "\x83\x52\x81\x5b\x83\x66\x83\x42\x83\x6c\x81\x5b\x83\x5e\x81\x5b", "\x83\x75\x83\x89\x83\x43\x83\x5f\x83\x8b"},
      {71, 0x4000, "\x83\x58\x83\x43\x81\x5b\x83\x70\x81\x5b", "\x83\x5f\x83\x58\x83\x67\x83\x7d\x83\x58\x83\x5e\x81\x5b"},
  };
  for (const Row& r : rows) {
    const _LICENSE_NAME& n = license_name[r.id];
    EXPECT_EQ(n.zero, 0) << r.id;
    EXPECT_EQ(n.group, r.group) << r.id;
    // text() yields a std::string, so the bytes are compared, not the pointers.
    EXPECT_EQ(text(n.job), r.job) << r.id;
    EXPECT_EQ(text(n.rank), r.rank) << r.id;
  }
}

// Covers rows 0 to 23 once each; in every expected row next is now + 1.
TEST(SceneLibLicence, PromotionRowsInTheirOrder) {
  struct Row {
    s32 row, desk, job, now, next;
  } rows[] = {
      {0, 1, 4, 2, 3},     {1, 2, 5, 7, 8},     {2, 2, 6, 8, 9},     {3, 2, 9, 20, 21},   {4, 2, 10, 21, 22},
      {5, 2, 11, 22, 23},  {6, 2, 12, 33, 34},  {7, 2, 20, 34, 35},  {8, 2, 21, 35, 36},  {9, 2, 22, 36, 37},
      {10, 1, 23, 3, 4},   {11, 4, 14, 43, 44}, {12, 4, 15, 44, 45}, {13, 4, 16, 45, 46}, {14, 4, 17, 46, 47},
      {15, 4, 18, 68, 69}, {16, 4, 19, 69, 70}, {17, 4, 43, 70, 71}, {18, 4, 31, 38, 39}, {19, 4, 32, 39, 40},
      {20, 4, 33, 40, 41}, {21, 4, 34, 41, 42}, {22, 1, 30, 4, 5},   {23, 4, 7, 9, 10},
  };
  // A changed row count stops the build until the list above is brought in line.
  static_assert(sizeof rows / sizeof rows[0] == kWorkLicenseRows);
  for (const Row& r : rows) {
    const _WORK_LICENSE& w = work_license[r.row];
    EXPECT_EQ(w.desk, r.desk) << r.row;
    EXPECT_EQ(w.job, r.job) << r.row;
    EXPECT_EQ(w.now, r.now) << r.row;
    EXPECT_EQ(w.next, r.next) << r.row;
  }
}

// The groups of the held licences: each group bit once; the empty rows add
// nothing.
TEST(SceneLibLicence, GroupMaskOfTheHeldLicences) {
  struct Case {
    std::initializer_list<s32> held;
    s32 mask;
  } cases[] = {
      {{1, 7, 33, 71}, 0x4043},
      {{0, 28, 29, 30, 31, 32}, 0},
      {{2, 3, 6, 12}, 0x5},
      {{}, 0},
  };
  for (const Case& c : cases) {
    // GameEnv outlives each case, so bits left set would leak into the next mask.
    std::memset(GameEnv.license, 0, sizeof GameEnv.license);
    for (s32 n : c.held) byte_bit_set(GameEnv.license, u32(n), true);
    // An empty list has no first element to read, hence the -1 label.
    EXPECT_EQ(scp_get_license0(), c.mask) << "first held " << (c.held.size() ? *c.held.begin() : -1);
  }
  std::memset(GameEnv.license, 0, sizeof GameEnv.license);
  for (s32 n : {1, 7, 33, 71}) byte_bit_set(GameEnv.license, u32(n), true);
  // One shared bit is enough: the mask is 0x4043, and 0x44 meets it only in 0x40, while 0x8 meets
  // nothing.
  EXPECT_NE(scp_chk_license0(0x44), 0);
  EXPECT_EQ(scp_chk_license0(0x8), 0);
  // Leaves no held licences behind for later tests in the same process.
  std::memset(GameEnv.license, 0, sizeof GameEnv.license);
}
