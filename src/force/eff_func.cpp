// The force task: the start paths, the control and done functions, the
// common steps of the choreographies and the target locks.
#include "force/eff_func.h"
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_param.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"

namespace {
constexpr s32 kSealed = 0x100;  // actor stat: forces sealed
constexpr f32 kNameLift = 10.0f;
const char kSealedText[] = "フォースは封じられている！";

_FORCE_WORK* g_live = nullptr;  // running forces, newest first

void live_add(_FORCE_WORK* w) {
  w->live_next = g_live;
  g_live = w;
}
// Walks the links instead of the nodes, so the head needs no special case; a work that is not on
// the list changes nothing.
void live_del(_FORCE_WORK* w) {
  for (_FORCE_WORK** p = &g_live; *p; p = &(*p)->live_next)
    if (*p == w) {
      *p = w->live_next;
      return;
    }
}

// -1 stands for a missing work or row, and force_func_of maps it to null.
s32 force_id(const _BTL_TGT_WORK* t) { return t && t->force ? s32(t->force->id) : -1; }

// A floating text over bw's object, lowered by `lift` (y grows downwards).
void force_text(const _BTL_CHARA_STATE* bw, const char* text, f32 lift) {
  if (!bw || !bw->obj) return;
  const f32* p = bw->obj->pos;
  dmy_text_set(text, 10, 20, -1, 30, 0, p[0], p[1] - lift, p[2]);
}

// The caller's action work gets its words back at start; the force keeps
// pointers to them until it ends or a newer force of the same work takes
// them over (the older force's end must not release the newer one's actor).
void take_words(_BTL_TGT_WORK* t) {
  for (_FORCE_WORK* o = g_live; o; o = o->live_next)
    if (o->act_endback == &t->act_endback || o->eff_endback == &t->eff_endback) {
      gh_trace("force words taken over id %d", force_id(o->t));
      // Both pointers go even when only one matched; force_signal then skips them, and
      // act_force_bon_fade reads the null as released.
      o->act_endback = o->eff_endback = nullptr;
    }
}

void force_start(_BTL_TGT_WORK* t, TsFunc ctrl, TsFunc done) {
  // Has to come before live_add: once listed, the new work would match its own caller's words and
  // lose them.
  take_words(t);
  auto* w = static_cast<_FORCE_WORK*>(_vq_malloc(sizeof(_FORCE_WORK)));
  if (!w) {
    gh_dev_line("force %d: no room for its work", force_id(t));
    // No force will run, so both words are set to finished here; nothing else would do it.
    t->act_endback = t->eff_endback = 1;
    return;
  }
  // way_out relies on the zeroes: empty hold slots, a bhit count of 0, and null shot, hook and
  // second work.
  std::memset(w, 0, sizeof *w);
  _TsSys* task = _TsChild(TsCtrlBtlEff_Dest, ctrl, FORCE_TASK_SIZE);
  if (!task) {
    gh_dev_line("force %d: no room for its task", force_id(t));
    _vq_free(w);
    t->act_endback = t->eff_endback = 1;
    return;
  }
  // Raised only after both failure exits, so these have nothing to undo; force_done lowers it
  // again.
  battle_eff_smf(1);
  w->smf_no = bsys.btl_eff_smf;
  w->num.dmg_num_c = 0;
  w->end_back_eff = nullptr;
  w->task = task;
  task->done_func = done;
  task->work = w;
  t->eff_endback = 0;
  t->act_endback = 0;
  t->num = t->bw ? t->bw->num : nullptr;
  w->act_endback = &t->act_endback;
  w->eff_endback = &t->eff_endback;
  // Copied after the words are cleared and num is set, so the copy starts with an eff_endback of
  // 0. That word in the copy tracks the bound end effect, while w->eff_endback points at the
  // caller's own word.
  w->_t = *t;
  w->t = &w->_t;
  live_add(w);
  char who[32];
  const s32 id = force_id(t);
  const ForceFunc f = force_func_of(id);
  gh_trace("force start id %d actor %s targets %d %s", id, force_who(t->bw, who, sizeof who), force_tgt_count(t),
           f ? "real" : "empty");
}

// Steps 4 to 6 of the control task: the choreography, or the results
// applied once.
void force_run(_FORCE_WORK* w) {
  const _BTL_TGT_WORK* t = w->t;
  if (!t->force) {
    gh_dev_line("force: a work without a force row");
    force_apply_once(w);
    return;
  }
  if (const ForceFunc f = force_func_of(t->force->id)) {
    f(w);
    return;
  }
  force_apply_once(w);
}

void force_end(_TsSys* sys) {
  auto* w = static_cast<_FORCE_WORK*>(sys->work);
  gh_trace("force end id %d", force_id(w ? w->t : nullptr));
  TsDoneOne(sys);
}

// Everything that points into the work is let go: the bound effect and
// the held ones, volumes, the flight, the bonbon hook, the locks.
void way_out(_FORCE_WORK* w) {
  // The effect is touched only while its word is still 0, that is, before it has reported its end.
  // Its back pointer leads into w, which is about to be freed, so it must be cut.
  if (w->_t.eff_endback == 0 && w->end_back_eff) w->end_back_eff->eff_back = nullptr;
  w->end_back_eff = nullptr;
  for (s32 k = 0; k < FORCE_HOLD_MAX; ++k)
    if (_EFFECT_PLAY_WORK* p = force_held_effect(w, k)) {
      // Cut before the stop, so that an effect reporting its end cannot write into hold_end of a
      // freed work.
      p->eff_back = nullptr;
      effect_stop(p);
      w->hold[k] = nullptr;
    }
  for (s32 k = 0; k < w->bhit_c && k < FORCE_BHIT_MAX; ++k) bhit_delete_id(w->bhit_id[k], w->bhit_mdl[k]);
  w->bhit_c = 0;
  if (w->shot && w->shot_stop) w->shot_stop(w->shot);
  w->shot = nullptr;
  if (w->bon_hook) w->bon_hook->ctrl = nullptr;
  w->bon_hook = nullptr;
  // Works on the copy inside w, where the FORCE_LOCK flags and the target pointers are kept, so it
  // must precede the free of w.
  act_force_lock_end(&w->_t);
  if (w->second_eff && w->second && w->second->eff_endback == 0) w->second_eff->eff_back = nullptr;
  w->second_eff = nullptr;
  // w->t may point at the second work; it returns to the embedded copy before that block is freed,
  // so it never dangles.
  if (w->t == w->second) w->t = &w->_t;
  _vq_free(w->second);
  w->second = nullptr;
}

void force_done(_TsSys* sys) {
  auto* w = static_cast<_FORCE_WORK*>(sys->work);
  // sys->work is nulled below, so a second call for the same task returns here and neither signals
  // nor frees twice.
  if (!w) return;
  // The caller's words are set first, while w still holds the pointers to them.
  force_signal(w->act_endback);
  force_signal(w->eff_endback);
  way_out(w);
  battle_eff_smf(-1);
  live_del(w);
  sys->work = nullptr;
  _vq_free(w);
}
}  // namespace

