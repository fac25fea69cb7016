// Money, coupons and levels; items named by display name, healing and the
// characters' parameters as scripts read and raise them.
#include <gtest/gtest.h>
#include <climits>
#include "game/item_param.h"
#include "game/pc_param.h"
#include "menu/ruv_pages.h"
#include "tests/script/scp_state_fixture.h"

using namespace state_test;

namespace {
// Exercises the script calls for money, levels, items, healing and character parameters against
// the sheets and party the fixture loads. Most tests write GameEnv, the save records or the
// parameter work directly, make one call, then check both its answer and the state left behind.
// Items are named by text, so the lookup's fallback to the first row for an unknown name matters
// to many of the cases. Limits, missing records, the pet's fourth slot and extreme amounts recur
// throughout. The last two tests load their own sheets to cover a missing item sheet and a row id
// too large for the bag.
class Items : public StateTest {};

TEST_F(Items, MoneyAndCouponsClampAndAnswerTheChangeApplied) {
  struct Case {
    bool coupon;
    // want is the value after the call and change is want minus have, which can differ from the
    // amount asked: 999999995 plus 10 stops at 999999999, a change of 4.
    s32 have, amount, want, change;
  } cases[] = {
      {false, 300, -500, 0, -300},          {false, 999999995, 10, 999999999, 4},
      {false, 0, INT_MAX, 999999999, 999999999}, {false, INT_MAX, INT_MAX, 999999999, 999999999 - INT_MAX},
      {false, 5, INT_MIN, 0, -5},           {true, 99990, 100, 99999, 9},
      {true, 10, -11, 0, -10},              {true, INT_MAX, 1, 99999, 99999 - INT_MAX},
  };
  for (const Case& c : cases) {
    // The reference writes the stored field directly, past any clamp, so a case can start above
    // the limit. From INT_MAX, adding money must not wrap and the change comes out negative.
    s32& v = c.coupon ? GameEnv.coupon : GameEnv.money;
    v = c.have;
    EXPECT_EQ(c.coupon ? scp_coupon_calc(c.amount) : scp_money_calc(c.amount), c.change) << c.have << " " << c.amount;
    EXPECT_EQ(c.coupon ? scp_get_coupon() : scp_get_money(), c.want);
  }
}

TEST_F(Items, LevelsAndTheDoctorsFee) {
  EXPECT_EQ(scp_level_calc(1, 4), 0);
  // The answer 0 means the level was set, 1 that nothing changed.
  EXPECT_EQ(scp_level_calc(2, 0), 0);  // below 1 counts as 1
  EXPECT_EQ(scp_level_get(2), 1);
  EXPECT_EQ(scp_level_calc(3, 5), 0);
  EXPECT_EQ(scp_level_calc(3, 40), 1);  // no row: nothing changes
  EXPECT_EQ(scp_level_get(3), 5);
  // Ids without a record read as level 0 and refuse a change, with INT_MAX and -1 guarding the
  // index check at both ends.
  for (s32 id : {4, 20, -1, INT_MAX}) {
    EXPECT_EQ(scp_level_get(id), 0) << id;
    EXPECT_EQ(scp_level_calc(id, 2), 1) << id;
  }
  scp_party_full_hpfp();
  EXPECT_EQ(scp_get_medical_money(), 0);
  save(3).fp -= 1;  // only the third is hurt
  // The level 5 third member costs 25 for a single missing FP, so the fee does not depend on how
  // much is missing.
  EXPECT_EQ(scp_get_medical_money(), 25);
  save(1).hp = 0;
  // The fallen first member, level 4, adds 20 to the 25. Both shares come to five per level, and
  // the unhurt second adds nothing.
  EXPECT_EQ(scp_get_medical_money(), 45);
  EXPECT_EQ(scp_pc_lv_get_top(), 5);
  party({0, 0, 0, 0});
  // An empty party still has a top level of 1, not 0.
  EXPECT_EQ(scp_pc_lv_get_top(), 1);
  EXPECT_EQ(scp_get_medical_money(), 0);
  // The fourth slot (the pet's) is no patient, hurt or not.
  party({1, 2, 0, 3});
  scp_party_full_hpfp();
  save(3).fp = pc_param_work[3].now.force_max - 1;
  EXPECT_EQ(scp_get_medical_money(), 0);
}

TEST_F(Items, MapNameOrError) {
  EXPECT_STREQ(scp_fld_name_get(), "t01");
  // With no current map the call answers a fixed error text instead of null.
  map(nullptr);
  EXPECT_STREQ(scp_fld_name_get(), "エラー");
}

TEST_F(Items, BagCountsByNameAndNoneChangedForAnUnknownName) {
  GameEnv.item[5] = 97;
  // The bag holds at most 99 of an item, so 97 plus 5 gives a change of 2.
  EXPECT_EQ(scp_item_calc("potion", 5), 2);
  EXPECT_EQ(GameEnv.item[5], 99);
  GameEnv.item[6] = 1;
  EXPECT_EQ(scp_item_calc("tonic", -3), -1);
  EXPECT_EQ(GameEnv.item[6], 0);
  // The count is already 0, so even the largest removal changes nothing; together with the next
  // call this covers both ends of the amount's range.
  EXPECT_EQ(scp_item_calc("tonic", INT_MIN), 0);
  EXPECT_EQ(scp_item_calc("tonic", INT_MAX), 99);
  EXPECT_EQ(scp_item_check("tonic"), 99);
  GameEnv.item[7] = -20;  // a damaged count reads as none
  EXPECT_EQ(scp_item_check("dud"), 0);
  // The damaged -20 counts as 0 before the addition, so one item added is a change of 1.
  EXPECT_EQ(scp_item_calc("dud", 1), 1);
  // This has to come before the unknown name is used below, because it shows that known names
  // leave no such line.
  EXPECT_FALSE(has_dev_line("指定されたアイテムが見つかりません"));
  // A name no row carries: the lookup falls back to the first row (id 0)
  // with its two lines, and neither that item nor any other is changed.
  GameEnv.item[0] = 4;
  EXPECT_EQ(scp_item_calc("nowhere", 3), 0);
  EXPECT_EQ(scp_item_sub_all("nowhere", 3), 0);
  EXPECT_EQ(GameEnv.item[0], 4);
  EXPECT_TRUE(has_dev_line("指定されたアイテムが見つかりません"));
  EXPECT_TRUE(has_dev_line("nowhere"));
  EXPECT_TRUE(has_dev_line("scp_item_calc: no item \"nowhere\", nothing changed"));
  EXPECT_TRUE(has_dev_line("scp_item_sub_all: no item \"nowhere\", nothing changed"));
  // The first row's own name still reaches it.
  EXPECT_EQ(scp_item_calc("first", 1), 1);
  EXPECT_EQ(GameEnv.item[0], 5);
}

TEST_F(Items, TakingAllFromTheBagThenFromCarriedItems) {
  struct Case {
    s8 bag;
    // val is the amount asked and want the amount taken. The bag empties first: with 2 in the bag
    // and 1 on each of two characters, asking 3 takes both from the bag and one carried, leaving 1
    // carried.
    s32 carried1, carried3, val, want, left_bag, left_carried;
  } cases[] = {
      {2, 1, 1, 5, 4, 0, 0},     // 2 + 2 fitted
      {2, 1, 1, 3, 3, 0, 1},
      {9, 2, 0, 3, 3, 6, 2},
      {2, 1, 1, 0, 0, 2, 2},     // nothing asked: nothing taken
      {2, 1, 1, -4, 0, 2, 2},    // a negative amount takes nothing
      {0, 0, 0, INT_MAX, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.bag) << " " << c.val);
    party({1, 2, 3, 0});
    // The carried slots are cleared each round because some cases leave items behind, which would
    // add to the next case's count.
    for (s32 ch : {1, 3}) std::memset(save(ch).equip.btl_item, 0, sizeof save(ch).equip.btl_item);
    GameEnv.item[20] = c.bag;
    for (s32 i = 0; i < c.carried1; ++i) ASSERT_EQ(map_chara_item_add(1, 20, 0), 0);
    for (s32 i = 0; i < c.carried3; ++i) ASSERT_EQ(map_chara_item_add(3, 20, 1), 0);
    EXPECT_EQ(scp_item_check_all("ダークローグブック"), c.bag + c.carried1 + c.carried3);
    EXPECT_EQ(scp_item_sub_all("ダークローグブック", c.val), c.want);
    EXPECT_EQ(GameEnv.item[20], c.left_bag);
    // Only the sum over both carriers is checked, so which of them gives up an item first is left
    // open.
    EXPECT_EQ(check_btl_item_num(1, 20) + check_btl_item_num(3, 20), c.left_carried);
  }
}

