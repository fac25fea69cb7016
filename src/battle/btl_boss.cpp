// The boss battle: the shield cycle and its sparks, the body's task, the
// bits' task, the cut-ins and the battle driver (form changes, the bits'
// entry, the final defeat).
#include "battle/btl_boss.h"
#include <cstdio>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_ene.h"
#include "battle/btl_ene_impl.h"
#include "battle/btl_entry.h"
#include "battle/btl_hud.h"
#include "battle/btl_line.h"
#include "battle/btl_obj.h"
#include "battle/btl_result.h"
#include "battle/btl_target.h"
#include "effect/eff_if.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "script/scp_subfld.h"

using namespace btl_ene_impl;

namespace {
using W = _BTL_BOSS_WORK;

// Bit slots x of row B, tier 0; their enemy ids; their start nodes on the
// body; their riding nodes on the carrier effect's model.
const s32 xidx[4] = {1, 2, 11, 12};
const s32 midx[4] = {233, 234, 235, 236};
const char* const bit_name[4] = {"Frame_4", "Frame_3", "Frame_2", "Frame_1"};
const char* const ride_name[4] = {"Frame_001", "Frame_002", "Frame_003", "Frame_004"};
// Attack spacing and period (plus kPeriodRest) by bits destroyed.
const s32 tg_tbl[4] = {16, 22, 30, 0};
const s32 tg_tbl2[4] = {20, 20, 15, 10};
// The shield cycle: effect by position, next position.
const s32 tbl[4] = {26, 28, 27, 29};
const s32 tbl2[4] = {1, 2, 3, 0};
const char* const box_nodes[4] = {"Frame_a", "Frame_b", "Frame_c", "Frame_d"};

constexpr s32 kPeriodRest = 45;
constexpr s32 kLoopEnd = 78;  // the shield effect's last looped frame
constexpr s32 kEnemyGroup = 2;
constexpr u32 kBoxFlag = BHIT_ABSORB | 0x20;
constexpr f32 kBoxStart = 70.0f, kBoxW = 90.0f, kBoxH = 70.8f, kBoxLower = 5.5f;
constexpr s32 kGlide = 30;
constexpr f32 kBitLift = 15.0f;
constexpr s32 kForms[3] = {231, 232, 237};
constexpr s32 kBossSe = 107;
constexpr s32 kFadeFrames = 30, kCutRest = 50;
constexpr u32 kTargetStep = MPAD_LEFT | MPAD_STICK_LEFT;
constexpr s32 kEneSmfMax = 999;
constexpr s32 kDefeated = 4;  // `proc` after the final defeat: nothing more to drive
namespace m {
inline constexpr s32 IDLE = 1, LOOK1 = 2, COLLAPSE = 3, CHANGE = 31, INTRO = 34, FREE = 44, LAST = 41;
}

// An effect whose end word is still clear; one that ended is forgotten.
_EFFECT_PLAY_WORK* live(_EFFECT_PLAY_WORK*& e, const s32& back) {
  if (e && back != 0) e = nullptr;
  return e;
}

void unbind(_EFFECT_PLAY_WORK*& e, s32& back, bool stop) {
  if (live(e, back)) {
    e->eff_back = nullptr;
    if (stop) effect_stop(e);
  }
  e = nullptr;
  back = 1;
}

_RESOURCE_WORK* pack_of(_BATTLE_OBJECT* w) {
  return w->data ? static_cast<_RESOURCE_WORK*>(w->data->eff_res) : nullptr;
}

_EFFECT_PLAY_WORK* play(_BATTLE_OBJECT* w, s32 entry, u32 flag, s32* back) {
  _EFFECT_PLAY_WORK* e = effect_play_pac(pack_of(w), w->pos, w->rot, 0, nullptr, entry);
  if (!e) {
    gh_dev_line("boss: effect %d of enemy %d missing", entry, id_of(w));
    *back = 1;
    return nullptr;
  }
  e->flag |= flag;
  *back = 0;
  e->eff_back = back;
  return e;
}

// World position of node `name` of any model of e; false when none has it.
bool eff_node(const _EFFECT_PLAY_WORK* e, const char* name, f32 out[3]) {
  static const f32 zero[3] = {};
  for (_PS2_MODEL* mdl : e->model) {
    if (!mdl) continue;
    const s32 id = GetModelObjID(mdl, name);
    if (id < 0) continue;
    u_CalcLwApply(mdl, id, out, zero);
    return true;
  }
  return false;
}

bool model_node(_PS2_MODEL* mdl, const char* name, f32 out[3]) {
  static const f32 zero[3] = {};
  const s32 id = mdl ? GetModelObjID(mdl, name) : -1;
  if (id < 0) return false;
  u_CalcLwApply(mdl, id, out, zero);
  return true;
}

bool in_ring(const _BHIT_INFO* bh) {
  for (const _BHIT_INFO* p = bhit_root.next; p && p != &bhit_root; p = p->next)
    if (p == bh) return true;
  return false;
}

void own_volume(_BATTLE_OBJECT* w, bool on) {
  if (!w->bh) return;
  if (on) w->bh->flag &= ~u32(BHIT_DISABLE);
  else w->bh->flag |= BHIT_DISABLE;
}

void box_delete(W* k) {
  if (k->bh && in_ring(k->bh)) bhit_delete(k->bh);
  k->bh = nullptr;
}

bool body_down(const _BATTLE_OBJECT* w) { return down(w->bw) || flag_bit(DSW_BATTLE_START); }

// Step 1: the first shield effect and the box (made once); true when the
// effect is missing (the cycle counts as wrapped).
bool shield_begin(W* k) {
  _BATTLE_OBJECT* w = k->obj;
  k->proc2 = 0;
  k->e0 = play(w, tbl[0], EFF_END_CB1, &k->e0_back);
  const bool missing = !k->e0;
  w->bw->ctrl |= btl_ctrl::SHIELD;
  if (w->mdl && (k->bh = bhit_cre(bhit_get_id(), kEnemyGroup, 0, -1, w->mdl))) {
    k->bh->flag |= kBoxFlag;
    k->bh->btl_obj = w;
    k->bh->btl_state = nullptr;
    k->bh->callback = boss_damage_callback;
    bhit_set_pos_world(k->bh, w->pos);
    bhit_set_shape_box(k->bh, kBoxStart, kBoxStart, kBoxStart);
  }
  gh_trace("boss shield effect %d touchable %d", tbl[0], (w->bw->ctrl & btl_ctrl::UNTOUCHABLE) ? 0 : 1);
  if (missing) gh_dev_line("boss: no shield effect: the cycle counts as wrapped, the boss touchable");
  return missing;
}

// Step 4: the next position of the cycle and its effect.
void shield_advance(W* k) {
  _BATTLE_OBJECT* w = k->obj;
  unbind(k->e0, k->e0_back, false);
  k->proc2 = tbl2[k->proc2 & 3];
  const s32 id = tbl[k->proc2];
  const bool open = id == 26 || id == 27;
  const u32 mark = id == 26 ? EFF_END_CB1 : id == 27 ? EFF_END_CB2 : EFF_END_CB0;
  k->e0 = play(w, id, mark | (open ? EFF_LOOP : 0u), &k->e0_back);
  own_volume(w, open);
  if (open) w->bw->ctrl &= ~btl_ctrl::UNTOUCHABLE;
  else w->bw->ctrl |= btl_ctrl::UNTOUCHABLE;
  k->e0_time = 0;
  gh_trace("boss shield effect %d touchable %d", id, open ? 1 : 0);
}

enum class Step { ON, WRAPPED, WOULD_WRAP };

Step shield_step(W* k, bool hold_wrap) {
  if (!k->e0 && k->e0_back == 0) {
    return shield_begin(k) ? Step::WRAPPED : Step::ON;
  }
  _EFFECT_PLAY_WORK* e = live(k->e0, k->e0_back);
  if (e && e->frame >= 1 && k->bh) {
    f32 sum[3] = {}, p[3];
    s32 n = 0;
    for (const char* name : box_nodes)
      if (eff_node(e, name, p)) {
        for (s32 i = 0; i < 3; ++i) sum[i] += p[i];
        ++n;
      }
    if (n == 4) {
      const f32 at[3] = {sum[0] / 4.0f, sum[1] / 4.0f - kBoxLower, sum[2] / 4.0f};
      bhit_set_pos_world(k->bh, at);
    }
    bhit_set_shape_box(k->bh, kBoxW, kBoxH, kBoxW);
  }
  if (e && e->frame >= kLoopEnd) e->flag &= ~u32(EFF_LOOP);
  if (!e || e->frame >= kLoopEnd) {
    if (hold_wrap && tbl2[k->proc2 & 3] == 0) return Step::WOULD_WRAP;
    shield_advance(k);
    return k->proc2 == 0 ? Step::WRAPPED : Step::ON;
  }
  k->e0_time = e->frame;
  return Step::ON;
}

// The body's task work, or null.
W* work_of(_TsSys* t) { return t ? static_cast<W*>(t->work) : nullptr; }
}  // namespace

