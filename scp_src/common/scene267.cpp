// "scene267": the bonbon that floats beside a party character. The loader
// of object data runs main_ctrl as the task of the owner object; the work
// lives in the owner's `user` from the set-up until done_ctrl frees it.
#include "scp_src/common/scene267.h"
#include <cstdlib>
#include "base/dev_line.h"
#include "base/trace.h"
#include "effect/eff_model_find.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "scp_src/common/scene.h"
#include "script/scp_battle.h"

namespace scene267 {
namespace {
struct Owner {
  s32 model_id;
  // Indexes kNodes and the per-bonbon arrays of the work, so it may not exceed 2 without a further
  // node name.
  s32 bon_c;
  const char* model;
  s32 record;
  // Factor of the second smoothing, done in draw_ctrl; 0 turns it off, as for model 2001.
  f32 pos_scl2;
};
constexpr Owner kOwners[] = {
    {2001, 1, "bonbon/o000/o000_01", 1, 0.0f},
    {2002, 1, "bonbon/c000/c000_01", 2, 0.5f},
    {2003, 2, "bonbon/p000/p000_01", 3, 0.5f},
};
constexpr const char* kNodes[] = {"Frame_bonbon1", "Frame_bonbon2"};
constexpr s32 kNodeHidden = OBJ_HIDE;  // the node is left out of the owner's drawing
// draw_one raises the work's init once per bonbon drawn, up to 10, and below 4 draw_ctrl holds the
// bonbons on their nodes. One bonbon is held for four drawn frames, a pair for two, since each
// frame then counts twice.
constexpr s32 kInitMax = 10, kInitOnNode = 4;
constexpr u32 kFlagDevBonbon = 3990;
constexpr f32 kRunMove = 6.5f, kJitterMax = 0.6f;
// Drawn, outlined, its shadow alpha its own.
constexpr s32 kDrawStat = btl_obj_stat::DRAWN | btl_obj_stat::OUTLINE | btl_obj_stat::SHADOW_ALPHA;
// 65536 / (2 * pi), so a camera angle of pi / 2 becomes 16384.
constexpr f32 kCameraTurn = 10430.4f;  // radians to 65536 a turn
// The motions in which the bonbon trails its node.
constexpr s32 kTrailMotions[] = {101, 102, 103, 157, 193, 194, 195, 301, 302, 305, 308, 311, 320};

_OBJECT* owner_of(_TsSys* t) { return static_cast<_OBJECT*>(t->work); }
_FLD_BONBON_WORK* work_of(_OBJECT* o) { return o ? static_cast<_FLD_BONBON_WORK*>(o->user) : nullptr; }

const Owner* owner_row(s32 model_id) {
  for (const Owner& r : kOwners)
    if (r.model_id == model_id) return &r;
  return nullptr;
}

f32 length(const f32 v[3]) { return flen(v); }
f32 clampf(f32 v, f32 lo, f32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Deletes the clones but not w->res, the shared model they were made from. Null clones are
// skipped, so make_work can also use this on a half-built work.
void free_work(_FLD_BONBON_WORK* w) {
  for (s32 i = 0; i < w->bon_c; ++i)
    if (w->bon[i]) u_mdl_delete(w->bon[i]);
  std::free(w);
}

// The work with its clones and nodes, or null (a development line).
_FLD_BONBON_WORK* make_work(_OBJECT* o) {
  const Owner* row = owner_row(o->model_id);
  if (!row) {
    gh_dev_line("bonbon: model %d has no bonbon", o->model_id);
    return nullptr;
  }
  _PS2_MODEL* base = effect_model_find(row->model, 0);
  if (!base || !o->mdl) {
    gh_dev_line("bonbon: %s not loaded", base ? "owner model" : row->model);
    return nullptr;
  }
  // The zero fill matters: clones not made yet are null for free_work, and flag, init and the
  // velocities start at 0.
  auto* w = static_cast<_FLD_BONBON_WORK*>(std::calloc(1, sizeof(_FLD_BONBON_WORK)));
  if (!w) return nullptr;
  w->res = base;
  w->bon_c = row->bon_c;
  w->pos_scl2 = row->pos_scl2;
  w->move_scl = 0.95f;
  w->pos_scl = 0.5f;
  w->speed_scl = 0.1f;
  // May be null; draw_one then uses a scale of 1.
  w->param = pc_param_find(row->record);
  for (s32 i = 0; i < w->bon_c; ++i) {
    w->bon[i] = CreateCloneModel(base, 0);
    w->bon_link[i] = GetModelObjID(o->mdl, kNodes[i]);
    if (!w->bon[i] || w->bon_link[i] < 0 || w->bon_link[i] >= o->mdl->nobj) {
      gh_dev_line("bonbon: %s of model %d missing", w->bon[i] ? kNodes[i] : "clone", o->model_id);
      free_work(w);
      return nullptr;
    }
    // Done only after the node index has passed the range check. The node's own shape is no longer
    // drawn with the owner, and the clone takes its place.
    o->mdl->root_obj[w->bon_link[i]].flag |= kNodeHidden;
    w->bon_pos[i][3] = w->bon_mot_pos[i][3] = 1.0f;
  }
  // Makes the first measured movement zero; from a zero position it could count as a fast run and
  // shake the bonbon.
  for (s32 k = 0; k < 3; ++k) w->prev_pos[k] = o->pos[k];
  return w;
}

// One frame of a bonbon that follows its node.
void follow(_FLD_BONBON_WORK* w, s32 i, f32 k, f32 f, f32 speed) {
  f32* pos = w->bon_pos[i];
  f32* vel = w->bon_mv[i];
  f32 d[3];
  for (s32 a = 0; a < 3; ++a) d[a] = w->bon_mot_pos[i][a] - pos[a];
  const f32 dl = length(d);
  if (dl > k && dl > 0.0f)
    for (f32& c : d) c = c / dl * k;
  for (s32 a = 0; a < 3; ++a) vel[a] += d[a];
  const f32 vl = length(vel);
  if (vl > speed && vl > 0.0f)
    for (s32 a = 0; a < 3; ++a) vel[a] = vel[a] / vl * speed;
  for (s32 a = 0; a < 3; ++a) {
    pos[a] += vel[a];
    vel[a] *= f;
  }
  smooth_vector(pos, pos, w->bon_mot_pos[i], w->pos_scl);
}

bool trails(s32 motnum) {
  for (s32 m : kTrailMotions)
    if (m == motnum) return true;
  return false;
}

void draw_one(_OBJECT* o, _FLD_BONBON_WORK* w, s32 i) {
  // Counted per call and not per frame, see kInitMax.
  w->init = w->init < kInitMax ? w->init + 1 : kInitMax;
  _PS2_MODEL* m = w->bon[i];
  const f32 ry = CurrentCamera ? CurrentCamera->ry : 0.0f;
  m->rot[0] = m->rot[2] = 0;
  m->rot[1] = f2i_sat(kCameraTurn * ry);
  const f32 s = w->param ? pc_param_bonbon_scale(w->param, 0) : 1.0f;
  // Starts from the source model's scale each time, so the factor does not build up in the clone
  // from frame to frame.
  for (s32 a = 0; a < 3; ++a) m->scl[a] = w->res->scl[a] * s;
  // The draw object keeps what the set-up's clear gave it (colour, outline
  // colour, no fill) and takes the model, place and fade of this bonbon.
  _BATTLE_OBJECT& d = w->draw;
  d.mdl = m;
  d.obj_stat = kDrawStat | ((o->stat & OBJ_STAT_SHADOW) ? btl_obj_stat::SHADOW : 0);
  for (s32 a = 0; a < 4; ++a) {
    d.pos[a] = w->bon_pos[i][a];
    d.rot[a] = a < 3 ? m->rot[a] : 0;
    d.scale[a] = a < 3 ? m->scl[a] : 1.0f;
    // The shadow is placed by the owner's position, not the bonbon's; the fourth value carries the
    // shadow mode.
    d.shadow_pos[a] = a < 3 ? o->pos[a] : ((o->stat & OBJ_STAT_FLOOR) ? BTL_SHADOW_AT_POS : BTL_SHADOW_AT_POS_FLAT);
  }
  d.color[3] = o->near_alpha;
  d.shadow_alpha = 0.5f;
  battle_obj_draw(&d);
}
}  // namespace

s32 draw_b_first(const f32 a[4], const f32 b[4]) {
  // Equal depths give 0, which keeps the table order. With depths 500 for a and 300 for b the
  // result is 1, and draw_ctrl draws bonbon 1 before bonbon 0.
  s32 sa[4], sb[4];
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  CalcScreenPos3(sa, a);
  CalcScreenPos3(sb, b);
  PopMatrix();
  return sb[2] < sa[2] ? 1 : 0;
}

void main_ctrl(_TsSys* task) {
  _OBJECT* o = owner_of(task);
  while (MainFuncInitFlag != 1) TsWait(1);
  if (o->mdl && o->mot) CalcMotion(o->mdl, o->mot, o->f);
  _FLD_BONBON_WORK* w = make_work(o);
  if (!w) TsDoneOne(task);
  // The work is stored and its draw object cleared before draw_func is set, because draw_ctrl
  // takes the work from o->user and draw_one relies on the cleared fields.
  o->user = w;
  btl_obj_clear(&w->draw, 2);
  task->draw_func = drawfunc;
  task->done_func = done_ctrl;
  gh_trace("bonbon made %d: %d", o->model_id, w->bon_c);
  for (;;) {
    f32 k = o->speed * w->speed_scl, f = w->move_scl;
    if (flag_bit(kFlagDevBonbon)) {
      // The two debug values are percentages: 10 and 95 give the same result as the normal 0.1 and
      // 0.95.
      k = o->speed * debug_val[0] / 100.0f;
      f = debug_val[1] / 100.0f;
    }
    if (!(GameFlag & (GAME_FLAG_MENU | GAME_FLAG_BATTLE_SCENE))) {
      f32 mv[3];
      for (s32 a = 0; a < 3; ++a) mv[a] = o->pos[a] - w->prev_pos[a];
      const f32 m = length(mv);
      // Shaking starts only above a movement of 6.5 a frame: 7 gives 0.2, and from 15 on it stays
      // at 0.6.
      const f32 jitter = m > kRunMove ? clampf(0.05f * (m - 3.0f), 0.0f, kJitterMax) : 0.0f;
      for (s32 i = 0; i < w->bon_c; ++i) {
        if (w->flag & 1) continue;
        follow(w, i, k, f, o->speed);
        if (jitter > 0.0f)
          for (s32 a = 0; a < 3; ++a) w->bon_pos[i][a] += float_rand2(-jitter, jitter);
      }
      // While the shaking lasts, the smoothing factor falls by 5 percent a frame from 0.5 and
      // reaches its floor of 0.1 at the 32nd; the first frame without shaking puts it back to 0.5.
      w->pos_scl = jitter > 0.0f ? clampf(0.95f * w->pos_scl, 0.1f, 0.5f) : 0.5f;
    }
    // Kept up during menus and battles too, so the distance covered meanwhile does not count as
    // one huge step afterwards.
    for (s32 a = 0; a < 3; ++a) w->prev_pos[a] = o->pos[a];
    TsWait(1);
  }
}

void draw_ctrl(_TsSys* task) {
  _OBJECT* o = owner_of(task);
  _FLD_BONBON_WORK* w = work_of(o);
  if (!w || (GameFlag & (GAME_FLAG_MENU | GAME_FLAG_BATTLE_SCENE)) || !obj_bbox_test(o, 0)) return;
  // An owner not drawn has its motion worked out here, so that the node matrices read below are
  // filled.
  if (!(o->stat & OBJ_STAT_DRAWN)) CalcMotionObject(o);
  bool drawn[kBonbonMax] = {};
  for (s32 i = 0; i < w->bon_c; ++i) {
    const f32(&m)[4][4] = o->mdl->root_obj[w->bon_link[i]].lw_mtx;
    // The node's place is the last column of its matrix. follow, which runs in main_ctrl, aims at
    // the value stored here.
    for (s32 a = 0; a < 3; ++a) w->bon_mot_pos[i][a] = m[a][3];
    w->bon_mot_pos[i][3] = 1.0f;
    f32* pos = w->bon_pos[i];
    // A bonbon that is not shown is put on its node, so it does not fly in from an old place when
    // it appears again.
    if (!(o->stat & OBJ_STAT_DRAWN) || !(o->stat & OBJ_STAT_VISIBLE) || (GameFlag & GAME_FLAG_BATTLE_EFFECT)) {
      for (s32 a = 0; a < 4; ++a) pos[a] = w->bon_mot_pos[i][a];
      continue;
    }
    drawn[i] = true;
    // Bit 0 of flag freezes a bonbon: main_ctrl does not move it either, but it is still drawn
    // where it is.
    if (w->flag & 1) continue;
    if (w->init < kInitOnNode)
      for (s32 a = 0; a < 4; ++a) pos[a] = w->bon_mot_pos[i][a];
    if (w->pos_scl2 > 0.0f) smooth_vector(pos, pos, w->bon_mot_pos[i], w->pos_scl2);
    // Outside the trailing motions this overrides what follow and the smoothing did, and the
    // bonbon sits exactly on its node.
    if (!trails(o->motnum))
      for (s32 a = 0; a < 4; ++a) pos[a] = w->bon_mot_pos[i][a];
  }
  const bool swap = w->bon_c == 2 && drawn[0] && drawn[1] && draw_b_first(w->bon_pos[0], w->bon_pos[1]);
  for (s32 n = 0; n < w->bon_c; ++n) {
    const s32 i = swap ? w->bon_c - 1 - n : n;
    if (drawn[i]) draw_one(o, w, i);
  }
}

void drawfunc(_TsSys* task) { draw_ctrl(task); }

void done_ctrl(_TsSys* task) {
  _OBJECT* o = owner_of(task);
  if (!o) return;
  // The owner may already point to another task, which must be left alone.
  if (o->tp == task) o->tp = nullptr;
  _FLD_BONBON_WORK* w = work_of(o);
  if (!w) return;
  // Cleared before the work is freed, so work_of gives null from here on and a second call returns
  // early.
  o->user = nullptr;
  free_work(w);
  gh_trace("bonbon freed %d", o->model_id);
}

namespace {
const TsFunc kEntry[1] = {main_ctrl};
}  // namespace
}  // namespace scene267

SCP_DLL_ENTRY(scene267::kEntry)
