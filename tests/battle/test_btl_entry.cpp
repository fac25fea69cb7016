// Combatants entering and leaving over a writer-made enemy sheet and the
// disc's enemy packs: what an entry records and holds, the volumes, the
// facing, a change in place, the releases (waiting, escaped, visuals only,
// twice, the aura) and the party objects with their first motions.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include "battle/btl_bonbon.h"
#include "effect/effect_res.h"
#include "battle/bhit.h"
#include "battle/btl_if.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "engine/vq_mtx.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_param_fixture.h"

using namespace param_test;

namespace {
constexpr const char8_t* kRows =
    u8"[enemy_param.bin]\n"
    u8"row\nid = 1\nmodel_id = 100\nname = たま\nhp_max_2 = 10\nhp_max_3 = 10\nbox_x = 6\nbox_y = 10\nbox_z = 8\n"
    u8"scale_xz = 150\nscale_y = 50\n"
    u8"row\nid = 2\nmodel_id = 101\nname = はこ\nturn = 1\nhp_max_2 = 10\nhp_max_3 = 10\nscale_xz = 100\nscale_y = 100\n"
    u8"row\nid = 3\nmodel_id = 100\nname = しかけ\ngimmick = 1\nhp_max_2 = 10\nhp_max_3 = 10\n"
    u8"row\nid = 4\nmodel_id = 0\nname = なし\n"
    u8"row\nid = 5\nmodel_id = 1999\nname = かべ\n"
    u8"row\nid = 6\nmodel_id = 100\nname = ねむり\ninitial_state_2 = 1\ninitial_state_3 = 1\n"
    u8"initial_state_p_2 = 3\ninitial_state_p_3 = 3\n"
    u8"row\nid = 7\nmodel_id = 150\nname = きえた\n";

class BattleEntry : public LoaderTest {
 protected:
  std::vector<u8> bytes;
  std::unique_ptr<GuardedImage> img;
  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();
    btl_test_reset();
    param_data_reset();
    QuietStderr quiet;
    bytes = param_pack_build(parse(kRows));
    img = std::make_unique<GuardedImage>(bytes);
    param_data_prepare(img->data, static_cast<u32>(bytes.size()));
    from_disc("btl/1100.btl");
    from_disc("btl/1101.btl");
    from_disc("btl/1100.btl", "btl/2999.btl");  // object data 2999, a ball of the test's own
    from_disc("btl/2001.btl");
  }
  void TearDown() override {
    GameFlag &= ~GAME_FLAG_BATTLE;
    param_data_reset();
    LoaderTest::TearDown();
  }
  // f as task code (the entries load and wait), run to its end.
  void in_task(std::function<void()> f) {
    start_task(std::move(f));
    ASSERT_TRUE(run_until([] { return task_done_; }));
  }
  s32 enter(_BATTLE_OBJECT* w, s32 id, s32 x, s32 y, s32 z, s32 group) {
    s32 r = -1;
    in_task([&] { r = battle_ene_entry(w, id, x, y, z, group); });
    return r;
  }
  static bool in_ring(const _BATTLE_OBJECT* w) {
    for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next)
      if (o == w) return true;
    return false;
  }
};
}  // namespace

