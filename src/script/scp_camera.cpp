// Script cameras: the follow camera placed by angle, the event camera's
// tracks and eased moves.
#include "script/scp_camera.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "ui/n_message.h"

// Drives two cameras: trace_cam, which follows an object, and scp_cam, which scripts move during
// events. The follow camera is placed at an angle around its object and stepped until it settles.
// The event camera gets its view from direct values, from a keyed track advanced one step per
// scp_event_cam_calc call, or from moves that loop and yield a frame after each step.
// CameraRotKeep links the two: starting an event stores the follow angle there, and ending it
// places the follow camera with that angle before handing over the last event view.
_EVENT_CAM_DATA* scp_event_camera;
f32 scp_event_camera_fspd = 1.0f;
_EVENT_CAM_DATA scp_event_camera_dbg = {-1.0f, 30.0f, 20.0f, 0, {}, {}, {}};
s32 CameraRotKeep;

namespace {
constexpr f32 kCamAtDrop = 3.186f;  // the target sits this far below at_height
constexpr s32 kCamSettle = 30;      // follow-camera steps after a placing
// 32768 / pi, so a full turn is 65536 angle units.
constexpr f32 kRadToAngle = 10430.378f;
constexpr f32 kTrackTension = 0.5f;

// The object the follow camera is held on (scp_cam_hold).
_OBJECT g_cam_hold;

void set3(f32 dst[4], const f32 src[4], f32 w) {
  dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = w;
}

// s = 0.5 - 0.5 cos(step i), the ease of the event camera's moves; the last
// step lands on 1 so that a move ends on its end points.
f32 ease(s32 step, s32 i, s32 end_frame) {
  // The step is a truncated quotient, so step * i may stop just short of half a turn. A
  // zero-length move skips this line and yields 0, its start point.
  if (i == end_frame && end_frame > 0) return 1.0f;
  return 0.5f - 0.5f * vq_cos(step * i);
}

// The value of one key array at the track's position u.
void track_value(f32 out[4], const f32 keys[][4], s32 n, f32 u) {
  // A single key has nothing to interpolate, so it is copied whatever u is.
  if (n == 1) {
    std::memcpy(out, keys[0], sizeof(f32[4]));
    return;
  }
  CardinalSpline(out, keys, n, u, kTrackTension);
}
}  // namespace

void scp_cam_place(s32 angle) {
  _OBJECT* o = CurrentCamera ? CurrentCamera->obj : nullptr;
  // Without an object on the current camera, the follow camera's own object is used.
  if (!o) o = trace_cam.cam.obj;
  if (!o) return;
  _TRACE_CAMERA& t = trace_cam;
  for (f32* at : {t.at1, t.at2}) {
    for (int i = 0; i < 4; ++i) at[i] = o->pos[i];
    at[1] += t.at_height - kCamAtDrop;
  }
  // Angle 0 puts the eye on the +z side of the object, 16384 on the +x side. The eye's height is
  // not written here.
  for (f32* look : {t.look1, t.look2}) {
    look[0] = o->pos[0] + t.dis * vq_sin(angle);
    look[2] = o->pos[2] + t.dis * vq_cos(angle);
  }
  // All the steps run within this call, without yielding a frame.
  for (int i = 0; i < kCamSettle; ++i) trace_camera2_calc(&t);
}

void scp_cam_set(s32 angle, s32) { scp_cam_place(angle); }

void scp_cam_obj(_OBJECT* obj, s32) {
  trace_camera_set(obj);
  scp_cam_place(CameraRotKeep);
  gh_trace("camera on object %d", obj ? obj->id : -1);
}

void scp_cam_hold(_OBJECT* obj) {
  if (!obj) return;
  // A bytewise copy: pointers such as user still refer to the original's data. There is one slot,
  // so another hold overwrites the previous copy.
  std::memcpy(static_cast<void*>(&g_cam_hold), obj, sizeof g_cam_hold);
  trace_cam.cam.obj = &g_cam_hold;
}

s32 scp_cam_keep_rot() {
  if (Player1) CameraRotKeep = CalcP2PAng(trace_cam.look1, trace_cam.at1);
  return CameraRotKeep;
}

void scp_cam_farz(f32 z) {
  if (CurrentCamera) CurrentCamera->far_z = z;
}