void boss_0_0_eff_func(W* k, s32 opt) {
  if (!k || !k->obj || !k->obj->bw) return;
  if (opt == 0) {
    shield_step(k, false);
    return;
  }
  for (;;) {
    const Step s = shield_step(k, opt == 2);
    if (s == Step::WOULD_WRAP) return;
    if (opt == 1 && (s == Step::WRAPPED || body_down(k->obj))) return;
    TsWait(1);
  }
}

_SPARK_PARAM boss_spark_param(s32 n) {
  // The hit sparks' template, stronger and longer by the level.
  const f32 up = 0.5f * f32(n - 1);
  _SPARK_PARAM p = bhit_hit_spark;
  p.line_len_r = s16(s32(f32(p.line_len_r) + up));
  p.pow += up;
  p.pow_r += up;
  p.life += 5 * (n - 1);
  return p;
}

s32 boss_damage_callback(_BHIT_INFO*, _BHIT_INFO* shot) {
  if (!shot || !shot->at) return 0;
  const s32 n = shot->at->eff_no;
  const _SPARK_PARAM p = boss_spark_param(n);
  f32 at[4];
  bhit_get_pos(at, shot);
  gh_trace("boss shield sparks %d", n > 0 ? n : 0);
  for (s32 i = 0; i < n; ++i) spark_effect(at, 0.0f, &p, 0);
  return 0;
}

