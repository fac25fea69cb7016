// Camera records and the one current camera.
//
// Only the record, the current pointer and the one-level camera stack live
// here so far; the per-frame camera step and the typed cameras (trace,
// script, battle, free) come with the camera unit itself.
#pragma once
#include "engine/types.h"

struct _OBJECT;

struct _CAMERA {
  f32 view[4];        // eye
  f32 base[4];        // target point
  f32 c0[4], c1[4];
  f32 look[4];        // added to the aim point; default (0, -10, 0)
  f32 rx, ry, rz;     // pitch, yaw, roll in radians
  f32 projection;     // screen distance for the field of view; default 700
  f32 offset;         // default -35
  f32 range;          // default 40
  f32 limit;          // default 999
  u16 type;           // 0 plain, 1 free, 2 trace, 3 script, 4 viewer, 5 battle
  u16 stat;
  f32 near_z, far_z;  // default 1 and 10000
  f32 fov;            // half the vertical field of view, degrees
  s32 shake_time;
  f32 shake_pow;
  _OBJECT* obj;       // followed object
  void* other_work;   // the typed record that contains this camera
};

extern _CAMERA* CurrentCamera;  // null at start
// Rotation about y by the camera's yaw alone, for parts that turn to face
// the camera about their upright axis; the camera step writes it.
extern f32 BillboardMatrixY[4][4];
// The camera's perspective projection; the camera step writes it, and it is
// zero (no 3D projection) until a camera has been set up.
extern f32 ViewScreenMatrix[4][4];
// A camera kept aside by the field scripts; every scene change clears it.
extern _CAMERA* CurrentCameraPush;

// Defaults of a record; view, fov, obj, c0, c1 and the shake fields stay.
void camera_init(_CAMERA* cam);
// The one-level camera stack (a second push overwrites the first).
void camera_push();
void camera_pop();
// Re-initialises every camera record (game start and every scene change).
void camera_system_init();