TEST_F(Items, FittedToTheBonbon) {
  _PC_EQUIP& eq = save(2).equip;
  // 30 is the id of the item named coat, put in a coating slot other than the first so that the
  // search has to go through the slots.
  eq.bonbon_coating[1][0] = 30;
  EXPECT_EQ(scp_equip_check(2, "coat"), 1);
  // A first argument of -1 asks about any member, while other values name one character.
  EXPECT_EQ(scp_equip_check(-1, "coat"), 1);
  EXPECT_EQ(scp_equip_check(1, "coat"), 0);
  EXPECT_EQ(scp_equip_check(4, "coat"), 0);   // no record
  EXPECT_EQ(scp_equip_check(-7, "coat"), 0);
  eq.bonbon_coating[1][0] = 0;
  // With the coating cleared, the same id in a parts slot must count too.
  eq.bonbon_parts[2][0] = 30;
  EXPECT_EQ(scp_equip_check(-1, "coat"), 1);
  eq.btl_item[0][0] = 0;
  save(1).equip.bonbon_parts[0][0] = 0;  // id 0: never fitted
  // The unknown name falls back to row id 0, and empty slots also hold 0. Without the rule that id
  // 0 is never fitted, every empty slot would match.
  EXPECT_EQ(scp_equip_check(1, "unknown name"), 0);
}

