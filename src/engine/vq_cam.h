// Camera projection distance and camera key motions.
#pragma once
#include "base/types.h"
#include "sdk/mtx.h"

// Key frames are 20.12 fixed point: frame f is stored as f * 4096.
struct _CAM_VKEY {  // position and look-at keys
  s32 frame;
  float x, y, z;
};
struct _CAM_FKEY {  // scalar keys: roll, field of view, near plane, cuts
  s32 frame;
  float value;
};
static_assert(sizeof(_CAM_VKEY) == 16 && sizeof(_CAM_FKEY) == 8);

// A camera motion, in host order. The key fields are byte offsets from the
// start of the record; a track with a zero count is not read.
struct _CAM_MOTION {
  float pos[4];  // animated transform of the camera node
  s32 rot[4];    // 16-bit angles x, y, z; [3] unused
  float scl[4];
  float px, py, pz;  // static position (npos 0)
  float roll;        // static roll in degrees (nrol 0)
  float ix, iy, iz;  // static look-at point (nint 0)
  float fov;         // static field of view in degrees (nfov 0)
  float end_frame;
  u16 npos, nint, nrol, nfov, nnpl, nfpl;
  u32 pos_key, int_key;                   // -> _CAM_VKEY[]
  u32 rol_key, fov_key, npl_key, fpl_key;  // -> _CAM_FKEY[]
};
static_assert(sizeof(_CAM_MOTION) == 120);

struct _CAM_KEY {
  float cam_pos[4];
  float look_pos[4];
  float roll;        // radians
  float projection;  // distance of the projection plane in pixels
};

// 320 / tan(angle): the distance at which a half-angle (degrees) spans the
// screen's half width.
float CalcCameraProjection(float angle);
// m := m x inverse(camera node transform); returns the projection distance.
float PlayCameraMotion(Mtx44 m, const _CAM_MOTION* anim, float frame);
void GetCameraKey(_CAM_KEY* key, const _CAM_MOTION* anim, float frame);

// The camera motion playing on the field camera, null when none; every
// scene change clears it.
extern const _CAM_MOTION* CurrentCameraMotion;
// Samples a scalar track (last = key count - 2) at a 20.12 frame; inp 0
// takes the earlier key's value without interpolating.
float cam_key_f1(const _CAM_FKEY* keys, s32 last, s32 frame, s32 inp);
