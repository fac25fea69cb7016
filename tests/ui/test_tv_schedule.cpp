// The TV schedule and channel list over writer-made sheets: the daily step,
// the list's order, its start of programmes and its chains, the rows the
// sheet check takes out, and hostile saves that must reach nothing outside
// the programme records.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/game_env.h"
#include "menu/ruv_tv.h"
#include "script/scp_state.h"
#include "tests/ui/tv_fixture.h"

using tvtest::Prg;
using tvtest::TvSheet;
using tvtest::TvWorld;

namespace {
// Serial 1 (10 episodes, hands over to 2), serial 2 (10, re-runs), random
// 3 (4 episodes), a linked series 4 -> 5 -> 6 -> 4 headed by 4, and 7 whose
// end hands over to 9 further up (9 re-runs itself).
const std::vector<Prg> kSchedule = {
    {1, 2, 10, 0, 2, "all"}, {2, 2, 10, 0, 0, "all"}, {3, 3, 4, 2, 0, "all"},
    {4, 1, 3, 1, 5, "all"},  {5, 1, 3, 0, 6, "all"},  {6, 1, 3, 0, 4, "all"},
    {7, 4, 2, 0, 9, "all"},  {9, 4, 2, 0, 0, "all"},
};

struct Step {
  const char* what;
  s32 id;
  u32 on_air;
  std::vector<u32> watched;
  u32 saved_day;  // tv_update_day before the step
  u32 day;
  u32 want;  // episode on air after the step
  s32 other;  // a second programme to check (0 none) and its episode after
  u32 other_want;
};

const Step kSteps[] = {
    {"unwatched: waits", 2, 4, {}, 0, 5, 4, 0, 0},
    {"watched: the next episode", 2, 4, {4}, 0, 5, 5, 0, 0},
    {"same day again: nothing", 2, 4, {4}, 5, 5, 4, 0, 0},
    {"an earlier saved day: runs", 2, 4, {4}, 4, 5, 5, 0, 0},
    {"last of 10 with its end link: off air, the link at 1", 1, 10, {10}, 0, 5, 0, 2, 1},
    {"last of 10, end link 0: re-runs from 1", 2, 10, {10}, 0, 5, 1, 0, 0},
    {"a saved day of -1 counts as 0", 2, 1, {1}, u32(-1), 1, 2, 0, 0},
    {"a saved day of 5000 counts as 0", 2, 1, {1}, 5000, 1, 2, 0, 0},
    {"episode 0: off air, nothing moves", 2, 0, {0, 1}, 0, 5, 0, 0, 0},
    {"episode 21 of 10: off air, nothing moves", 2, 21, {}, 0, 5, 21, 0, 0},
    {"episode 255: off air, nothing moves", 2, 255, {}, 0, 5, 255, 0, 0},
};
}  // namespace

TEST(TvSchedule, DailyStepTable) {
  TvSheet sheet(kSchedule, 10);
  for (const Step& c : kSteps) {
    TvWorld world("east", c.day);
    GameEnv.tv_update_day = s32(c.saved_day);
    TvWorld::air(c.id, c.on_air);
    for (u32 e : c.watched) TvWorld::seen(c.id, e);
    const u32 flags = GameEnv.tv_info[c.id][1];
    TvPrgUpdata();
    EXPECT_EQ(TvWorld::on(c.id), c.want) << c.what;
    EXPECT_EQ(GameEnv.tv_info[c.id][1], flags) << c.what << ": watched flags stay";
    if (c.other) {
      EXPECT_EQ(TvWorld::on(c.other), c.other_want) << c.what;
    }
    if (c.saved_day < c.day || c.saved_day > 999) {
      EXPECT_EQ(GameEnv.tv_update_day, s32(c.day)) << c.what;
    }
  }
}

