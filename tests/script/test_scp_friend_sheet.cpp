// The friend sheet's texts as scripts read them, the full-friendship set-up,
// and the named constants of the game-state operations.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/p_param.h"
#include "menu/ruv_pages.h"
#include "tests/script/scp_state_fixture.h"

using namespace state_test;

namespace {
// Checks what scripts read from the friend sheet and what the full-friendship set-up leaves in the
// game state. The reader tests compare getters with the rows the fixture loaded, for friends with
// and without a row and for texts with no terminator. The set-up test plants uneven friend levels
// and spare items in GameEnv, runs the set-up twice, then reads items, points, licences, jobs and
// flags back. The last test needs no fixture, since it only compares constant tables with literal
// lists.
class FriendSheet : public StateTest {};

TEST_F(FriendSheet, ReadersWithAndWithoutARow) {
  struct Case {
    s32 id;
    const char* name;  // null: no row
    const char* type;
    // param is the parameter number a script gets, not the index stored in the row: friend 1
    // expects 14 with ＨＰ, the first entries of friend_param_type and friend_param_name.
    s32 up, param;
    const char* param_name;
    const char* pride;
  } cases[] = {
      {1, "Mira", "pal", 5, 14, "ＨＰ", colony_pride_id2char(1)},
      {3, "Kai", "", -1, 3, "集中力", colony_pride_id2char(5)},
      {2, "Bob", "rival", 2, 0, "デバッグ", ""},  // param_type 6
      {9, nullptr, nullptr, 0, 0, "デバッグ", nullptr},
      {0, nullptr, nullptr, 0, 0, "デバッグ", nullptr},
  };
  // Without a row the four text getters answer null, but the numbers are 0 and the parameter name
  // is still a real string. Friend 2 shows the same fallback for a row whose param_type lies
  // outside the five known parameters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.name) {
      EXPECT_STREQ(scp_friend_name_get(c.id), c.name);
      EXPECT_STREQ(scp_friend_type_get(c.id), c.type);
      EXPECT_STREQ(scp_get_friend_type(c.id), c.type);
      EXPECT_STREQ(scp_get_friend_pride(c.id), c.pride);
    } else {
      EXPECT_EQ(scp_friend_name_get(c.id), nullptr);
      EXPECT_EQ(scp_friend_type_get(c.id), nullptr);
      EXPECT_EQ(scp_get_friend_type(c.id), nullptr);
      EXPECT_EQ(scp_get_friend_pride(c.id), nullptr);
    }
    EXPECT_EQ(scp_friend_param_up_get(c.id), c.up);
    EXPECT_EQ(scp_get_friend_pride_up(c.id), c.up);
    EXPECT_EQ(scp_friend_param_type_get(c.id), c.param);
    EXPECT_STREQ(scp_friend_param_name_get(c.id), c.param_name);
  }
}

TEST_F(FriendSheet, TextsFillingTheirFieldsEndWithinThem) {
  // The writer keeps a terminator in every text: damaged after loading.
  COLONY_PARAM_SHEET_TAG* row = find_COLONY_PARAM_SHEET(1);
  ASSERT_NE(row, nullptr);
  // Filling the whole field overwrites its terminator, so a getter that trusted one would run on
  // into whatever follows. The different letters make such a run visible in the comparison.
  std::memset(row->name, 'a', sizeof row->name);
  std::memset(row->type, 'b', sizeof row->type);
  std::memset(row->place, 'c', sizeof row->place);
  EXPECT_EQ(std::string(scp_friend_name_get(1)), std::string(32, 'a'));
  EXPECT_EQ(std::string(scp_friend_type_get(1)), std::string(20, 'b'));
  EXPECT_EQ(std::string(scp_get_friend_type(1)), std::string(20, 'b'));
}