const char* force_who(const _BTL_CHARA_STATE* bw, char* buf, s32 n) {
  if (!bw) {
    std::snprintf(buf, size_t(n), "none");
  } else if (bw >= bsys.pc_stat && bw < bsys.pc_stat + BTL_PC_MAX) {
    // A player's number is its index in bsys.pc_stat, taken from the pointer difference; anyone
    // else is named by the object's x, y, z.
    std::snprintf(buf, size_t(n), "pc %d", s32(bw - bsys.pc_stat));
  } else if (bw->obj) {
    std::snprintf(buf, size_t(n), "ene %d %d %d", bw->obj->x, bw->obj->y, bw->obj->z);
  } else {
    std::snprintf(buf, size_t(n), "other");
  }
  return buf;
}

s32 force_live_count() {
  s32 n = 0;
  for (_FORCE_WORK* o = g_live; o; o = o->live_next) ++n;
  return n;
}

void force_test_reset() {
  g_live = nullptr;
  force_tbl_fill();
}

// Holds the count to 0..BTL_TGT_MAX, which keeps every loop built on it inside the per-target
// arrays.
s32 force_tgt_count(const _BTL_TGT_WORK* t) {
  return t->tgt_c < 0 ? 0 : t->tgt_c > BTL_TGT_MAX ? BTL_TGT_MAX : t->tgt_c;
}