// A re-run programme advances again the next day because its episode 1 was
// watched; a programme started further up the ids is examined again the
// same day.
TEST(TvSchedule, RestartsAndHandOversOverDays) {
  TvSheet sheet(kSchedule, 10);
  TvWorld world("east", 2);
  TvWorld::air(2, 10);
  TvWorld::seen(2, 10);
  TvWorld::seen(2, 1);
  TvPrgUpdata();
  EXPECT_EQ(TvWorld::on(2), 1u);
  TvPrgUpdata();
  EXPECT_EQ(TvWorld::on(2), 1u) << "same day";
  TvWorld::day(3);
  TvPrgUpdata();
  EXPECT_EQ(TvWorld::on(2), 2u);

  TvWorld::air(7, 2);
  TvWorld::seen(7, 2);
  TvWorld::seen(9, 1);  // already seen: 9 moves on at once
  TvWorld::day(4);
  TvPrgUpdata();
  EXPECT_EQ(TvWorld::on(7), 0u);
  EXPECT_EQ(TvWorld::on(9), 2u);
}

// A random programme draws among the unwatched episodes, and any episode
// once every one has been seen.
TEST(TvSchedule, RandomProgrammeDraws) {
  TvSheet sheet(kSchedule, 10);
  std::vector<bool> drawn(5);
  for (u32 seed = 1; seed <= 40; ++seed) {
    TvWorld world("east", 2);
    game_srand(seed);
    TvWorld::air(3, 2);
    TvWorld::seen(3, 2);
    TvWorld::seen(3, 4);
    TvPrgUpdata();
    const u32 e = TvWorld::on(3);
    EXPECT_TRUE(e == 1 || e == 3) << "seed " << seed << " drew " << e;
    for (u32 k = 1; k <= 4; ++k) TvWorld::seen(3, k);
    TvWorld::day(3);
    TvPrgUpdata();
    ASSERT_GE(TvWorld::on(3), 1u);
    ASSERT_LE(TvWorld::on(3), 4u);
    drawn[TvWorld::on(3)] = true;
  }
  EXPECT_TRUE(drawn[1] && drawn[2] && drawn[3] && drawn[4]) << "all watched: any episode, the old one too";
}

namespace {
struct ListCase {
  const char* what;
  std::vector<Prg> rows;
  const char* region;
  std::vector<std::pair<s32, u32>> before;  // programmes on air before
  std::vector<s32> want;                    // listed ids
};
const ListCase kLists[] = {
    {"genres 1..5, then ids; other regions skipped; 0 and 6 never listed",
     {{1, 5, 2, 0, 0, "all"}, {2, 2, 2, 0, 0, "east"}, {3, 1, 2, 0, 0, "west"}, {4, 1, 2, 0, 0, "east"},
      {5, 0, 2, 0, 0, "all"}, {6, 6, 2, 0, 0, "all"}, {7, 2, 2, 0, 0, "all"}},
     "east", {}, {4, 2, 7, 1}},
    {"a region beginning with 0 receives nothing", {{1, 1, 2, 0, 0, "all"}}, "0", {}, {}},
    {"all is received everywhere else", {{1, 1, 2, 0, 0, "all"}}, "north", {}, {1}},
    {"more than 7: the first 7", {{1, 1, 2, 0, 0, "all"}, {2, 1, 2, 0, 0, "all"}, {3, 1, 2, 0, 0, "all"},
      {4, 1, 2, 0, 0, "all"}, {5, 1, 2, 0, 0, "all"}, {6, 1, 2, 0, 0, "all"}, {7, 1, 2, 0, 0, "all"},
      {8, 1, 2, 0, 0, "all"}, {9, 1, 2, 0, 0, "all"}},
     "east", {}, {1, 2, 3, 4, 5, 6, 7}},
    {"a chain listed by its head's first member on air",
     {{1, 1, 3, 1, 2, "all"}, {2, 1, 3, 0, 3, "all"}, {3, 1, 3, 0, 1, "all"}}, "east", {{3, 2}}, {3}},
    {"a chain with none on air: the head put on air",
     {{1, 1, 3, 1, 2, "all"}, {2, 1, 3, 0, 3, "all"}, {3, 1, 3, 0, 1, "all"}}, "east", {}, {1}},
    {"a chain member with a save's episode past its end is off air",
     {{1, 1, 3, 1, 2, "all"}, {2, 1, 3, 0, 1, "all"}}, "east", {{2, 21}}, {1}},
};
}  // namespace

