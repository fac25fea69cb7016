// Throws and hits on fixture objects: party member 0 with its own battle
// values, equipment and a bonbon work of its own (one bonbon model, the
// hand 10 above its slot), enemies with a body sphere and a model each,
// their aim points 10 above their slots. A frame runs the task groups and
// then the hit pass, as the game's update does.
#pragma once
#include <array>
#include <cstring>
#include <initializer_list>
#include "battle/bhit.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_shot.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/u_pad.h"
#include "tests/battle/btl_obj_fixture.h"
#include "tests/support/btl_fixture.h"

class ShotTest : public BtlObjTest {
 protected:
  static constexpr f32 kLift = 10.0f;  // aim points and the hand above the floor
  _PC_PARAM_WORK pc_{};
  _BTL_CHARA_STATE* me_ = nullptr;
  _BONBON_WORK bon_{};
  _PS2_MODEL ball_{};
  std::array<_PS2_MODEL, 8> ene_mdl_{};
  s32 ene_c_ = 0;

  void SetUp() override {
    BtlObjTest::SetUp();
    InitMatrixSystem();
    ACTION_ENERGY_MAX = 1000;
    GameEnv.pc_param_work[1].save = {};
    me_ = &btl_fixture::member_with(0, pc_, 30, 0, 100);
    pc_.save = &GameEnv.pc_param_work[1].save;
    _BATTLE_OBJECT* o = &battle_obj_tbl.pc[0];
    btl_obj_clear(o, 0);
    battle_pos_get_pc(o->pos, 0);
    o->bw = me_;
    me_->obj = o;
    me_->bonwork = &bon_;
    bon_.bw = me_;
    bon_.bon_c = 1;
    bon_.bon[0] = &ball_;
    for (s32 a = 0; a < 3; ++a) bon_.bon_mot_pos[0][a] = o->pos[a];
    bon_.bon_mot_pos[0][1] -= kLift;
    bsys.active_pc_stat = me_;
    MPadData[0] = {};
  }
  void TearDown() override {
    bhit_all_delete();
    BtlObjTest::TearDown();
  }
  // Parts on the member's bonbon.
  void wear(std::initializer_list<s32> parts) {
    s32 k = 0;
    for (s32 id : parts) pc_.save->equip.bonbon_parts[k++][0] = u8(id);
  }
  // An enemy on slot (x, 0, z): 100 HP, defence 0, full guards, graze
  // factor 1, a body sphere of radius 5 at its aim point.
  _BATTLE_OBJECT* foe(s32 x, s32 z = 0) {
    _BATTLE_OBJECT* e = btl_fixture::enemy(x, 0, z);
    e->_bw.hp = e->_bw.hp_max = 100;
    _ENE_PARAM& p = e->ene_param_work.now;
    p.f_gurad = p.u_gurad = p.d_gurad = p.l_gurad = p.r_gurad = p.etc_gurad = 1.0f;
    p.kasuri = 1.0f;
    e->ene_param_work.lv_up = p;
    e->mdl = &ene_mdl_[ene_c_++];
    for (s32 a = 0; a < 3; ++a) e->tgt_pos[a] = e->obj_pos[1][a] = e->pos[a];
    e->tgt_pos[1] = e->obj_pos[1][1] = e->pos[1] - kLift;
    e->tgt_pos[3] = e->obj_pos[1][3] = 1.0f;
    e->bh = bhit_cre(bhit_get_id(), 2, 0, -1, e->mdl);
    bhit_set_pos_world(e->bh, e->tgt_pos);
    bhit_set_shape_sphere(e->bh, 5.0f);
    e->bh->btl_obj = e;
    e->bh->btl_state = e->bw;
    e->bh->callback = default_damage_callback;
    return e;
  }
  // Free bytes of the current and the small heap, after the delayed frees.
  static u32 free_bytes() {
    frames(4);
    return vq_heap_info(gCurHeap)->free_total + vq_heap_info(gSmallHeap)->free_total;
  }
  void step() {
    frame();
    bhit_calc();
  }
  // The player's throw of this charge (0..1000) and aim, in a task; the
  // flight is its child.
  void throw_player(s32 charge, s32 x = 0, s32 y = 0, bool hold = false) {
    bsys.bonbon_pow = charge, bsys.bonbon_x = x, bsys.bonbon_y = y;
    if (hold) MPadData[0].cnt |= MPAD_BTL_HOLD;
    start_task([] { bonbon_shot(nullptr); });
  }
  bool run_throw(s32 max = 400) {
    for (s32 i = 0; i < max && !task_done_; ++i) step();
    return task_done_;
  }
};
