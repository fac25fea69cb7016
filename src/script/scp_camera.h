// Script cameras: placing the field follow camera, the event (script)
// camera, its keyed tracks and eased moves (script/scp_camera.cpp).
// Exported to scene modules.
#pragma once
#include <cstddef>
#include "base/types.h"

struct _OBJECT;

inline constexpr s32 kEventCamKeyMax = 16;

// A keyed event-camera track. Scene modules keep instances in their data;
// the layout is shared by every module.
struct _EVENT_CAM_DATA {
  f32 frame;      // current frame
  f32 end_frame;  // last frame
  f32 fov;        // below 1.0 the fov follows component 0 of the val keys
  s32 key_n;      // 1 or 3..16
  f32 look[kEventCamKeyMax][4];  // eye keys
  f32 at[kEventCamKeyMax][4];    // target keys
  f32 val[kEventCamKeyMax][4];   // value keys
};
static_assert(sizeof(_EVENT_CAM_DATA) == 784);
static_assert(offsetof(_EVENT_CAM_DATA, frame) == 0);
static_assert(offsetof(_EVENT_CAM_DATA, end_frame) == 4);
static_assert(offsetof(_EVENT_CAM_DATA, fov) == 8);
static_assert(offsetof(_EVENT_CAM_DATA, key_n) == 12);
static_assert(offsetof(_EVENT_CAM_DATA, look) == 16);
static_assert(offsetof(_EVENT_CAM_DATA, at) == 272);
static_assert(offsetof(_EVENT_CAM_DATA, val) == 528);

// The running track, null when none.
extern _EVENT_CAM_DATA* scp_event_camera;
// Frames the track advances a frame (1.0 after each set).
extern f32 scp_event_camera_fspd;
// A copy of the last track set (the developers' track editor works on it).
extern _EVENT_CAM_DATA scp_event_camera_dbg;
// The follow camera's angle kept over an event or a scene change.
extern s32 CameraRotKeep;

// Places the follow camera at angle around the object the current camera
// follows (target raised by at_height, eye at the camera's distance) and
// settles it with 30 steps. Nothing when no camera follows an object.
void scp_cam_place(s32 angle);
void scp_cam_set(s32 angle, s32 = 0);
// The follow camera on obj, placed at CameraRotKeep.
void scp_cam_obj(_OBJECT* obj, s32 = 0);
// The follow camera follows a frozen copy of obj.
void scp_cam_hold(_OBJECT* obj);
// With a player: keeps the follow camera's angle (target to eye) in
// CameraRotKeep. Returns CameraRotKeep.
s32 scp_cam_keep_rot();
void scp_cam_farz(f32 z);
void scp_cam_scene097();
// The player's camera turning off / on.
void scp_cam_pad_off();
void scp_cam_pad_on();

// Keeps the follow camera's angle (with a player) and makes the event
// camera current.
void scp_event_cam_start();
// Starts a track; a key count of 2, below 1 or above 16 is refused with two
// developer lines (a running track runs on).
void scp_event_cam_set(_EVENT_CAM_DATA* track);
void scp_event_cam_speed(f32 fspd);
// Key n (0..15) of the track takes the current camera's eye and target;
// nothing for another n or without a current camera.
void scp_event_cam_copykey(_EVENT_CAM_DATA* track, s32 n);
void scp_event_cam_param(f32 lx, f32 ly, f32 lz, f32 ax, f32 ay, f32 az, f32 fov);
// One step of the running track into the event camera: 0 at the track's end
// (or without a track), 1 before it.
s32 scp_event_cam_calc();
// Eased move of the event camera from look1/at1 to look2/at2; holds the
// calling task end_frame + 1 frames (none for a negative end_frame).
void scp_event_cam_move_two_point(const f32 look1[4], const f32 look2[4], const f32 at1[4], const f32 at2[4], f32 fov,
                                  s32 end_frame);
// Eased turn of the eye around at by rot (opt 0) or to the angle rot (opt
// non-zero), the shorter way; the target moves toward at2 when given.
// Holds the calling task end_frame + 1 frames.
void scp_event_cam_turn_move(const f32 look[4], const f32 at[4], f32 fov, s32 rot, s32 end_frame, s32 opt,
                             const f32* at2);
// Gives the camera back to the player, gliding from the last event view.
void scp_event_cam_end(s32 = 0);
// Waits frame by frame for the message-advance input; returns its check.
s32 scp_key_wait();
void scp_roomname_disp(s32 = 0);
void scp_roomname_disp_switch(s32 sw);
