// Damaged save values through the party and item rules: nothing is read or
// written outside GameEnv and the sheets, and the results stay in range.
#include <gtest/gtest.h>
#include <climits>
#include "game/game.h"
#include "game/p_param.h"
#include "tests/game/test_party_fixture.h"

using namespace party_test;

namespace {

// Runs every rule that reads the save on the characters and slots given.
void exercise(const s32 (&ids)[8]) {
  party_change_end();
  party_full_hpfp();
  // Return values are ignored: the calls only have to survive, and the caller checks the ranges
  // afterwards.
  for (s32 n : ids) {
    pc_equip_update(n);
    pc_lvup_calc(0, n, 2);
    pc_param_find(n);
    pc_equip_get(n);
    map_item_calc(n, 41);
    // pc_param_find answers null for a character without a header row, such as 4, and that null is
    // passed on here.
    grow_chip_func(pc_param_find(n));
    // k goes into several argument positions of the item rules; -1 and 1000 are the out-of-range
    // ends.
    for (s32 k : {-1, 0, 5, 17, 18, 1000}) {
      map_item_use(n, 1, k);
      map_item_use(0, n, k);
      map_item_move(n, k, 1, k);
      map_item_move(1, k, n, -1);
      map_item_move(n, k, 0, 0);
      map_item_move(0, k, n, -1);
      map_chara_item_sub(n, k, 0);
      map_chara_item_add(n, k, 1);
      map_item_add(k, k);
    }
    map_chara_item_sub2(n, 30, 0);
  }
}

TEST(PartyHostile, DamagedSavesStayInRange) {
  struct Case {
    const char* what;
    void (*damage)();
  } cases[] = {
      {"lowest level", [] { save_of(1).lv = INT_MIN; }},
      {"huge level", [] { save_of(2).lv = 1000000000; }},
      {"negative points", [] { save_of(1).hp = INT_MIN, save_of(1).fp = INT_MIN, save_of(1).exp2 = INT_MIN; }},
      {"ids without rows",
       [] {
         for (int n = 0; n < 20; ++n)
           for (auto& e : save_of(n).equip.btl_item) item_entry_set(e, 0xff, 0xff);
         item_entry_set(save_of(1).equip.bonbon_coating[0], 0xee, 0x80);
       }},
      {"attached empty entries",
       [] {
         for (int n = 0; n < 20; ++n) {
           for (auto& e : save_of(n).equip.btl_item) item_entry_set(e, 0, 0x87);
           for (auto& e : save_of(n).equip.bonbon_parts) item_entry_set(e, 0, 0x87);
         }
       }},
      {"party ids outside the characters",
       [] {
         // These replace the valid ids 1 to 3 set before the damage; 20 is the first number past
         // the characters 0 to 19.
         GameEnv.party_id[0] = -1;
         GameEnv.party_id[1] = 20;
         GameEnv.party_id[2] = INT_MIN;
         GameEnv.party_id[3] = INT_MAX;
       }},
      {"negative bag counts", [] { for (auto& c : GameEnv.item) c = -128; }},
      {"damaged gains", [] { std::memset(&save_of(1).lv_up, 0xff, sizeof save_of(1).lv_up); }},
  };
  // The size has to be 8, as exercise takes a reference to an array of exactly that length.
  // Character 4 has no header row, and -1 and 20 lie just outside the records.
  static const s32 ids[8] = {-1, 0, 1, 2, 3, 4, 20, INT_MIN};
  for (const Case& c : cases) {
    // Building the sheets clears GameEnv, so damage from one case cannot reach the next; the party
    // and the damage must therefore be set after it.
    Sheets s;
    GameEnv.party_id[0] = 1;
    GameEnv.party_id[1] = 2;
    GameEnv.party_id[2] = 3;
    c.damage();
    exercise(ids);
    for (s32 k : {0, 5, 17, 18}) {  // the counts the exercise writes
      EXPECT_GE(GameEnv.item[k], 0) << c.what;
      EXPECT_LE(GameEnv.item[k], 99) << c.what;
    }
    for (s32 n = 1; n <= 3; ++n) {
      _PC_PARAM_WORK* w = pc_param_rec(n);
      if (!w) continue;
      EXPECT_LE(w->now.lv, PC_LV_MAX) << c.what;
      EXPECT_LE(w->now.hp_max, PC_PARAM_MAX) << c.what;
      EXPECT_GE(w->now.sincerity, 0) << c.what;
      // exp2 starts at INT_MIN in the negative points case and has to be brought back into 0 to
      // PC_EXP_MAX.
      EXPECT_GE(save_of(n).exp2, 0) << c.what;
      EXPECT_LE(save_of(n).exp2, PC_EXP_MAX) << c.what;
      EXPECT_GE(save_of(n).hp, 0) << c.what;
    }
  }
}

}  // namespace