bool boss_bit_acts(s32 frame, s32 k, s32 d) {
  if (d < 0 || d > 3) return false;
  const s32 t = frame - k * tg_tbl[d];
  return t >= 0 && t % (tg_tbl2[d] + kPeriodRest) == tg_tbl2[d];
}

// ---- cut-ins ----

void boss_cut_in(s32 n, BossCut op) {
  if (n < 0 || n > 4) return;
  auto* sub = static_cast<_SCP_SUBFLD*>(fld_cam[n]);
  if (!sub) {
    if (op == BossCut::BEGIN) gh_dev_line("boss: cut-in %d has no sub-field: the motion plays without it", n);
    return;
  }
  if (op == BossCut::BEGIN) {
    scp_subfld_flag(sub, 1, 1);
    fld_set_camera_no(sub->fld, 1);
    trace_cam.blend = 1.0f;
    trace_cam.flag |= 0x4;
    gh_trace("boss cut-in %d begun", n);
  } else if (op == BossCut::STEP) {
    scp_subfld_camera_update(sub);
  } else {
    fld_set_camera_no(sub->fld, 0);
    trace_cam.blend = 0.0f;
    trace_cam.flag &= ~0x4;
    scp_subfld_free(sub);
    fld_cam[n] = nullptr;
    gh_trace("boss cut-in %d ended", n);
  }
}

