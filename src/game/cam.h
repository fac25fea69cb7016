// Camera records and the one current camera.
//
// The records, the current pointer, the one-level camera stack, the
// matrices built from a record and the field follow (trace) camera's step.
#pragma once
#include "base/types.h"

struct _OBJECT;
struct _FLD_ENV;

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

// The field follow camera: follows the player, turns on the pad, keeps its
// distance, avoids camera walls and rides the camera height surface.
struct _TRACE_CAMERA {
  _CAMERA cam;       // type 2
  s32 rot;           // progress of a running turn (16-bit units)
  f32 dis;           // start distance for the scripts that place the camera
  f32 at_height;     // extra target height (negative = higher)
  f32 height;
  f32 shift[4];      // [1]: vertical offset of the eye
  f32 pos[4];
  s32 rot_end, rot_add;
  f32 st[4], end[4];
  f32 at1[4], at2[4];      // target this frame; smoothed target
  f32 look1[4], look2[4];  // eye this frame; smoothed eye
  f32 prev_at[4], prev_at2[4], prev_look[4], prev_look2[4];
  f32 b_look[4], b_at[4];  // second camera to blend toward
  f32 b_vec[4];
  f32 blend;         // 0..1 toward b_look / b_at
  s32 flag;          // 0x1 blend, 0x2 vertical look mode
  s32 proc;          // turn: 0 idle, 1 step, 2 back behind, 3 lock, 4 wall
  s32 time, time2;
  s32 arg, arg2;
  f32 argf;
  f32 valf;          // 0..1: weight of the low eye looking up
  f32 valf2;         // -1..1: vertical offset control
  f32 dist_smooth;   // pull-in of the eye in front of a camera wall
  s32 rot_smooth, rot_smooth2;
};

struct _SCP_CAMERA {  // the event camera
  _CAMERA cam;        // type 3
  f32 look[4];        // eye
  f32 at[4];          // target
  f32 fov;
  s32 flag;
};

struct _BATTLE_CAMERA {
  _CAMERA cam;  // type 5
};

struct _DEBUG_CAMERA {
  _CAMERA cam;  // type 1
};

struct _BATTLE_CAMERA_BASE {
  f32 pos[4];
  f32 rot[4];  // rx, ry, rz, fov
};

extern _TRACE_CAMERA trace_cam;
extern _SCP_CAMERA scp_cam;
extern _BATTLE_CAMERA battle_cam;
extern _DEBUG_CAMERA debug_cam;
extern const _BATTLE_CAMERA_BASE battle_camera_base[];
extern _CAMERA* CurrentCamera;  // null at start
// A copy of the last record turned into matrices.
extern _CAMERA CalcCam;
// 0 until the first matrices are built.
extern s32 CameraMatrixInit;
// The viewing direction of the last matrices, in world space.
extern f32 ViewVector2[4];
// The developer free camera's state.
extern s32 debug_camera_sel, debug_camera_mode;
extern f32 old_pos[4];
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
// Builds and loads the projection and view matrices of a record.
void camera_calc_matrix(_CAMERA* cam);
// Loads the last matrices built again (nothing before the first).
void camera_reload_matrix();
// The per-frame camera step: the current record's behaviour by its type,
// then its matrices. Type 0 records are positioned by their owners.
void camera_calc();
// Forgets the cut-in the step last showed (for its trace lines); the
// records' re-initialisation calls it.
void camera_cut_in_forget();
// Aims the camera at tgt + cam->look (rz stays).
void camera_calc_direction(_CAMERA* cam, const f32 tgt[3]);
// Aims the camera at tgt itself, as a camera track's target means (rz stays).
void camera_aim_at(_CAMERA* cam, const f32 tgt[3]);
void trace_camera_init(_TRACE_CAMERA* w, _OBJECT* obj, s32 rot, f32 dis, f32 height, const f32 shift[4]);
// One step of the field follow camera.
void trace_camera2_calc(_TRACE_CAMERA* w);
// Puts the current plain (type 0) record, or a record of its own when none
// is current, on the field's playing camera track and builds its matrices;
// nothing without a playing track or while another type is current.
void camera_track_calc(const _FLD_ENV* f);
// Re-initialises every camera record (game start and every scene change).
void camera_system_init();
// Re-initialise the records, then make one current: the follow camera on pc
// with the field's camera defaults (values of 0 replaced and written back),
// the event camera, the battle camera.
void trace_camera_set(_OBJECT* pc);
void scp_camera_set();
void battle_camera_init(_BATTLE_CAMERA* cam);
void battle_camera_set();
void debug_camera_init(_DEBUG_CAMERA* cam, _OBJECT* obj);
// One frame of the developer free camera on the first GameCube pad: orbit,
// turn or move, then the matrices and its debug text.
void debug_camera_calc(_DEBUG_CAMERA* cam);
