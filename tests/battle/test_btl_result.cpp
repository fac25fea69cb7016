// The battle's rewards over the disc's sheets (the reward enemies 110 to
// 113, characters 1 to 3 with their level rows): experience, money and
// drops per defeated enemy with their clamps, level rises, growth chips,
// the kill record and the broken-part list, the story count.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "battle/btl_result.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "tests/support/btl_fixture.h"

using namespace param_test;

namespace {
// The ids double as indices into GameEnv.item and as the values expected in item_type, so they
// have to match the item rows built by disc_tables().
constexpr s32 kHerb = 1, kRed = 232, kBlue = 234, kGreen = 236;

class BattleResult : public LoaderTest {
 protected:
  std::vector<u8> bytes;
  // Kept as a member because param_data_prepare is given its address. TearDown resets the
  // parameter data while the image is still alive, since gtest destroys members only after
  // TearDown.
  std::unique_ptr<GuardedImage> img;
  void SetUp() override {
    LoaderTest::SetUp();
    btl_fixture::reset();
    param_data_reset();
    QuietStderr quiet;
    bytes = param_pack_build(disc_tables());
    img = std::make_unique<GuardedImage>(bytes);
    param_data_prepare(img->data, static_cast<u32>(bytes.size()));
    // A fixed seed makes the draws repeatable. The checks still use ranges where a reward is
    // drawn, so they don't depend on the exact sequence.
    game_srand(kGameRandPowerOn);
    GameEnv.money = 0;
    GameFlag = 0;
    std::memset(GameEnv.item, 0, sizeof GameEnv.item);
  }
  void TearDown() override {
    param_data_reset();
    GameFlag = 0;
    LoaderTest::TearDown();
  }
  static _BTL_RESULT& r() { return bsys.result; }
};

// Gives a reference into the live save, so writes through it are seen by the reward code. There is
// no null check: the id needs a loaded character record.
_PC_SAVE& save_of(s32 id) { return *pc_param_rec(id)->save; }
}  // namespace