void boss_cut_in_load() {
  for (void*& c : fld_cam) c = nullptr;
  if (!(GameFlag & GAME_FLAG_BOSS)) return;
  for (s32 i = 0; i < 5; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "map/btl/btl34/e_btl34_%03d.map", i + 1);
    fld_cam[i] = scp_subfld_entry(name);
  }
  boss_cut_in(0, BossCut::BEGIN);
  boss_cut_in(0, BossCut::STEP);
}

void boss_work_unbind(W* k, bool free_cut_ins) {
  if (!k) return;
  unbind(k->e0, k->e0_back, true);
  for (s32 d = 0; d < 4; ++d) unbind(k->e4[d], k->e4_back[d], true);
  box_delete(k);
  if (bsys.boss != k) return;
  bsys.boss = nullptr;
  for (s32 n = 0; n < 5; ++n) {
    if (!fld_cam[n]) continue;
    if (free_cut_ins) {
      boss_cut_in(n, BossCut::END);
    } else {
      // The scene change that ends the task frees the sub-fields itself.
      fld_cam[n] = nullptr;
      trace_cam.blend = 0.0f;
      trace_cam.flag &= ~0x4;
    }
  }
}

namespace {
// A motion played to its end under cut-in n (begun here; ended by the caller).
void motion_under(_BATTLE_OBJECT* w, s32 motion, s32 n) {
  set(w, motion);
  boss_cut_in(n, BossCut::BEGIN);
  for (;;) {
    boss_cut_in(n, BossCut::STEP);
    if (ended(w, motion)) return;
    TsWait(1);
  }
}

void motion_to_end(_BATTLE_OBJECT* w, s32 motion) {
  set(w, motion);
  while (!ended(w, motion)) TsWait(1);
}

// The body's task ended from outside (the release has taken the work
// from it before it ends the task).
void task_done(_TsSys* t) { boss_work_unbind(work_of(t), false); }

// The body's damage looks by bits alive (3 or 4, 2, 1): look, first and
// second motion.
struct Look {
  s32 look, first, second;
};
constexpr Look kLooks[3] = {{3, 43, 40}, {2, 42, 39}, {1, m::LOOK1, 38}};

void damage_look(W* k) {
  _BATTLE_OBJECT* w = k->obj;
  if (k->bit_live == k->bit_live2 || k->bit_live < 1) return;
  const Look& l = kLooks[k->bit_live >= 3 ? 2 : k->bit_live - 1];
  SetDamageModel(w->mdl, l.look);
  motion_to_end(w, l.first);
  set(w, l.second);
  k->bit_live2 = k->bit_live;
  gh_trace("boss look %d bits %d", l.look, k->bit_live);
}

// One action of the bit from its slots, taken only when it is a force.
void bit_action(_BATTLE_OBJECT* bit, s32 k) {
  C* b = bit->bw;
  _BTL_ENE_ACTION* a = ene_action_next(b);
  const bool force = a && a->type == btl_ene_type::FORCE && ene_action_valid(a);
  gh_trace("boss bit %d action %s", k, force ? "force" : "none");
  if (!force) return;
  b->action_p = a;
  b->ctrl |= btl_ctrl::TURN | btl_ctrl::FORCE_ACT;
}

bool bit_alive(const _BATTLE_OBJECT* o) { return o && o->bw && o->bw->hp > 0; }

// The last phase's frame: looks, the bits riding or gliding. False once
// the fourth bit has fallen.
bool bit_phase(W* k) {
  damage_look(k);
  s32 c = 0;
  for (_BATTLE_OBJECT* o : k->bit) c += bit_alive(o) ? 1 : 0;
  if (c == 0) return false;
  const s32 d = 4 - c;
  _EFFECT_PLAY_WORK* e = live(k->e4[d], k->e4_back[d]);
  if (!e) return true;
  if (c != k->bit_live && k->proc2 == 1) {
    k->proc2 = 0;
    k->e4_time = 0;
    gh_trace("boss glide to carrier %d", d);
  }
  for (s32 i = 0; i < 4; ++i) {
    _BATTLE_OBJECT* o = k->bit[i];
    if (!o || !o->bw || down(o->bw)) continue;
    f32 p[3];
    if (eff_node(e, ride_name[i], p)) {
      if (k->proc2 == 0) smooth_vector(o->pos, o->pos, p, f32(k->e4_time) / f32(kGlide));
      else for (s32 j = 0; j < 3; ++j) o->pos[j] = p[j];
    }
    if (k->proc2 == 1 && boss_bit_acts(e->frame, i, d) && bit_alive(o)) bit_action(o, i);
    for (f32* t : {o->tgt_pos, o->tgt_pos2, o->tgt_pos3, o->pos_tmp}) {
      t[0] = o->pos[0], t[1] = o->pos[1] - kBitLift, t[2] = o->pos[2];
    }
  }
  if (k->proc2 == 0) {
    e->flag |= EFF_FRAME_HOLD;
    if (++k->e4_time >= kGlide) {
      k->proc2 = 1;
      k->e4_time = 0;
      k->bit_live = c;
      e->flag &= ~u32(EFF_FRAME_HOLD);
      gh_trace("boss glide ended bits %d", c);
    }
  }
  return true;
}

// After the fourth bit: the last looks, then the next hit ends the body.
[[noreturn]] void last_stand(W* k) {
  _BATTLE_OBJECT* w = k->obj;
  C* b = w->bw;
  gh_trace("boss bits destroyed");
  SetDamageModel(w->mdl, 4);
  motion_to_end(w, m::FREE);
  set(w, m::LAST);
  k->bit_live2 = k->bit_live;
  b->ctrl &= ~btl_ctrl::NO_TARGET;
  own_volume(w, true);
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
  while (!new_hit(b)) TsWait(1);
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;
  gh_trace("boss body struck");
  for (;;) TsWait(1);
}

// The end of phase 0: collapse, the shield cycle run out, the change motion
// under cut-in 1.
void phase0_end(W* k) {
  _BATTLE_OBJECT* w = k->obj;
  w->fspd = 1.0f;
  motion_to_end(w, m::COLLAPSE);
  set(w, m::IDLE);
  boss_0_0_eff_func(k, 2);
  motion_under(w, m::CHANGE, 1);
  boss_cut_in(1, BossCut::END);
  ++k->proc;
  gh_trace("boss phase %d", k->proc);
}
}  // namespace

