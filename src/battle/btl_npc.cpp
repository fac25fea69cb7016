// The ally's battle task: on a full gauge it heals a badly hurt member with
// its item, or charges, leaps at the nearest enemy, strikes and leaps back.
// Damage, states and the end pose are the party task's. Every wait is one
// frame; nothing lives on the stack across a wait that the end hook needs
// (a task ended mid-wait is not unwound): what it must undo is kept per
// slot below.
#include "battle/btl_npc.h"
#include <algorithm>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_obj.h"
#include "battle/btl_pc.h"
#include "battle/btl_sys.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "force/force_if.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

namespace {
using C = _BTL_CHARA_STATE;
constexpr const NpcFixed& K = NPC_FIXED;
constexpr u32 kFullGoalFlags = GAME_FLAG_EVENT_BATTLE | GAME_FLAG_BOSS;

// What an action holds that the end hook gives back: the charge sound and
// the action work whose targets are locked.
struct Hold {
  s32 se = -1;
  _BTL_TGT_WORK* locked = nullptr;
  bool charging = false;     // the charge sound is held (se, -1 when it did not start)
  bool knocked_out = false;  // during the last charge: the action ends
};
Hold g_hold[BTL_PC_MAX];
Hold& hold_of(const _BATTLE_OBJECT* obj) {
  const s32 i = obj && obj->bw ? obj->bw->party_id : 0;
  return g_hold[i >= 0 && i < BTL_PC_MAX ? i : 0];
}

bool fatal(const C* b) { return (b->stat & btl_stat::FATAL) != 0; }
bool dead_or_fatal(const C* b) { return (b->ctrl & btl_ctrl::DEAD) || fatal(b); }
bool battle_runs() { return (GameFlag & GAME_FLAG_BATTLE) != 0; }
// The action is given up: a result is set, the ally fell or the battle stopped.
bool broken(const C* b) { return bsys.result.flag != 0 || dead_or_fatal(b) || !battle_runs(); }
s32 slot_of(const _BATTLE_OBJECT* obj) { return obj->bw->party_id; }

void set(_BATTLE_OBJECT* obj, s32 n) {
  btl_obj_motion_set(obj, n);
  gh_trace("npc %d motion set %d", slot_of(obj), n);
}
void link(_BATTLE_OBJECT* obj, s32 n) {
  btl_obj_motion_link(obj, n);
  gh_trace("npc %d motion link %d", slot_of(obj), n);
}
void link_idle(_BATTLE_OBJECT* obj) {
  const s32 n = btl_obj_health_idle(obj);
  if (obj->motnum != n) link(obj, n);
}

void stop_charge_se(Hold& h, s32 slot) {
  if (!h.charging) return;
  StopSe(h.se, K.sound_fade);
  gh_trace("npc %d charge se stopped", slot);
  h.se = -1;
  h.charging = false;
}
void unlock(Hold& h) {
  if (h.locked) act_force_lock_end(h.locked);
  h.locked = nullptr;
}

// The charging motion of stage 1..4.
void charge_motion(_BATTLE_OBJECT* obj, f32 p) {
  const s32 k = npc_goal_stage(p);
  if (k && obj->motnum != K.mot_charge + k - 1) set(obj, K.mot_charge + k - 1);
}

// A member the ally heals: standing with a fifth of its health or less.
bool badly_hurt(const C& b) {
  return b.hp > 0 && b.hp_max > 0 && f32(b.hp) / f32(b.hp_max) <= K.heal_ratio;
}

// The heal item's row, only when it is there and names a force.
ITEM_PARAM_SHEET_TAG* heal_row() {
  ITEM_PARAM_SHEET_TAG* r = find_name_ITEM_PARAM_SHEET(K.heal_item);
  return r && r->ftag ? r : nullptr;
}

// Step 1 of an act: the heal of a drawn candidate; false when there was
// none to heal (or no item to heal with).
bool heal(_BATTLE_OBJECT* obj) {
  if (flag_int(K.day_flag) >= K.heals_per_day) return false;
  C* cand[BTL_PC_MAX];
  s32 n = 0;
  for (s32 i = 0; i < BTL_PC_MAX; ++i)
    if (badly_hurt(bsys.pc_stat[i])) cand[n++] = &bsys.pc_stat[i];
  if (n == 0) return false;
  ITEM_PARAM_SHEET_TAG* row = heal_row();
  if (!row) {
    gh_dev_line("npc: no item \"%s\" with a force: it attacks", K.heal_item);
    return false;
  }
  C* b = obj->bw;
  C* who = cand[u32(game_rand()) % u32(n)];
  _BTL_TGT_WORK& t = b->t;
  std::memset(&t, 0, sizeof t);
  t.bw = b;
  t.main_tgt = t.tgt[0] = who;
  t.tgt_c = 1;
  t.item = row;
  t.force = row->ftag.get();
  t.num = b->num;
  param_calc(3, &t);
  if (npc_fi_act(&t)) {
    flag_int_set(K.day_flag, s16(flag_int(K.day_flag) + 1));
    gh_trace("npc %d heal pc %d uses today %d", slot_of(obj), who->party_id, flag_int(K.day_flag));
  } else {
    gh_trace("npc %d heal pc %d dropped", slot_of(obj), who->party_id);
  }
  return true;
}

// Moves obj n frames by v (gravity on y, never below the floor); the
// strike motion linked on frame `strike` (none for -1).
void fly(_BATTLE_OBJECT* obj, s32 n, f32 v[4], s32 strike, s32 strike_mot) {
  for (s32 i = 0; i < n; ++i) {
    for (s32 k = 0; k < 3; ++k) obj->pos[k] += v[k];
    obj->pos[1] = std::clamp(obj->pos[1], K.floor_low, 0.0f);
    if (i == strike) link(obj, strike_mot);
    v[1] += K.gravity;
    TsWait(1);
  }
}

// Frames and velocity of a leap from obj to p at `speed`; 0 frames (and
// no velocity) for a leap of no length.
s32 leap(f32 v[4], const _BATTLE_OBJECT* obj, const f32 p[3], f32 speed) {
  std::memset(v, 0, sizeof(f32) * 4);
  if (!(speed > 0.0f) || CalcDistanceXZ(obj->pos, p) <= 0.0f) return 0;
  return std::max(0, shot_vect_calc2(v, obj->pos, p, speed));
}

bool strike_over(const _BATTLE_OBJECT* obj) {
  const C* b = obj->bw;
  return pc_motion_ended(obj) || (b->ctrl & (btl_ctrl::REACT | btl_ctrl::STAGGER)) ||
         (b->force_lock_smf == 0 && dead_or_fatal(b));
}

// Steps 2 to 4.9 of an act: charge, target, leap, strike, leap back.
void attack(_BATTLE_OBJECT* obj) {
  C* b = obj->bw;
  Hold& h = hold_of(obj);
  const f32 g = npc_charge_act(obj);
  if (broken(b) || h.knocked_out) return;
  _BATTLE_OBJECT* tgt = pc_find_tgt_near(obj, 0);
  if (!tgt || !tgt->bw) {
    gh_trace("npc %d no target", slot_of(obj));
    return;
  }
  const bool ground = tgt->y == 0;
  _BTL_TGT_WORK& t = b->t;
  std::memset(&t, 0, sizeof t);
  t.bw = b;
  t.tgt_c = 1;
  t.gauge = npc_attack_scale(g);
  t.hit_per = K.hit_per;
  t.main_tgt = t.tgt[0] = tgt->bw;
  t.num = b->num;
  gh_trace("npc %d target enemy %d %d %d goal %.2f scale %.1f", slot_of(obj), tgt->x, tgt->y, tgt->z, double(g),
           double(t.gauge));
  npc_attack_shot_se(obj, g);
  param_calc(0, &t);
  act_force_lock_start(&t);
  h.locked = &t;
  TsWait(1);
  btl_cast_turn(obj, &t, tgt);
  f32 home[4];
  std::memcpy(home, obj->pos, sizeof home);
  link(obj, K.mot_leap);
  f32 land[4];
  null_posBOX2(tgt, land, ground ? tgt->obj_pos[3] : tgt->pos_tmp, obj->pos, K.box_add);
  if (ground) land[1] = 0.0f;
  f32 v[4];
  const s32 n = leap(v, obj, land, K.leap_speed * CalcDistance(obj->pos, land));
  const s32 strike_mot = ground ? K.mot_strike_ground : K.mot_strike_air;
  const s32 at = npc_strike_frame(n, ground ? K.lead_ground : K.lead_air);
  gh_trace("npc %d leap off frames %d strike at %d", slot_of(obj), n, at);
  if (n == 0) link(obj, strike_mot);
  fly(obj, n, v, at, strike_mot);
  gh_trace("npc %d landed at %.1f %.1f %.1f", slot_of(obj), double(obj->pos[0]), double(obj->pos[1]),
           double(obj->pos[2]));
  while (!strike_over(obj)) TsWait(1);
  TsWait(1);
  const s32 missed = param_calc_set(&t);
  gh_trace("npc %d strike %s", slot_of(obj), missed ? "missed" : "hit");
  if (missed == 0) npc_attack_hit_se(obj, g);
  while (!pc_motion_ended(obj)) TsWait(1);
  link(obj, K.mot_back);
  while (!pc_motion_ended(obj)) TsWait(1);
  npc_attack_shot_se(obj, g);
  const f32 back = CalcDistance(obj->pos, home) / (ground ? K.back_ground : K.back_air);
  const s32 m = leap(v, obj, home, back);
  gh_trace("npc %d leap back frames %d", slot_of(obj), m);
  fly(obj, m, v, -1, 0);
  std::memcpy(obj->pos, home, sizeof home);
  link_idle(obj);
  unlock(h);
}

// Step 4: one action on a full gauge, no energy gained while it lasts.
void act(_BATTLE_OBJECT* obj) {
  C* b = obj->bw;
  b->num = btl_dmg_num_take();
  b->ctrl |= btl_ctrl::NO_ENERGY;
  gh_trace("npc %d acts", slot_of(obj));
  if (!heal(obj)) attack(obj);
  b->ctrl &= ~btl_ctrl::NO_ENERGY;
}

bool can_act(const C* b) {
  return b->hp != 0 && b->energy >= ACTION_ENERGY_MAX && GameEnv.energy_timer != 0 &&
         !(b->stat & btl_stat::STOPPED);
}
}  // namespace