TEST_F(Items, HealingByTargetTypeAndNotTheFallen) {
  struct Case {
    const char* item;
    s32 opt;
    s8 bag;
    s32 hp1, hp2;   // before; hp_max is the sheet's
    // want is 1 as soon as anyone was treated, so it stays 1 when character 1 has fallen and only
    // character 2 is healed.
    s32 want, healed1, healed2;  // result; HP gained by 1 and 2
  } cases[] = {
      {"potion", 0, 1, 5, 5, 1, 10, 10},
      {"potion", 0, 0, 5, 5, 0, 0, 0},   // none in the bag
      {"potion", 1, 0, 5, 5, 1, 10, 10},  // opt 1 heals without one
      {"potion", 1, 0, 0, 5, 1, 0, 10},   // 0 HP is not revived
      {"tonic", 1, 0, 5, 5, 1, 10, 0},    // the leader only
      {"dud", 1, 0, 5, 5, 0, 0, 0},       // a target type that refuses
      {"blank", 1, 0, 5, 5, 0, 0, 0},     // no force row
      {"first", 1, 9, 5, 5, 0, 0, 0},     // row id 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    party({1, 2, 3, 0});
    // One count serves the ids of potion, tonic and first, so each case's bag value applies
    // whichever of them it uses.
    GameEnv.item[5] = GameEnv.item[6] = GameEnv.item[0] = c.bag;
    save(1).hp = c.hp1;
    save(2).hp = c.hp2;
    save(1).fp = save(2).fp = 0;
    EXPECT_EQ(scp_item_use_var(c.item, c.opt), c.want);
    EXPECT_EQ(save(1).hp, c.hp1 + c.healed1);
    EXPECT_EQ(save(2).hp, c.hp2 + c.healed2);
    // A treated character also gains 4 FP from 0, while a fallen or untargeted one gains none.
    EXPECT_EQ(save(1).fp, c.healed1 ? 4 : 0);
    EXPECT_EQ(GameEnv.item[5], c.bag);  // the caller takes the item
  }
  // Healing never passes the maximum.
  save(1).hp = pc_param_work[1].now.hp_max - 3;
  // Character 1 is 3 below the maximum and the potion heals 10, so HP has to stop at the maximum.
  EXPECT_EQ(scp_item_use_var("potion", 1), 1);
  EXPECT_EQ(save(1).hp, pc_param_work[1].now.hp_max);
}

