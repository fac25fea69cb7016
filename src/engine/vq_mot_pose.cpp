// Poses of one motion: the object-to-track table, key sampling and the
// object tree's matrices; the root animation and the per-object override.
#include <cmath>
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "sdk/mtx.h"

// Indexed by object id, giving a track index or -1. It describes one motion at a time, so it must
// be rebuilt before another motion's tracks are looked up.
s16 g_obj_id_tbl[kObjIdTable];
f32 RootAnimMatrix[4][4];
_QPSO* gQpso;
// The frame in 1/4096 steps: frame 2.5 is stored as 10240, so the key index is 10240 >> 12 = 2 and
// CurFrameMod is 2048 / 4096 = 0.5.
s32 CurFrame;
f32 CurFrameMod;

namespace {
constexpr f32 kQ12 = 1.0f / 4096.0f;   // rotation keys
constexpr f32 kQ15 = 1.0f / 32768.0f;  // position and scale mantissas

// The three components share the multiplier e: x = 16384 with e = 4 gives 0.5 * 4 = 2.0.
void vec_key(const _PS2_KEY& k, f32 out[3]) {
  const f32 e = f32(k.e);
  out[0] = f32(k.x) * kQ15 * e;
  out[1] = f32(k.y) * kQ15 * e;
  out[2] = f32(k.z) * kQ15 * e;
}
// Here e is the fourth component, not a multiplier; 4096 stands for 1.0.
void quat_key(const _PS2_KEY& k, f32 out[4]) {
  out[0] = f32(k.x) * kQ12;
  out[1] = f32(k.y) * kQ12;
  out[2] = f32(k.z) * kQ12;
  out[3] = f32(k.e) * kQ12;
}
// Keys k and k + 1 of a track of n keys, both clamped to the last key.
u32 key_at(u32 n, s32 add) {
  // n must not be zero, or n - 1 wraps round. With 3 keys, frame 5 gives key 2.
  const u32 k = u32(CurFrame >> 12) + u32(add);
  return k < n ? k : n - 1;
}
void vec_sample(const _PS2_KEY* keys, u32 n, f32 out[3]) {
  vec_key(keys[key_at(n, 0)], out);
  // On a whole frame the second key is not needed. Past the last key both reads give the same key,
  // so the value holds.
  if (CurFrameMod != 0.0f) {
    f32 b[3];
    vec_key(keys[key_at(n, 1)], b);
    for (int i = 0; i < 3; ++i) out[i] += (b[i] - out[i]) * CurFrameMod;
  }
}
void apply_quat(const f32 q[4]) {
  Mtx44 m;
  UnitQuat2Matrix(m, q[0], q[1], q[2], q[3]);
  MulCurMatrix(m);
}
}  // namespace

// This multiplies onto the matrix already built, so the override is relative to the object's pose
// rather than a replacement for it.
void motion_apply_override(const _PS2_OBJ* obj) {
  if ((obj->flag & OBJ_MOT_OVERRIDE) && !(obj->flag & OBJ_MOT_NO_OVERRIDE)) {
    Translate(obj->pos);
    RotateXYZ(obj->rot);
    Scale(obj->scl);
  }
}

void anim_pos(const _PS2_ANIM* a, f32 out[3]) {
  if (a->npos) vec_sample(a->pos, a->npos, out);
  else for (int i = 0; i < 3; ++i) out[i] = a->base_pos[i];
}
void anim_scl(const _PS2_ANIM* a, f32 out[3]) {
  if (a->nscl) vec_sample(a->scl, a->nscl, out);
  else for (int i = 0; i < 3; ++i) out[i] = a->base_scl[i];
}
void anim_rot(const _PS2_ANIM* a, f32 out[4]) {
  if (!a->nrot) {
    for (int i = 0; i < 4; ++i) out[i] = a->base_rot[i];
    return;
  }
  quat_key(a->rot[key_at(a->nrot, 0)], out);
  if (CurFrameMod != 0.0f) {
    f32 b[4];
    quat_key(a->rot[key_at(a->nrot, 1)], b);
    Quaternion p{out[0], out[1], out[2], out[3]}, q{b[0], b[1], b[2], b[3]}, r;
    C_QUATSlerp(&p, &q, &r, CurFrameMod);
    out[0] = r.x, out[1] = r.y, out[2] = r.z, out[3] = r.w;
  }
}

// Blends read 8-byte keys whatever the track's key size (a track with
// 12-byte keys is read across them, as the blend always has).
s32 anim_visibility(const _PS2_ANIM* a) {
  auto key = [&](u32 i) { return a->opt.get() + i; };
  // The last key, among the first nopt - 1, whose frame is at most CurFrame.
  u32 lo = 0, hi = a->nopt > 1 ? a->nopt - 1 : 1;
  // Frames are compared in CurFrame's 1/4096 units and must ascend. With frames 0, 4096, 8192,
  // 12288 and CurFrame 9000, lo goes to 1, then 2, and key 2 decides; it still does at 20000. Key
  // 0 also serves any time before its own frame.
  while (hi - lo > 1) {
    const u32 mid = (lo + hi) / 2;
    if (key(mid)->frame <= CurFrame) lo = mid;
    else hi = mid;
  }
  return key(lo)->value ? 1 : 0;
}