TEST(TvList, RowsTable) {
  for (const ListCase& c : kLists) {
    TvSheet sheet(c.rows, s32(c.rows.size()) + 1);
    TvWorld world(c.region);
    for (auto [id, e] : c.before) TvWorld::air(id, e);
    s32 type[TV_LIST_ROWS], num[TV_LIST_ROWS];
    const s32 n = tv_list_build(type, num);
    ASSERT_EQ(n, s32(c.want.size())) << c.what;
    for (s32 k = 0; k < n; ++k) {
      EXPECT_EQ(type[k], c.want[k]) << c.what << " row " << k;
      EXPECT_EQ(u32(num[k]), TvWorld::on(type[k])) << c.what << " row " << k;
      EXPECT_GE(num[k], 1) << c.what << " row " << k << ": listed on air";
    }
    for (s32 k = n; k < TV_LIST_ROWS; ++k) EXPECT_EQ(type[k], 0) << c.what;
  }
}

// The list puts unlinked programmes on air (a random one at any episode)
// and leaves them on air whatever the page does next.
TEST(TvList, PutsProgrammesOnAir) {
  TvSheet sheet({{1, 1, 5, 0, 0, "all"}, {2, 3, 6, 2, 0, "all"}}, 3);
  TvWorld world;
  TvWorld::air(1, 4);
  s32 type[TV_LIST_ROWS], num[TV_LIST_ROWS];
  ASSERT_EQ(tv_list_build(type, num), 2);
  EXPECT_EQ(num[0], 4) << "already on air";
  EXPECT_GE(num[1], 1);
  EXPECT_LE(num[1], 6);
  const u32 random_ep = TvWorld::on(2);
  EXPECT_EQ(tv_list_build(type, num), 2);
  EXPECT_EQ(TvWorld::on(2), random_ep) << "on air stays on air";
  // Without a current field nothing is received.
  CurrentFld = nullptr;
  EXPECT_EQ(tv_list_build(type, num), 0);
}

// Only ids 1..tag_max-1 (at most 31) are scheduled and listed.
TEST(TvList, IdsAtOrAboveTheCountAreNeverReached) {
  TvSheet sheet({{1, 1, 2, 0, 0, "all"}, {2, 1, 2, 0, 0, "all"}, {3, 1, 2, 0, 0, "all"}}, 3);
  TvWorld world("east", 3);
  s32 type[TV_LIST_ROWS], num[TV_LIST_ROWS];
  EXPECT_EQ(tv_list_build(type, num), 2);
  TvWorld::air(3, 1);
  TvWorld::seen(3, 1);
  TvPrgUpdata();
  EXPECT_EQ(TvWorld::on(3), 1u);
}

namespace {
struct Refusal {
  const char* what;
  Prg row;
  const char* line;
};
}  // namespace

// Rows the schedule could not follow are taken out at load, each with a
// development line; the rows beside them stay.
TEST(TvSheetCheck, RefusesRowsTheScheduleCannotFollow) {
  const Refusal kRows[] = {
      {"id 32", {32, 1, 2, 0, 0, "all"}, "programme 32 refused: id above 31"},
      {"id 300", {300, 1, 2, 0, 0, "all"}, "programme 300 refused: id above 31"},
      {"no episodes", {5, 1, 0, 0, 0, "all"}, "programme 5 refused: episodes 0"},
      {"21 episodes", {6, 1, 21, 0, 0, "all"}, "programme 6 refused: episodes 21"},
      {"a link to 40", {7, 1, 2, 0, 40, "all"}, "programme 7 refused: link to 40"},
      {"a link to no row", {8, 1, 2, 0, 30, "all"}, "programme 8 refused: link to a missing programme 30"},
  };
  for (const Refusal& c : kRows) {
    TvSheet sheet({{1, 1, 2, 0, 0, "all"}, c.row});
    EXPECT_NE(find_TV_PARAM_SHEET(1), nullptr) << c.what;
    EXPECT_EQ(find_TV_PARAM_SHEET(c.row.id), nullptr) << c.what;
    EXPECT_TRUE(param_test::dev_message(c.line)) << c.what;
  }
  // A head whose chain runs into a ring without it: the head goes, the
  // ring's members stay (never listed, never walked for ever).
  TvSheet sheet({{9, 1, 2, 1, 10, "all"}, {10, 1, 2, 0, 11, "all"}, {11, 1, 2, 0, 10, "all"},
                 {12, 1, 2, 1, 13, "all"}, {13, 1, 2, 0, 12, "all"}});
  EXPECT_EQ(find_TV_PARAM_SHEET(9), nullptr);
  EXPECT_TRUE(param_test::dev_message("programme 9 refused: chain not back at its head from 10"));
  EXPECT_NE(find_TV_PARAM_SHEET(10), nullptr);
  EXPECT_NE(find_TV_PARAM_SHEET(12), nullptr) << "a chain that returns to its head stays";
}

