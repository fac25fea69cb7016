// The small records of GameEnv that scripts keep: per-character records, bit
// records, counters, held jobs, move packs, the one-word box, the countdown
// timer and the string list.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include "engine/vq_sys.h"
#include "ui/ruv_data.h"
#include "tests/script/scp_state_fixture.h"

using namespace state_test;

namespace {
class Records : public StateTest {};

TEST_F(Records, CharacterRecordsOutsideOneToThreeReadZeroAndStoreNothing) {
  EXPECT_EQ(scp_people_rank_id_set(1, 6), 6);
  EXPECT_EQ(scp_people_rank_id_get(1), 6);
  EXPECT_EQ(scp_people_rank_get(1), 4);
  EXPECT_EQ(scp_people_rank_id_set(2, 7), 7);
  EXPECT_EQ(scp_people_rank_get(2), 0);  // no such row
  EXPECT_EQ(scp_today_job_id_set(3, 12), 12);
  EXPECT_EQ(GameEnv.today_job_id[2], 12);
  const _GAME_ENV before = GameEnv;
  for (s32 c : {0, 4, -1, INT_MIN, INT_MAX}) {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    scp_people_rank_id_set(c, 6);
    scp_today_job_id_set(c, 6);
    EXPECT_EQ(scp_people_rank_id_get(c), 0) << c;
    EXPECT_EQ(scp_people_rank_get(c), 0) << c;
    EXPECT_EQ(scp_ruv_photo_get(c), -1) << c;
    EXPECT_EQ(scp_ruv_photo_set(c, 3), -1) << c;
    EXPECT_TRUE(dev_line_starts("scp_people_rank_id_set: ")) << c;
  }
  EXPECT_EQ(std::memcmp(&before, &GameEnv, sizeof GameEnv), 0);
}

TEST_F(Records, PhotoChangesReloadOnlyWhenTheyChangeSomething) {
  EXPECT_EQ(scp_ruv_photo_set(2, 5), 5);
  EXPECT_EQ(scp_ruv_photo_get(2), 5);
  EXPECT_EQ(ruv_photo_data[1].no, 5);  // reloaded
  ruv_photo_data[1].no = -7;           // so that a reload would show
  EXPECT_EQ(scp_ruv_photo_set(2, 5), -1);  // unchanged
  EXPECT_EQ(scp_ruv_photo_set(2, 65), -1);
  EXPECT_EQ(scp_ruv_photo_get(2), 5);
  EXPECT_EQ(ruv_photo_data[1].no, -7);
  EXPECT_EQ(scp_ruv_photo_set(2, 64), 64);
  EXPECT_EQ(ruv_photo_data[1].no, 64);
}

TEST_F(Records, BitRecordsUseTheByteNumberingAndAnswerTheMaskedBit) {
  scp_treasure_open_set(1000, 1);
  scp_treasure_open_set(1009, 7);
  scp_treasure_open_set(7975, 1);
  EXPECT_EQ(GameEnv.common_open[0], 0x01020000u);  // bit n & 7 of byte n >> 3, bytes in stored order
  EXPECT_EQ(GameEnv.common_open[217], 0x80u);
  scp_treasure_open_set(1009, 0);
  EXPECT_EQ(GameEnv.common_open[0], 0x01000000u);
  scp_catalog_set(3);
  scp_catalog_set(511);
  EXPECT_EQ(scp_catalog_get(3), 8);
  EXPECT_EQ(scp_catalog_get(511), 128);
  EXPECT_EQ(GameEnv.catalog[63], 0x80);
  EXPECT_EQ(scp_catalog_get(4), 0);
  EXPECT_EQ(scp_word_set(255), 255);
  EXPECT_EQ(GameEnv.word[31], 0x80);
  EXPECT_EQ(scp_word_set(256), 256);  // ignored
  GameEnv.tv_info[2][1] = 0x01020000u;
  EXPECT_EQ(scp_tv_look_flg_get(2), 0x01020000u);
  EXPECT_EQ(scp_tv_story_islook(2, 0), 1);
  EXPECT_EQ(scp_tv_story_islook(2, 9), 2);
  EXPECT_EQ(scp_tv_story_islook(2, 1), 0);
  // Indices outside their records: nothing read or written, a line each.
  const _GAME_ENV before = GameEnv;
  const struct {
    void (*call)();
    const char* line;
  } bad[] = {
      {[] { scp_treasure_open_set(999, 1); }, "scp_treasure_open_set: 999 outside 1000..7975"},
      {[] { scp_treasure_open_set(7976, 1); }, "scp_treasure_open_set: 7976 outside 1000..7975"},
      {[] { scp_catalog_set(512); }, "scp_catalog_set: 512 outside 0..511"},
      {[] { EXPECT_EQ(scp_catalog_get(-1), 0); }, "scp_catalog_get: -1 outside 0..511"},
      {[] { EXPECT_EQ(scp_word_set(-3), -3); }, "scp_word_set: -3 outside 0..255"},
      {[] { scp_license_set(128); }, "scp_license_set: 128 outside 0..127"},
      {[] { scp_license_off(-1); }, "scp_license_off: -1 outside 0..127"},
      {[] { EXPECT_EQ(scp_tv_look_flg_get(32), 0u); }, "scp_tv_look_flg_get: 32 outside 0..31"},
      {[] { EXPECT_EQ(scp_tv_story_islook(2, 32), 0); }, "scp_tv_story_islook: 32 outside 0..31"},
      {[] { EXPECT_EQ(scp_secret_key_set(64), 0); }, "scp_secret_key_set: 64 outside 0..63"},
      {[] { EXPECT_EQ(scp_secret_key_get(INT_MIN), 0); }, "scp_secret_key_get: -2147483648 outside 0..63"},
  };
  for (const auto& b : bad) {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    b.call();
    EXPECT_TRUE(has_dev_line(b.line)) << b.line;
  }
  EXPECT_EQ(std::memcmp(&before, &GameEnv, sizeof GameEnv), 0);
}

TEST_F(Records, LicencesRecomputeEquipmentOnlyWhenTheyChange) {
  const s32 power = pc_param_work[1].equip_up.power;
  EXPECT_EQ(scp_license_set(1), 1);  // +3 power for character 1
  EXPECT_EQ(pc_param_work[1].equip_up.power, power + 3);
  EXPECT_EQ(scp_license_get(1), 2);
  EXPECT_EQ(trace_count("licence 1 taken: equipment of 1 and 2 recomputed"), 1);
  EXPECT_EQ(scp_license_set(1), 1);  // held: not recomputed
  EXPECT_EQ(trace_count("licence 1 taken: equipment of 1 and 2 recomputed"), 1);
  EXPECT_EQ(scp_license_off(9), 9);  // not held: nothing
  EXPECT_EQ(trace_count("licence 9 given up: equipment of 1 recomputed"), 0);
  EXPECT_EQ(scp_license_off(1), 1);
  EXPECT_EQ(scp_license_get(1), 0);
  EXPECT_EQ(pc_param_work[1].equip_up.power, power);
  EXPECT_EQ(trace_count("licence 1 given up: equipment of 1 recomputed"), 1);
}

TEST_F(Records, CountersAndSingleValues) {
  s32 last = 0;
  for (int i = 0; i < 120; ++i) last = scp_secret_key_set(63);
  EXPECT_EQ(last, 99);
  EXPECT_EQ(scp_secret_key_get(63), 99);
  GameEnv.secret_key[5] = -8;  // a damaged count starts again from 0
  EXPECT_EQ(scp_secret_key_set(5), 0);
  EXPECT_EQ(scp_situation_set(200), -56);
  EXPECT_EQ(scp_situation_get(), -56);
}

TEST_F(Records, HeldJobsOverwriteAndCloseUp) {
  EXPECT_EQ(scp_work_info_set(5, 0), 0);
  EXPECT_EQ(scp_work_info_set(6, 0), 0);
  EXPECT_EQ(scp_work_info_set(7, 1), 1);
  EXPECT_EQ(scp_work_info_set(6, 300), 44);  // in place, as a signed byte
  EXPECT_EQ(GameEnv.work[1][0], 6);
  EXPECT_EQ(scp_work_info_get(6), 44);
  EXPECT_EQ(scp_work_info_off(5), 1);
  EXPECT_EQ(GameEnv.work[0][0], 6);
  EXPECT_EQ(GameEnv.work[1][0], 7);
  EXPECT_EQ(GameEnv.work[2][0], 0);
  EXPECT_EQ(scp_work_info_get(0), 0);  // the free pair's value
  EXPECT_EQ(scp_work_info_get(5), -1);
  EXPECT_EQ(scp_work_info_off(5), 0);
  EXPECT_EQ(scp_work_info_get(262), 44);  // compared as a signed byte: job 6
  for (auto& w : GameEnv.work) w[0] = 9, w[1] = 2;
  EXPECT_EQ(scp_work_info_set(10, 3), -1);
  EXPECT_EQ(scp_work_info_off(9), 1);
  EXPECT_EQ(GameEnv.work[255][0], 0);
  EXPECT_EQ(GameEnv.work[254][0], 9);
}

TEST_F(Records, DayPayOfOpenJobsSumsWithoutOverflow) {
  struct Case {
    std::vector<std::pair<s8, s8>> work;
    s32 want;
  } cases[] = {
      {{{1, 0}}, 100},
      {{{1, 0}, {2, 0}, {3, 0}}, 999999999},  // 4,000,000,100 held to the money range
      {{{1, 1}, {2, 5}}, 0},                  // every value non-zero
      {{{9, 0}, {1, 0}}, 100},                // job 9 has no row
      {{{-3, 0}, {1, 0}}, 100},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.work, 0, sizeof GameEnv.work);
    for (size_t i = 0; i < c.work.size(); ++i) GameEnv.work[i][0] = c.work[i].first, GameEnv.work[i][1] = c.work[i].second;
    EXPECT_EQ(scp_1day_salary_get(), c.want) << c.work.size();
  }
}

