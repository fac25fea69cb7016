#include "engine/vq_cam.h"
#include <cmath>
#include "engine/vq_mtx.h"

namespace {
constexpr float kPi = 3.14159265358979f;

template <class Key>
const Key* track(const _CAM_MOTION* anim, u32 offset) {
  return reinterpret_cast<const Key*>(reinterpret_cast<const u8*>(anim) + offset);
}

// Index of the first of keys 0 .. last whose frame is at or after frame;
// last when every one is earlier.
s32 first_key_at_or_after(const _CAM_FKEY* keys, s32 last, s32 frame) {
  s32 left = 0, right = last;
  while (left < right) {
    s32 mid = (left + right) >> 1;
    if (keys[mid].frame < frame)
      left = mid + 1;
    else
      right = mid;
  }
  return left;
}
}  // namespace

const _CAM_MOTION* CurrentCameraMotion;

float CalcCameraProjection(float angle) { return 320.0f / std::tan(angle * kPi / 180.0f); }

float cam_key_f1(const _CAM_FKEY* keys, s32 last, s32 frame, s32 inp) {
  if (last < 0) return keys[0].value;  // a one-key track holds its value
  s32 k2 = first_key_at_or_after(keys, last, frame);
  s32 k1 = k2;
  if (keys[k2].frame > frame) {
    if (k2 > 0) k1 = k2 - 1;  // a frame before the first key keeps the first key
  } else if (keys[k2].frame < frame) {
    k2 = k2 + 1;  // after key `last`: extrapolate along the final pair
  }
  if (k1 == k2 || inp == 0) return keys[k1].value;
  // 64-bit: a gap of 2048 frames is 2^23 in 20.12, times 256 leaves 32 bits.
  s64 d1 = static_cast<s64>(keys[k2].frame) - frame;
  s64 d2 = static_cast<s64>(keys[k2].frame) - keys[k1].frame;
  if (d2 > 4096) d1 = (d1 * 256) / (d2 >> 4);  // to a 12-bit fraction
  const float f1 = static_cast<float>(d1);
  const float f2 = static_cast<float>(4096 - d1);
  return keys[k1].value * f1 / 4096.0f + keys[k2].value * f2 / 4096.0f;
}

void GetCameraKey(_CAM_KEY* key, const _CAM_MOTION* anim, float frame_f) {
  const s32 frame = f2i_sat(frame_f * 4096.0f);
  // A cut key: within the last whole frame before it the tracks jump to the
  // next key instead of blending toward it.
  s32 inp = 1;
  if (anim->nfpl != 0) {
    const _CAM_FKEY* cuts = track<_CAM_FKEY>(anim, anim->fpl_key);
    const s64 k = cuts[first_key_at_or_after(cuts, anim->nfpl - 1, frame)].frame;
    if (k - 4096 < frame && frame < k) inp = 0;
  }
  if (anim->npos == 0) {
    key->cam_pos[0] = anim->px;
    key->cam_pos[1] = anim->py;
    key->cam_pos[2] = anim->pz;
    key->cam_pos[3] = anim->roll;
  }
  if (anim->nint == 0) {
    key->look_pos[0] = anim->ix;
    key->look_pos[1] = anim->iy;
    key->look_pos[2] = anim->iz;
    key->look_pos[3] = anim->fov;
  }
  float fov = anim->fov;
  if (anim->nfov != 0) fov = cam_key_f1(track<_CAM_FKEY>(anim, anim->fov_key), anim->nfov - 2, frame, inp);
  key->projection = CalcCameraProjection(fov);
  float roll = anim->roll;
  if (anim->nrol != 0) roll = cam_key_f1(track<_CAM_FKEY>(anim, anim->rol_key), anim->nrol - 2, frame, inp);
  key->roll = roll * kPi / 180.0f;
}

float PlayCameraMotion(Mtx44 m, const _CAM_MOTION* anim, float frame) {
  _CAM_KEY key{};
  GetCameraKey(&key, anim, frame);
  LookAtMatrix(m, key.cam_pos, key.look_pos);
  PushMatrix();
  UnitCurMatrix();
  Translate(anim->pos);
  RotateXYZ(anim->rot);
  ScaleR(anim->scl);
  InverseCurMatrix();
  MulCurMatrixR2(m, m);
  PopMatrix();
  return key.projection;
}
