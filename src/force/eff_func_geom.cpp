// Where a force's effects stand: points projected onto a combatant's box,
// effects scaled to a target's size, and the force-pack effects that
// follow a combatant while they play.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "force/eff_func.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/game.h"
#include "game/u_etc.h"

namespace {
constexpr f32 kFar = 100.0f;
constexpr f32 kOtherHalf = 5.0f;  // half-size of any box but an enemy's
constexpr f32 kOtherSize = 10.0f;
const f32 kZero[4] = {};
const s32 kNoRot[4] = {};

// Null for anyone but an enemy with parameters; callers then fall back to the fixed box sizes.
const _ENE_PARAM* enemy_box(const _BTL_CHARA_STATE* bw) {
  if (!bw || !(bw->stat & btl_stat::ENEMY) || !bw->param) return nullptr;
  return &static_cast<const _ENE_PARAM_WORK*>(bw->param)->now;
}

// A negative index means the actor, and one past the clamped target count gives null.
_BTL_CHARA_STATE* who(_BTL_TGT_WORK* t, s32 i) {
  if (i < 0) return t->bw;
  return i < force_tgt_count(t) ? t->tgt[i] : nullptr;
}

// p projected from bw's object position toward `toward` onto its box.
void onto_box(const _BTL_CHARA_STATE* bw, f32 p[4], const f32 toward[4], f32 add) {
  f32 w, h;
  force_box_half(bw, add, &w, &h);
  // p is both source and destination; box_wh_cross_pos builds its result in a local array before
  // writing, so the overlap does no harm.
  box_wh_cross_pos(p, bw->obj->pos, toward, p, bw->obj->rot[1], w, h);
}

f32* posbox(f32 v[4], _BTL_TGT_WORK* t, const char* name, s32 i, const f32* toward, f32 add) {
  const _BTL_CHARA_STATE* bw = who(t, i);
  if (!bw || !bw->obj) {
    gh_dev_line("force: no object for a box point of %d", i);
    // All four components become 0 here, whereas a point from force_node_pos starts with 1 in the
    // fourth.
    std::memset(v, 0, sizeof(f32) * 4);
    return v;
  }
  force_node_pos(bw, name, v);
  if (toward) onto_box(bw, v, toward, add);
  return v;
}

// The point of a follow record now.
void follow_point(const _FORCE_EFF_CB* cb, f32 p[4]) {
  if (cb->null_id < 0) {
    // vec is object minus point, taken at the start. With the object at 10 and the point at 7 it
    // is 3, so an object moved to 12 puts the point at 9. p[3] is not written on this path.
    for (s32 k = 0; k < 3; ++k) p[k] = cb->obj->pos[k] - cb->vec[k];
    return;
  }
  std::memcpy(p, cb->obj->obj_pos[cb->null_id], sizeof(f32) * 4);
  if (cb->type != 0 && CurrentCamera && cb->obj->bw) onto_box(cb->obj->bw, p, CurrentCamera->view, 0.0f);
}

// Entry id at pos, or the fallback entry with a line on the error buffer.
_EFFECT_PLAY_WORK* play_or_default(const f32 pos[4], s32 id) {
  _EFFECT_PLAY_WORK* p = effect_play_pac(force_pac, pos, kNoRot, 0, nullptr, id);
  if (p) return p;
  // The message splits the id into groups of five: 13 is shown as (2 3).
  debug_print_addf("エフェクトが有りません(%d %d)", id / 5, id % 5);
  return effect_play_pac(force_pac, pos, kNoRot, 0, nullptr, FORCE_DEFAULT_EFFECT);
}

_EFFECT_PLAY_WORK* follow(_EFFECT_PLAY_WORK* p, _BATTLE_OBJECT* obj, s32 null_id, s32 type, const f32* vec) {
  if (!p) return nullptr;
  auto* cb = static_cast<_FORCE_EFF_CB*>(_vq_malloc(sizeof(_FORCE_EFF_CB)));
  if (!cb) {
    gh_dev_line("force_eff_call: no room for the follow record");
    // The effect still plays, but stays where it was started.
    return p;
  }
  *cb = {obj, p, null_id, type, {}};
  if (vec) std::memcpy(cb->vec, vec, sizeof cb->vec);
  // The user field carries the follow record, not an object; force_eff_call_ctrl casts it back and
  // force_eff_call_done frees it.
  p->user = reinterpret_cast<_OBJECT*>(cb);
  p->ctrl = force_eff_call_ctrl;
  p->done = force_eff_call_done;
  return p;
}
}  // namespace

