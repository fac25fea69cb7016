// The shape runner: the skeleton every shaped choreography follows (lock,
// opening effects and the bound end-back effect, the hit timing, the hit
// loop with the row's per-frame work, release), over the columns of its
// row in force_rows.cpp.
#include "force/force_shapes.h"
#include <cstring>
#include "base/dev_line.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_shot.h"
#include "effect/eff_if.h"
#include "game/game.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_hit.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"
#include "sdk/mtx.h"

namespace {
constexpr s32 kTrailEntry = 5;  // force 1's trail
constexpr f32 kFadeStep = 0.125f;
constexpr f32 kPartyScale = 1.3f, kBoxScale = 0.07f;
const s32 kNoRot[4] = {};

// Answers -1 when the work has no force set, so the development lines can print an id in any
// state.
s32 id_of(const _FORCE_WORK* w) { return w->t->force ? s32(w->t->force->id) : -1; }

_EFFECT_PLAY_WORK* play(s32 entry, const f32 pos[4]) {
  return entry < 0 ? nullptr : effect_play_pac(force_pac, pos, kNoRot, 0, nullptr, entry);
}

// Also null when the target has no object, so callers may read obj without a test of their own.
_BTL_CHARA_STATE* first_target(_BTL_TGT_WORK* t) {
  _BTL_CHARA_STATE* g = force_tgt_count(t) ? t->tgt[0] : nullptr;
  return g && g->obj ? g : nullptr;
}

bool enemy(const _BTL_CHARA_STATE* bw) { return bw && (bw->stat & btl_stat::ENEMY); }

// The position `at` for target i (the first target for kind O).
void where(_FORCE_WORK* w, const ForceShape& s, u8 at, s32 i, f32 v[4]) {
  _BTL_TGT_WORK* t = w->t;
  // The origin with w 1 is the starting value, so FA_ORIGIN needs no case and a place that finds
  // nothing leaves a usable point.
  std::memset(v, 0, sizeof(f32) * 4);
  v[3] = 1.0f;
  switch (at) {
    case FA_FIELD:
      if (const _BTL_CHARA_STATE* g = first_target(t)) {
        // Only the height comes from the target; x and z stay at the middle of the field.
        v[1] = g->obj->pos[1];
      } else {
        gh_dev_line("force %d: no first target, the field effect at height 0", id_of(w));
      }
      break;
    case FA_PARTY0:
      battle_pos_get_pc(v, 0);
      break;
    case FA_NODE_ACTOR:
      force_node_pos(t->bw, s.node, v);
      break;
    case FA_NODE_TARGET:
      // run_field asks for target 0 without counting, so an index past the list becomes null here.
      force_node_pos(i < force_tgt_count(t) ? t->tgt[i] : nullptr, s.node, v);
      break;
    case FA_BOX_TARGET:
      std::memcpy(v, act_force_null_posBOX(t, s.node, i, 0.0f), sizeof(f32) * 4);
      break;
    default:
      break;
  }
}

void timing(_FORCE_WORK* w, const ForceTiming& m) {
  // A negative pattern leaves the timing already in the work as it is.
  if (m.pattern >= 0)
    _act_force_timing_set2(w->t, m.pattern, m.start, m.tempo, m.hits, m.dmg_tempo, m.type2, m.root2, m.start2);
}

// Force 50's own scale: from the box height of an enemy target.
f32 own_scale(const _BTL_CHARA_STATE* g) {
  // The cast below holds only for enemies, whose param is an _ENE_PARAM_WORK, so the side is
  // tested first. A box_y of 20 gives 1.4; one of 10 gives 0.7, raised to 1.
  if (!enemy(g) || !g->param) return kPartyScale;
  const f32 s = kBoxScale * f32(static_cast<const _ENE_PARAM_WORK*>(g->param)->now.box_y);
  return s > 1.0f ? s : 1.0f;
}

}  // namespace

void force_shape_due(_FORCE_WORK* w, const ForceShape& s, ForceDueFilter want) {
  _BTL_TGT_WORK* t = w->t;
  const s32 n = force_tgt_count(t);
  for (s32 i = 0; i < n; ++i) {
    // Column 0 is for the main target. Without a main target every target takes column 1.
    const s32 k = t->main_tgt && t->tgt[i] == t->main_tgt ? 0 : 1;
    if (!force_target_due(w, i, s.lead[k]) || (want && !want(t, i))) continue;
    f32 v[4];
    where(w, s, s.at[0], i, v);
    _EFFECT_PLAY_WORK* p = play(s.entry[k], v);
    if (!p) continue;  // absent: neither bound nor scaled
    force_bind_end_effect(w, p);
    if (s.bits & FO_SCALED) {
      act_force_eff_scale(t, p, i, 1.0f, 1.0f, 0, 1);
      // Only scl is put back to 1; whatever else act_force_eff_scale set on the player remains.
      if (s.bits & FO_SCL_RESET) p->scl[0] = p->scl[1] = p->scl[2] = 1.0f;
    }
    if (s.bits & FO_OWN_SCALE) {
      const f32 k2 = own_scale(t->tgt[i]);
      for (s32 a = 0; a < 3; ++a) p->scl[a] = p->bref_scl[a] = k2;
    }
  }
}