bool boss_bit_phase(_BTL_BOSS_WORK* k) { return bit_phase(k); }

void ene_action_ctrl_boss(_TsSys* task) {
  W* k = work_of(task);
  _BATTLE_OBJECT* w = k ? k->obj : nullptr;
  if (!w || !w->bw) return;
  task->done_func = task_done;
  w->bw->ctrl |= btl_ctrl::NO_DEATH_SEQ;
  while (k->proc == 0 && k->start < 2) TsWait(1);
  gh_trace("boss phase %d", k->proc);
  for (;;) {
    C* b = w->bw;
    // A change zeroes the combatant: the body keeps its own death.
    b->ctrl |= btl_ctrl::NO_DEATH_SEQ;
    if ((b->stat & btl_stat::FIRST_HELD) && b->energy == ACTION_ENERGY_MAX) b->stat |= btl_stat::FIRST_BEGUN;
    if (down(b) || (flag_bit(DSW_BATTLE_START) && k->proc != 3)) {
      b->hp = 0;
      if (b->force_lock_smf != 0 && !(b->ctrl & btl_ctrl::HELD)) {
        // Held by a force: the fall waits for its end.
        ene_action_damage(w);
        TsWait(1);
        continue;
      }
      if (k->proc == 3) return ene_action_die(w);
      if (k->proc == 0) phase0_end(k);
      while (w->bw->hp <= 0) TsWait(1);
      continue;
    }
    ene_action_func(w, 1, 0);
    if (k->proc == 0) {
      if (b->ctrl & (btl_ctrl::TURN | btl_ctrl::FORCE_ACT)) {
        boss_0_0_eff_func(k, 1);
        ene_action_func(w, 1, 0);
      } else {
        boss_0_0_eff_func(k, 0);
      }
      if (battle_result_standing() == 0) {
        gh_trace("boss stops: no member stands");
        boss_0_0_eff_func(k, 1);
        ene_action_func(w, 0, 0);
        for (;;) TsWait(1);
      }
    } else if (k->proc == 3 && !bit_phase(k)) {
      last_stand(k);
    }
    TsWait(1);
  }
}