void force_node_pos(const _BTL_CHARA_STATE* bw, const char* name, f32 v[4]) {
  // Without a model or a node of that name, the caller gets this point at the world origin.
  v[0] = v[1] = v[2] = 0.0f;
  v[3] = 1.0f;
  _PS2_MODEL* mdl = bw && bw->obj ? bw->obj->mdl : nullptr;
  const s32 id = mdl && name ? GetModelObjID(mdl, name) : -1;
  if (id >= 0) u_CalcLwApply(mdl, id, v, kZero);
}

void box_wh_cross_pos(f32 dst[4], const f32 root[4], const f32 toward[4], const f32 pos[4], s32 rot, f32 w, f32 h) {
  // Stretches the line to 100 times its length, so it leaves the box even when toward lies inside
  // it: root 0 and toward 2 give 200.
  const f32 far[2] = {root[0] + kFar * (toward[0] - root[0]), root[2] + kFar * (toward[2] - root[2])};
  const f32 s = vq_sin(rot), c = vq_cos(rot);
  // The corners run around the box in order, so corner k and corner (k + 1) & 3 always share an
  // edge.
  const f32 ab[4][2] = {{w, h}, {-w, h}, {-w, -h}, {w, -h}};
  f32 corner[4][2];
  for (s32 k = 0; k < 4; ++k) {
    corner[k][0] = root[0] + c * ab[k][0] - s * ab[k][1];
    corner[k][1] = root[2] + s * ab[k][0] + c * ab[k][1];
  }
  const f32 seg[4] = {root[0], root[2], far[0], far[1]};
  for (s32 k = 0; k < 4; ++k) {
    const f32* e0 = corner[k];
    const f32* e1 = corner[(k + 1) & 3];
    const f32 edge[4] = {e0[0], e0[1], e1[0], e1[1]};
    if (!line_hit_check(seg, edge)) continue;
    f32 x[3] = {};
    line_intersectional(x, seg, edge);
    // The crossing moves pos by its offset from root instead of replacing it, and the height
    // stays. With root x 10, crossing x 15 and pos x 12 the result is 17.
    const f32 out[4] = {pos[0] + x[0] - root[0], pos[1], pos[2] + x[2] - root[2], pos[3]};
    std::memcpy(dst, out, sizeof out);
    return;
  }
  // No edge was crossed, as when toward equals root and the line has no length; the point passes
  // through unchanged.
  if (dst != pos) std::memcpy(dst, pos, sizeof(f32) * 4);
}

// add goes onto the half-size, so it widens the box on both sides: a box_x of 12 and an add of 1
// give 7.
void force_box_half(const _BTL_CHARA_STATE* bw, f32 add, f32* w, f32* h) {
  const _ENE_PARAM* e = enemy_box(bw);
  *w = (e ? 0.5f * f32(e->box_x) : kOtherHalf) + add;
  *h = (e ? 0.5f * f32(e->box_z) : kOtherHalf) + add;
}

f32 force_box_height(const _BTL_CHARA_STATE* bw) {
  const _ENE_PARAM* e = enemy_box(bw);
  return e ? f32(e->box_y) : kOtherSize;
}

void null_posBOX2(_BATTLE_OBJECT* obj, f32 dst[4], const f32 pos[4], const f32 toward[4], f32 add) {
  if (!obj) return;
  f32 w, h;
  force_box_half(obj->bw, add, &w, &h);
  box_wh_cross_pos(dst, obj->pos, toward, pos, obj->rot[1], w, h);
}

f32* act_force_null_posBOX(_BTL_TGT_WORK* t, const char* name, s32 i, f32 add) {
  // The buffer is shared by all calls, so copy the point before the next one.
  // act_force_null_posBOX2 has a buffer of its own.
  static f32 v[4];
  return posbox(v, t, name, i, CurrentCamera ? CurrentCamera->view : nullptr, add);
}

