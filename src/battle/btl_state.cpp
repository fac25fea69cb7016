// The states' countdown, the action-end ticks and the state visuals. Runs
// on the main thread; the effect players write the end words from tasks of
// the same thread. See docs/battle_states.md.
#include "battle/btl_state.h"
#include <cstring>
#include "base/trace.h"
#include "battle/btl_param.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "force/force.h"
#include "game/debug_print.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "game/u_etc.h"

using C = _BTL_CHARA_STATE;

const BtlCountedKind btl_counted_kinds[BTL_COUNTED_KINDS] = {
    {btl_stat::SLEEP, &C::s_sleep_time, &C::s_sleep_actc, "sleep"},
    {0x40, &C::s_poison_time, &C::s_poison_actc, "poison"},
    {btl_stat::PARALYSIS, &C::s_paralysis_time, &C::s_paralysis_actc, "paralysis"},
    {0x100, &C::s_seal_time, &C::s_seal_actc, "seal"},
    {btl_stat::RECOVERY, &C::s_recovery_time, &C::s_recovery_actc, "recovery"},
    {btl_stat::DANCING, &C::s_dancing_time, &C::s_dancing_actc, "dancing"},
    {btl_stat::ATK_UP, &C::s_atk_up_time, &C::s_atk_up_actc, "atk_up"},
    {btl_stat::DEF_UP, &C::s_def_up_time, &C::s_def_up_actc, "def_up"},
    {btl_stat::DEF_ALL, &C::s_def_all_time, &C::s_def_all_actc, "def_all"},
    {btl_stat::ABSENT, &C::s_absent_time, &C::s_absent_actc, "absent"},
    {0x20000, &C::s_confusion_time, &C::s_confusion_actc, "confusion"},
    {btl_stat::BLINDNESS, &C::s_blindness_time, &C::s_blindness_actc, "blindness"},
    {btl_stat::WEAKNESS_F, &C::s_weakness_f_time, &C::s_weakness_f_actc, "weakness_f"},
    {btl_stat::WATING, &C::s_wating_time, &C::s_wating_actc, "wating"},
    {btl_stat::SHIELD, &C::s_shield_time, &C::s_shield_actc, "shield"},
    {btl_stat::SPEED_DOWN, &C::s_speed_down_time, &C::s_speed_down_actc, "speed_down"},
    {btl_stat::OVERLIMIT, &C::s_overlimit_time, &C::s_overlimit_actc, "overlimit"},
    {btl_stat::FLOATING, &C::s_floating_time, &C::s_floating_actc, "floating"},
    {btl_stat::IMMUNITY, &C::s_immunity_time, &C::s_immunity_actc, "immunity"},
    {btl_stat::AVOID, &C::s_avoid_time, &C::s_avoid_actc, "avoid"},
};

// Started in this order; the last three are only stopped here.
const BtlStateVisual btl_state_visuals[BTL_STATE_VISUALS] = {
    {0x40, &C::eff_poison, &C::_eff_poison, 0, f302_func, "poison"},
    {0x20000, &C::eff_confusion, &C::_eff_confusion, 0, f305_func, "confusion"},
    {0x100, &C::eff_seal, &C::_eff_seal, 0, f304_func, "seal"},
    {btl_stat::ATK_UP, &C::eff_atk_up, &C::_eff_atk_up, 3, f307_func, "atk_up"},
    {btl_stat::DEF_ALL, &C::eff_def_all, &C::_eff_def_all, 3, f309_func, "def_all"},
    {btl_stat::SHIELD, &C::eff_shield, &C::_eff_shield, -1, nullptr, "shield"},
    {btl_stat::OVERLIMIT, &C::eff_overlimit, &C::_eff_overlimit, -1, nullptr, "overlimit"},
    {btl_stat::SPEED_DOWN, &C::eff_speed_down, &C::_eff_speed_down, -1, nullptr, "speed_down"},
};