namespace {
// Steps 3 to 5: the timing (unless kind D timed already), the hit loop
// with the row's fade and due work, the locks let go.
void hit_loop(_FORCE_WORK* w, const ForceShape& s) {
  _BTL_TGT_WORK* t = w->t;
  if (s.kind != FK_DUE) timing(w, s.tm);
  // Tested before the first step: with no hits to make the body never runs, yet the fade and the
  // lock are still undone below.
  while (!force_hits_done(w)) {
    if (s.bits & FO_FADE) act_force_bon_fade(w, t, -kFadeStep, kFadeStep);
    force_hit_step(w);
    // After the hit step, so force_target_due sees the state this frame's step left.
    if (s.kind == FK_DUE) force_shape_due(w, s);
    TsWait(1);
  }
  if (s.bits & FO_FADE) act_force_bon_fade(w, t, 1.0f, 1.0f);
  if (s.bits & FO_LOCK) act_force_lock_end(t);
}

void lock(_FORCE_WORK* w, const ForceShape& s) {
  // Every way out of a runner after this must end the lock: hit_loop does it on the normal path,
  // and the early returns do it themselves.
  if (s.bits & FO_LOCK) act_force_lock_start(w->t);
}

void run_field(_FORCE_WORK* w, const ForceShape& s) {
  lock(w, s);
  const s32 k = enemy(w->t->bw) ? 0 : 1;
  f32 v[4];
  where(w, s, s.at[k], 0, v);
  _EFFECT_PLAY_WORK* p = play(s.entry[k], v);
  // A field whose effect cannot play makes no hits either, unlike run_all and run_due, whose hits
  // go on without one.
  if (!p) {
    if (s.bits & FO_LOCK) act_force_lock_end(w->t);
    return;  // nothing applied; the task releases the actor
  }
  force_bind_end_effect(w, p);
  hit_loop(w, s);
}

void run_one(_FORCE_WORK* w, const ForceShape& s) {
  // Checked before the lock is taken, so the return below has nothing to undo.
  _BTL_CHARA_STATE* who = s.at[0] == FA_NODE_ACTOR ? w->t->bw : first_target(w->t);
  if (!who || !who->obj) {
    gh_dev_line("force %d: no combatant for its effect", id_of(w));
    return;
  }
  lock(w, s);
  f32 v[4];
  force_node_pos(who, s.node, v);
  _EFFECT_PLAY_WORK* p = play(s.entry[0], v);
  if (!p) {
    if (s.bits & FO_LOCK) act_force_lock_end(w->t);
    return;
  }
  force_bind_end_effect(w, p);
  hit_loop(w, s);
}

void run_all(_FORCE_WORK* w, const ForceShape& s) {
  lock(w, s);
  const s32 n = force_tgt_count(w->t);
  for (s32 i = 0; i < n; ++i) {
    f32 v[4];
    where(w, s, s.at[0], i, v);
    force_bind_end_effect(w, play(s.entry[0], v));  // a failed play binds nothing
  }
  hit_loop(w, s);
}

void run_due(_FORCE_WORK* w, const ForceShape& s) {
  lock(w, s);
  // Set here because hit_loop skips the timing for this kind; the effects start inside the loop,
  // each when its target is due.
  timing(w, s.tm);
  hit_loop(w, s);
}

// Kind B: a bonbon at the first target; its impact effect and the hits
// when it strikes, nothing when it ends otherwise.
void run_bonbon(_FORCE_WORK* w, const ForceShape& s) {
  _BTL_TGT_WORK* t = w->t;
  _BTL_CHARA_STATE* first = first_target(t);
  if (!first || !s.bon) {
    gh_dev_line("force %d: no target to throw at", id_of(w));
    return;
  }
  lock(w, s);
  // Lives on this task's stack while the flight holds a pointer to it, so the function may not
  // return before force_shot_finish has parted the two.
  _BONBON_SHOT_ETC req{};
  force_bonbon_throw(w, &req, first, *s.bon);
  while (!req.hit && !req.end) TsWait(1);
  if (req.hit) {
    w->shot = nullptr;  // the flight has let go of the request
    // The trail hook goes as soon as the bonbon strikes, before the hit loop starts waiting
    // frames.
    if (w->bon_hook) w->bon_hook->ctrl = nullptr;
    force_bind_end_effect(w, play(s.entry[0], req.pos));
    hit_loop(w, s);  // without a lock it is released here
  }
  req.end = 1;
  force_signal(w->act_endback);
  if (w->bon_hook) w->bon_hook->ctrl = nullptr;
  w->bon_hook = nullptr;
  if (s.bits & FO_LOCK) act_force_lock_end(t);
  force_shot_finish(w, &req);
}
}  // namespace