f32 npc_attack_scale(f32 g) {
  if (g >= 1.0f) return K.scale_full;
  const s32 k = npc_goal_stage(g);
  return k ? K.scale[4 - k] : K.scale[3];
}

s32 npc_goal_stage(f32 p) { return p > 0.75f ? 4 : p > 0.5f ? 3 : p > 0.25f ? 2 : p > 0.0f ? 1 : 0; }

namespace {
s32 stage_se(_BATTLE_OBJECT* ally, f32 g, s32 base) {
  const s32 k = npc_goal_stage(g);
  if (!k || !ally) return -1;
  return PlaySe3D(base + k - 1, ally->pos[0], ally->pos[1], ally->pos[2]);
}
}  // namespace

s32 npc_attack_shot_se(_BATTLE_OBJECT* ally, f32 g) {
  if (ally) gh_trace("npc %d swing se %d", slot_of(ally), npc_goal_stage(g) ? K.se_swing + npc_goal_stage(g) - 1 : -1);
  return stage_se(ally, g, K.se_swing);
}
s32 npc_attack_hit_se(_BATTLE_OBJECT* ally, f32 g) {
  if (ally) gh_trace("npc %d hit se %d", slot_of(ally), npc_goal_stage(g) ? K.se_hit + npc_goal_stage(g) - 1 : -1);
  return stage_se(ally, g, K.se_hit);
}