// Hostile sheets and saves leave every byte outside the programme records
// as it was, and every step ends.
TEST(TvSheetCheck, HostileSavesAndSheetsWriteNothingOutsideTheRecords) {
  // 40 rows (more than the 32 records): ids 1..31 of every kind, 32 and
  // 300 refused, a ring without its head.
  std::vector<Prg> rows = {{1, 1, 2, 0, 0, "all"}, {2, 1, 20, 2, 0, "all"}, {3, 1, 3, 1, 4, "all"},
                           {4, 1, 3, 0, 3, "all"},  {31, 1, 2, 0, 0, "all"}, {32, 1, 2, 0, 0, "all"},
                           {300, 1, 2, 1, 0, "all"}, {9, 1, 2, 1, 10, "all"}, {10, 1, 2, 0, 11, "all"},
                           {11, 1, 2, 0, 10, "all"}, {12, 5, 21, 0, 0, "all"}, {13, 5, 0, 2, 0, "all"},
                           {14, 2, 2, 0, 40, "all"}};
  for (s32 id = 15; id <= 30; ++id) rows.push_back({id, 1 + id % 5, 1 + id % 20, id % 3, 0, "all"});
  TvSheet sheet(rows, 40);
  for (u32 bad : {0u, 21u, 255u, 0xffffffffu}) {
    TvWorld world("east", 9);
    for (s32 i = 0; i < TV_IDS; ++i) GameEnv.tv_info[i][0] = bad, GameEnv.tv_info[i][1] = 0xffffffffu;
    GameEnv.tv_update_day = -1;
    static _GAME_ENV before;
    before = GameEnv;
    TvPrgUpdata();
    s32 type[TV_LIST_ROWS], num[TV_LIST_ROWS];
    tv_list_build(type, num);
    for (s32 k = 0; k < TV_LIST_ROWS; ++k) EXPECT_LT(type[k], TV_IDS);
    const u8* a = reinterpret_cast<const u8*>(&before);
    const u8* b = reinterpret_cast<const u8*>(&GameEnv);
    const size_t lo = offsetof(_GAME_ENV, tv_info), hi = lo + sizeof GameEnv.tv_info;
    const size_t day = offsetof(_GAME_ENV, tv_update_day);
    for (size_t i = 0; i < sizeof GameEnv; ++i) {
      if ((i >= lo && i < hi) || (i >= day && i < day + 4)) continue;
      ASSERT_EQ(a[i], b[i]) << "byte " << i << " with episodes " << bad;
    }
    EXPECT_EQ(GameEnv.tv_update_day, 9);
    EXPECT_EQ(GameEnv.tv_info[0][0], bad) << "record 0 is not used";
  }
}

// Watched bits land where the script calls read them and where the save
// image's numbering puts them (byte 0 of the word most significant).
TEST(TvWatched, BitsReadBackAndLieAtTheImageBytes) {
  TvWorld world;
  for (s32 e : {1, 8, 20}) tv_mark_watched(5, e);
  tv_mark_watched(5, 21);
  tv_mark_watched(32, 1);
  tv_mark_watched(0, 1);
  for (s32 e = 0; e <= 21; ++e) EXPECT_EQ(scp_tv_story_islook(5, e) != 0, e == 1 || e == 8 || e == 20) << e;
  EXPECT_EQ(scp_tv_look_flg_get(5), 0x02011000u);
  EXPECT_EQ(GameEnv.tv_info[0][1], 0u);
  static u8 img[GAME_ENV_SIZE];
  game_env_to_image(GameEnv, img);
  const u8* w = img + 8176 + 5 * 8 + 4;  // tv_info[5][1]
  EXPECT_EQ(w[0], 0x02);  // episode 1: bit 1 of byte 0
  EXPECT_EQ(w[1], 0x01);  // episode 8: bit 0 of byte 1
  EXPECT_EQ(w[2], 0x10);  // episode 20: bit 4 of byte 2
  EXPECT_EQ(w[3], 0x00);
}
