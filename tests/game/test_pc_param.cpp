// Party character records: building from the sheet, level-ups, sums,
// equipment and the derived values.
#include <gtest/gtest.h>
#include "battle/btl_if.h"
#include "game/p_param.h"
#include "tests/game/test_party_fixture.h"

using namespace party_test;
using param_test::dev_message;

namespace {

bool learned(int n, int force) { return byte_bit(save_of(n).equip.force, static_cast<u32>(force)); }

TEST(PcParam, RecordsAreBuiltFromTheSheet) {
  Sheets s;
  _PC_PARAM_WORK& w = pc_param_work[1];
  ASSERT_NE(w.chara_tag, nullptr);
  EXPECT_EQ(w.tag, w.chara_tag);
  // The record does not copy the save: its pointers lead into GameEnv, so a value written through
  // save_of is what the next update reads.
  EXPECT_EQ(w.save, &save_of(1));
  EXPECT_EQ(w.lv_up, &save_of(1).lv_up);
  EXPECT_EQ(w.etc_up, &save_of(1).etc_up);
  EXPECT_EQ(w.lv_num, 6);
  EXPECT_EQ(w.lv_tag, w.lv_tag_root);
  EXPECT_EQ(w.lv_tag_root->lv, 1);
  EXPECT_EQ(w.lv1_eb_size, 10);
  EXPECT_EQ(w.pc_id, 1);
  EXPECT_EQ(pc_param_work[2].lv_num, 5);
  EXPECT_EQ(pc_param_work[3].lv_num, 5);
  EXPECT_EQ(pc_param_work[0].chara_tag, nullptr);
  EXPECT_EQ(pc_param_id(&pc_param_work[3]), 3);
}

TEST(PcParam, ModelCodes) {
  // From 9 to 15 the code is 141 plus 65536 for each id above 9: 10 gives one step and 15 gives
  // six. Ids 0, 7, 16 and 19 have no code and give 0.
  struct { s32 id, code; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 13}, {5, 135}, {6, 136}, {7, 0},
                                      {8, 120}, {9, 141}, {10, 141 + 65536}, {15, 141 + 6 * 65536}, {16, 0}, {19, 0}};
  for (auto c : cases) EXPECT_EQ(pc_model_code(c.id), c.code) << c.id;
}

// The level-1 block of character 1, worked out by hand from the generator
// values after a reset (16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419,
// 16212, 4086, 2749, 12767, ...), one per field in block order.
TEST(PcParam, LevelOneBlockDrawsOneValuePerFieldInBlockOrder) {
  Sheets s;
  ASSERT_EQ(pc_lvup_calc(0, 1, 1), 0);
  const _PC_PARAM_BLOCK& b = save_of(1).lv_up;
  EXPECT_EQ(b.lv, 1);
  EXPECT_EQ(b.experience, 0u);
  EXPECT_EQ(b.eb_size, 10);      // 10..10
  // A field is its lower bound plus the drawn value modulo the number of values in the range. For
  // 30 to 35 that is 6, and 31051 = 6 * 5175 + 1 gives 31.
  EXPECT_EQ(b.hp_max, 31);       // 30 + 31051 mod 6
  EXPECT_EQ(b.force_max, 12);    // 10 + 5627 mod 3
  EXPECT_EQ(b.stiff_def, -2);    // -2 + 23010 mod 6
  EXPECT_EQ(b.power, 5);         // 5 + 7419 mod 3
  EXPECT_EQ(b.speed, 8);         // 8..8
  EXPECT_EQ(b.intelligent, 41);  // 0 + 12767 mod 101
  // An equal or reversed pair still uses up its drawn value. Skipping the draw would shift the
  // later fields and break the check of the 46th value below.
  EXPECT_EQ(b.luck, 9);          // 9..4, reversed: the lower bound
  EXPECT_EQ(b.sincerity, 3);
  EXPECT_EQ(b.force01, 2);
  EXPECT_EQ(b.dmy, 0);
  // 45 fields drew 45 values: the next is the 46th.
  EXPECT_EQ(game_rand(), 31406);
  EXPECT_EQ(pc_param_work[1].now.hp_max, 31);
  EXPECT_EQ(pc_param_work[1].now.stiff_def, 0);  // the sum keeps 0..999
}