f32 npc_charge_act(_BATTLE_OBJECT* obj) {
  C* b = obj->bw;
  Hold& h = hold_of(obj);
  const f32 g = (GameFlag & kFullGoalFlags)
                    ? 1.0f
                    : (K.goal_base + K.goal_steps[u32(game_rand()) % 3u]) / K.goal_div;
  gh_trace("npc %d charge goal %.2f", slot_of(obj), double(g));
  h.se = PlaySe(0, K.se_charge);
  h.charging = true;
  h.knocked_out = false;
  // The share charged, counted from the energy taken so that a full
  // charge reaches 1 exactly.
  s32 taken = 0;
  f32 p = 0.0f;
  bool stopped = false;
  while (p < g) {
    if (broken(b)) {
      stopped = true;
      break;
    }
    const s32 r = pc_damage_action(obj, h.se);
    if (r == 1) {
      ResumeSe(h.se, K.resume_frames);
      gh_trace("npc %d charge se resumed", slot_of(obj));
    }
    if (r == 2) {
      h.se = -1;  // the knock-out stopped it
      h.charging = false;
      h.knocked_out = true;
      stopped = true;
      break;
    }
    const f32 step = 1.248f * (1.0f + 12.0f * vq_cos(s32(16384.0f * p)));
    if (b->energy <= 0) {
      stopped = true;
      break;
    }
    const s32 take = s32(std::min(f32(b->energy), step));
    b->energy -= take;
    taken += take;
    p = f32(taken) / f32(ACTION_ENERGY_MAX);
    charge_motion(obj, p);
    TsWait(1);
  }
  if (!stopped && g >= 1.0f) {
    b->energy = 0;
    n_GaugeKiraEffect(b->gauge_id);
    PlaySe(0, K.se_full);
    gh_trace("npc %d charge full", slot_of(obj));
    for (s32 i = 0; i < K.full_wait; ++i) TsWait(1);
  }
  gh_trace("npc %d charge %s at %.3f energy %d", slot_of(obj), stopped ? "broken" : "reached", double(p), b->energy);
  stop_charge_se(h, slot_of(obj));
  return g;
}