// Target types 6, 7 and 8 name the characters 1, 2 and 3 wherever they stand
// in the party; the gain is h x scale rounded half up, never below 0.
TEST_F(Items, NamedCharacterTargetsAndTheRoundedGain) {
  struct Case {
    const char* what;
    u8 target_type;
    u16 pow;         // force_pow_2 and _3, percent
    s16 hp_val;      // hp_val_2 and _3
    // This counts the members reached, not those who gained, so a gain of 0 still counts as 1.
    s32 treated;     // members treated
    // Halves round up: 3 at 50 percent is 1.5 and gives 2, while 5 at 25 percent is 1.25 and gives
    // 1.
    s32 gain[4];     // HP gained by characters 1..3 (index 0 unused)
  } cases[] = {
      {"type 6 is character 1", 6, 100, 4, 1, {0, 4, 0, 0}},
      {"type 7 is character 2", 7, 100, 4, 1, {0, 0, 4, 0}},
      {"type 8 is character 3", 8, 100, 4, 1, {0, 0, 0, 4}},
      {"type 4 is the leader", 4, 100, 4, 1, {0, 0, 0, 4}},
      {"type 5 refuses", 5, 100, 4, 0, {0, 0, 0, 0}},
      {"type 9 refuses", 9, 100, 4, 0, {0, 0, 0, 0}},
      {"1.5 rounds up to 2", 6, 50, 3, 1, {0, 2, 0, 0}},
      {"0.5 rounds up to 1", 6, 50, 1, 1, {0, 1, 0, 0}},
      {"1.75 rounds up to 2", 6, 25, 7, 1, {0, 2, 0, 0}},
      {"1.25 rounds down to 1", 6, 25, 5, 1, {0, 1, 0, 0}},
      {"0.25 gains nothing but treats", 6, 25, 1, 1, {0, 0, 0, 0}},
      {"a negative amount gains nothing", 6, 100, -4, 1, {0, 0, 0, 0}},
  };
  ITEM_PARAM_SHEET_TAG* row = find_name_ITEM_PARAM_SHEET("tonic");
  ASSERT_NE(row, nullptr);
  // The loop writes through ftag, and an item can lack a force row, so the test stops here rather
  // than follow a null pointer.
  ASSERT_TRUE(row->ftag);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    party({3, 1, 2, 0});  // character 3 leads; slot order differs from the ids
    for (s32 id = 1; id <= 3; ++id) save(id).hp = 5, save(id).fp = 0;
    // The loaded row is edited in place, and each case sets all the fields it depends on so that
    // nothing carries over from the one before.
    row->target_type = c.target_type;
    row->force_pow_2 = row->force_pow_3 = c.pow;
    row->ftag->hp_val_2 = row->ftag->hp_val_3 = c.hp_val;
    row->ftag->fp_val_2 = row->ftag->fp_val_3 = 0;
    // The call heals as well as counting, and it takes the row itself, so neither the name lookup
    // nor the bag plays a part.
    EXPECT_EQ(scp_item_use_check(row), c.treated);
    for (s32 id = 1; id <= 3; ++id) EXPECT_EQ(save(id).hp, 5 + c.gain[id]) << "character " << id;
  }
}