f32* act_force_null_posBOX2(_BTL_TGT_WORK* t, const char* name, s32 i, const f32 toward[4], f32 add) {
  static f32 v[4];
  // A negative index would mean the actor in who(); BTL_TGT_MAX is past any clamped count, so it
  // yields the zero point instead.
  return posbox(v, t, name, i < 0 ? BTL_TGT_MAX : i, toward, add);
}

void act_force_eff_scale(_BTL_TGT_WORK* t, _EFFECT_PLAY_WORK* p, s32 i, f32 xz_size, f32 y_size, s32 keep_y,
                         s32 keep_base) {
  const _BTL_CHARA_STATE* g = i >= 0 ? who(t, i) : nullptr;
  if (!p || !g) return;
  const _ENE_PARAM* e = enemy_box(g);
  const f32 bx = e ? f32(e->box_x) : kOtherSize, by = e ? f32(e->box_y) : kOtherSize;
  const f32 bz = e ? f32(e->box_z) : kOtherSize;
  const f32 X = 10.0f * xz_size, Y = 10.0f * y_size;
  // The wider side of the box decides: 30 by 20 with an xz_size of 1 gives 30 / 10 = 3. The loop
  // below then holds it to 1..5.
  p->bref_scl[0] = p->bref_scl[2] = (bx > bz ? bx : bz) / X;
  if (!keep_y) p->bref_scl[1] = by / Y;
  for (s32 k = 0; k < 3; ++k) {
    f32& s = p->bref_scl[k];
    if (!(s >= 1.0f)) s = 1.0f;  // NaN too (a size of 0 over 0)
    if (s > 5.0f) s = 5.0f;
    // With keep_base only the reference scale changes and the effect's current scale stays.
    if (!keep_base) p->scl[k] = s;
  }
  p->flag |= EFF_BREF_SCALE;
}

_EFFECT_PLAY_WORK* force_eff_call(_BTL_CHARA_STATE* bw, s32 null_id, s32 id, s32 type) {
  gh_trace("force_eff_call pc %d null %d id %d type %d", bw ? bw->party_id : -1, null_id, id, type);
  if (!bw || !bw->obj) {
    gh_dev_line("force_eff_call %d: a combatant without an object", id);
    return nullptr;
  }
  _BATTLE_OBJECT* obj = bw->obj;
  if (null_id < 0 || null_id > 3) {
    gh_dev_line("force_eff_call %d: no null point %d, the object's position", id, null_id);
    // Null id -1 with a zero vec makes the effect follow the object's position itself.
    return follow(play_or_default(obj->pos, id), obj, -1, 0, kZero);
  }
  f32 pos[4];
  // A temporary record lets follow_point give the starting position, so the effect starts where
  // force_eff_call_ctrl will keep it.
  const _FORCE_EFF_CB at = {obj, nullptr, null_id, type, {}};
  follow_point(&at, pos);
  return follow(play_or_default(pos, id), obj, null_id, type, nullptr);
}

_EFFECT_PLAY_WORK* force_eff_call2(_BTL_CHARA_STATE* bw, const f32 pos[4], s32 id) {
  gh_trace("force_eff_call2 id %d", id);
  if (!bw || !bw->obj || !pos) {
    gh_dev_line("force_eff_call2 %d: a combatant without an object", id);
    return nullptr;
  }
  const f32 vec[4] = {bw->obj->pos[0] - pos[0], bw->obj->pos[1] - pos[1], bw->obj->pos[2] - pos[2], 0.0f};
  return follow(play_or_default(pos, id), bw->obj, -1, 0, vec);
}

void force_eff_call_ctrl(_EFFECT_PLAY_WORK* p) {
  auto* cb = reinterpret_cast<_FORCE_EFF_CB*>(p->user);
  if (!cb || !cb->obj) return;
  f32 pos[4];
  // Loaded first because follow_point may leave the fourth component unset.
  std::memcpy(pos, p->pos, sizeof pos);
  follow_point(cb, pos);
  std::memcpy(p->pos, pos, sizeof(f32) * (cb->null_id < 0 ? 3 : 4));
}

void force_eff_call_done(_EFFECT_PLAY_WORK* p) {
  if (p->user) _vq_free(p->user);
  p->user = nullptr;
}