// One case a row: the set-up (party, defeated enemies, state), the opt of
// battle_result_end, then the checks.
TEST_F(BattleResult, RewardsOfTheDefeated) {
  // The lambdas capture nothing and work on the global battle state. An ASSERT in a check leaves
  // only that lambda, so the remaining cases still run.
  struct Case {
    const char* name;
    std::function<void()> setup;
    s32 opt;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"extinguished: money and drops, no experience",
       [] {
         btl_fixture::party_member(0, 1);
         btl_fixture::defeated(0, 110, btl_stat::ENEMY | btl_stat::EXTINGUISH);
         btl_fixture::defeated(1, 110, btl_stat::ENEMY | btl_stat::EXTINGUISH2);
       },
       btl_reward::ALL,
       [] {
         EXPECT_EQ(r().experience, 0);
         EXPECT_EQ(save_of(1).exp, 0);
         // The band covers two enemies together, and the recorded sum must equal the purse because
         // the purse started at 0.
         EXPECT_GE(GameEnv.money, 40);
         EXPECT_LE(GameEnv.money, 60);
         EXPECT_EQ(r().money, GameEnv.money);
         // The first drop always; the second's name begins with '0'.
         EXPECT_EQ(r().item_c, 2);
         ASSERT_EQ(r().item_type_c, 1);
         EXPECT_EQ(r().item_type[0], kHerb);
         EXPECT_EQ(r().item_type_num[0], 2);
         EXPECT_EQ(GameEnv.item[kHerb], 2);
       }},
      {"a dead member gets nothing, each standing one every enemy's whole experience",
       [] {
         btl_fixture::party_member(0, 1);
         btl_fixture::party_member(1, 2);
         btl_fixture::party_member(2, 3);
         btl_fixture::member(1).ctrl |= btl_ctrl::DEAD;
         btl_fixture::member(1).hp = 0;
         btl_fixture::defeated(0, 110);
         btl_fixture::defeated(1, 110);
         btl_fixture::defeated(2, 112);
       },
       btl_reward::EXPERIENCE,
       [] {
         EXPECT_GE(r().experience, 21);
         EXPECT_LE(r().experience, 29);
         // Experience is not shared out: characters 1 and 3 each receive the full sum of the three
         // enemies, not half of it.
         EXPECT_EQ(save_of(1).exp, r().experience);
         EXPECT_EQ(save_of(3).exp, r().experience);
         EXPECT_EQ(save_of(2).exp, 0);
         EXPECT_EQ(GameEnv.money, 0);  // no money bit
         EXPECT_EQ(r().item_c, 0);     // no drops bit
       }},
      {"reversed ranges give their low end; a drop no item row carries is skipped",
       [] {
         btl_fixture::party_member(0, 1);
         btl_fixture::defeated(0, 111);
       },
       btl_reward::ALL,
       [] {
         EXPECT_EQ(r().experience, 20);
         EXPECT_EQ(GameEnv.money, 30);
         EXPECT_TRUE(dev_message("no item row"));
         // Whether the red piece falls is left to chance. The loop accepts an empty list and only
         // demands that nothing else was recorded.
         for (s32 k = 0; k < r().item_c; ++k) EXPECT_EQ(r().item[k], kRed);
       }},
      {"a no-money battle pays nothing",
       [] {
         GameFlag |= GAME_FLAG_NO_MONEY;
         // A purse that isn't empty shows that the flag leaves the money alone rather than
         // clearing it. Experience is still paid.
         GameEnv.money = 500;
         btl_fixture::defeated(0, 110);
       },
       btl_reward::ALL,
       [] {
         EXPECT_EQ(GameEnv.money, 500);
         EXPECT_EQ(r().money, 0);
         EXPECT_GE(r().experience, 10);
       }},
      {"chance class -1 never drops, -8 (remainder 0) always",
       [] {
         for (s32 k = 0; k < 30; ++k) btl_fixture::defeated(k, 112);
       },
       btl_reward::DROPS,
       [] {
         // One drop from each of the 30 enemies: the class -8 item falls every time and the class
         // -1 item adds nothing.
         EXPECT_EQ(r().item_c, 30);
         ASSERT_EQ(r().item_type_c, 1);
         EXPECT_EQ(r().item_type[0], kBlue);
         EXPECT_EQ(GameEnv.item[2], 0);  // the stone
       }},
      {"64 drops at most, the distinct list counted, the bag held at 99",
       [] {
         GameEnv.item[kHerb] = 90;
         // Two sure drops from 40 enemies would make 80. The list fills after 32 enemies, which
         // gives 32 of each kind. The bag would reach 90 + 32 = 122 herbs and is held at 99, while
         // item_type_num still reports 32.
         for (s32 k = 0; k < 40; ++k) btl_fixture::defeated(k, 113);
       },
       btl_reward::DROPS,
       [] {
         EXPECT_EQ(r().item_c, 64);
         ASSERT_EQ(r().item_type_c, 2);
         EXPECT_EQ(r().item_type[0], kGreen);
         EXPECT_EQ(r().item_type[1], kHerb);
         EXPECT_EQ(r().item_type_num[0], 32);
         EXPECT_EQ(r().item_type_num[1], 32);
         EXPECT_STREQ(r().item_type_name[1], "薬草");
         EXPECT_EQ(GameEnv.item[kHerb], 99);
         EXPECT_EQ(GameEnv.item[kGreen], 32);
       }},
      {"money held at 999,999,999, the change actually made recorded",
       [] {
         // Only 9 more fit below the limit, so result.money must hold 9 and not the larger amount
         // drawn.
         GameEnv.money = 999999990;
         btl_fixture::defeated(0, 110);
       },
       btl_reward::MONEY,
       [] {
         EXPECT_EQ(GameEnv.money, 999999999);
         EXPECT_EQ(r().money, 9);
       }},
      {"experience held at 9,999,999 (member and sum)",
       [] {
         btl_fixture::party_member(0, 1);
         save_of(1).exp = 9999995;
         // Set before the call to show that battle_result_end adds to the sum already there: with
         // at least 10 more, 9,999,990 passes the limit.
         r().experience = 9999990;
         btl_fixture::defeated(0, 110);
       },
       btl_reward::EXPERIENCE,
       [] {
         EXPECT_EQ(save_of(1).exp, 9999999);
         EXPECT_EQ(r().experience, 9999999);
       }},
      {"a rise over three levels",
       [] {
         btl_fixture::party_member(1, 3);
         // One enemy 110 gives at least 10, so the total is 805 or more, enough for level 4 in a
         // single step from level 1.
         save_of(3).exp = 795;
         btl_fixture::defeated(0, 110);
       },
       btl_reward::EXPERIENCE,
       [] {
         // The level-up arrays go by party slot, not by character: character 3 sits in slot 1, and
         // slot 0 stays 0.
         EXPECT_EQ(r().lv_up_no[1], 1);
         EXPECT_EQ(r().lv_up_id[1], 3);
         EXPECT_EQ(r().lv_old[1], 1);
         EXPECT_EQ(r().lv_new[1], 4);
         EXPECT_EQ(save_of(3).lv, 4);
         EXPECT_EQ(r().lv_up_no[0], 0);
         const _PC_PARAM_WORK* pc = pc_param_rec(3);
         // The combatant holds its own copies of the maxima, so a rise must refresh them from the
         // character's new values.
         EXPECT_EQ(btl_fixture::member(1).hp_max, pc->now.hp_max);
         EXPECT_EQ(btl_fixture::member(1).fp_max, pc->now.force_max);
       }},
      {"growth chips and banked experience with the experience bit",
       [] {
         btl_fixture::party_member(0, 1);
         save_of(1).exp2 = 50;
         // A reference to the two bytes in the save, so the assignments below equip the item
         // directly.
         u8(&slot)[2] = save_of(1).equip.btl_item[0];
         slot[0] = 82, slot[1] = 4;  // the growth chip
       },
       btl_reward::EXPERIENCE,
       [] {
         // The chip adds 10 to 20 % of the 100 the next level needs.
         EXPECT_GE(save_of(1).exp2, 60);
         EXPECT_LE(save_of(1).exp2, 70);
         // The chip's share enters the bank before the bank is paid into exp, which began at 0.
         // The bank itself is not emptied by this call.
         EXPECT_EQ(save_of(1).exp, save_of(1).exp2);
       }},
      {"without the experience bit the chips and the bank wait",
       [] {
         btl_fixture::party_member(0, 1);
         save_of(1).exp2 = 50;
       },
       btl_reward::DROPS,
       [] {
         EXPECT_EQ(save_of(1).exp2, 50);
         EXPECT_EQ(save_of(1).exp, 0);
       }},
  };
  // SetUp runs once for the whole table, so each row has to restore the battle, seed, money,
  // flags, bag and party itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    btl_fixture::reset();
    game_srand(kGameRandPowerOn);
    GameEnv.money = 0;
    GameFlag = 0;
    std::memset(GameEnv.item, 0, sizeof GameEnv.item);
    for (s32 i = 0; i < BTL_PC_MAX; ++i) GameEnv.party_id[i] = 0;
    c.setup();
    battle_result_end(&bsys.result, c.opt);
    c.check();
  }
}