// The edge cases of the character records, each on freshly loaded sheets
// with the generator at its start.
TEST(PcParam, EdgeCases) {
  // A lambda here must not capture, since run is a plain function pointer; the cases reach their
  // data through the globals that Sheets loads.
  const EdgeCase cases[] = {
      {"level 0 counts as 1",
       [] {
         EXPECT_EQ(pc_lvup_calc(0, 1, 0), 0);
         EXPECT_EQ(save_of(1).lv, 1);
         EXPECT_EQ(save_of(1).lv_up.lv, 1);
         EXPECT_EQ(pc_param_work[1].lv_tag, pc_param_work[1].lv_tag_root);
       }},
      {"equal bounds give that value",
       [] {
         for (u32 seed = 1; seed < 40; ++seed) {
           game_srand(seed * 7919);
           pc_lvup_calc(0, 1, 1);
           EXPECT_EQ(save_of(1).lv_up.speed, 8) << seed;
         }
       }},
      {"a reversed pair gives its lower bound",
       [] {
         for (u32 seed = 1; seed < 40; ++seed) {
           game_srand(seed * 7919);
           pc_lvup_calc(0, 1, 1);
           EXPECT_EQ(save_of(1).lv_up.luck, 9) << seed;
         }
       }},
      {"a level without a row changes nothing",
       [] {
         pc_lvup_calc(0, 1, 1);
         // Character 1 has six level rows, so 7 fails with 1 and must leave the level 1 state set
         // just before.
         EXPECT_EQ(pc_lvup_calc(0, 1, 7), 1);
         EXPECT_EQ(save_of(1).lv, 1);
         EXPECT_EQ(save_of(1).lv_up.lv, 1);
       }},
      // Level 5 names a force outside the learned set: refused with a line.
      {"level 3 to 6 teaches the forces of levels 4 to 6, not 3",
       [] {
         // Teaching starts above the saved level, so force 1 stays unknown. The refused force 300
         // does not end the walk, and forces 2 and 3 are both learned.
         save_of(1).lv = 3;
         EXPECT_EQ(pc_lvup_calc(0, 1, 6), 0);
         EXPECT_FALSE(learned(1, 1));
         EXPECT_TRUE(learned(1, 2));
         EXPECT_TRUE(learned(1, 3));
         EXPECT_TRUE(dev_message("force id 300"));
         EXPECT_EQ(save_of(1).exp, 1500);  // raised to the row's experience
       }},
      {"the level sum stops at 99 and experience at 9999999",
       [] {
         pc_lvup_calc(0, 1, 2);  // lv 2, experience 100
         // 2 + 98 = 100 is cut to 99, and 100 + 9999990 to 9999999.
         save_of(1).etc_up.lv = 98;
         save_of(1).etc_up.experience = 9999990;
         pc_param_update(1);
         EXPECT_EQ(pc_param_work[1].now.lv, 99);
         EXPECT_EQ(pc_param_work[1].now.experience, 9999999u);
         // Now the sums meet the limits exactly without a cut: 2 + 97 = 99 and 100 + 9999899 =
         // 9999999.
         save_of(1).etc_up.lv = 97;
         save_of(1).etc_up.experience = 9999899;
         pc_param_update(1);
         EXPECT_EQ(pc_param_work[1].now.lv, 99);
         EXPECT_EQ(pc_param_work[1].now.experience, 9999999u);
       }},
      {"sincerity and the force aptitudes never go below 0",
       [] {
         pc_lvup_calc(0, 1, 1);  // sincerity 3, force01 2
         // Byte 0 of an entry is the item id. The sums are 3 - 9 = -6 and 2 - 20 = -18, both
         // raised to 0 once pc_equip_update has run.
         save_of(1).equip.bonbon_parts[0][0] = 31;  // -9 and -20
         pc_equip_update(1);
         EXPECT_EQ(pc_param_work[1].now.sincerity, 0);
         EXPECT_EQ(pc_param_work[1].now.force01, 0);
       }},
      {"character 3 with story flag 30: 2015 outside battles, 2003 in them",
       [] {
         flag_bit_set(PC_MODEL_STORY_FLAG);
         EXPECT_EQ(pc_param_model(&pc_param_work[3]), 2015);
         // The story flag stays set; the battle bit alone brings back 2003. The destructor of
         // Sheets clears GameFlag, so the bit does not leak into the next case.
         GameFlag |= GAME_FLAG_BATTLE_SCENE;
         EXPECT_EQ(pc_param_model(&pc_param_work[3]), 2003);
         EXPECT_EQ(pc_param_model(&pc_param_work[1]), 2001);
         EXPECT_EQ(pc_param_model(&pc_param_work[0]), 2001);  // no model code
       }},
      {"character 1's bonbon grown by 100: 1.25 raw, 1.25 x 0.9090909 drawn",
       [] {
         pc_lvup_calc(0, 1, 6);
         _PC_PARAM_WORK& w = pc_param_work[1];
         EXPECT_EQ(w.now.eb_size, w.lv1_eb_size + 100);
         EXPECT_EQ(pc_param_bonbon_scale(&w, 1), 1.25f);
         EXPECT_EQ(pc_param_bonbon_scale(&w, 0), 1.25f * 0.9090909f);
         EXPECT_EQ(pc_param_bonbon_scale(nullptr, 0), 0.65f);
       }},
      {"attack and defence are truncated",
       [] {
         _PC_PARAM_BLOCK b{};
         b.power = 10, b.luck = 3, b.attention = 2, b.eb_weight = 1, b.eb_gloss = 2;  // 11.375
         b.health = 7, b.intelligent = 1, b.eb_size = 3;                              // 7.75
         EXPECT_EQ(pc_param_attack(&b), 11);
         // 7.75 would round to 8, so 7 shows that the fraction is dropped.
         EXPECT_EQ(pc_param_defense(&b), 7);
       }},
      // Level 3 of character 2 needs less experience than level 2.
      {"the experience scan stops at the first row above",
       [] {
         // With 60 the scan stops at level 2's row and does not look at the cheaper level 3. With
         // 100 both rows are within reach and the answer is 3.
         EXPECT_EQ(find_exp_PC_PARAM_SHEET_LV(2, 60)->lv, 1);
         EXPECT_EQ(find_exp_PC_PARAM_SHEET_LV(2, 100)->lv, 3);
         EXPECT_EQ(find_exp_PC_PARAM_SHEET_LV(1, 700)->lv, 4);
         EXPECT_EQ(find_exp_PC_PARAM_SHEET_LV(1, -1), nullptr);
       }},
      {"a character without a header row answers null everywhere",
       [] {
         EXPECT_EQ(pc_param_find(4), nullptr);
         EXPECT_EQ(pc_equip_get(4), nullptr);
         EXPECT_EQ(find_PC_PARAM_SHEET_LV(4, 1), nullptr);
         EXPECT_EQ(find_exp_PC_PARAM_SHEET_LV(4, 0), nullptr);
         EXPECT_EQ(pc_lvup_calc(0, 4, 1), 1);
         // 77 has to survive both updates: without a record there is no maximum to cut it to.
         save_of(4).hp = 77;
         pc_equip_update(4);
         pc_param_update(4);
         EXPECT_EQ(save_of(4).hp, 77);
       }},
  };
  run_edge_cases<Sheets>(cases);
}