// Keys are applied whatever the flags say; the flags only suppress the base values, with
// ANIM_NO_BASE_PS covering both position and scale. CurFrame and CurFrameMod must be set
// beforehand.
void CalcAnimMatrix(const _PS2_ANIM* anim, s32) {
  f32 v[4];
  if (anim->npos || !(anim->flag & ANIM_NO_BASE_PS)) {
    anim_pos(anim, v);
    Translate(v);
  }
  if (anim->nrot || !(anim->flag & ANIM_NO_BASE_ROT)) {
    anim_rot(anim, v);
    apply_quat(v);
  }
  if (anim->nscl || !(anim->flag & ANIM_NO_BASE_PS)) {
    anim_scl(anim, v);
    Scale(v);
  }
}

// Null means the object has no track in this motion, and the callers then fall back to the
// object's own position, rotation and scale.
const _PS2_ANIM* motion_track(const _PS2_OBJ* obj, const _PS2_ANIM* anim, s32 nanim) {
  if (obj->id < 0 || obj->id >= kObjIdTable) return nullptr;
  const s32 t = g_obj_id_tbl[obj->id];
  return t >= 0 && t < nanim ? &anim[t] : nullptr;
}

bool motion_matrix_room() {
  // Tested before PushMatrix, so a caller that gives up here has nothing to pop and the stack
  // stays balanced.
  if (pCurMatrix + 4 <= CpuMatrixStack[kMatrixStackDepth - 1]) return true;
  fs_dev_line("%s:%d:object tree deeper than the matrix stack", "vq_mot_pose.cpp", __LINE__);
  return false;
}

void CalcMotionSub(_PS2_OBJ* obj, _PS2_ANIM* anim, s32 nanim) {
  for (; obj; obj = obj->sibling) {
    // Passing over an object passes over its whole subtree too, as the descent to its children is
    // further down.
    if (obj->flag & OBJ_MOT_SKIP) continue;
    if (!motion_matrix_room()) return;
    PushMatrix();
    if (const _PS2_ANIM* a = motion_track(obj, anim, nanim)) {
      CalcAnimMatrix(a, CurFrame);
    } else {
      if (!(obj->flag & OBJ_NO_TRANS)) Translate(obj->pos);
      if (!(obj->flag & OBJ_NO_ROT)) RotateXYZ(obj->rot);
      if (!(obj->flag & OBJ_NO_SCALE)) Scale(obj->scl);
    }
    // The scale is saved before it is zeroed, as it could not be read back from the matrix
    // afterwards. The children are built on the zeroed matrix and collapse as well.
    if (obj->flag & OBJ_COLLAPSED) {
      GetCurScale(obj->scale);
      ScaleXYZ(0, 0, 0);
    }
    motion_apply_override(obj);
    GetCurMatrix2(obj->lw_mtx);
    if (obj->child) CalcMotionSub(obj->child, anim, nanim);
    PopMatrix();
  }
}

s16* create_index_tbl(_PS2_MODEL* mdl, _PS2_MOTION* mot, s16* table) {
  const s32 nobj = mdl->nobj < kObjIdTable ? mdl->nobj : kObjIdTable;
  if ((mdl->flag & MDL_NAME_CRC) && (mot->flag & MOT_NAME_CRC) && mdl->name_crc) {
    const _PS2_OBJ_CRC* pairs = mot->ext->name_crc;
    const s32 n = mot->nobj;
    s32 last = -1;
    for (s32 i = 0; i < nobj; ++i) {
      const _PS2_NAME_CRC& m = mdl->name_crc[i];
      if (m.id < 0 || m.id >= kObjIdTable) continue;
      // Cleared first so that a name without a match ends up with no track. Ids the model does not
      // list keep what an earlier call left.
      table[m.id] = -1;
      // The search starts just after the previous match and wraps round, so lists in the same
      // order match at the first try. Equal hashes are also shared out in turn: two objects with
      // the same hash take pairs 0 and 1 if both carry it.
      for (s32 k = 0, j = last; k < n; ++k) {
        j = j + 1 < n ? j + 1 : 0;
        if (pairs[j].crc == m.crc) {
          table[m.id] = s16(pairs[j].id);
          last = j;
          break;
        }
      }
    }
    return table;
  }
  // Without hashes on both sides, object id i simply uses track i, and ids beyond the motion's
  // tracks get -1.
  for (s32 i = 0; i < nobj; ++i) table[i] = s16(i < mot->nobj ? i : -1);
  return table;
}