TEST_F(Records, MovePacks) {
  scp_movepack_learning("t01");
  EXPECT_EQ(GameEnv.movepack_flag, 8u);  // the row's f_movepack2 is 3
  scp_movepack_learning("nowhere");
  scp_movepack_learning(nullptr);
  EXPECT_EQ(GameEnv.movepack_flag, 8u);
  scp_movepack_onoff(0);
  EXPECT_EQ(scp_movepack_check(), 4);
  scp_movepack_onoff(1);
  EXPECT_EQ(scp_movepack_check(), 0);
  struct Case {
    s32 op;
    u32 a, b;
  } cases[] = {{0, 2, 8}, {1, 8, 8}, {2, 2, 2}, {3, 10, 2}, {4, 0, 2}, {5, 8, 2}, {-1, 8, 2}};
  for (const Case& c : cases) {
    GameEnv.movepack_flag = 8;
    GameEnv.movepack_flag2 = 2;
    scp_movepack_flag_operation(c.op);
    EXPECT_EQ(GameEnv.movepack_flag, c.a) << c.op;
    EXPECT_EQ(GameEnv.movepack_flag2, c.b) << c.op;
  }
}

// The one-word box with the party's four sums at 1 and day 10 on "t01",
// whose one-word region is "port". The sheet holds rows 3, 1, 2, 4 in that
// order; 2 needs day 5, 4 an affection sum of 1.
class Words : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    prepare();
  }
  void prepare() {
    for (s32 stat : {6, 7, 8, 9}) scp_pc_param_set(1, stat, 1, 0);
    game_day_set(GameEnv.headline, 10);
    GameEnv.item[9] = 1;
  }
  // Finds and stores words until none is found; the ids stored.
  std::vector<s32> fill() {
    std::vector<s32> got;
    while (scp_single_word_check()) {
      got.push_back(stock_id);
      EXPECT_EQ(scp_single_word_set(), 1);
    }
    return got;
  }
};