TEST(PcParam, OutsideABattleHitAndForcePointsKeepToTheMaxima) {
  Sheets s;
  save_of(2).hp = 500;
  save_of(2).fp = -4;
  pc_lvup_calc(0, 2, 1);
  EXPECT_EQ(save_of(2).hp, pc_param_work[2].now.hp_max);
  EXPECT_EQ(save_of(2).fp, 0);
}

TEST(PcParam, InABattleTheStateDoublesPowerAndHalvesSpeed) {
  Sheets s;
  pc_lvup_calc(0, 1, 1);
  _PC_PARAM_WORK& w = pc_param_work[1];
  _PC_PARAM_BLOCK btl{};
  btl.power = 2;
  _BTL_CHARA_STATE bw{};
  bw.stat = BTL_STAT_POWER_UP | BTL_STAT_SPEED_DOWN;
  w.btl_up = &btl;
  w.btl_stat = &bw;
  // 900 is far above the maximum; with btl_up and btl_stat set, the update leaves it alone.
  save_of(1).hp = 900;
  pc_param_update(1);
  EXPECT_EQ(w.now.power, 14);  // (5 + 2) * 2
  EXPECT_EQ(w.now.speed, 4);
  EXPECT_EQ(bw.energy_add, 4);
  EXPECT_EQ(save_of(1).hp, 900);  // the battle keeps its own points
  // btl and bw are locals while pc_param_work outlives the test, so the pointers have to go before
  // they dangle.
  w.btl_up = nullptr;
  w.btl_stat = nullptr;
}

TEST(PcParam, HeaderRowsOutsideTheCharactersAreSkipped) {
  // The two level rows after header 25 must be skipped with it: counted for character 2, they
  // would make lv_num 3 instead of 1.
  std::string text = forces() + "[pc_param.bin]\nrow 0\nid = 25\n" + lv_row(1, 0, "0") + lv_row(2, 10, "0") +
                     "row 0\nid = 2\n" + lv_row(1, 0, "0");
  Sheets s(text);
  EXPECT_TRUE(dev_message("ID 25"));
  EXPECT_EQ(pc_param_work[2].lv_num, 1);
  for (int n = 0; n < PC_PARAM_NUM; ++n)
    if (n != 2) {
      EXPECT_EQ(pc_param_work[n].chara_tag, nullptr) << n;
    }
}

TEST(PcParam, ALevelRowWhereAHeaderBelongsEndsTheRecords) {
  // Reading stops at the stray level row, so the good header behind it is not reached.
  std::string text = forces() + "[pc_param.bin]\n" + lv_row(1, 0, "0") + "row 0\nid = 2\n" + lv_row(1, 0, "0");
  Sheets s(text);
  EXPECT_EQ(pc_param_work[2].chara_tag, nullptr);
}

}  // namespace