TEST_F(Items, ParameterNumbersReadTheirFields) {
  _PC_PARAM_WORK& w = pc_param_work[1];
  // Parameter numbers as the scripts use them.
  const struct {
    s32 stat_no;
    s32 value;
    // put writes the field directly. Numbers 15 and 17 go to the save record because current HP
    // and FP live there, unlike the other values, which are in now.
    void (*put)(_PC_PARAM_WORK&, s32);
  } fields[] = {
      {0, 11, [](_PC_PARAM_WORK& p, s32 v) { p.now.power = u16(v); }},
      {1, 12, [](_PC_PARAM_WORK& p, s32 v) { p.now.speed = u16(v); }},
      {2, 13, [](_PC_PARAM_WORK& p, s32 v) { p.now.health = u16(v); }},
      {3, 14, [](_PC_PARAM_WORK& p, s32 v) { p.now.attention = u16(v); }},
      {4, 15, [](_PC_PARAM_WORK& p, s32 v) { p.now.intelligent = u16(v); }},
      {5, 16, [](_PC_PARAM_WORK& p, s32 v) { p.now.luck = u16(v); }},
      {6, 17, [](_PC_PARAM_WORK& p, s32 v) { p.now.affection = u16(v); }},
      {7, -4, [](_PC_PARAM_WORK& p, s32 v) { p.now.sincerity = s16(v); }},
      {8, 19, [](_PC_PARAM_WORK& p, s32 v) { p.now.celebrity = u16(v); }},
      {9, 20, [](_PC_PARAM_WORK& p, s32 v) { p.now.artistic = u16(v); }},
      {10, 21, [](_PC_PARAM_WORK& p, s32 v) { p.now.eb_size = u16(v); }},
      {11, 22, [](_PC_PARAM_WORK& p, s32 v) { p.now.eb_hard = u16(v); }},
      {12, 23, [](_PC_PARAM_WORK& p, s32 v) { p.now.eb_weight = u16(v); }},
      {13, 24, [](_PC_PARAM_WORK& p, s32 v) { p.now.eb_gloss = u16(v); }},
      {14, 25, [](_PC_PARAM_WORK& p, s32 v) { p.now.hp_max = u16(v); }},
      {15, 26, [](_PC_PARAM_WORK& p, s32 v) { p.save->hp = v; }},
      {16, 27, [](_PC_PARAM_WORK& p, s32 v) { p.now.force_max = u16(v); }},
      {17, 28, [](_PC_PARAM_WORK& p, s32 v) { p.save->fp = v; }},
  };
  // The values all differ, so reading a neighbouring field fails the comparison. Number 7 uses -4
  // to show that sincerity is read as signed.
  for (const auto& f : fields) {
    f.put(w, f.value);
    EXPECT_EQ(scp_pc_param_get_stat(&w, f.stat_no, 0), f.value) << f.stat_no;
  }
  for (s32 bad : {-1, 18, INT_MIN}) {
    EXPECT_EQ(scp_pc_param_get_stat(&w, bad, 5), -1) << bad;
    EXPECT_EQ(scp_pc_param_get(1, bad, 0), -1) << bad;
  }
  EXPECT_EQ(scp_pc_param_get_stat(nullptr, 0, 0), -1);
}

TEST_F(Items, ParameterReadsBySlotAndRaisesWithTheirClamps) {
  for (s32 c = 1; c <= 3; ++c) {
    save(c).etc_up.affection = 0;
    // Clearing the saved raise is not enough: the reads use the working values, which have to be
    // recomputed from it.
    pc_param_update(c);
  }
  const s32 base = pc_param_work[1].now.affection + pc_param_work[2].now.affection + pc_param_work[3].now.affection;
  ASSERT_EQ(base, 0);
  // The last argument picks whom to read: 0 the character with that id, 1 the leader, 2 the sum
  // over the party. A sum of 0 is answered with -1, the same value as for a missing record.
  EXPECT_EQ(scp_pc_param_get(0, 6, 2), -1);  // a sum of 0
  scp_pc_param_set(0, 6, 2, 2);              // every member
  // Three members raised by 2 each sum to 6.
  EXPECT_EQ(scp_pc_param_get(0, 6, 2), 6);
  scp_pc_param_set(2, 6, 1, 0);
  EXPECT_EQ(scp_pc_param_get(2, 6, 0), 3);
  scp_pc_param_set(1, 6, 1, 1);  // the leader, whatever the id
  // Id 9 has no part in this, because mode 1 reads the leader: 2 from the raise of everyone plus
  // 1.
  EXPECT_EQ(scp_pc_param_get(9, 6, 1), 3);
  party({1, 2, 0, 3});  // 3 is only the pet now
  scp_pc_param_set(3, 6, 50, 0);
  // The raise of 50 did not reach character 3, now in the pet's slot, so its value is still 2.
  // Counting it would make the next sum 8 instead of 3 + 3.
  EXPECT_EQ(scp_pc_param_get(3, 6, 0), 2);
  EXPECT_EQ(scp_pc_param_get(0, 6, 2), 6);  // the pet is not summed
  scp_pc_param_set(7, 6, 50, 0);           // not in the party
  EXPECT_EQ(scp_pc_param_get(0, 6, 2), 6);
  EXPECT_EQ(scp_pc_param_get(4, 6, 0), -1);  // no record
  // Sincerity: down to -5 by a set, to 0 by the raise call.
  scp_pc_param_set(1, 7, -500, 0);
  EXPECT_EQ(save(1).etc_up.sincerity, -5);
  scp_pc_param_up_sincerity(1, -500);
  // The raise call has a floor of 0, not -5, so a large negative amount here lifts the stored -5
  // to 0.
  EXPECT_EQ(save(1).etc_up.sincerity, 0);
  scp_pc_param_up_affection(2, 5000);
  EXPECT_EQ(save(2).etc_up.affection, 999);
  scp_pc_param_up_luck(2, INT_MIN);
  EXPECT_EQ(save(2).etc_up.luck, 0);
  scp_pc_param_up_luck(4, 5);  // no record: nothing
  // Adding INT_MAX must end at the 999 limit and not wrap to a negative number.
  scp_pc_param_set(0, 14, INT_MAX, 2);
  EXPECT_EQ(save(1).etc_up.hp_max, 999);
}

