// The application step of a battle action (param_calc_set) and the field
// use of a force (map_force_calc). The computation is btl_param.cpp.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_param_impl.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

using namespace btl_param_impl;
using C = _BTL_CHARA_STATE;

namespace {
constexpr s32 kHitEffect = 100, kHitSound = 128, kSleepSound = 109, kParalysisSound = 111;
constexpr s32 kKindLifeOrDeath = 7, kKindTriple = 33, kKindDancing = 14, kKindEncountOff = 44;
constexpr s32 kStateProofKinds[] = {1, 2, 3, 4, 5, 6, 12};

bool fallen(const C* t) { return (t->stat & btl_stat::FATAL) || (t->ctrl & btl_ctrl::DEAD); }
bool party(const C* t) { return !(t->stat & btl_stat::ENEMY); }
bool no_pc_loss(const C* t) { return party(t) && flag_bit(BTL_NO_PC_DAMAGE_SWITCH); }

// The position of a damage number over an enemy: its object's, dmg_posY above.
void number_pos(const C* t, f32 pos[4]) {
  std::memcpy(pos, t->obj->pos, sizeof t->obj->pos);
  if (const _ENE_PARAM_WORK* e = ene_of(t)) pos[1] -= f32(e->now.dmg_posY);
}

void hit_effects(_BTL_TGT_WORK* w, C* t, f32 part, bool drained) {
  if (!t->obj) return;
  if (party(t)) {
    if (t->ctrl & btl_ctrl::DEAD) return;
    _PS2_MODEL* mdl = t->obj->mdl;
    const s32 node = mdl ? GetModelObjID(mdl, "Frame_b") : -1;
    if (node >= 0) {
      const f32 zero[3] = {};
      f32 at[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      u_CalcLwApply(mdl, node, at, zero);
      effect_play_pac(effect_pac, at, nullptr, 0, nullptr, kHitEffect);
    }
    PlaySe3DPc(pc_param_id(pc_of(t)), kHitSound, t->obj->pos);
    return;
  }
  f32 pos[4];
  number_pos(t, pos);
  battle_num(pos, f2i_sat(part), param_damage_num_get_inc(w, t), drained ? 2 : 0);
}

// One-time drains and HP restore; true when an HP drain was applied.
bool once_parts(_BTL_TGT_WORK* w, s32 i, C* t) {
  C* bw = w->bw;
  bool drained = false;
  if (!no_pc_loss(t)) {
    if (w->hpD[i] > 0) {
      // The drain takes no more than the target has: HP 30 with a drain of 50 gives taken 30. The
      // attacker gets it here, but the target loses it only in damage_step, through the enlarged
      // dmg, so once_parts has to run before that.
      const s32 now = held(s64(t->hp) - w->hpD[i], t->hp_max), taken = t->hp - now;
      w->dmg[i] = sat(s64(w->dmg[i]) + taken);
      bw->hp = held(s64(bw->hp) + taken, bw->hp_max);
      drained = true;
    }
    if (w->fpD[i] > 0) {
      const s32 old = t->fp, now = held(s64(t->fp) - w->fpD[i], t->fp_max);
      t->fp = now;
      bw->fp = held(s64(bw->fp) + (s64(old) - now), bw->fp_max);
      if (!party(t) && t->obj) {
        f32 pos[4];
        number_pos(t, pos);
        battle_num(pos, old - now, param_damage_num_get_inc(w, t), 4);
      }
    }
  }
  if (w->hp[i] != 0) {
    const bool life = (w->tgt_flag[i] & btl_tgt::LIFE) != 0;
    // A life restore works only on HP 0 and a plain one only on HP other than 0; a mismatch is
    // reported and changes nothing.
    if (life != (t->hp == 0)) debug_print_add(life ? "復活失敗" : "HP回復失敗");
    else t->hp = held(s64(t->hp) + w->hp[i], t->hp_max);
  }
  return drained;
}

// The damage portion of this processing; the part taken.
f32 damage_step(_BTL_TGT_WORK* w, s32 i, C* t, bool drained) {
  // Takes one strike's share, and gives the whole rest to the strike after which less than a share
  // would remain. With dmg 80 and dmg_set_per 0.375 the first strike takes 30; a second 30 would
  // leave 20, so the second takes 50. dmg_use counts what has been taken.
  const s32 dmg = w->dmg[i], used = w->dmg_use[i];
  f32 part = f32(dmg);
  if (w->dmg_set_per > 0.0f) part *= w->dmg_set_per;
  if (!no_pc_loss(t)) {
    if (t->stat & btl_stat::SHIELD) part *= 0.5f;
    if (f32(dmg) - (f32(used) + part) < part) part += f32(s64(dmg) - used);
    if (f32(used) + part > f32(dmg)) part = f32(s64(dmg) - used);
    w->dmg_use[i] = f2i_sat(f32(used) + part);
    t->hp = held(f2i_sat(f32(t->hp) - part), t->hp_max);
  }
  hit_effects(w, t, part, drained);
  // Sleep ends with the damage step even when the part is 0. state_step comes later in apply_one,
  // so sleep put on by the same force stays.
  t->stat &= ~btl_stat::SLEEP;
  t->s_sleep_time = t->s_sleep_actc = 0;
  return part;
}

void damage_stage(C* t) {
  const _ENE_PARAM_WORK* e = ene_of(t);
  if (!e || t->hp <= 0 || t->hp_max <= 0) return;
  // Whole percent, worked in 64 bits: 30 of 200 is 15. The deepest stage is tested first, so a
  // blow past several thresholds goes straight to the last one.
  const s32 p = s32(s64(100) * t->hp / t->hp_max);
  const s32* tr = e->now.trans;
  s32 stage = 0;
  if (tr[2] > p && !(t->ctrl & btl_ctrl::STAGE3)) t->ctrl |= 0x70000, stage = 3;
  else if (tr[1] > p && !(t->ctrl & btl_ctrl::STAGE2)) t->ctrl |= 0x30000, stage = 2;
  else if (tr[0] > p && !(t->ctrl & btl_ctrl::STAGE1)) t->ctrl |= btl_ctrl::STAGE1, stage = 1;
  if (!stage) return;
  gh_trace("param stage %d hp %d", stage, t->hp);
  if (t->obj && t->obj->mdl) SetDamageModel(t->obj->mdl, stage);
}

// Resistance roll: true when r blocks.
bool resisted(s32 r) { return r != 0 && r >= game_rand() % 100; }

void state_step(_BTL_TGT_WORK* w, s32 i, C* t) {
  const s32 kind = w->state_on[i] | w->state_off[i];
  const BtlStateKind* k = btl_state_kind(kind);
  if (!k) return;
  const s32 time = w->state_time[i] ? w->state_time[i] : -1, actc = w->state_actc[i] ? w->state_actc[i] : -1;
  s32 bits = k->bits;
  BtlTimerPair pairs[3] = {k->pair[0], k->pair[1], k->pair[2]};
  // Kind 7 used on someone else of the same side sets REVIVE, with the first timer pair of kind 31
  // in place of its own.
  if (kind == kKindLifeOrDeath && w->bw != t && !((w->bw->stat ^ t->stat) & btl_stat::ENEMY)) {
    bits = btl_stat::REVIVE;
    pairs[0] = btl_state_kind(31)->pair[0];
  }
  for (const BtlTimerPair& p : pairs)
    if (p.time) t->*p.time = time, t->*p.actc = actc;
  if (kind == kKindEncountOff) GameEnv.encount_off = time;
  bool stops = k->stops;
  // Kinds 1..15 are blocked by resistances 13..27; later kinds start without one.
  s32 r = kind <= 15 ? resist(t, kind + 12) : 0;
  if (kind == kKindTriple) {
    const struct {
      s32 bit, res;
      s32 C::*time;
    } rolls[] = {{0x40, 14, &C::s_poison_time}, {0x20, 13, &C::s_sleep_time}, {0x80, 15, &C::s_paralysis_time}};
    // Each of the three states rolls against its own resistance, and a blocked one loses its bit
    // and its timer. r is 0 afterwards so that the survivors face no second roll.
    for (const auto& x : rolls)
      if (resisted(resist(t, x.res))) bits &= ~x.bit, t->*x.time = 0;
    if (!(bits & btl_stat::STOPPED)) stops = false;
    r = 0;
  }
  if (t->stat & btl_stat::IMMUNITY) {
    if (kind == kKindTriple) bits &= ~0xc0, t->s_poison_time = t->s_paralysis_time = 0;
    if (kind == 2 || kind == 3) r = 100;
  }
  if (t->ctrl & btl_ctrl::STATE_PROOF)
    for (s32 p : kStateProofKinds)
      if (kind == p) r = 100;
  // 100 is left whole so that the blocks set above stay certain; 60 drops to 30.
  if ((t->stat & btl_stat::WEAKNESS_F) && r != 0 && r != 100) r /= 2;
  // Taking a state off is not resisted, nor is putting on a kind from 30 up. This has to follow
  // the overrides above, which would otherwise block the removal.
  if (w->state_off[i] != 0 || (w->state_on[i] >= 30)) r = 0;
  const bool blocked = resisted(r);
  if (blocked) bits = 0;
  if (w->state_on[i]) {
    const s32 gained = bits & ~t->stat;
    if (gained & btl_stat::SLEEP) PlaySe(0, kSleepSound);
    if (gained & btl_stat::PARALYSIS) PlaySe(0, kParalysisSound);
    t->stat |= bits;
    if (kind == kKindDancing && t->obj) t->obj->dance_f = 0.0f;
    if (bits & (btl_stat::OVERLIMIT | btl_stat::SPEED_DOWN)) {
      if (party(t)) pc_param_update(pc_param_id(pc_of(t)));
      else debug_print_add("オーバーリミット/減速はPC専用です");
    }
  } else {
    t->stat &= ~bits;
  }
  // A state that was blocked must not mark the target with REACT.
  if (!bits) stops = false;
  t->stat_cng = bits;
  if (stops) t->ctrl |= btl_ctrl::REACT;
  gh_trace("param state %s %d bits 0x%x resisted %d", w->state_on[i] ? "on" : "off", kind, bits, blocked ? 1 : 0);
}

// The force lock of a target struck for the last time goes back.
void release_lock(_BTL_TGT_WORK* w, s32 i, C* t) {
  // Clearing the mark makes a second call do nothing, so one mark gives back one count. With dmg_c
  // 0 the first strike already counts as the last.
  if ((w->dmg_flag[i] & btl_dmg::FORCE_LOCK) && t->force_lock_smf != 0 && w->dmg_c_use[i] >= w->dmg_c[i]) {
    --t->force_lock_smf;
    w->dmg_flag[i] &= u16(~btl_dmg::FORCE_LOCK);
  }
}

bool struck_down(const _BTL_TGT_WORK* w, s32 i, const C* t) {
  return (w->tgt_flag[i] & btl_tgt::STAGGERED) || fallen(t);
}

// Applies target i; false when the target was affected.
bool apply_one(_BTL_TGT_WORK* w, s32 i, C* t) {
  C* bw = w->bw;
  // Kept from before the strike, so that the kill below is counted only when the target falls now,
  // not when it was down already.
  const bool down = fallen(t);
  if (t->ctrl & btl_ctrl::UNTOUCHABLE) {
    w->dmg_c_use[i] = w->dmg_c[i];
    w->dmg_flag[i] |= btl_dmg::ONCE_DONE;
    w->flag |= btl_act::APPLIED;
    return true;
  }
  // DEF_ALL misses without a roll. The two rolls need a force with look_attack_2 set, and they
  // come before the wait below, so the generator is also drawn on calls that only wait.
  bool miss = (t->stat & btl_stat::DEF_ALL) != 0;
  if (!(w->flag & btl_act::NO_EVADE) && w->force && w->force->look_attack_2 != 0) {
    if ((t->stat & btl_stat::AVOID) && float_rand() < 0.5f) miss = true;
    if ((bw->stat & btl_stat::BLINDNESS) && float_rand() < 0.5f) miss = true;
  }
  // With dmg_tempo 3, three calls only count and the fourth strikes, then the count starts again.
  if (w->dmg_wait[i] < w->dmg_tempo) {
    ++w->dmg_wait[i];
    return true;
  }
  if (w->dmg_tempo != 0) w->dmg_wait[i] = 0;
  if (w->dmg_c[i] != 0 && w->dmg_c_use[i] >= w->dmg_c[i]) return true;
  // With the damage used up, a further strike only counts and renews the stagger; drains, restores
  // and states are not repeated.
  if ((w->dmg_flag[i] & btl_dmg::ONCE_DONE) && w->dmg_use[i] >= w->dmg[i]) {
    ++w->dmg_c_use[i];
    if (struck_down(w, i, t)) {
      if (!miss) t->ctrl |= btl_ctrl::REACT | btl_ctrl::STAGGER;
      release_lock(w, i, t);
    }
    return true;
  }
  const s32 hp0 = t->hp, fp0 = t->fp, stat0 = t->stat;
  const bool first = !(w->dmg_flag[i] & btl_dmg::ONCE_DONE);
  bool drained = false, struck = false;
  f32 part = 0.0f;
  if (first && !miss) drained = once_parts(w, i, t);
  if (w->fp[i] != 0 && !miss) t->fp = held(s64(t->fp) + w->fp[i], t->fp_max);
  // DAMAGE lets the step run with nothing left to take, so a strike of 0 still shows its effects
  // and ends sleep.
  if (!miss && (w->dmg_use[i] < w->dmg[i] || (w->flag & btl_act::DAMAGE)))
    part = damage_step(w, i, t, drained), struck = true;
  if (t->hp == 0) t->ctrl = (t->ctrl | btl_ctrl::DEAD) & ~btl_ctrl::TURN;
  damage_stage(t);
  // state_step fills this only when a state is processed, so bits of an earlier action must go
  // first.
  t->stat_cng = 0;
  if (!miss && first && (w->state_on[i] || w->state_off[i])) state_step(w, i, t);
  // Raised before the lock and kill tests, which read it as the number of strikes done: 3 of 3 is
  // the last.
  ++w->dmg_c_use[i];
  if (!miss && struck_down(w, i, t) && (w->dmg_c[i] == 0 || w->dmg_c_use[i] <= w->dmg_c[i])) {
    t->ctrl |= btl_ctrl::REACT | btl_ctrl::STAGGER;
    release_lock(w, i, t);
  }
  gh_trace("param dmg %d hp %d tgt_flag 0x%x miss %d", f2i_sat(part), t->hp, w->tgt_flag[i], miss ? 1 : 0);
  if (!down && fallen(t)) {
    bw->stat |= btl_stat::KILLER;
    const bool last = w->dmg_c[i] == 0 || w->dmg_c_use[i] >= w->dmg_c[i];
    gh_trace("param kill recorded %d", last ? 1 : 0);
    if (last) SetEnemyKillInfo(t, bw);
  }
  const bool unchanged = !struck && t->hp == hp0 && t->fp == fp0 && t->stat == stat0;
  bool none = true;
  if ((miss && t != bw) || (t->obj && unchanged && (w->tgt_flag[i] & btl_tgt::TOUCHED))) {
    if (t->obj) {
      const f32* p = t->obj->pos;
      dmy_text_set("ミス！", 10, 20, s32(0xffffffff), 30, 0, p[0], p[1] - 5.0f, p[2]);
      gh_trace("param miss text");
    }
  } else {
    none = false;
  }
  w->dmg_flag[i] |= btl_dmg::ONCE_DONE;
  w->flag |= btl_act::APPLIED;
  return none;
}
}  // namespace

s32 param_calc_set(_BTL_TGT_WORK* w) {
  if ((GameFlag & GAME_FLAG_BATTLE_SCENE) && !(GameFlag & GAME_FLAG_BATTLE)) return 0;
  if (!w) return 1;
  if (!w->bw) {
    gh_dev_line("param_calc_set: no acting combatant");
    return 1;
  }
  s32 res = 1;
  const s32 n = std::clamp(w->tgt_c, 0, BTL_TGT_MAX);
  for (s32 i = 0; i < n; ++i) {
    C* t = w->tgt[i];
    if (!t) {
      gh_dev_line("param_calc_set: target %d missing", i);
      continue;
    }
    if (!apply_one(w, i, t)) res = 0;
  }
  // The acting combatant need not be among the targets, so its own HP is checked apart.
  if (w->bw->hp <= 0) w->bw->hp = 0, w->bw->ctrl |= btl_ctrl::DEAD;
  return res;
}

void map_force_calc(s32 n, s32 force_id, ITEM_PARAM_SHEET_TAG* item) {
  gh_trace("map_force_calc %d %d", n, force_id);
  if (force_id < 1 || n < 0) return;
  _PC_PARAM_WORK* pc = pc_param_find(n);
  FORCE_PARAM_SHEET_TAG* row = pc && pc->save ? find_FORCE_PARAM_SHEET(force_id) : nullptr;
  if (!row) return;
  static _BTL_TGT_WORK t;
  static C bw;
  // Both records are static; a mark such as ONCE_DONE left from the last use would make the strike
  // skip its restore.
  std::memset(&t, 0, sizeof t);
  std::memset(&bw, 0, sizeof bw);
  // The character is both the user and the only target. Its stat is 0, which counts as the party
  // side and fits type 1 below.
  t.bw = t.tgt[0] = &bw;
  t.tgt_c = 1;
  t.item = item, t.force = row;
  bw.hp = pc->save->hp, bw.fp = pc->save->fp;
  bw.hp_max = pc->now.hp_max, bw.fp_max = pc->now.force_max;
  bw.param = pc;
  force_param_calc(1, &t, item ? 1 : 0);
  param_calc_set(&t);
  // HP and FP alone go back; states and timers set on bw are lost at the next clear.
  pc->save->hp = bw.hp, pc->save->fp = bw.fp;
}