void scp_cam_scene097() {
  trace_cam.blend = 1.0f;
  trace_cam.flag |= 0x1 | 0x2;
}

void scp_cam_pad_off() { GameFlag |= GAME_FLAG_CTRL_LOCK; }
void scp_cam_pad_on() { GameFlag &= ~u32(GAME_FLAG_CTRL_LOCK); }

void scp_event_cam_start() {
  scp_cam_keep_rot();
  scp_camera_set();
}

void scp_event_cam_set(_EVENT_CAM_DATA* track) {
  const s32 n = track ? track->key_n : 0;
  if (n == 2 || n < 1 || n > kEventCamKeyMax) {
    debug_print_add("scp_event_cam_set()");
    debug_print_add("keyの値は１か３～１６にしてください\n");
    gh_trace("event camera track refused %d", n);
  } else {
    // Rewound before the copy below, so the developers' copy also starts at frame 0.
    track->frame = 0.0f;
    scp_event_camera = track;
    std::memcpy(&scp_event_camera_dbg, track, sizeof scp_event_camera_dbg);
    scp_event_camera_fspd = 1.0f;
    gh_trace("event camera track set %d %.1f", n, double(track->end_frame));
  }
  // Reached after a refusal too. The value stays until a track step, a move or scp_event_cam_param
  // writes 0.
  scp_cam.look[3] = 1.0f;
}

void scp_event_cam_speed(f32 fspd) { scp_event_camera_fspd = fspd; }

void scp_event_cam_copykey(_EVENT_CAM_DATA* track, s32 n) {
  if (!track || !CurrentCamera || n < 0 || n >= kEventCamKeyMax) return;
  std::memcpy(track->look[n], CurrentCamera->view, sizeof(f32[4]));
  std::memcpy(track->at[n], CurrentCamera->base, sizeof(f32[4]));
}

void scp_event_cam_param(f32 lx, f32 ly, f32 lz, f32 ax, f32 ay, f32 az, f32 fov) {
  scp_cam.look[0] = lx, scp_cam.look[1] = ly, scp_cam.look[2] = lz, scp_cam.look[3] = 0.0f;
  scp_cam.at[0] = ax, scp_cam.at[1] = ay, scp_cam.at[2] = az;
  scp_cam.fov = fov;
}

// Writes the view for the current frame first and advances afterwards. With end_frame 60 and speed
// 1, the 60th call shows frame 59 and returns 0; the view of frame 60 is written by a further
// call.
s32 scp_event_cam_calc() {
  _EVENT_CAM_DATA* t = scp_event_camera;
  if (!t) return 0;
  // The track lies in module data: its key count is read within the keys.
  const s32 n = std::min(t->key_n, kEventCamKeyMax);
  if (n < 1) return 0;
  const f32 end = t->end_frame;
  // A track without a length (0, below or not a number) shows its last key.
  const bool no_length = !(end > 0.0f);
  // Maps frames to key positions: with 5 keys and end_frame 60, frame 30 gives u = 4 * 30 / 60 =
  // 2, the third key.
  const f32 u = no_length ? f32(n - 1) : f32(n - 1) * t->frame / end;
  f32 look[4], at[4], val[4];
  track_value(look, t->look, n, u);
  track_value(at, t->at, n, u);
  track_value(val, t->val, n, u);
  set3(scp_cam.look, look, 0.0f);
  set3(scp_cam.at, at, scp_cam.at[3]);
  scp_cam.fov = t->fov >= 1.0f ? t->fov : val[0];
  if (no_length) return 0;
  const f32 was = t->frame;
  // Only a NaN differs from itself; such a speed counts as 0 and the track stands still.
  const f32 step = scp_event_camera_fspd == scp_event_camera_fspd ? scp_event_camera_fspd : 0.0f;
  const f32 next = t->frame + step;
  // The clamp lands exactly on end, which makes the equality test below reliable. A negative speed
  // stops at frame 0 and still returns 1.
  t->frame = next == next ? std::clamp(next, 0.0f, end) : 0.0f;
  if (t->frame != end) return 1;
  // Traced only on the step that reaches the end, not on later calls.
  if (was != end) gh_trace("event camera track ended");
  return 0;
}