// The chance of each class (result_item_par x 10 out of the 40960 draw)
// over 800 single enemies with their generator fixed: class 0 always, then
// halving (about 100, 50, 25 …), class 7 (1 in 4096) about never.
TEST_F(BattleResult, DropChanceByClass) {
  ENEMY_PARAM_SHEET_TAG row{};
  std::strcpy(row.item1, "薬草");
  std::strcpy(row.item2, "0");
  // Seeded once for all classes, which then draw from one running sequence. Changing the order or
  // number of draws shifts the counts within their bands.
  game_srand(kGameRandPowerOn);
  // Class 0 must hit exactly 800 times. The other bands leave room for chance: class 1 expects
  // about 100 and accepts 65 to 135, and from class 5 on even no drop passes.
  const s32 expect_lo[8] = {800, 65, 25, 10, 3, 0, 0, 0}, expect_hi[8] = {800, 135, 75, 40, 25, 15, 10, 3};
  for (s32 cls = 0; cls < 8; ++cls) {
    // The class goes into both row fields as well as into now.item1_p below, so the three agree.
    row.item1_p_2 = row.item1_p_3 = s8(cls);
    s32 drops = 0;
    for (s32 n = 0; n < 800; ++n) {
      // Cleared for every enemy, otherwise the 64-drop limit would stop the count long before 800.
      bsys.result = {};
      _ENE_PARAM_WORK w{};
      w.tag = &row;
      w.now.item1_p = cls;
      _battle_result_one(&bsys.result, &w, btl_stat::ENEMY, btl_reward::DROPS);
      drops += bsys.result.item_c;
    }
    EXPECT_GE(drops, expect_lo[cls]) << cls;
    EXPECT_LE(drops, expect_hi[cls]) << cls;
  }
}