void btl_eff_call(_BTL_TGT_WORK* t) {
  if (!t) return;
  if (!t->bw) {
    gh_dev_line("force %d: a work without an actor", force_id(t));
    t->act_endback = t->eff_endback = 1;
    return;
  }
  // Runs before force_start, so it has been called even when the force then finds no room for its
  // work or task.
  battle_energy_use(t->bw, nullptr, t->item, t->force, 0);
  force_start(t, btl_force_ctrl, btl_force_done);
}

// Unlike btl_eff_call this accepts a work without an actor and makes no battle_energy_use call.
void aura_eff_call(_BTL_TGT_WORK* t) {
  if (t) force_start(t, aura_force_ctrl, aura_force_done);
}

// Runs the steps of a battle force in order: name text, seal test, results, choreography, death
// mark. A sealed force leaves before param_calc, so it neither computes nor applies a hit. All of
// it works on w->t, the force's own copy, so flags and results set here do not reach the caller's
// work.
void btl_force_ctrl(_TsSys* sys) {
  auto* w = static_cast<_FORCE_WORK*>(sys->work);
  _BTL_TGT_WORK* t = w->t;
  _BTL_CHARA_STATE* bw = t->bw;
  const FORCE_PARAM_SHEET_TAG* f = t->force;
  const bool enemy = bw && (bw->stat & btl_stat::ENEMY);
  if (enemy && f && param_bits_get(f, FORCE_BITS[0])) {
    char name[sizeof f->name + 1];  // the sheet's name need not end within its bytes
    std::memcpy(name, f->name, sizeof f->name);
    name[sizeof f->name] = 0;
    force_text(bw, name, kNameLift);
  }
  if (bw && (bw->stat & kSealed) && f && param_bits_get(f, FORCE_BITS[1])) {
    if (enemy) force_text(bw, kSealedText, 0.0f);
    gh_trace("force sealed id %d", force_id(t));
    // Only the actor is released here; the effect word is set in force_done.
    force_signal(w->act_endback);
    force_end(sys);
    return;
  }
  if (!(t->flag & btl_act::COMPUTED)) {
    param_calc(2, t);
    // Keeps the main target's position as it was when the results were computed; a work that
    // arrives already computed leaves attack_pos alone.
    if (t->main_tgt && t->main_tgt->obj && bw) std::memcpy(bw->attack_pos, t->main_tgt->obj->pos, sizeof bw->attack_pos);
  }
  // Tested again because param_calc may leave the flag clear. The choreography is then skipped,
  // since force_work_hits_done could keep answering 0 and a hit loop would not end.
  if (!(t->flag & btl_act::COMPUTED)) {
    gh_dev_line("force %d: results not computed", force_id(t));
    force_apply_once(w);
  } else {
    force_run(w);
  }
  // Read after the choreography, so hp lost while it ran counts too.
  if (bw && bw->hp <= 0) bw->ctrl |= btl_ctrl::DEAD;
  force_end(sys);
}

// Goes straight to the choreography: no name text, seal test or param_calc, so results must
// already be in the work if hits are to count as done.
void aura_force_ctrl(_TsSys* sys) {
  force_run(static_cast<_FORCE_WORK*>(sys->work));
  force_end(sys);
}

void btl_force_done(_TsSys* sys) { force_done(sys); }
void aura_force_done(_TsSys* sys) { force_done(sys); }

ForceFunc force_func_of(s32 id) { return id >= 0 && id < FORCE_TBL_SIZE ? force_tbl[id] : nullptr; }

