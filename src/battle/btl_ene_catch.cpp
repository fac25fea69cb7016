// The enemy's bonbon catch: it stands so that bonbons miss it; one that
// comes is caught, held at the model's "Frame_get", blown up there when the
// thrower carries the part for it, and thrown back to the thrower.
#include <algorithm>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_ene_impl.h"
#include "battle/btl_obj.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_block.h"
#include "game/pc_param.h"
#include "game/u_etc.h"

using namespace btl_ene_impl;

namespace {
constexpr const char* kCatchRow = "ボンボンキャッチ";
constexpr const char* kCatchNode = "Frame_get";
constexpr const char* kCaughtText = "ボンボンキャッチされた！";
constexpr s32 kRelease = 14, kReleaseSmall = 7;
constexpr s32 kHoldUntil = 60;  // the hold ends when the thrower's absence comes down to this
constexpr s32 kPartWait = 15, kForceWait = 5;

bool stops(const C* b) { return (b->ctrl & (btl_ctrl::REACT | btl_ctrl::DEAD)) || down(b); }

// World position of the enemy's "Frame_get" (its position without one).
void node_pos(_BATTLE_OBJECT* w, f32 out[4]) {
  static const f32 zero[3] = {0.0f, 0.0f, 0.0f};
  const s32 id = w->mdl ? GetModelObjID(w->mdl, kCatchNode) : -1;
  out[3] = 1.0f;
  if (id >= 0) return u_CalcLwApply(w->mdl, id, out, zero);
  for (s32 k = 0; k < 3; ++k) out[k] = w->pos[k];
}

// The thrower's bonbons at the node; with `track` each one's move of this
// frame kept as its velocity.
void hold(_BATTLE_OBJECT* w, _BONBON_WORK* bon, bool track) {
  if (!bon) return;
  f32 p[4];
  node_pos(w, p);
  const s32 n = std::clamp(bon->bon_c, 0, kBonWorkBonMax);
  for (s32 c = 0; c < n; ++c) {
    _PS2_MODEL* m = bon->bon[c];
    if (!m) continue;
    for (s32 k = 0; k < 3; ++k) {
      if (track) bon->bon_mv[c][k] = p[k] - m->pos[k];
      m->pos[k] = p[k];
    }
  }
}

// With the part on, the caught bonbon blows up in the enemy's hands.
void blow_up(_BATTLE_OBJECT* w, C* thrower) {
  C* b = w->bw;
  auto* pc = static_cast<_PC_PARAM_WORK*>(thrower->param);
  if (!(thrower->stat & btl_stat::ENEMY) && pc && pc_equip_check(pc, BTL_ENE_CATCH_PART)) {
    for (s32 i = 0; i < kPartWait; ++i) TsWait(1);
    f32 p[4];
    node_pos(w, p);
    force_eff_call2(b, p, BTL_ENE_CATCH_EFFECT);
    FORCE_PARAM_SHEET_TAG* row = find_FORCE_PARAM_SHEET(BTL_ENE_CATCH_FORCE);
    if (!row) return;
    for (s32 i = 0; i < kForceWait; ++i) TsWait(1);
    if (pc_battle_target_enum_pc(&b->t, thrower, row->target_type, b) <= 0) return;
    gh_trace("battle enemy %d catch: the part blows up (force %d)", id_of(w), BTL_ENE_CATCH_FORCE);
    b->t.force = row;
    b->t.num = btl_dmg_num_take();
    param_calc(1, &b->t);
    param_calc_set(&b->t);
    battle_bonbon_parts_consumpt(pc, find_ITEM_PARAM_SHEET(BTL_ENE_CATCH_PART), 1);
  }
}

void caught(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  C* thrower = b->bon_catch;
  _BONBON_WORK* bon = thrower ? thrower->bonwork : nullptr;
  if (thrower) {
    const FORCE_PARAM_SHEET_TAG* row = find_name_FORCE_PARAM_SHEET(kCatchRow);
    if (!row) gh_dev_line("enemy %d catch: no force row %s: no absence", id_of(w), kCatchRow);
    thrower->s_absent_time = row ? s32(std::clamp<s64>(param_draw(row->state_time_2, row->state_time_3) * 30, 0, INT32_MAX)) : 0;
    thrower->s_absent_actc = -1;  // by time only: the thrower's own turns do not end it
    thrower->stat |= btl_stat::ABSENT;
  }
  text_over(w, kCaughtText, 5.0f);
  const s32 r = w->model_id == BTL_ENE_CATCH_MODEL ? kReleaseSmall : kRelease;
  gh_trace("battle enemy %d caught a bonbon of %s, absent %d, release at %d", id_of(w),
           thrower ? "a member" : "nobody", thrower ? thrower->s_absent_time : 0, r);
  b->ctrl &= ~(btl_ctrl::DODGE | btl_ctrl::CATCH);
  if (bon) bon->flag |= BON_FLAG_AWAY;
  set(w, mot::CATCH);
  while (!(stops(b) || ended(w, mot::CATCH))) {
    hold(w, bon, false);
    TsWait(1);
  }
  set(w, mot::HOLD);
  gh_trace("battle enemy %d catch: holding", id_of(w));
  if (thrower) blow_up(w, thrower);
  while (thrower && thrower->s_absent_time > kHoldUntil && !stops(b)) {
    hold(w, bon, false);
    TsWait(1);
  }
  set(w, mot::THROW_BACK);
  bool thrown = false;
  while (!(stops(b) || ended(w, mot::THROW_BACK))) {
    if (w->f <= f32(r)) {
      hold(w, bon, true);
    } else if (!thrown) {
      thrown = true;
      gh_trace("battle enemy %d catch: thrown back at frame %d", id_of(w), s32(w->f));
      if (bon) {
        bon->flag |= BON_FLAG_RETURN;
        for (s32 c = 0; c < std::clamp(bon->bon_c, 0, kBonWorkBonMax); ++c) {
          bon->bon_mv[c][0] += float_rand2(-3.0f, 3.0f);
          bon->bon_mv[c][1] += float_rand2(-1.0f, 1.0f);
        }
        bon->proc_time = 0;
      }
    }
    TsWait(1);
  }
  set(w, mot::IDLE);
  while (bon && (bon->flag & BON_FLAG_RETURN) && !stops(b)) TsWait(1);
  // The absence ends with the return. The state update clears its bit once
  // the time is out; the catch clears it here too, so the thrower's energy
  // rises again while no state update runs.
  if (thrower) {
    thrower->s_absent_time = 0;
    thrower->stat &= ~btl_stat::ABSENT;
  }
  if (bon) bon->flag &= ~(BON_FLAG_AWAY | BON_FLAG_RETURN);
}
}  // namespace

void ene_action_bon_catch(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "catch");
  const s32 t = stance_time(b);
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER | btl_ctrl::BLOCKED);
  b->multi_attack_c = 0;
  b->bon_catch = nullptr;
  for (s32 i = 0; i < t && !down(b) && !interrupted(b); ++i) {
    if (b->ctrl & btl_ctrl::BLOCKED) {
      caught(w);
      break;
    }
    TsWait(1);
  }
  if (w->motnum != mot::IDLE) set(w, mot::IDLE);
  b->ctrl &= ~(btl_ctrl::DODGE | btl_ctrl::BLOCKED | btl_ctrl::CATCH);
  spend(b, 0);
  finished(w, "catch");
}