void ene_action_ctrl_boss_bit(_TsSys* task) {
  W* k = work_of(task);
  _BATTLE_OBJECT* w = k ? k->obj : nullptr;
  if (!w || !w->bw) return;
  for (;;) {
    w->bw->ctrl |= btl_ctrl::ROTTO;
    ene_action_func(w, 0, 1);
    while (w->next == w) TsWait(1);
    TsWait(1);
  }
}

// ---- the battle driver ----

namespace {
// The driver's work while it waits: the same work still the boss's.
bool still(W* k) { return bsys.boss == k && k->obj && k->obj->bw; }
bool wait_one(W* k) {
  TsWait(1);
  return still(k);
}

void final_defeat(W* k) {
  _BATTLE_OBJECT* w = k->obj;
  w->fspd = 1.0f;
  set(w, m::COLLAPSE);
  boss_cut_in(4, BossCut::BEGIN);
  bool fading = false;
  for (;;) {
    boss_cut_in(4, BossCut::STEP);
    if (!fading && (!has(w, m::COLLAPSE) || w->f + w->fspd > w->mot->end_frame - f32(kFadeFrames))) {
      PlaySe(0, kBossSe);
      fading = true;
    }
    if (ended(w, m::COLLAPSE)) break;
    if (fading) fade(w, 1.0f / f32(kFadeFrames));
    if (!wait_one(k)) return;
  }
  w->color[3] = 0.0f;
  boss_cut_in(4, BossCut::END);
  w->fspd = 0.0f;
  const s32 n = bsys.ene_smf - 1;
  bsys.ene_smf = n < 0 ? 0 : n > kEneSmfMax ? kEneSmfMax : n;
  w->held &= ~btl_held::ENE_SMF;
  w->bw->hp = 0;
  w->bw->ctrl |= btl_ctrl::DEAD;
  k->proc = kDefeated;
  gh_trace("boss defeated ene_smf %d", bsys.ene_smf);
}

// The body released and changed to form `id`; false (a development line)
// when the form cannot be entered.
bool change(W* k, s32 id) {
  _BATTLE_OBJECT* w = k->obj;
  battle_ene_release(w, 1);
  if (!battle_ene_change(w, id)) {
    gh_dev_line("boss: form %d cannot be entered: the final defeat", id);
    return false;
  }
  w->bw->ctrl |= btl_ctrl::EVENT | btl_ctrl::NO_DEATH_SEQ;
  gh_trace("boss form %d", id);
  return true;
}

void bits_enter(W* k) {
  _BATTLE_OBJECT* w = k->obj;
  for (s32 i = 0; i < 4; ++i) {
    f32 at[4] = {w->pos[0], w->pos[1], w->pos[2], 1.0f};
    model_node(w->mdl, bit_name[i], at);
    _BATTLE_OBJECT* o = battle_obj_at(xidx[i], 0, 2);
    k->bit[i] = nullptr;
    if (!o || (o->stat & 0x1)) {
      gh_dev_line("boss: bit slot %d taken: the bit counts as destroyed", xidx[i]);
      continue;
    }
    if (!battle_ene_entry(o, midx[i], xidx[i], 0, 2, 0) || !(o->stat & 0x1)) {
      gh_dev_line("boss: bit %d cannot be entered: it counts as destroyed", midx[i]);
      continue;
    }
    for (s32 j = 0; j < 3; ++j) o->pos[j] = o->pos_tmp[j] = at[j];
    o->rot[1] = 0;
    o->f = 0.0f;
    k->bit[i] = o;
    gh_trace("boss bit %d entered at slot %d", midx[i], xidx[i]);
  }
}

void bits_begin(W* k) {
  _BATTLE_OBJECT* w = k->obj;
  for (s32 d = 0; d < 4; ++d) k->e4[d] = play(w, 26 + d, EFF_LOOP, &k->e4_back[d]);
  k->proc = 3;
  k->proc2 = 0;
  k->bit_live = k->bit_live2 = 4;
  k->e4_time = 0;
  w->bw->ctrl |= btl_ctrl::NO_TARGET;
  own_volume(w, false);
  const u32 trg = MPadData[0].trg;
  MPadData[0].trg |= kTargetStep;
  target_select(1);
  MPadData[0].trg = trg;
  gh_trace("boss phase 3");
}

// Phases 1 and 2: collapse, the change under cut-in n, 50 more frames.
bool form_change(W* k, s32 n, s32 id, bool bits) {
  _BATTLE_OBJECT* w = k->obj;
  w->fspd = 1.0f;
  motion_to_end(w, m::COLLAPSE);
  if (!still(k)) return false;
  motion_under(w, m::CHANGE, n);
  if (!still(k)) return false;
  if (bits) bits_enter(k);
  if (!change(k, id)) {
    boss_cut_in(n, BossCut::END);
    final_defeat(k);
    return false;
  }
  if (bits) bits_begin(k);
  for (s32 i = 0; i < kCutRest; ++i) {
    boss_cut_in(n, BossCut::STEP);
    if (!wait_one(k)) return false;
  }
  boss_cut_in(n, BossCut::END);
  if (!bits) ++k->proc;
  return true;
}
}  // namespace