// One effect at a time is bound to the copy's eff_endback. An older one still playing is unhooked
// first; otherwise its end would set the word that now stands for p.
void force_bind_end_effect(_FORCE_WORK* w, _EFFECT_PLAY_WORK* p) {
  if (!p) return;  // a play that failed binds nothing
  if (w->end_back_eff && w->_t.eff_endback == 0) w->end_back_eff->eff_back = nullptr;
  w->_t.eff_endback = 0;
  w->end_back_eff = p;
  p->eff_back = &w->_t.eff_endback;
}

// Returns the slot, or -1 when p is null or all slots are busy. A slot is free again once its
// effect has ended, so an old index may later name a different effect.
s32 force_hold_effect(_FORCE_WORK* w, _EFFECT_PLAY_WORK* p) {
  if (!p) return -1;
  for (s32 k = 0; k < FORCE_HOLD_MAX; ++k)
    if (!force_held_effect(w, k)) {
      w->hold[k] = p;
      // Reset before the slot is used again: a 1 left by the previous effect would make
      // force_held_effect report the new one as ended.
      w->hold_end[k] = 0;
      p->eff_back = &w->hold_end[k];
      return k;
    }
  gh_dev_line("force %d: no room to hold an effect", force_id(w->t));
  return -1;
}

_EFFECT_PLAY_WORK* force_held_effect(_FORCE_WORK* w, s32 k) {
  if (k < 0 || k >= FORCE_HOLD_MAX || w->hold_end[k] != 0) return nullptr;
  return w->hold[k];
}

// A return of 0 means the id was not recorded, so way_out will not delete it.
s32 force_own_bhit(_FORCE_WORK* w, u32 id, _PS2_MODEL* mdl) {
  if (w->bhit_c >= FORCE_BHIT_MAX) return 0;
  w->bhit_id[w->bhit_c] = id;
  w->bhit_mdl[w->bhit_c] = mdl;
  ++w->bhit_c;
  return 1;
}

void force_hit_step(_FORCE_WORK* w) {
  // With this flag clear no hit is applied; both words are set so that the caller still sees the
  // force as finished.
  if (!(GameFlag & FORCE_GF_EFFECTS)) {
    force_signal(w->act_endback);
    force_signal(w->eff_endback);
    return;
  }
  _BTL_TGT_WORK* t = w->t;
  const s32 n = force_tgt_count(t);
  s32 before[BTL_TGT_MAX];
  // The counts are saved because param_calc_set may raise them; the comparison below then traces
  // only targets whose count moved.
  std::memcpy(before, t->dmg_c_use, sizeof(s32) * size_t(n));
  param_calc_set(t);
  for (s32 i = 0; i < n; ++i)
    if (t->dmg_c_use[i] != before[i] && (t->dmg_flag[i] & btl_dmg::ONCE_DONE))
      gh_trace("force hit id %d target %d %d/%d", force_id(t), i, t->dmg_c_use[i], t->dmg_c[i]);
  // Holds only while APPLIED is set and FORCE_FIRST is not. Setting FORCE_FIRST then closes the
  // branch, so later steps on this work do not release the actor again.
  if ((t->flag & (btl_act::APPLIED | btl_act::FORCE_FIRST)) == btl_act::APPLIED) {
    t->flag |= btl_act::FORCE_FIRST;
    force_signal(w->act_endback);
    gh_trace("force released id %d", force_id(t));
  }
}

s32 force_hits_done(_FORCE_WORK* w) { return force_work_hits_done(w->t); }

// Done means that each target had its first hit and, where dmg_c is positive, used up its count: 2
// of 3 gives 0, 3 of 3 gives 1. No targets counts as done once the results are computed.
s32 force_work_hits_done(const _BTL_TGT_WORK* t) {
  if (!(GameFlag & FORCE_GF_RUNNING)) return 1;
  if (!(t->flag & btl_act::COMPUTED)) return 0;
  const s32 n = force_tgt_count(t);
  for (s32 i = 0; i < n; ++i) {
    if (!(t->dmg_flag[i] & btl_dmg::ONCE_DONE)) return 0;
    // A target without a count of hits is done after its first.
    if (t->dmg_c[i] > 0 && t->dmg_c_use[i] < t->dmg_c[i]) return 0;
  }
  return 1;
}

