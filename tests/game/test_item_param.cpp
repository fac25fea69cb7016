// Item rules: breakage, using items, the battle item lists and the bag,
// moves, equipment bonuses and the growth bonus.
#include <gtest/gtest.h>
#include "battle/btl_if.h"
#include "game/p_param.h"
#include "script/scp_if.h"
#include "tests/game/test_party_fixture.h"

using namespace party_test;
using param_test::dev_message;

namespace {

_PC_EQUIP& eq(int n) { return save_of(n).equip; }
void put(u8 (&e)[2], u8 id, u8 status) { item_entry_set(e, id, status); }

// Characters 1..3 at level 1.
struct Party : Sheets {
  Party() {
    for (int n = 1; n <= 3; ++n) pc_lvup_calc(0, n, 1);
  }
};

// The edge cases of the item rules, each on freshly loaded sheets with
// characters 1..3 just raised to level 1.
TEST(ItemParam, EdgeCases) {
  const EdgeCase cases[] = {
      {"a sheet of 255 rows is scanned, with the warning",
       [] {
         std::string text = "[item_param.bin]\n";
         for (int i = 0; i < 255; ++i) text += "row\nid = " + std::to_string(i) + "\n";
         Sheets s(text);
         EXPECT_EQ(item_tbl_fst, 0);
         EXPECT_TRUE(dev_message("item_param.xls"));
         ASSERT_NE(find_ITEM_PARAM_SHEET(200), nullptr);
         EXPECT_EQ(find_ITEM_PARAM_SHEET(200)->id, 200);
         EXPECT_EQ(find_ITEM_PARAM_SHEET(255), nullptr);
       }},
      {"the last of a bag item that breaks turns into item 12",
       [] {
         GameEnv.item[20] = 1;
         EXPECT_EQ(map_item_use(0, 1, 20), 0);
         EXPECT_EQ(GameEnv.item[20], 0);
         EXPECT_EQ(GameEnv.item[12], 1);
       }},
      {"a used battle item keeps its slot and attached bit; its coating follows",
       [] {
         put(eq(1).btl_item[2], 50, ITEM_ENTRY_ATTACHED | 4);
         put(eq(1).bonbon_coating[1], 50, ITEM_ENTRY_ATTACHED | 4);
         EXPECT_EQ(map_item_use(1, 2, 2), 0);
         EXPECT_EQ(item_entry_id(eq(1).btl_item[2]), 51);
         EXPECT_EQ(item_entry_status(eq(1).btl_item[2]), ITEM_ENTRY_ATTACHED | 5);
         EXPECT_EQ(item_entry_id(eq(1).bonbon_coating[1]), 51);
         EXPECT_EQ(item_entry_status(eq(1).bonbon_coating[1]), ITEM_ENTRY_ATTACHED | 5);
       }},
      {"an attached item does not move to another character, nor onto one",
       [] {
         put(eq(1).btl_item[1], 30, ITEM_ENTRY_ATTACHED | 1);
         EXPECT_EQ(map_item_move(1, 1, 2, -1), 1);
         EXPECT_EQ(map_item_move(1, 1, 2, 0), 1);
         put(eq(2).btl_item[5], 31, ITEM_ENTRY_ATTACHED | 2);
         put(eq(1).btl_item[2], 12, 2);
         EXPECT_EQ(map_item_move(1, 2, 2, 5), 1);
         EXPECT_EQ(item_entry_id(eq(1).btl_item[1]), 30);
         EXPECT_EQ(item_entry_id(eq(1).btl_item[2]), 12);
         EXPECT_EQ(item_entry_id(eq(2).btl_item[0]), 0);
         EXPECT_EQ(item_entry_id(eq(2).btl_item[5]), 31);
       }},
      {"breakage classes 0 never, 1 always, a drawn 10 as 1",
       [] {
         struct { int item; int breaks; } items[] = {{21, 0}, {20, 1}, {22, 1}};
         for (auto c : items)
           for (u32 seed = 1; seed < 30; ++seed) {
             game_srand(seed * 104729);
             EXPECT_EQ(item_lost_calc(find_ITEM_PARAM_SHEET(c.item)), c.breaks) << c.item;
           }
       }},
      {"state_type 1 with power_3 and luck_3 raises one of power or luck",
       [] {
         int power = 0, luck = 0;
         for (u32 seed = 1; seed < 30; ++seed) {
           save_of(1).etc_up = {};
           game_srand(seed);
           map_item_calc(1, 40);
           const _PC_PARAM_BLOCK& b = save_of(1).etc_up;
           EXPECT_TRUE((b.power == 4 && b.luck == 0) || (b.power == 0 && b.luck == 6)) << seed;
           power += b.power == 4;
           luck += b.luck == 6;
         }
         EXPECT_GT(power, 0);
         EXPECT_GT(luck, 0);
       }},
      {"character to character: swapped, to the first empty slot, or kept when full",
       [] {
         put(eq(1).btl_item[0], 12, 2);
         put(eq(2).btl_item[3], 21, 3);
         EXPECT_EQ(map_item_move(1, 0, 2, 3), 0);
         EXPECT_EQ(item_entry_id(eq(1).btl_item[0]), 21);
         EXPECT_EQ(item_entry_id(eq(2).btl_item[3]), 12);
         // Without a destination slot the source keeps its place and status.
         EXPECT_EQ(map_item_move(1, 0, 2, -1), 0);
         EXPECT_EQ(item_entry_id(eq(2).btl_item[0]), 21);
         EXPECT_EQ(item_entry_id(eq(1).btl_item[0]), 0);
         EXPECT_EQ(item_entry_status(eq(1).btl_item[0]), 3);
         for (auto& e : eq(3).btl_item) put(e, 12, 2);
         put(eq(1).btl_item[2], 21, 3);
         EXPECT_EQ(map_item_move(1, 2, 3, -1), 0);
         EXPECT_EQ(item_entry_id(eq(1).btl_item[2]), 21);
         EXPECT_EQ(item_entry_id(eq(3).btl_item[17]), 12);
         EXPECT_EQ(map_item_move(4, 0, 1, -1), 1);  // no record
       }},
      {"character to bag at the cap of 99",
       [] {
         put(eq(3).btl_item[0], 12, 2);
         put(eq(3).btl_item[1], 21, 3);
         GameEnv.item[12] = 99;
         EXPECT_EQ(map_item_move(3, 0, 0, 0), 0);
         EXPECT_EQ(GameEnv.item[12], 99);
         EXPECT_EQ(item_entry_id(eq(3).btl_item[0]), 21);  // removed, the rest moved up
         EXPECT_EQ(item_entry_id(eq(3).btl_item[1]), 0);
       }},
      {"bag to character: the count drops when the item went in",
       [] {
         GameEnv.item[12] = 98;
         EXPECT_EQ(map_item_move(0, 12, 3, -1), 0);
         EXPECT_EQ(GameEnv.item[12], 97);
         EXPECT_EQ(item_entry_id(eq(3).btl_item[0]), 12);
         for (auto& e : eq(3).btl_item) put(e, 21, 3);
         EXPECT_EQ(map_item_move(0, 12, 3, -1), 0);  // full: the bag keeps it
         EXPECT_EQ(GameEnv.item[12], 97);
         EXPECT_EQ(map_item_move(0, 13, 2, -1), 1);  // none in the bag
       }},
      {"bag to bag: nothing",
       [] {
         GameEnv.item[12] = 5;
         EXPECT_EQ(map_item_move(0, 12, 0, 0), 0);
         EXPECT_EQ(GameEnv.item[12], 5);
       }},
      {"equipment bonuses of characters 1, 2 and 3 with their licences",
       [] {
         for (int n = 1; n <= 3; ++n) save_of(n).equip.bonbon_coating[1][0] = 30;
         for (u32 id : {1u, 4u, 5u}) byte_bit_set(GameEnv.license, id, true);  // 200 is never held
         for (int n = 1; n <= 3; ++n) pc_equip_update(n);
         // Coating 30: eb_size 5, hp_max 10, power 2, force01 3.
         EXPECT_EQ(pc_param_work[1].equip_up.power, 2 + 3);                      // and licence 1
         EXPECT_EQ(pc_param_work[1].equip_up.hp_max, 10 + 7);                    // and licence 4
         EXPECT_EQ(static_cast<s16>(pc_param_work[1].equip_up.eb_size), 5 - 2);  // and licence 5
         EXPECT_EQ(pc_param_work[2].equip_up.power, 2);
         EXPECT_EQ(pc_param_work[2].equip_up.hp_max, 17);
         EXPECT_EQ(pc_param_work[3].equip_up.power, 2);
         EXPECT_EQ(pc_param_work[3].equip_up.hp_max, 10);
         EXPECT_EQ(pc_param_work[3].equip_up.force01, 3);
         EXPECT_EQ(pc_equip_check(&pc_param_work[3], 30), 1);
         EXPECT_EQ(pc_equip_check(&pc_param_work[3], 31), 0);
       }},
      {"a negative bonus lowers the parameter",
       [] {
         save_of(3).etc_up.power = 8;  // and 1 from level 1
         put(eq(3).bonbon_parts[0], 31, ITEM_ENTRY_ATTACHED | 2);  // power -5
         pc_equip_update(3);
         EXPECT_EQ(pc_param_work[3].now.power, 4);
       }},
      {"no growth without item 82",
       [] {
         grow_chip_func(&pc_param_work[1]);
         EXPECT_EQ(save_of(1).exp2, 0);
       }},
      // Character 1 needs 100 for level 2; item 127 gives 10 percent, and
      // 0.01f x 10 x 100 is just below 10.
      {"growth with item 82",
       [] {
         put(eq(1).btl_item[3], 82, 0);
         grow_chip_func(&pc_param_work[1]);
         EXPECT_EQ(save_of(1).exp2, 9);
       }},
      {"no growth at the top level",
       [] {
         pc_lvup_calc(0, 1, 6);
         put(eq(1).btl_item[3], 82, 0);
         grow_chip_func(&pc_param_work[1]);
         EXPECT_EQ(save_of(1).exp2, 0);
       }},
      {"no growth with a percentage of 0",
       [] {
         put(eq(3).btl_item[0], 82, 0);
         ITEM_PARAM_SHEET_TAG* rate = find_ITEM_PARAM_SHEET(127);
         rate->experience_2 = rate->experience_3 = 0;
         grow_chip_func(&pc_param_work[3]);
         EXPECT_EQ(save_of(3).exp2, 0);
       }},
  };
  run_edge_cases<Party>(cases);
}

// The chance check itself: below 0 never passes, above 8 counts as 8.
TEST(ItemParam, TheChanceCheckOutsideItsClasses) {
  Sheets s;
  EXPECT_EQ(item_lost_calc(nullptr), 0);
  int passes[3] = {};
  for (u32 seed = 1; seed < 2000; ++seed) {
    game_srand(seed);
    passes[0] += param_per_check(-3);
    game_srand(seed);
    passes[1] += param_per_check(8);
    game_srand(seed);
    passes[2] += param_per_check(40);
  }
  EXPECT_EQ(passes[0], 0);
  EXPECT_EQ(passes[1], passes[2]);
  EXPECT_LT(passes[1], 100);
}

TEST(ItemParam, UsingItems) {
  Party p;
  EXPECT_EQ(map_item_use(0, 1, 20), 1);  // none in the bag
  GameEnv.item[12] = 99;
  GameEnv.item[20] = 5;
  map_item_use(0, 1, 20);
  EXPECT_EQ(GameEnv.item[20], 4);
  EXPECT_EQ(GameEnv.item[12], 99);  // the bag keeps to 99
  EXPECT_EQ(map_item_use(0, 4, 20), 1);   // target without a record
  EXPECT_EQ(map_item_use(0, 1, 300), 1);  // no such item
  // The replacement comes back in the upper half.
  put(eq(1).btl_item[3], 50, 4);
  EXPECT_EQ(static_cast<u32>(slot_item_consumpt(3, find_ITEM_PARAM_SHEET(50), &pc_param_work[1])), (51u << 8 | 5) << 16);
  EXPECT_EQ(item_entry_id(eq(1).btl_item[3]), 51);
  // One without a next item leaves the list; the slots after it move up.
  put(eq(1).btl_item[1], 21, 3);
  put(eq(1).btl_item[17], 12, 2);
  EXPECT_EQ(slot_item_consumpt(1, find_ITEM_PARAM_SHEET(21), &pc_param_work[1]), 0);
  EXPECT_EQ(item_entry_id(eq(1).btl_item[2]), 51);
  EXPECT_EQ(item_entry_id(eq(1).btl_item[16]), 12);
  EXPECT_EQ(item_entry_id(eq(1).btl_item[17]), 0);
  EXPECT_EQ(map_item_use(1, 1, 5), 1);   // empty slot
  EXPECT_EQ(map_item_use(1, 1, 18), 1);  // outside the list
}

TEST(ItemParam, ItemEffects) {
  Party p;
  // state_type 0 raises them all; the banked experience, eb_size and the
  // force aptitudes rise too.
  save_of(1).exp2 = PC_EXP_MAX - 10;
  map_item_calc(1, 41);
  EXPECT_EQ(save_of(1).etc_up.hp_max, 2);
  EXPECT_EQ(save_of(1).etc_up.power, 1);
  EXPECT_EQ(save_of(1).etc_up.eb_size, 1);
  EXPECT_EQ(save_of(1).etc_up.force01, 1);
  EXPECT_EQ(save_of(1).exp2, PC_EXP_MAX);  // banked experience keeps to its range
  EXPECT_EQ(pc_param_work[1].now.power, 6);
  // Nothing for id 0, a negative character or one without a record.
  save_of(1).etc_up = {};
  map_item_calc(1, 0);
  map_item_calc(-1, 41);
  map_item_calc(4, 41);
  EXPECT_EQ(save_of(1).etc_up.power, 0);
}

TEST(ItemParam, AddingAndRemovingBattleItems) {
  Party p;
  EXPECT_EQ(map_chara_item_add(1, 30, 1), 0);
  EXPECT_EQ(item_entry_status(eq(1).btl_item[0]), ITEM_ENTRY_ATTACHED | 1);
  put(eq(1).bonbon_parts[1], 30, ITEM_ENTRY_ATTACHED | 1);
  pc_equip_update(1);
  EXPECT_EQ(pc_param_work[1].equip_up.power, 2);
  // Removing an attached item clears the bonbon entry and its bonus.
  EXPECT_EQ(map_chara_item_sub2(1, 30, 0), 0);
  EXPECT_EQ(item_entry_id(eq(1).bonbon_parts[1]), 0);
  EXPECT_EQ(pc_param_work[1].equip_up.power, 0);
  EXPECT_EQ(item_entry_id(eq(1).btl_item[0]), 0);
  for (int k = 0; k < ITEM_BTL_SLOTS; ++k) EXPECT_EQ(map_chara_item_add(1, 12, 0), 0);
  EXPECT_EQ(map_chara_item_add(1, 12, 0), 1);  // full
  EXPECT_EQ(map_chara_item_add(4, 12, 0), 1);  // no record
  EXPECT_EQ(map_chara_item_add(2, 0, 0), 1);   // no item
  EXPECT_EQ(pc_item_check(&pc_param_work[1], 12), 1);
  EXPECT_EQ(pc_item_check(&pc_param_work[2], 12), 0);
  EXPECT_EQ(map_item_add(12, 500), 0);
  EXPECT_EQ(GameEnv.item[12], 99);
  map_item_add(12, -1000);
  EXPECT_EQ(GameEnv.item[12], 0);
}

TEST(ItemParam, BonbonPartsBreakInBattle) {
  Party p;
  put(eq(1).btl_item[4], 20, ITEM_ENTRY_ATTACHED | 3);
  put(eq(1).bonbon_parts[2], 20, ITEM_ENTRY_ATTACHED | 3);
  EXPECT_EQ(battle_bonbon_parts_consumpt(&pc_param_work[1], find_ITEM_PARAM_SHEET(20), 0), 0);
  EXPECT_EQ(item_entry_id(eq(1).btl_item[4]), 12);  // turned into its next item
  EXPECT_EQ(item_entry_id(eq(1).bonbon_parts[2]), 12);
  put(eq(1).btl_item[6], 21, 3);  // not attached: kept
  battle_bonbon_parts_consumpt(&pc_param_work[1], find_ITEM_PARAM_SHEET(21), 1);
  EXPECT_EQ(item_entry_id(eq(1).btl_item[6]), 21);
}

TEST(ItemParam, GrowthBonus) {
  Party p;
  // Character 2 at level 2: level 3 needs less experience, so no gain.
  pc_lvup_calc(0, 2, 2);
  put(eq(2).btl_item[0], 82, 0);
  grow_chip_func(&pc_param_work[2]);
  EXPECT_EQ(save_of(2).exp2, 0);
  // A small percentage gives at least 1; a large one at most the need.
  put(eq(3).btl_item[0], 82, 0);
  ITEM_PARAM_SHEET_TAG* rate = find_ITEM_PARAM_SHEET(127);
  rate->experience_2 = rate->experience_3 = 1;  // 1 % of 400
  grow_chip_func(&pc_param_work[3]);
  EXPECT_EQ(save_of(3).exp2, 4);
  rate->experience_2 = rate->experience_3 = 1000;  // limited to the need
  save_of(3).exp2 = 0;
  grow_chip_func(&pc_param_work[3]);
  EXPECT_EQ(save_of(3).exp2, 400);
}

TEST(ItemParam, LicenceBonusesAndNegativeItemBonuses) {
  Party p;
  _PC_PARAM_BLOCK b{};
  license_equip_calc(&b, 5);
  EXPECT_EQ(static_cast<s16>(b.eb_size), -2);
  license_equip_calc(&b, 0);
  license_equip_calc(&b, 77);  // no row
  item_equip_calc(&b, 31);
  EXPECT_EQ(static_cast<s16>(b.power), -5);
  EXPECT_EQ(b.sincerity, -9);
  // The licence query holds 128 licences.
  byte_bit_set(GameEnv.license, 4, true);
  EXPECT_EQ(scp_license_get(4), 16);  // the bit as it is masked, not 1
  EXPECT_EQ(scp_license_get(128), 0);
  EXPECT_EQ(scp_license_get(-1), 0);
}

}  // namespace