TEST_F(Words, CandidatesFromRowOneOnInSheetOrder) {
  EXPECT_EQ(fill(), (std::vector<s32>{1, 2, 4}));  // row 3 stands before row 1: never reached
  EXPECT_EQ(GameEnv.single_word_c, 3);
  EXPECT_EQ(stock_id, 0);
  EXPECT_EQ(scp_single_word_set(), 0);  // nothing waiting
}

TEST_F(Words, WhatStopsTheSearch) {
  const struct {
    const char* what;
    void (*change)(Words&);
  } cases[] = {
      {"no box in the bag", [](Words&) { GameEnv.item[9] = 0; }},
      {"a map without a region", [](Words& t) { t.map("c01"); }},
      {"no map", [](Words& t) { t.map(nullptr); }},
      {"a party sum of 0", [](Words&) { scp_pc_param_set(1, 9, -1, 0); }},
      {"no row 1", [](Words& t) {
         t.load(sheets("row\nid = 3\nregional[0] = port\nrow\nid = 5\nregional[0] = port\n"));
         t.prepare();
       }},
      {"rows 1 only, already stored", [](Words& t) {
         t.load(sheets("row\nid = 3\nregional[0] = port\nrow\nid = 1\nregional[0] = port\n"));
         t.prepare();
         GameEnv.single_word[0] = 1;
         GameEnv.single_word_c = 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(sheets());
    prepare();
    ASSERT_EQ(scp_single_word_param_check(), 1);
    stock_id = 0;
    c.change(*this);
    EXPECT_EQ(scp_single_word_check(), 0);
    EXPECT_EQ(stock_id, 0);
  }
}

// Region names compare exactly: a map whose region is empty (not "0", which
// is none) matches a row's unused, empty regional names.
TEST_F(Words, AnEmptyRegionEqualsAnEmptyRegionalName) {
  alignas(MAPFLAG_PARAM_SHEET_TAG) u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)];
  std::memcpy(row, slot.map_flag, sizeof row);
  std::memset(reinterpret_cast<MAPFLAG_PARAM_SHEET_TAG*>(row)->single_name, 0, 15);
  slot.map_flag = row;
  EXPECT_EQ(scp_single_word_check(), 1);
}