// One hit step per wait. The test comes after the wait, so a wait also follows the last hit.
void force_hit_loop(_FORCE_WORK* w) {
  while (!force_hits_done(w)) {
    force_hit_step(w);
    TsWait(1);
  }
}

s32 force_target_due(_FORCE_WORK* w, s32 i, s32 lead) { return force_work_target_due(w->t, i, lead); }

s32 force_work_target_due(_BTL_TGT_WORK* t, s32 i, s32 lead) {
  if (i < 0 || i >= force_tgt_count(t)) return 0;
  // With a tempo of 30 and a lead of 5, a wait of 24 is too early (29) and 25 is due (30). The
  // FORCE_EFFECT flag makes the answer 1 only once per target.
  if (s64(t->dmg_wait[i]) + lead < t->dmg_tempo || (t->dmg_flag[i] & btl_dmg::FORCE_EFFECT)) return 0;
  t->dmg_flag[i] |= btl_dmg::FORCE_EFFECT;
  return 1;
}

void force_apply_once(_FORCE_WORK* w) {
  force_hit_step(w);
  // Releases the actor even when the step itself did not, for instance when APPLIED was not set.
  force_signal(w->act_endback);
}

void act_force_lock_start(_BTL_TGT_WORK* t) {
  if (!(t->flag & btl_act::COMPUTED)) return;
  const s32 n = force_tgt_count(t);
  s32 c = 0;
  for (s32 i = 0; i < n; ++i) {
    _BTL_CHARA_STATE* g = t->tgt[i];
    // A target locked already is not counted twice: one release each.
    if (!g || (g->ctrl & btl_ctrl::SHIELD) || (t->dmg_flag[i] & btl_dmg::FORCE_LOCK)) continue;
    ++g->force_lock_smf;
    g->ctrl |= btl_ctrl::REACT;
    t->dmg_flag[i] |= btl_dmg::FORCE_LOCK;
    ++c;
  }
  gh_trace("force lock id %d targets %d", force_id(t), c);
  // May give up control for a wait when the actor is not an enemy, so combatant state read before
  // the call can be out of date after it.
  if (t->bw && !(t->bw->stat & btl_stat::ENEMY) && TsWXFlag) TsWait(1);
}

// Lowers the counter only where act_force_lock_start flagged this work, so tgt and tgt_c must not
// change in between. Clearing the flag makes a repeated call do nothing.
void act_force_lock_end(_BTL_TGT_WORK* t) {
  const s32 n = force_tgt_count(t);
  s32 c = 0;
  for (s32 i = 0; i < n; ++i) {
    if (!(t->dmg_flag[i] & btl_dmg::FORCE_LOCK)) continue;
    t->dmg_flag[i] &= u16(~btl_dmg::FORCE_LOCK);
    if (_BTL_CHARA_STATE* g = t->tgt[i]) --g->force_lock_smf;
    ++c;
  }
  if (c) gh_trace("force unlock id %d targets %d", force_id(t), c);
}

void act_force_bon_fade(_FORCE_WORK* w, _BTL_TGT_WORK* t, f32 step, f32 step_after) {
  _BONBON_WORK* b = t->bw ? t->bw->bonwork : nullptr;
  if (!b) return;
  // A force whose caller's words were taken over counts as released.
  const f32 s = w->act_endback && *w->act_endback == 0 ? step : step_after;
  const s32 n = b->bon_c < 0 ? 0 : b->bon_c > kBonWorkBonMax ? kBonWorkBonMax : b->bon_c;
  for (s32 i = 0; i < n; ++i) {
    f32 a = b->bon_col[i][3] + s;
    // An alpha of 0.1 with a step of -0.25 ends at 0, not -0.15.
    b->bon_col[i][3] = a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a;
  }
}
