// Blended poses of two motions: both sampled into records per object, then
// combined down the tree.
#include <cmath>
#include "engine/vq_alloc.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"

namespace {
// CalcMotionLink moves this to work + n for the first sampling and to work + 2 * n for the second,
// where it stays while the blend reads.
_QPSO* g_qpso_end;  // end of the records being filled or read

void lerp3(f32 out[3], const f32 a[3], const f32 b[3], f32 t) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

// The index table, gQpso and the current frame are globals that GetQPSO reads, so they are set
// first, and one motion must be sampled completely before the next call replaces them.
void sample(_PS2_MOTION* mot, f32 frame, _PS2_MODEL* mdl, _QPSO* to) {
  create_index_tbl(mdl, mot, g_obj_id_tbl);
  gQpso = to;
  motion_set_frame(mot, frame);
  GetQPSO(mdl->root_obj, mot->anim, mot->nobj);
}
}  // namespace

void GetQPSO(_PS2_OBJ* obj, _PS2_ANIM* anim, s32 nanim) {
  for (; obj; obj = obj->sibling) {
    if (gQpso >= g_qpso_end) return;
    // The record is taken before the skip test, and a skipped object's children take none.
    // DrawMotionLinkSub walks the tree by the same rule, which keeps record k with the same object
    // in both runs.
    _QPSO* q = gQpso++;
    if (obj->flag & OBJ_MOT_SKIP) continue;
    q->opt = (obj->flag & OBJ_HIDE) ? OBJ_HIDE : 0;
    if (const _PS2_ANIM* a = motion_track(obj, anim, nanim)) {
      anim_pos(a, q->pos);
      anim_rot(a, q->quat);
      anim_scl(a, q->scl);
      if (a->nopt) q->opt = anim_visibility(a);
    } else {
      for (int i = 0; i < 3; ++i) q->pos[i] = obj->pos[i], q->scl[i] = obj->scl[i];
      AngleToQuat(q->quat, obj->rot);
    }
    if (obj->child) GetQPSO(obj->child, anim, nanim);
  }
}

s32 quat_slerp(f32 q[4], const f32 a[4], const f32 b[4], f32 alpha) {
  const f32 d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  const f32 c = std::fabs(d);
  // Rotations too far apart are not blended: b is taken whole and the 1 tells the caller so.
  if (c < 0.15f) {
    for (int i = 0; i < 4; ++i) q[i] = b[i];
    return 1;
  }
  f32 w1, w2;
  // Near-parallel quaternions get linear weights, since sin(th) tends to zero and the division
  // below would break down.
  if (c >= 0.996f) {
    w1 = 1.0f - alpha;
    w2 = alpha;
  } else {
    const f32 th = std::acos(c), s = std::sin(th);
    w1 = std::sin((1.0f - alpha) * th) / s;
    w2 = std::sin(alpha * th) / s;
  }
  // q and -q are the same rotation, so a negative dot product flips b to blend the short way. With
  // d = -0.998 and alpha 0.5 the weights are 0.5 and -0.5.
  if (d < 0.0f) w2 = -w2;
  for (int i = 0; i < 4; ++i) q[i] = w1 * a[i] + w2 * b[i];
  return 0;
}

void DrawMotionLinkSub(_PS2_OBJ* obj, _MOTION_LINK* link, s32 qs) {
  s32 hidden = 0;
  for (; obj; obj = obj->sibling) {
    // anim1 runs n records behind anim2, so this one test bounds both.
    if (link->anim2 >= g_qpso_end) return;
    const _QPSO* r1 = link->anim1++;
    const _QPSO* r2 = link->anim2++;
    if (obj->flag & OBJ_MOT_SKIP) continue;
    if (!motion_matrix_room()) return;
    PushMatrix();
    if (obj->flag & OBJ_LINK_UNIT) {
      UnitCurMatrix();
    } else {
      f32 v[4];
      lerp3(v, r1->pos, r2->pos, link->f);
      Translate(v);
      Mtx44 m;
      // Once a slerp returns 1, qs stays set for this object's children and its later siblings:
      // they take motion 2's rotation whole, while position and scale are still blended.
      if (!qs) {
        qs = quat_slerp(v, r1->quat, r2->quat, link->f);
        Quat2Matrix(m, v[0], v[1], v[2], v[3]);
      } else {
        Quat2Matrix(m, r2->quat[0], r2->quat[1], r2->quat[2], r2->quat[3]);
      }
      MulCurMatrix(m);
      // Visibility cannot be mixed, so it switches at half: f12 is flink times 4096, and flink
      // 0.25 gives 1024, which picks motion 1.
      hidden = link->f12 < 2048 ? r1->opt : r2->opt;
      lerp3(v, r1->scl, r2->scl, link->f);
      Scale(v);
    }
    motion_apply_override(obj);
    if (obj->flag & OBJ_COLLAPSED) ScaleXYZ(0, 0, 0);
    GetCurMatrix2(obj->lw_mtx);
    if (hidden) obj->flag |= OBJ_LINK_HIDDEN;
    else obj->flag &= ~OBJ_LINK_HIDDEN;
    if (obj->child) DrawMotionLinkSub(obj->child, link, qs);
    PopMatrix();
  }
}

void CalcMotionLink(_PS2_MODEL* mdl, _PS2_MOTION* mot1, _PS2_MOTION* mot2, f32 frame1, f32 frame2, f32 flink) {
  if (!motion_usable(mot1, "CalcMotionLink") || !motion_usable(mot2, "CalcMotionLink")) return;
  const u32 n = mdl->nobj;
  auto* work = static_cast<_QPSO*>(n ? _vq_malloc(u32(2 * n * sizeof(_QPSO))) : nullptr);
  // A model without objects also comes here, but without the log line.
  if (!work) {
    // No room for the blend: the plain pose of the nearer motion.
    if (n) fs_dev_line("%s:%d:CalcMotionLink: no work for %u objects", "vq_mot_link.cpp", __LINE__, n);
    if (flink < 0.5f) CalcMotion(mdl, mot1, frame1);
    else CalcMotion(mdl, mot2, frame2);
    return;
  }
  PushMatrix();
  motion_model_transform(mdl);
  _MOTION_LINK link{work, work + n, f2i_sat(4096.0f * flink), flink};
  g_qpso_end = work + n;
  sample(mot1, frame1, mdl, link.anim1);
  g_qpso_end = work + 2 * n;
  sample(mot2, frame2, mdl, link.anim2);
  DrawMotionLinkSub(mdl->root_obj, &link, 0);
  PopMatrix();
  mdl->flag |= MDL_MTX_DONE;
  _vq_free(work);
  // Morph weights are not blended but come from the nearer motion. Its frame is set again because
  // the second sampling left the current frame at frame2.
  _PS2_MOTION* m = flink < 0.5f ? mot1 : mot2;
  motion_set_frame(m, flink < 0.5f ? frame1 : frame2);
  motion_apply_morphs(mdl, m);
}

void DrawMotionLink(_PS2_MODEL* mdl, _PS2_MOTION* mot1, _PS2_MOTION* mot2, f32 frame1, f32 frame2, f32 flink) {
  CalcMotionLink(mdl, mot1, mot2, frame1, frame2, flink);
  DrawModel(mdl);
}