namespace {
constexpr s32 kTicking = 0x3e0;  // sleep, poison, paralysis, seal, recovery
constexpr s32 kPoison = 0x40;
// Kinds whose end by count marks their visual for stopping.
constexpr s32 kStopOnEnd = 0x40 | 0x100 | btl_stat::ATK_UP | btl_stat::DEF_ALL | 0x20000 | btl_stat::SHIELD;
constexpr s32 kErrLine = 9322;

const char* who(const C* bw, char (&buf)[32]) { return force_who(bw, buf, sizeof buf); }

// A slot holding a player that has not ended.
bool live(const C* bw, const BtlStateVisual& v) { return bw->*v.eff && bw->*v.end == 0; }

void anchor(C* bw) {
  _BATTLE_OBJECT* o = bw->obj;
  if (!o) return;
  for (const BtlStateVisual& v : btl_state_visuals)
    if (v.node >= 0 && live(bw, v)) std::memcpy((bw->*v.eff)->pos, o->obj_pos[v.node], sizeof o->obj_pos[0]);
}

// The speed_down visual at the model's root node; left empty without an
// object, a model, the node or the pack's entry.
void speed_down_visual(C* bw) {
  _PS2_MODEL* mdl = bw->obj ? bw->obj->mdl : nullptr;
  const s32 id = mdl ? GetModelObjID(mdl, "Frame_root") : -1;
  if (id < 0 || !force_pac) return;
  static const f32 kZero[3] = {0.0f, 0.0f, 0.0f};
  f32 v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  u_CalcLwApply(mdl, id, v, kZero);
  static const s32 kRot[4] = {0, 0, 0, 0};
  _EFFECT_PLAY_WORK* p = effect_play_pac(force_pac, v, kRot, 0, nullptr, BTL_SPEED_DOWN_ENTRY);
  if (!p) return;
  bw->eff_speed_down = p;
  p->eff_back = &bw->_eff_speed_down;
  bw->_eff_speed_down = 0;
}

// The overlimit's counter of `mode` ran out: speed_down for as long as the
// overlimit lasted, counted the same way.
void overlimit_end(C* bw, s32 mode) {
  bw->stat = (bw->stat & ~btl_stat::OVERLIMIT) | btl_stat::SPEED_DOWN;
  if (mode == 0) bw->s_speed_down_time = bw->s_overlimit_time_keep, bw->s_speed_down_actc = -1;
  else bw->s_speed_down_actc = bw->s_overlimit_actc_keep, bw->s_speed_down_time = -1;
  if (_EFFECT_PLAY_WORK* old = bw->eff_speed_down; old && bw->_eff_speed_down == 0) {
    old->eff_back = nullptr;
    effect_fade_stop(old, BTL_STATE_FADE);
  }
  bw->eff_speed_down = nullptr;
  bw->_eff_speed_down = 0;
  speed_down_visual(bw);
  char b[32];
  gh_trace("battle state %s overlimit into speed_down time %d actc %d visual %s", who(bw, b), bw->s_speed_down_time,
           bw->s_speed_down_actc, bw->eff_speed_down ? "on" : "none");
}

// One counter step of every set kind; the visuals marked for stopping
// (bits of btl_state_visuals) and whether the parameters change.
s32 count_down(C* bw, s32 mode, bool& param) {
  s32 marks = 0;
  for (const BtlCountedKind& k : btl_counted_kinds) {
    if (!(bw->stat & k.bit)) continue;
    s32& c = bw->*(mode == 0 ? k.time : k.actc);
    if (c < 0) continue;
    if (--c > 0) continue;
    char b[32];
    gh_trace("battle state %s %s ended by %s", who(bw, b), k.name, mode == 0 ? "time" : "actions");
    if (k.bit == btl_stat::OVERLIMIT) {
      overlimit_end(bw, mode);
      marks |= btl_stat::OVERLIMIT;
      param = true;
      continue;
    }
    bw->stat &= ~k.bit;
    marks |= k.bit & kStopOnEnd;
    if (k.bit == btl_stat::SPEED_DOWN) param = true;
  }
  return marks;
}

void start_visuals(C* bw) {
  for (const BtlStateVisual& v : btl_state_visuals) {
    if (!v.start || !(bw->stat & v.bit) || bw->*v.eff) continue;
    v.start(bw);
    char b[32];
    gh_trace("battle state %s visual %s %s", who(bw, b), v.name, bw->*v.eff ? "started" : "not started");
  }
}

// Stops the marked visuals, those whose bit is gone and those that ended
// on their own; a slot with nothing running to stop is a fault noted once.
void stop_visuals(C* bw, s32 marks) {
  bool fault = false;
  for (const BtlStateVisual& v : btl_state_visuals) {
    _EFFECT_PLAY_WORK*& p = bw->*v.eff;
    s32& end = bw->*v.end;
    const bool marked = (marks & v.bit) || (p && (!(bw->stat & v.bit) || end != 0));
    if (!marked) continue;
    char b[32];
    if (p && end == 0) {
      effect_fade_stop(p, BTL_STATE_FADE);
      gh_trace("battle state %s visual %s stopped", who(bw, b), v.name);
    } else {
      fault = true;
      gh_trace("battle state %s visual %s lost", who(bw, b), v.name);
    }
    p = nullptr;
    end = 0;
  }
  if (!fault) return;
  debug_print_add("↓バグ");
  debug_print_addf("%s %d", "btl", kErrLine);
}

// The member's character id, 0 for anything else.
s32 chara_of(const C* bw) {
  if (bw->stat & btl_stat::ENEMY) return 0;
  for (s32 i = 0; i < BTL_PC_MAX; ++i)
    if (bw == &bsys.pc_stat[i]) return GameEnv.party_id[i];
  return 0;
}

void fresh_self_action(C* bw) {
  _BTL_TGT_WORK& t = bw->t;
  std::memset(&t, 0, sizeof t);
  t.bw = t.tgt[0] = bw;
  t.tgt_c = 1;
}
}  // namespace

void battle_state_update(C* bw, s32 mode) {
  if (!bw) return;
  anchor(bw);
  if (!(GameFlag & GAME_FLAG_BATTLE)) return;
  bool param = false;
  const s32 marks = count_down(bw, mode, param);
  start_visuals(bw);
  stop_visuals(bw, marks);
  if (!param) return;
  if (const s32 id = chara_of(bw)) pc_param_update(id);
}

void battle_state_action_end_update(C* bw, s32 apply) {
  if (!bw) return;
  if (apply && (bw->stat & kTicking)) {
    const bool poison = bw->stat & kPoison, recovery = bw->stat & btl_stat::RECOVERY;
    char b[32];
    fresh_self_action(bw);
    if (poison) {
      bw->t.dmg[0] = bw->s_poison_dmg > 0 ? bw->s_poison_dmg : 1;
      gh_trace("battle state %s poison tick %d", who(bw, b), bw->t.dmg[0]);
      param_calc_set(&bw->t);
    }
    if (recovery) {
      // At most a fifth of an int: the product stays within one.
      const s32 heal = s32(f32(bw->hp_max) * float_rand2(0.1f, 0.2f));
      fresh_self_action(bw);
      bw->t.hp[0] = heal > 1 ? heal : 1;
      gh_trace("battle state %s recovery %d", who(bw, b), bw->t.hp[0]);
      param_calc_set(&bw->t);
    }
  }
  battle_state_update(bw, 1);
}