// One table of entries: what each records, whether it is in play, what it
// holds and counts.
TEST_F(BattleEntry, EntriesRecordTheirSlotAndHoldWhatTheyNeed) {
  struct Case {
    const char* what;
    s32 id, x, y, z, group;
    s32 ret;
    bool in_play;
    s32 smf;  // bsys.ene_smf after
  };
  const Case cases[] = {
      {"unknown id: nothing", 99, 2, 0, 0, 0, 0, false, 0},
      {"model 0: the slot only", 4, 3, 1, 1, 0, 1, false, 0},
      {"no pack (nor its stand-in): the slot only", 7, 6, 2, 0, 0, 1, false, 0},
      {"an ordinary enemy", 1, 4, 0, 0, 2, 1, true, 1},
      {"the aura (group -1) is not counted", 1, 0, 0, 0, -1, 1, true, 0},
      {"a gimmick is not counted", 3, 5, 2, 2, 0, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    btl_test_reset();
    _BATTLE_OBJECT* w = c.group < 0 ? &battle_obj_tbl.aura : battle_obj_at(c.x, c.y, c.z);
    ASSERT_EQ(enter(w, c.id, c.x, c.y, c.z, c.group), c.ret);
    EXPECT_EQ(in_ring(w), c.in_play);
    EXPECT_EQ(w->stat & 0x1, c.in_play ? 1 : 0);
    EXPECT_EQ(bsys.ene_smf, c.smf);
    EXPECT_EQ(w->tp != nullptr, c.in_play);
    if (c.ret == 0) continue;
    f32 slot[4] = {};
    battle_pos_get(slot, c.x, c.y, c.z);
    EXPECT_EQ(w->x * 100 + w->y * 10 + w->z, c.x * 100 + c.y * 10 + c.z);
    for (s32 k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(w->pos[k], slot[k]) << k;
    if (!c.in_play) continue;
    EXPECT_EQ(w->bw, &w->_bw);
    EXPECT_EQ(w->_bw.encount_group, c.group);
    EXPECT_EQ((w->_bw.stat & btl_stat::GIMMICK) != 0, c.id == 3);
    EXPECT_EQ(w->model_id, 1100);
    EXPECT_EQ(w->motnum, 1);
    EXPECT_GE(w->f, 0.0f);
    EXPECT_LT(w->f, 40.0f);  // a random phase of the 40-frame idle
    for (s32 k = 0; k < 4; ++k) EXPECT_GE(w->obj_id[k], 0) << k;
    ASSERT_NE(w->bh, nullptr);
    EXPECT_EQ(w->bh->group, 2);
    EXPECT_EQ(w->bh->btl_obj, w);
    EXPECT_EQ(w->bh->callback(w->bh, w->bh), 0);
    EXPECT_TRUE(w->bh->flag & 0x20);
  }
}

// Enemies of one row entering side by side each start their idle at a
// whole frame of their own: the formation never bobs in step.
TEST_F(BattleEntry, EnemiesStartTheirIdleAtPhasesOfTheirOwn) {
  std::vector<f32> phases;
  for (s32 x = 0; x < 6; ++x) {
    _BATTLE_OBJECT* w = battle_obj_at(x, 0, 0);
    ASSERT_EQ(enter(w, 1, x, 0, 0, 0), 1);
    EXPECT_EQ(w->f, f32(s32(w->f))) << x;
    phases.push_back(w->f);
  }
  std::sort(phases.begin(), phases.end());
  EXPECT_GT(std::unique(phases.begin(), phases.end()) - phases.begin(), 3);
}

// turn 0 faces the party (slot 0 in its front half), turn 1 keeps
// rotation 0; the scales are the row's per cent; the body box is the
// row's and follows "Frame_c".
TEST_F(BattleEntry, FacingScalesAndTheBodyBox) {
  _BATTLE_OBJECT* a = battle_obj_at(0, 0, 2);
  _BATTLE_OBJECT* b = battle_obj_at(12, 0, 2);
  ASSERT_EQ(enter(a, 1, 0, 0, 2, 0), 1);
  ASSERT_EQ(enter(b, 2, 12, 0, 2, 0), 1);
  EXPECT_NE(a->rot[1], 0);
  EXPECT_EQ(battle_calc_target_dir(a->pos, pos_PC[0], a->rot[1], 0), 1);  // straight ahead
  EXPECT_EQ(b->rot[1], 0);
  EXPECT_FLOAT_EQ(a->scale[0], 1.5f);
  EXPECT_FLOAT_EQ(a->scale[1], 0.5f);
  EXPECT_FLOAT_EQ(a->scale[2], 1.5f);
  EXPECT_FLOAT_EQ(a->scale_tmp[0], 1.5f);
  ASSERT_NE(a->bh, nullptr);
  EXPECT_FLOAT_EQ(a->bh->shape_work[0], 6.0f);
  EXPECT_FLOAT_EQ(a->bh->shape_work[1], 10.0f);
  EXPECT_FLOAT_EQ(a->bh->shape_work[2], 8.0f);
  EXPECT_EQ(a->bh->lw_node, a->obj_id[2]);
  // The crate has no face node: the entry does not ask for it.
  EXPECT_FALSE(dev_message("未設定のHIT用のNULLがあります"));
}

// Object data 2999 stands in a fixed 6-unit box at its place, 4 units
// higher on tier 0, from frame 0.
TEST_F(BattleEntry, ObjectData2999HasAFixedBox) {
  for (s32 y : {0, 1}) {
    SCOPED_TRACE(y);
    btl_test_reset();
    _BATTLE_OBJECT* w = battle_obj_at(4, y, 0);
    ASSERT_EQ(enter(w, 5, 4, y, 0, 0), 1);
    ASSERT_NE(w->bh, nullptr);
    EXPECT_TRUE(w->bh->flag & BHIT_POS_WORLD);
    EXPECT_FLOAT_EQ(w->bh->pos_work[1], w->pos[1] - (y == 0 ? 4.0f : 0.0f));
    for (s32 k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(w->bh->shape_work[k], 6.0f);
    EXPECT_EQ(w->f, 0.0f);
    for (s32 k = 0; k < 4; ++k) EXPECT_EQ(w->obj_id[k], -1);
  }
}

// A change keeps slot, group, place and the count; the new model asks for
// "Frame_kao" too (the crate lacks it); an unknown id changes nothing.
TEST_F(BattleEntry, AChangeKeepsSlotGroupAndPlace) {
  _BATTLE_OBJECT* w = battle_obj_at(3, 1, 1);
  ASSERT_EQ(enter(w, 1, 3, 1, 1, 4), 1);
  w->pos[0] += 7.0f;  // moved away during the fight
  w->_bw.ctrl |= btl_ctrl::DEAD;
  s32 r = -1;
  in_task([&] { r = battle_ene_change(w, 99); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(w->model_id, 1100);
  in_task([&] { r = battle_ene_change(w, 2); });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(w->model_id, 1101);
  EXPECT_EQ(w->x * 100 + w->y * 10 + w->z, 311);
  EXPECT_EQ(w->_bw.encount_group, 4);
  f32 slot[4] = {};
  battle_pos_get(slot, 3, 1, 1);
  EXPECT_FLOAT_EQ(w->pos[0], slot[0]);
  EXPECT_FLOAT_EQ(w->pos_tmp[0], slot[0]);
  EXPECT_EQ(w->_bw.ctrl & btl_ctrl::DEAD, 0);
  EXPECT_EQ(bsys.ene_smf, 1);
  EXPECT_EQ(w->motnum, 1);
  EXPECT_TRUE(dev_message("未設定のHIT用のNULLがあります"));
  EXPECT_TRUE(dev_message("の (k)"));
  in_task([w] { battle_ene_release(w, 0); });
  EXPECT_EQ(bsys.ene_smf, 0);
}

// opt 0 waits while the battle loop runs, then takes the enemy off for
// good; the escape mark of the result follows the enemy's ctrl 0x20.
TEST_F(BattleEntry, AReleaseWaitsForTheLoopAndMarksAnEscape) {
  for (bool escaped : {true, false}) {
    SCOPED_TRACE(escaped);
    btl_test_reset();
    _BATTLE_OBJECT* w = battle_obj_at(1, 0, 0);
    ASSERT_EQ(enter(w, 1, 1, 0, 0, 0), 1);
    bsys.tgt = w;
    bsys.tgt_x = 1;
    bsys.result.flag2 = escaped ? 0 : 0x400;
    if (escaped) w->_bw.ctrl |= btl_ctrl::ESCAPE;
    GameFlag |= GAME_FLAG_BATTLE;
    start_task([w] { battle_ene_release(w, 0); });
    frames(5);
    EXPECT_FALSE(task_done_) << "waits while the loop runs";
    EXPECT_FALSE(in_ring(w)) << "but has left the ring";
    EXPECT_EQ(w->obj_stat, 0);
    EXPECT_EQ(bsys.ene_smf, 1);
    GameFlag &= ~GAME_FLAG_BATTLE;
    ASSERT_TRUE(run_until([] { return task_done_; }));
    EXPECT_EQ(bsys.result.flag2 & 0x400, escaped ? 0x400 : 0);
    EXPECT_EQ(bsys.tgt, nullptr);
    EXPECT_EQ(bsys.tgt_x, -1);
    EXPECT_EQ(bsys.ene_smf, 0);
    EXPECT_EQ(w->mdl, nullptr);
    EXPECT_EQ(w->tp, nullptr);
    EXPECT_EQ(w->stat, 0);
    EXPECT_EQ(w->_bw.hp, 0);
  }
}

// Any other opt stops only the visuals and the volume; a release under
// way and a second one (the battle's end) give everything back once; the
// aura, never counted, lowers nobody's count.
TEST_F(BattleEntry, PartialSecondAndAuraReleases) {
  _BATTLE_OBJECT* w = battle_obj_at(2, 0, 0);
  ASSERT_EQ(enter(w, 1, 2, 0, 0, 0), 1);
  in_task([w] { battle_ene_release(w, 1); });
  EXPECT_TRUE(in_ring(w));
  EXPECT_EQ(w->stat, 1);
  EXPECT_NE(w->mdl, nullptr);
  EXPECT_EQ(w->bh, nullptr);
  EXPECT_EQ(bhit_root.wait, 0.0f);
  EXPECT_EQ(bsys.ene_smf, 1);

  ASSERT_EQ(enter(&battle_obj_tbl.aura, 1, 0, 0, 0, -1), 1);
  EXPECT_EQ(bsys.ene_smf, 1);
  in_task([] { battle_ene_release(&battle_obj_tbl.aura, 0); });
  EXPECT_EQ(bsys.ene_smf, 1) << "the aura's release lowers nothing";

  GameFlag |= GAME_FLAG_BATTLE;
  start_task([w] { battle_ene_release(w, 0); });  // the enemy's own release, waiting
  frames(2);
  GameFlag &= ~GAME_FLAG_BATTLE;
  // The battle's end releases it again before the first goes on.
  _TsSys* first = w->tp;
  ASSERT_NE(first, nullptr);
  battle_ene_release(w, 0);
  EXPECT_EQ(bsys.ene_smf, 0);
  EXPECT_EQ(w->mdl, nullptr);
  ASSERT_TRUE(run_until([] { return task_done_; }));
  EXPECT_EQ(bsys.ene_smf, 0);
  EXPECT_EQ(btl_obj_root.next, &btl_obj_root);
}

// A member released while its bonbon returns: the release deletes the
// bonbon work's cell (its clones freed once) and forgets it.
TEST_F(BattleEntry, AReleasedMemberTakesItsBonbonWorkWithIt) {
  from_disc("bonbon/o000/o000_01.mdl");
  effect_model_read("bonbon/o000/o000_01", 1);
  frames(4);
  _BATTLE_OBJECT* w = nullptr;
  in_task([&] { w = battle_pc_entry(2001, 1); });
  ASSERT_NE(w, nullptr);
  _BTL_CHARA_STATE& st = bsys.pc_stat[1];
  bsys.bonwork[1] = st.bonwork = bonbon_change(w->mdl, 1, &st);
  ASSERT_NE(st.bonwork, nullptr);
  st.bonwork->flag = BON_FLAG_AWAY | BON_FLAG_RETURN;
  bon_ctrl(st.bonwork, nullptr);
  EXPECT_EQ(st.s_absent_time, 65535);
  in_task([w] { battle_pc_release(w); });
  EXPECT_EQ(st.bonwork, nullptr);
  EXPECT_EQ(bsys.bonwork[1], nullptr);
  EXPECT_EQ(gSystemGrp[26].next, reinterpret_cast<_PRG_CELL*>(&gSystemGrp[26]));
  EXPECT_EQ(trace_count("battle bonbon work 1 freed"), 1);
}

// A party object: its first motion by health (612 at or below a fifth,
// absent, or of no maximum; else 601), facing the enemies from its slot
// with a 10 x 15 x 10 body box of the party side; pc_die_smf raised; the
// release clears it whole.
TEST_F(BattleEntry, PartyObjectsStartInTheirHealthIdle) {
  struct Case {
    s32 hp, hp_max, stat, motion;
  };
  for (const Case& c : {Case{80, 100, 0, 601}, Case{21, 100, 0, 601}, Case{20, 100, 0, 612},
                        Case{80, 100, btl_stat::ABSENT, 612}, Case{0, 0, 0, 612}}) {
    SCOPED_TRACE(c.hp * 1000 + c.hp_max);
    btl_test_reset();
    bsys.pc_stat[1].hp = c.hp;
    bsys.pc_stat[1].hp_max = c.hp_max;
    bsys.pc_stat[1].stat = c.stat;
    _BATTLE_OBJECT* w = nullptr;
    in_task([&] { w = battle_pc_entry(2001, 1); });
    ASSERT_EQ(w, &battle_obj_tbl.pc[1]);
    EXPECT_EQ(w->motnum, c.motion);
    EXPECT_EQ(w->f, 0.0f);
    EXPECT_EQ(w->rot[1], 0x8000);
    EXPECT_FLOAT_EQ(w->pos[0], pos_PC[1][0]);
    EXPECT_EQ(w->bw, &bsys.pc_stat[1]);
    EXPECT_EQ(bsys.pc_die_smf, 1);
    ASSERT_NE(w->bh, nullptr);
    EXPECT_EQ(w->bh->group, 0);
    EXPECT_FLOAT_EQ(w->bh->shape_work[1], 15.0f);
    for (s32 k = 0; k < 4; ++k) EXPECT_GE(w->obj_id[k], 0) << k;
    EXPECT_TRUE(in_ring(w));
    in_task([w] { battle_pc_release(w); });
    EXPECT_FALSE(in_ring(w));
    EXPECT_EQ(w->mdl, nullptr);
    EXPECT_EQ(w->stat, 0);
    EXPECT_EQ(bhit_root.wait, 0.0f);
  }
  _BATTLE_OBJECT* none = &battle_obj_tbl.pc[0];
  in_task([&] { none = battle_pc_entry(3000, 0); });  // no pack, no stand-in
  EXPECT_EQ(none, nullptr);
}

// An enemy whose initial state always applies (chance code 3) enters in
// it: sleep here.
TEST_F(BattleEntry, AnInitialSleepIsOnAtEntry) {
  _BATTLE_OBJECT* w = battle_obj_at(0, 0, 1);
  ASSERT_EQ(enter(w, 6, 0, 0, 1, 0), 1);
  EXPECT_EQ(w->_bw.stat, btl_stat::ENEMY | btl_stat::SLEEP);
}