bool motion_usable(const _PS2_MOTION* mot, const char* who) {
  if (mot && motion_prepared(mot)) return true;
  fs_dev_line("%s:%d:%s: motion %p not prepared", "vq_mot_pose.cpp", __LINE__, who, static_cast<const void*>(mot));
  return false;
}

void motion_set_frame(const _PS2_MOTION* mot, f32 frame) {
  // The upper limit comes first, so a negative end_frame still ends at frame 0.
  f32 f = frame > mot->end_frame ? mot->end_frame : frame;
  if (f < 0.0f) f = 0.0f;
  CurFrame = f2i_sat(4096.0f * f);
  CurFrameMod = f32(CurFrame & 0xFFF) / 4096.0f;
}

void motion_model_transform(const _PS2_MODEL* mdl) {
  Translate(mdl->pos);
  RotateZ(mdl->rot[2]);
  RotateX(mdl->rot[0]);
  RotateY(mdl->rot[1]);
  Scale(mdl->scl);
  // Multiplied last, so the root animation acts inside the model's own position, rotation and
  // scale.
  if (DrawOption & DOPT_ROOT_ANIME) MulCurMatrix(RootAnimMatrix);
}

void motion_apply_morphs(_PS2_MODEL* mdl, const _PS2_MOTION* mot) {
  if (!(mot->flag & MOT_MORPH)) return;
  for (const _PS2_MORPH_MOTION* r = mot->morph_mot; r; r = from_addr32<_PS2_MORPH_MOTION>(r->next)) {
    // Morph keys are not interpolated: the key of the whole frame is used, held at the last one. A
    // record without keys gives its fixed weight.
    const f32 v = r->nkey ? r->key[key_at(r->nkey, 0)] : r->weight;
    if (r->morph_idx < mdl->nmorph) {
      _PS2_MORPH* m = mdl->morph[r->morph_idx];
      // Morphs marked MORPH_DAMAGE keep the weight they already have.
      if (!(m->flag & MORPH_DAMAGE)) m->weight = v;
    }
  }
  mdl->flag |= MDL_MORPH_CHANGED;
}

void CalcMotion(_PS2_MODEL* mdl, _PS2_MOTION* mot, f32 frame) {
  if (!motion_usable(mot, "CalcMotion")) return;
  PushMatrix();
  // The table and the current frame must both be set before CalcMotionSub, which reads them
  // through globals.
  create_index_tbl(mdl, mot, g_obj_id_tbl);
  motion_model_transform(mdl);
  motion_set_frame(mot, frame);
  CalcMotionSub(mdl->root_obj, mot->anim, mot->nobj);
  motion_apply_morphs(mdl, mot);
  mdl->flag |= MDL_MTX_DONE;
  PopMatrix();
}

void DrawMotion(_PS2_MODEL* mdl, _PS2_MOTION* mot, f32 frame) {
  CalcMotion(mdl, mot, frame);
  DrawModel(mdl);
}

void SetRootAnim(_PS2_MOTION* mot, f32 frame) {
  DrawOption |= DOPT_ROOT_ANIME;  // the other options hold for the model drawn next
  PushMatrix();
  if (motion_usable(mot, "SetRootAnim") && mot->nobj > 1) {
    // Unlike motion_set_frame, this does not limit the frame to end_frame; key_at holds the last
    // key instead. Track 1 is used directly, without the object table.
    CurFrame = f2i_sat(4096.0f * frame);
    CurFrameMod = f32(CurFrame & 0xFFF) / 4096.0f;
    CalcAnimMatrix(&mot->anim[1], CurFrame);
  } else {
    UnitCurMatrix();  // no second track: no root animation
  }
  GetCurMatrix2(RootAnimMatrix);
  PopMatrix();
  RootAnimMatrix[1][3] = -RootAnimMatrix[1][3];
}

void SetObjMotionFlag(_PS2_OBJ* obj) {
  // A repeated call changes nothing, so values written since the first call survive and gid is not
  // raised again.
  if (obj->flag & OBJ_MOT_OVERRIDE) return;
  ++obj->gid;
  obj->flag |= OBJ_MOT_OVERRIDE;
  // Zero offsets and unit scale make the override neutral until new values are written.
  obj->pos[0] = obj->pos[1] = obj->pos[2] = 0;
  obj->rot[0] = obj->rot[1] = obj->rot[2] = 0;
  obj->scl[0] = obj->scl[1] = obj->scl[2] = 1;
}

void ClrObjMotionFlag(_PS2_OBJ* obj) {
  // The flag is cleared only when the count falls to zero or below, and gid is then put back to 0
  // so it cannot stay negative.
  if (--obj->gid > 0) return;
  obj->gid = 0;
  obj->flag &= ~OBJ_MOT_OVERRIDE;
}