TEST_F(Words, NewWordsLastFirstThenRandomCandidatesThenANewCycle) {
  fill();
  EXPECT_EQ(scp_single_word_get(), 300004);
  EXPECT_EQ(scp_single_word_get(), 300002);
  EXPECT_EQ(scp_single_word_get(), 300001);
  // Each cycle shows every word once, in a random order: after the same
  // first word, the next is not always the same one.
  std::map<s32, std::set<s32>> next_after;
  for (int cycle = 0; cycle < 12; ++cycle) {
    std::vector<s32> order;
    for (int i = 0; i < 3; ++i) order.push_back(scp_single_word_get());
    EXPECT_EQ(std::set<s32>(order.begin(), order.end()), (std::set<s32>{300001, 300002, 300004})) << cycle;
    next_after[order[0]].insert(order[1]);
  }
  size_t most = 0;
  for (const auto& [first, nexts] : next_after) most = std::max(most, nexts.size());
  EXPECT_EQ(most, 2u);
}

TEST_F(Words, TheBoxHoldsAHundredAndDamagedEntriesAreSkipped) {
  GameEnv.single_word_c = 99;
  stock_id = 5;
  EXPECT_EQ(scp_single_word_set(), 2);
  EXPECT_EQ(GameEnv.single_word_c, 100);
  stock_id = 7;
  EXPECT_EQ(scp_single_word_set(), 0);
  EXPECT_EQ(GameEnv.single_word[100], 0);
  GameEnv.single_word_c = 250;  // from a damaged save: held to 100
  EXPECT_EQ(scp_single_word_set(), 0);
  EXPECT_EQ(GameEnv.single_word_c, 100);
  // Stored ids outside 1..127 are never shown or marked; a word without a
  // row is shown as nothing.
  GameEnv.single_word_c = 2;
  GameEnv.single_word[0] = 200;
  GameEnv.single_word[1] = 127;
  EXPECT_EQ(scp_single_word_get(), 0);  // 127 is new but has no row
  EXPECT_TRUE(word_bit(GameEnv.single_word2, 127));
  for (int w = 0; w < 3; ++w) EXPECT_EQ(GameEnv.single_word2[w] | GameEnv.single_word3[w], 0u) << w;  // 200 lands nowhere
  GameEnv.single_word_c = 0;
  stock_id = 200;
  EXPECT_EQ(scp_single_word_set(), 0);
  EXPECT_EQ(GameEnv.single_word_c, 0);
}

TEST_F(Records, TimerCountsSecondsOutlivesTheSceneAndEnds) {
  EXPECT_EQ(scp_timer_get(), -1);
  EXPECT_EQ(scp_timer_pause(), -1);
  scp_timer_start(2);
  scp_timer_start(50);  // one exists: nothing
  EXPECT_EQ(scp_timer_get(), 2);
  frames(29);
  EXPECT_EQ(scp_timer_get(), 2);
  frame();
  EXPECT_EQ(scp_timer_get(), 1);
  EXPECT_EQ(scp_timer_pause(), 1);
  frames(90);
  EXPECT_EQ(scp_timer_get(), 1);
  MapJumpDoneExe();  // a scene change
  EXPECT_EQ(scp_timer_depause(), 1);
  frames(90);
  EXPECT_EQ(scp_timer_get(), 0);
  scp_timer_end();
  frame();
  EXPECT_EQ(scp_timer_get(), -1);
  EXPECT_EQ(scp_timer_depause(), -1);
  EXPECT_EQ(trace_count("battle timer start 2 2 1"), 1);
  EXPECT_EQ(trace_count("battle timer end"), 1);
}

TEST_F(Records, StringListCallsPassThrough) {
  EXPECT_EQ(scp_strlist_add("abc", 30), 1);
  EXPECT_EQ(scp_strlist_add("de", 10), 2);
  EXPECT_EQ(scp_strlist_sub("abc"), 1);
  scp_strlist_end();
  EXPECT_EQ(trace_count("strlist add abc 30 -> 1"), 1);
  EXPECT_EQ(trace_count("strlist sub abc -> 1"), 1);
  EXPECT_EQ(trace_count("strlist end"), 1);
}
}  // namespace