void scp_event_cam_move_two_point(const f32 look1[4], const f32 look2[4], const f32 at1[4], const f32 at2[4], f32 fov,
                                  s32 end_frame) {
  if (end_frame < 0) return;
  gh_trace("event camera two point %d", end_frame);
  // Spreads half a turn over the move: 30 frames give 1092, and 30 * 1092 = 32760, so ease has to
  // force the last step to 1. The zero case avoids a division by zero.
  const s32 step = end_frame == 0 ? 0 : 32768 / end_frame;
  for (s32 i = 0; i <= end_frame; ++i) {
    const f32 s = ease(step, i, end_frame);
    if (s > 1.0f) break;
    f32 eye[3], tgt[3];
    smooth_vector(eye, look1, look2, s);
    smooth_vector(tgt, at1, at2, s);
    set3(scp_cam.look, eye, 0.0f);
    scp_cam.at[0] = tgt[0], scp_cam.at[1] = tgt[1], scp_cam.at[2] = tgt[2];
    scp_cam.fov = fov;
    // Yields after the view is written, so the caller must be a task that may wait.
    TsWait(1);
  }
}

void scp_event_cam_turn_move(const f32 look[4], const f32 at[4], f32 fov, s32 rot, s32 end_frame, s32 opt,
                             const f32* at2) {
  if (end_frame < 0) return;
  const f32 dx = look[0] - at[0], dz = look[2] - at[2];
  // Horizontal distance only; the eye keeps this radius and the height look[1] throughout the
  // turn.
  const f32 r = std::sqrt(dx * dx + dz * dz);
  f32 ov[2];
  GetD2Ang(ov, dx, dz);
  // Start angle in the units vq_sin and vq_cos take below. The sum is unsigned so that it wraps
  // instead of overflowing.
  const s32 a0 = static_cast<s32>(static_cast<u32>(f2i_sat(-kRadToAngle * ov[0])) + 16383u);
  const s32 target = opt != 0 ? rot : static_cast<s32>(static_cast<u32>(a0) + static_cast<u32>(rot));
  const s32 delta = GetDiffAng2(a0, target);
  gh_trace("event camera turn %d %d %d", a0, delta, end_frame);
  const s32 step = end_frame == 0 ? 0 : 32768 / end_frame;
  f32 T[3] = {at[0], at[1], at[2]};
  for (s32 i = 0; i <= end_frame; ++i) {
    const f32 s = ease(step, i, end_frame);
    const s32 a = f2i_sat(f32(a0) + f32(delta) * s);
    scp_cam.look[0] = T[0] + r * vq_sin(a);
    scp_cam.look[1] = look[1];
    scp_cam.look[2] = T[2] + r * vq_cos(a);
    scp_cam.look[3] = 0.0f;
    // Updated after the eye is placed, so the eye circles the previous step's target. Only x and z
    // move; the target's height stays at at[1].
    if (at2) {
      T[0] = at[0] + s * (at2[0] - at[0]);
      T[2] = at[2] + s * (at2[2] - at[2]);
    }
    scp_cam.at[0] = T[0], scp_cam.at[1] = T[1], scp_cam.at[2] = T[2];
    scp_cam.fov = fov;
    TsWait(1);
  }
}

void scp_event_cam_end(s32) {
  if (Player1) {
    f32 L[4], A[4];
    std::memcpy(L, scp_cam.look, sizeof L);
    std::memcpy(A, scp_cam.at, sizeof A);
    trace_camera_set(Player1);
    scp_cam_place(CameraRotKeep);
    _TRACE_CAMERA& t = trace_cam;
    // Must follow the placing, which writes look1, look2, at1 and at2 itself. Overwriting current
    // and previous views alike makes the follow camera start from the last event view.
    for (f32* p : {t.look1, t.look2, t.prev_look, t.prev_look2}) std::memcpy(p, L, sizeof L);
    for (f32* p : {t.at1, t.at2, t.prev_at, t.prev_at2}) std::memcpy(p, A, sizeof A);
  }
  // Cleared even without a player, so later track steps return 0 and leave scp_cam alone.
  scp_event_camera = nullptr;
  gh_trace("event camera end");
}

s32 scp_key_wait() {
  // Checks before waiting, so input already present returns without giving up a frame.
  s32 r;
  while ((r = MessageSendTrgCheck()) == 0) TsWait(1);
  return r;
}