TEST_F(FriendSheet, FullFriendshipsTwiceLeaveOneCopyOfEachGivenItem) {
  GameEnv.friend_level[9] = 7;    // friend 10: point 6, kept
  GameEnv.friend_level[18] = 1;   // friend 19: point 0, kept
  // With the one character 2 carries, four copies of item 20 exist before the set-up, and exactly
  // one may remain.
  GameEnv.item[20] = 3;
  ASSERT_EQ(map_chara_item_add(2, 20, 0), 0);
  ASSERT_EQ(map_chara_item_add(2, 24, 1), 0);  // a hover board fitted
  GameEnv.item[24] = 2;
  set_tomo5_sub();
  // The second run must change nothing: no second copy of an item and no job entered again.
  set_tomo5_sub();
  for (s32 id : {20, 21, 22, 23, 25, 26, 27}) EXPECT_EQ(check_item_num_all(id), 1) << id;
  // The total of one is also the bag's count, so the copy that character 2 carried is gone.
  EXPECT_EQ(GameEnv.item[20], 1);
  EXPECT_EQ(check_item_num_all(24), 0);
  for (s32 k = 1; k <= 21; ++k) {
    // Points read one below the stored level, so the planted 7 stays 6 and the planted 1 stays 0.
    // Friend 15 ends at 1 and the others at 4.
    const s32 want = k == 10 ? 6 : k == 19 ? 0 : k == 15 ? 1 : 4;
    EXPECT_EQ(scp_friend_point_get(k), want) << k;
  }
  EXPECT_EQ(scp_friend_point_get(22), -1);
  for (s32 l : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 33, 34, 35, 36, 37, 38,
                39, 40, 41, 42, 68, 69, 70})
    EXPECT_NE(scp_license_get(l), 0) << l;
  // These numbers lie between or just outside the granted ones, so a grant by whole ranges would
  // fail here.
  for (s32 l : {0, 6, 10, 11, 13, 14, 24, 28, 43, 67, 71}) EXPECT_EQ(scp_license_get(l), 0) << l;
  // Jobs in the order they were taken, each with value 3.
  const s32 jobs[] = {1,  2,  3,  4,  13, 23, 28, 29, 30, 5,  6,  18, 19, 43, 12, 20, 9, 10,
                      24, 25, 26, 27, 21, 22, 31, 32, 33, 34};
  for (size_t i = 0; i < std::size(jobs); ++i) {
    EXPECT_EQ(GameEnv.work[i][0], jobs[i]) << i;
    EXPECT_EQ(GameEnv.work[i][1], 3) << i;
  }
  // The list has 28 jobs, so slot 28 must be empty; a repeated job from the second run would show
  // up here.
  EXPECT_EQ(GameEnv.work[std::size(jobs)][0], 0);
  for (u32 f : {742u, 1638u, 318u, 319u, 321u, 1321u, 1322u, 408u, 351u, 352u, 745u, 1148u, 36u, 757u, 758u})
    EXPECT_TRUE(flag_bit(f)) << f;
  EXPECT_EQ(flag_int(20), 1);
  EXPECT_EQ(flag_int(51), 50);
  EXPECT_EQ(scp_people_rank_id_get(1), 6);
  EXPECT_EQ(scp_people_rank_get(1), 4);
}

// Numbers as the game's rules state them.
TEST(StateConstants, KeyItemsPetsAndFriendParameters) {
  // Comparing whole vectors fixes length and order as well as the values.
  EXPECT_EQ(std::vector<s32>(std::begin(kScpKeyItems), std::end(kScpKeyItems)),
            (std::vector<s32>{1, 120, 121, 224, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250}));
  EXPECT_EQ(std::vector<s32>(std::begin(kScpPetChara), std::end(kScpPetChara)),
            (std::vector<s32>{9, 10, 11, 12, 13, 14, 15, 8}));
  // This table runs parallel to friend_param_name below: 14 goes with ＨＰ, 16 with ＦＰ, 0 with パワー.
  // Reordering one alone would give scripts the wrong name.
  EXPECT_EQ(std::vector<s32>(std::begin(friend_param_type), std::end(friend_param_type)),
            (std::vector<s32>{14, 16, 0, 2, 3}));
  const char* names[] = {"ＨＰ", "ＦＰ", "パワー", "健康度", "集中力"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(friend_param_name[i], names[i]) << i;
  for (s32 n = 0; n < kScpStatNum; ++n) {
    // Numbers 15 and 17 are the current HP and FP, which have no raise block, so their block is
    // negative and their limits are not checked.
    const bool raised = n != 15 && n != 17;
    EXPECT_EQ(kScpStat[n].block >= 0, raised) << n;
    if (raised) {
      // Only number 7, sincerity, may go below zero.
      EXPECT_EQ(kScpStat[n].lo, n == 7 ? -5 : 0) << n;
    }
    if (raised) {
      EXPECT_EQ(kScpStat[n].hi, 999) << n;
    }
  }
}
}  // namespace
