// The disc's character, item and licence sheets hold what the party and item
// rules need to be seen at work: read from the synthetic disc itself.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include "game/debug_print.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "tools/lib/disc_writer.h"
#include "tests/game/test_party_fixture.h"

using namespace party_test;

namespace {

// The disc's "system/param.bin", loaded; GameEnv cleared, generator reset.
struct DiscSheets : Sheets {
  DiscSheets() : Sheets(disc_param_bin()) {}
};

bool learned(int n, const char* force) {
  FORCE_PARAM_SHEET_TAG* f = find_name_FORCE_PARAM_SHEET(force);
  return f && byte_bit(save_of(n).equip.force, f->id);
}

TEST(PartyDisc, SheetsLoadWithoutADevelopmentLine) {
  DiscSheets d;
  for (int i = 0; i < err_print_buf_max; ++i) ADD_FAILURE() << err_print_buf[i];
  EXPECT_EQ(item_tbl_fst, 1);  // 256 rows in id order
  EXPECT_EQ(item_param_sheet->tag_max, 256);
}

// Characters 2 and 3 have five levels; character 1 goes on to level 99
// (the status page's last level).
TEST(PartyDisc, ThreeCharactersOfFiveLevels) {
  DiscSheets d;
  for (int n = 1; n <= 3; ++n) {
    const int top = n == 1 ? 99 : 5;
    ASSERT_NE(pc_param_rec(n), nullptr) << n;
    EXPECT_EQ(pc_param_work[n].lv_num, top) << n;
    for (int lv = 1; lv <= top; ++lv) EXPECT_NE(find_PC_PARAM_SHEET_LV(n, lv), nullptr) << n << " " << lv;
  }
  // Character 1's first level: speed with equal bounds, luck a reversed pair.
  const PC_PARAM_SHEET_LV_TAG& one = *find_PC_PARAM_SHEET_LV(1, 1);
  EXPECT_EQ(one.speed_2, one.speed_3);
  EXPECT_GT(one.luck_2, one.luck_3);
  for (u32 seed = 1; seed < 20; ++seed) {
    game_srand(seed * 7919);
    pc_lvup_calc(0, 1, 1);
    EXPECT_EQ(save_of(1).lv_up.speed, one.speed_2);
    EXPECT_EQ(save_of(1).lv_up.luck, one.luck_2);
  }
}

TEST(PartyDisc, CharacterOneLearnsForcesAtLevelsTwoAndFourAndItsBonbonGrows) {
  DiscSheets d;
  ASSERT_EQ(pc_lvup_calc(0, 1, 1), 0);
  EXPECT_FALSE(learned(1, "ファイア"));
  struct { int lv; bool fire, heal; } steps[] = {{2, true, false}, {3, true, false}, {4, true, true}, {5, true, true}};
  for (auto s : steps) {
    ASSERT_EQ(pc_lvup_calc(0, 1, s.lv), 0) << s.lv;
    EXPECT_EQ(learned(1, "ファイア"), s.fire) << s.lv;
    EXPECT_EQ(learned(1, "ヒール"), s.heal) << s.lv;
  }
  _PC_PARAM_WORK& w = pc_param_work[1];
  EXPECT_GT(w.now.eb_size, w.lv1_eb_size + 20);
  EXPECT_GT(pc_param_bonbon_scale(&w, 1), 0.65f + 0.2f);
}

TEST(PartyDisc, ItemsTheRulesUse) {
  DiscSheets d;
  // A chain of items that turn into one another: 10, 11, 12.
  ITEM_PARAM_SHEET_TAG* row = find_ITEM_PARAM_SHEET(10);
  int chain = 0;
  while (row && row->next_id) {
    row = find_ITEM_PARAM_SHEET(row->next_id);
    ++chain;
  }
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(chain, 2);
  EXPECT_EQ(row->id, 12);
  // Coatings (type 1) and bonbon parts (type 2); part 43 lowers speed.
  for (int id : {40, 41}) EXPECT_EQ(find_ITEM_PARAM_SHEET(id)->type, 1) << id;
  for (int id : {42, 43}) EXPECT_EQ(find_ITEM_PARAM_SHEET(id)->type, 2) << id;
  _PC_PARAM_BLOCK b{};
  item_equip_calc(&b, 43);
  EXPECT_LT(static_cast<s16>(b.speed), 0);
  // Items naming a force.
  EXPECT_NE(find_ITEM_PARAM_SHEET(1)->ftag.get(), nullptr);
  EXPECT_NE(find_ITEM_PARAM_SHEET(3)->ftag.get(), nullptr);
  // Effects that always pass: 50 raises every parameter, 51 one of two.
  ITEM_PARAM_SHEET_TAG* all = find_ITEM_PARAM_SHEET(50);
  ITEM_PARAM_SHEET_TAG* one = find_ITEM_PARAM_SHEET(51);
  EXPECT_EQ(all->state_type, 0);
  EXPECT_EQ(one->state_type, 1);
  for (auto* r : {all, one}) EXPECT_EQ(item_effect_class(*r), 1);
  // The growth chip and its percentage.
  EXPECT_NE(find_ITEM_PARAM_SHEET(82)->name[0], 0);
  EXPECT_GT(find_ITEM_PARAM_SHEET(127)->experience_2, 0u);
}

TEST(PartyDisc, LicencesOfCharactersOneAndTwo) {
  DiscSheets d;
  for (int id : {1, 4, 5}) EXPECT_NE(find_LICENSE_PARAM_SHEET(id), nullptr) << id;
  for (int n = 1; n <= 2; ++n) pc_lvup_calc(0, n, 1);
  pc_equip_update(2);
  _PC_PARAM_BLOCK before = pc_param_work[2].equip_up;
  for (u32 id : {4u, 5u}) byte_bit_set(GameEnv.license, id, true);
  pc_equip_update(2);
  EXPECT_NE(std::memcmp(&before, &pc_param_work[2].equip_up, sizeof before), 0);
  EXPECT_EQ(pc_param_work[2].equip_up.hp_max, find_LICENSE_PARAM_SHEET(4)->hp_max);
}

}  // namespace