s32 npc_fi_act(_BTL_TGT_WORK* t) {
  C* b = t ? t->bw : nullptr;
  _BATTLE_OBJECT* obj = b ? b->obj : nullptr;
  if (!obj) return 0;
  const C* tgt0 = t->tgt_c > 0 ? t->tgt[0] : nullptr;
  if (tgt0 && (tgt0->stat & btl_stat::ENEMY) != (b->stat & btl_stat::ENEMY)) btl_cast_turn(obj, t, nullptr);
  set(obj, K.mot_item);
  bool started = false;
  for (s32 f = 0; !(pc_motion_ended(obj) || (b->ctrl & btl_ctrl::DEAD) || fatal(b)); ++f) {
    if (f == K.cast_start) {
      btl_eff_call(t);
      started = true;
      gh_trace("npc %d action begun", slot_of(obj));
    }
    TsWait(1);
  }
  link_idle(obj);
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
  if (started)
    while (!dead_or_fatal(b) && t->act_endback == 0) TsWait(1);
  return started ? 1 : 0;
}

_BATTLE_OBJECT* pc_find_tgt_near(_BATTLE_OBJECT* obj, s32 take_aimed) {
  if (!obj) return nullptr;
  battle_ene_enum(nullptr, 0, 0);
  const _BATTLE_OBJECT* aimed = take_aimed ? nullptr : target_obj_get();
  _BATTLE_OBJECT* best = nullptr;
  f32 best_d = 0.0f;
  const s32 n = std::clamp(btl_obj_enum_c, 0, BTL_ENE_ENUM_MAX);
  for (s32 i = 0; i < n; ++i) {
    _BATTLE_OBJECT* e = btl_obj_enum[i];
    if (!e || !e->bw || e == aimed || (e->bw->stat & (btl_stat::AURA | btl_stat::GIMMICK))) continue;
    const f32 d = CalcDistanceXZ(obj->pos, e->pos);
    if (!best || d < best_d) best = e, best_d = d;
  }
  if (!best && !take_aimed) return pc_find_tgt_near(obj, 1);
  return best;
}

void npc_task_ctrl(_TsSys* task) {
  auto* w = static_cast<_PC_TASK_WORK*>(task->work);
  _BATTLE_OBJECT* obj = w ? w->obj : nullptr;
  if (!obj || !obj->bw) {
    gh_dev_line("npc_task_ctrl: no ally to drive");
    for (;;) TsWait(1);
  }
  hold_of(obj) = {};
  C* b = obj->bw;
  while (!battle_runs()) TsWait(1);
  for (;;) {
    pc_damage_action(obj, -1);
    if (pc_result_end_action(obj) != 0) break;
    if (pc_state_action(obj) == 0 && !broken(b)) {
      if (can_act(b)) act(obj);
      else if (obj->motnum != btl_obj_health_idle(obj)) set(obj, btl_obj_health_idle(obj));
    }
    TsWait(1);
  }
  for (;;) TsWait(1);
}

void npc_task_draw(_TsSys* task) { pc_task_draw(task); }

void npc_task_done(_TsSys* task) {
  auto* w = static_cast<_PC_TASK_WORK*>(task->work);
  if (w && w->obj && w->obj->bw) {
    Hold& h = hold_of(w->obj);
    stop_charge_se(h, w->obj->bw->party_id);
    unlock(h);
    w->obj->bw->ctrl &= ~btl_ctrl::NO_ENERGY;
  }
  pc_task_done(task);
}