void boss_battle_update() {
  W* k = static_cast<W*>(bsys.boss);
  if (!k || !k->obj || !k->obj->bw) return;
  _BATTLE_OBJECT* w = k->obj;
  if (w->bw->hp > 0 && k->proc == 0 && k->start == 0 && (GameFlag & GAME_FLAG_BATTLE) &&
      battle_result_standing() > 0) {
    k->start = 1;
    gh_trace("boss intro");
    while (w->mot && !btl_obj_motion_ended(w))
      if (!wait_one(k)) return;
    set(w, m::INTRO);
    for (;;) {
      boss_cut_in(0, BossCut::STEP);
      if (ended(w, m::INTRO)) break;
      if (!wait_one(k)) return;
    }
    set(w, m::IDLE);
    k->start = 2;
    get_tgt_pos(w, w->tgt_pos, 1);
    boss_cut_in(0, BossCut::END);
    n_CalcPosGauge();
  }
  // A form felled during the last change's cut-in is handled at once: the
  // loop must not see the body without HP between two forms.
  while (still(k) && w->bw->hp == 0 && k->proc != kDefeated) {
    flag_bit_clr(DSW_BATTLE_START);
    gh_trace("boss down in phase %d", k->proc);
    switch (k->proc) {
      case 0:
        w->bw->ctrl &= ~btl_ctrl::SHIELD;
        while (k->proc == 0)
          if (!wait_one(k)) return;
        box_delete(k);
        if (!change(k, kForms[0])) final_defeat(k);
        break;
      case 1: form_change(k, 2, kForms[1], false); break;
      case 2: form_change(k, 3, kForms[2], true); break;
      case 3: final_defeat(k); break;
      default: return;
    }
  }
}