TEST_F(Items, FullHealsReachThePetAndTheOneCharacter) {
  party({1, 2, 0, 3});
  for (s32 c = 1; c <= 3; ++c) save(c).hp = save(c).fp = 1;
  scp_party_full_hp();
  EXPECT_EQ(save(3).hp, pc_param_work[3].now.hp_max);
  // The HP heal must leave FP alone, which is why both were set to 1 beforehand.
  EXPECT_EQ(save(3).fp, 1);
  scp_party_full_fp();
  EXPECT_EQ(save(3).fp, pc_param_work[3].now.force_max);
  struct Case {
    s32 flag;
    // Flag 0 fills both and 1 only HP; the other values tried, 2 and -1, fill only FP.
    bool hp, fp;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {-1, false, true}};
  for (const Case& c : cases) {
    save(2).hp = save(2).fp = 1;
    scp_party_full_hpfp_ex(2, c.flag);
    EXPECT_EQ(save(2).hp == pc_param_work[2].now.hp_max, c.hp) << c.flag;
    EXPECT_EQ(save(2).fp == pc_param_work[2].now.force_max, c.fp) << c.flag;
  }
  scp_party_full_hpfp_ex(25, 0);  // no record: nothing
}

TEST_F(Items, GrowthNeedsARowId) {
  // The growth call refuses row id 0, even though the row exists and its own name finds it.
  EXPECT_EQ(scp_item_use_all(1, "first"), 0);
  EXPECT_EQ(scp_item_use_all(1, "coat"), 1);
}

TEST(ItemsWithoutSheet, ActOnNothingWithADevelopmentLine) {
  // Only force rows are loaded, so the item calls below find no sheet at all, which is a different
  // case from an unknown name.
  party_test::Sheets none(party_test::forces());
  // The buffer is cleared first so that a line left by an earlier test can't satisfy the search at
  // the end.
  std::memset(err_print_buf, 0, sizeof err_print_buf);
  GameEnv.party_id[0] = 1;
  EXPECT_EQ(scp_item_calc("potion", 5), 0);
  EXPECT_EQ(scp_item_check("potion"), 0);
  EXPECT_EQ(scp_item_check_all("potion"), 0);
  EXPECT_EQ(scp_item_sub_all("potion", 5), 0);
  EXPECT_EQ(scp_item_use_var("potion", 1), 0);
  EXPECT_EQ(scp_equip_check(-1, "potion"), 0);
  EXPECT_EQ(scp_item_use_all(1, "potion"), 0);
  bool seen = false;
  for (const auto& l : err_print_buf) seen = seen || std::string(l) == "scp_item_calc: no item sheet";
  EXPECT_TRUE(seen);
  for (s8 c : GameEnv.item) EXPECT_EQ(c, 0);
}

TEST(ItemsWithoutSheet, ARowIdPastTheBagIsNoItem) {
  party_test::Sheets big("[item_param.bin]\nrow\nid = 300\nname = big\n");
  // Id 300 would index past the end of the bag array, so the row is found but the call must not
  // touch the bag.
  EXPECT_EQ(scp_item_calc("big", 5), 0);
  EXPECT_EQ(scp_item_calc("other", 5), 0);  // no such row: nothing changes
  for (s8 c : GameEnv.item) EXPECT_EQ(c, 0);
}
}  // namespace
