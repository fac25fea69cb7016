// The battle records: slot positions in world space, the party slots, the
// ring of objects in play and the record layouts other code relies on.
#include <gtest/gtest.h>
#include <cstddef>
#include "battle/btl.h"

namespace {
void expect_pos(s32 x, s32 y, s32 z, f32 wx, f32 wy, f32 wz) {
  f32 p[4] = {9.0f, 9.0f, 9.0f, 7.0f};
  battle_pos_get(p, x, y, z);
  EXPECT_FLOAT_EQ(p[0], wx) << x << " " << y << " " << z;
  EXPECT_FLOAT_EQ(p[1], wy) << x << " " << y << " " << z;
  EXPECT_FLOAT_EQ(p[2], wz) << x << " " << y << " " << z;
  EXPECT_EQ(p[3], 7.0f) << "the fourth word is left as it was";
}
}  // namespace

TEST(BattleRecords, GridSlotsInWorldSpace) {
  expect_pos(4, 0, 0, 0.0f, 0.0f, 5.05f);           // centre F of tier 0
  expect_pos(4, 2, 0, 0.33f, -47.4f, 4.87f);        // the same slot on tier 2
  expect_pos(0, 1, 1, -48.94f, -22.65f, 7.83f + 36.0f);
  expect_pos(12, 1, 2, 58.66f, -21.0f, 15.06f + 70.0f);  // B 12 of tier 1
  expect_pos(1, 3, 0, 0.0f, -69.39f, 9.65f);        // S 1: no depth offset
  expect_pos(1, 3, 2, 0.0f, -69.39f, 9.65f);        // S ignores z
  expect_pos(2, 0, -1, -49.72f, 0.0f, 37.86f + 70.0f);  // any other z reads row B
  expect_pos(2, 0, 5, -49.72f, 0.0f, 37.86f + 70.0f);
}

TEST(BattleRecords, PartySlotsAndTheCameraRest) {
  const f32 want[3][4] = {{0, 0, -50, 0}, {-23, 0, -50, 0}, {23, 0, -50, 0}};
  for (s32 s = 0; s < 3; ++s) {
    f32 p[4] = {1, 1, 1, 1};
    battle_pos_get_pc(p, s);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], want[s][i]) << s;
  }
  f32 c[4] = {};
  dbg_battle_camera_pos_get(c);
  EXPECT_FLOAT_EQ(c[1], -22.78f);
  EXPECT_FLOAT_EQ(c[2], -91.14f);
}

TEST(BattleRecords, TheRingKeepsEntryOrderAndAReleasedObjectIsItsOwnRing) {
  btl_obj_ring_reset();
  _BATTLE_OBJECT* a = &battle_obj_tbl.pc[0];
  _BATTLE_OBJECT* b = &battle_obj_tbl.tbl[0].F[3];
  _BATTLE_OBJECT* c = &battle_obj_tbl.S[1];
  for (_BATTLE_OBJECT* o : {a, b, c}) {
    btl_obj_ring_init(o);
    EXPECT_EQ(o->next, o);
    btl_obj_ring_add(o);
  }
  EXPECT_EQ(btl_obj_root.next, a);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->next, c);
  EXPECT_EQ(c->next, &btl_obj_root);
  EXPECT_EQ(btl_obj_root.prev, c);
  btl_obj_ring_del(b);
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->prev, a);
  EXPECT_EQ(b->next, b);
  EXPECT_EQ(b->prev, b);
  btl_obj_ring_reset();
  EXPECT_EQ(btl_obj_root.next, &btl_obj_root);
}

TEST(BattleRecords, FieldOrderOfTheCombatantAndTheEntry) {
  // The state timers run in the table's order from sleep to avoid.
  EXPECT_LT(offsetof(_BTL_CHARA_STATE, recovery_time), offsetof(_BTL_CHARA_STATE, s_sleep_time));
  EXPECT_EQ(offsetof(_BTL_CHARA_STATE, s_poison_dmg), offsetof(_BTL_CHARA_STATE, s_poison_actc) + 4);
  EXPECT_EQ(offsetof(_BTL_CHARA_STATE, s_avoid_actc) + 4, offsetof(_BTL_CHARA_STATE, force_lock_smf));
  EXPECT_EQ(offsetof(_BTL_CHARA_STATE, s_overlimit_actc_keep) + 4, offsetof(_BTL_CHARA_STATE, s_speed_down_time));
  // 26 pairs and three single words between them.
  EXPECT_EQ(offsetof(_BTL_CHARA_STATE, force_lock_smf) - offsetof(_BTL_CHARA_STATE, s_sleep_time), (26 * 2 + 3) * 4u);
  _BTL_ENTRY e{};
  EXPECT_EQ(std::size(e.tbl[0].F) + std::size(e.tbl[0].C) + std::size(e.tbl[0].B), 30u);
  EXPECT_EQ(std::size(btl_obj_enum), 33u);
  EXPECT_EQ(std::size(pc_stat_enum), 3u);
  EXPECT_EQ(btl_stat::STOPPED, 0x20 | 0x80 | 0x1000 | 0x1000000 | 0x10000000);
  EXPECT_EQ(btl_stat::FATAL, 0x800 | 0x40000 | 0x80000 | 0x100000 | 0x200000);
}