// Answers the count before this call: 0 on the first call after a throw, then 1. A bad index or an
// empty slot plays nothing but still counts.
s32 f001_tail(_BONBON_WORK* bonwork, s32 i) {
  if (!bonwork) return 0;
  if (i >= 0 && i < kBonWorkBonMax && bonwork->bon[i]) play(kTrailEntry, bonwork->bon[i]->pos);
  return bonwork->force_tail++;
}

namespace {
// Fits f001_tail to the hook's signature, which has no use for the count.
void trail_hook(_BONBON_WORK* b, s32 i) { f001_tail(b, i); }
}  // namespace

bool force_bonbon_throw(_FORCE_WORK* w, _BONBON_SHOT_ETC* req, _BTL_CHARA_STATE* first, const ForceBonbon& b) {
  _BTL_CHARA_STATE* bw = w->t->bw;
  Vec d{float_rand2(b.x_lo, b.x_hi), 0.0f, 0.0f};
  d.y = float_rand2(b.y_lo, b.y_hi);
  // Needs a vector that is not zero. Every throw row has y of at least 0.5, and a new one must
  // keep x and y from both being 0.
  _NormalizeXYZ(&d.x, &d.x);
  // A draw of (0.6, 0.8) already has length 1; at scale 2 it reaches the request as x 1.2, y 1.6.
  PSVECScale(&d, &d, b.scale);
  req->bw = bw;
  req->tgt = first->obj;
  req->pow = b.pow, req->damage_scl = b.damage_scl, req->speed_scl = 1.0f;
  req->x = d.x, req->y = d.y;
  req->hit_eff = b.hit_eff, req->hit_func = b.hit_func;
  if (b.sound >= 0 && bw && bw->obj) PlaySe3D(b.sound, bw->obj->pos[0], bw->obj->pos[1], bw->obj->pos[2]);
  bonbon_shot(req);
  _BONBON_WORK* bon = bw ? bw->bonwork : nullptr;
  if (!req->main_work) {
    gh_dev_line("force %d: the bonbon was not thrown", id_of(w));
    return false;
  }
  // Kept with its stop function so that the flight can be cut off from the request if the force
  // ends first.
  w->shot = req;
  w->shot_stop = force_shot_drop;
  if (bon) {
    // Written for throws without a trail too, which clears a hook left on the work.
    bon->ctrl = b.trail ? trail_hook : nullptr;
    if (b.trail) bon->force_tail = 0;
    w->bon_hook = bon;
  }
  return true;
}

// Cuts the link from both ends: the flight loses its pointer to the request and its remaining
// life, the request its pointers to the flight. A second call finds main_work null and changes
// nothing more.
void force_shot_drop(void* req) {
  auto* r = static_cast<_BONBON_SHOT_ETC*>(req);
  if (!r) return;
  if (auto* s = static_cast<_BONBON_SHOT_WORK*>(r->main_work)) {
    s->etc = nullptr;
    s->life = 0;
  }
  r->main_work = nullptr;
  r->bh = nullptr;
}

void force_shape_run(_FORCE_WORK* w, s32 id) {
  const ForceRow* r = force_row_of(id);
  if (!r) {
    // Without a row there is no choreography, but the force's result is still applied.
    gh_dev_line("force %d: no row of its shape", id);
    force_apply_once(w);
    return;
  }
  const ForceShape& s = r->shape;
  switch (s.kind) {
    case FK_BONBON:
      return run_bonbon(w, s);
    case FK_FIELD:
      return run_field(w, s);
    case FK_DUE:
      return run_due(w, s);
    case FK_ALL:
      return run_all(w, s);
    case FK_ONE:
      return run_one(w, s);
    default:
      gh_dev_line("force %d: a row of its own steps", id);
      force_apply_once(w);
      return;
  }
}

// The id comes from the function's name, not from the work, so an id that borrows another's
// function runs that function's row. The leading 1 keeps names such as 033 from being read as
// octal (27): 1033 - 1000 is 33. Names must therefore have three digits.
#define FORCE_SHAPED_DEF(n) \
  void f##n##_func(_FORCE_WORK* w) { force_shape_run(w, 1##n - 1000); }
FORCE_SHAPED(FORCE_SHAPED_DEF)
#undef FORCE_SHAPED_DEF