// The kill record stops at 64, the broken-part list at 53, each with a
// development line; the story count of pieces 232, 234 and 236 saturates
// in its 16 bits and needs story flag 324.
TEST_F(BattleResult, RecordsStopAtTheirBoundsAndTheStoryCountSaturates) {
  // Eight works are reused for 70 calls, and k serves as the status. Entry 63 holding 63 shows
  // that the six surplus calls were dropped and did not overwrite the last entry.
  for (s32 k = 0; k < BTL_RESULT_MAX + 6; ++k) battle_result_ene_add(&btl_fixture::defeated_works[k % 8], k);
  EXPECT_EQ(bsys.result.ene_c, BTL_RESULT_MAX);
  EXPECT_EQ(bsys.result.ene_stat[63], 63);
  EXPECT_TRUE(dev_message("enemy record full"));
  ITEM_PARAM_SHEET_TAG* rows[2] = {find_ITEM_PARAM_SHEET(10), find_ITEM_PARAM_SHEET(11)};
  // The same part may be listed repeatedly: 52 entries of the first row, then one of the second as
  // entry 52. The remaining seven are refused.
  for (s32 k = 0; k < 60; ++k) battle_equip_break_add(rows[k < 52 ? 0 : 1]);
  EXPECT_EQ(bsys.break_item_c, 53);
  EXPECT_EQ(bsys.break_item[52], rows[1]);
  EXPECT_TRUE(dev_message("broken-part list full"));

  _BTL_RESULT& res = bsys.result;
  res.item_type_c = 3;
  // Only the red and green pieces count, 4 + 5 = 9. The 9 herbs between them must be passed over,
  // so 100 becomes 109 and not 118.
  const s16 ids[3] = {kRed, kHerb, kGreen}, nums[3] = {4, 9, 5};
  for (s32 k = 0; k < 3; ++k) res.item_type[k] = ids[k], res.item_type_num[k] = nums[k];
  GameEnv.int_flag[35] = 32760;
  battle_item_msg1(0, -1);
  EXPECT_EQ(GameEnv.int_flag[35], 32760) << "story flag 324 clear";
  flag_bit_set(324);
  GameEnv.int_flag[35] = 100;
  battle_item_msg1(0, -1);
  EXPECT_EQ(GameEnv.int_flag[35], 109);
  // 32760 + 9 would be 32769, past the signed 16-bit maximum, so the count has to stop at 32767
  // instead of wrapping to a negative number.
  GameEnv.int_flag[35] = 32760;
  battle_item_msg1(0, -1);
  EXPECT_EQ(GameEnv.int_flag[35], 32767);
  // The story flag is global, so it is cleared again for the tests that follow.
  flag_bit_clr(324);
}

// The common measure: who stands, and the grade by the frames left.
TEST_F(BattleResult, StandingAndGrades) {
  const struct {
    s32 left, grade;
  } grades[] = {{3300, 8}, {3240, 8}, {3239, 4}, {2520, 4}, {1080, 2}, {1079, 1}, {0, 1}};
  // The lower bounds are inclusive: 3240 frames still earn 8, and 3239 drop to 4.
  for (const auto& g : grades) EXPECT_EQ(battle_result_grade(g.left), g.grade) << g.left;
  btl_fixture::party_member(0, 1);
  btl_fixture::party_member(1, 2);
  btl_fixture::member(1).hp = 0;
  // The clock must be running for anyone to count as standing, as the last check shows with 0
  // frames.
  GameEnv.energy_timer = 100;
  EXPECT_EQ(battle_result_standing(), 1);
  // Refers to the save itself, so writing the item id equips the part on character 2, whose HP
  // stays 0.
  u8(&slot)[2] = save_of(2).equip.bonbon_parts[0];
  slot[0] = BTL_ITEM_STANDS;
  EXPECT_EQ(battle_result_standing(), 2) << "item 81 lets a member at 0 HP stand";
  // Overrides the members entirely: both would stand, yet the result is 0.
  bsys.auto_fail = 1;
  EXPECT_EQ(battle_result_standing(), 0);
  // Cleared first, so that the next 0 can come only from the empty clock.
  bsys.auto_fail = 0;
  GameEnv.energy_timer = 0;
  EXPECT_EQ(battle_result_standing(), 0);
}
