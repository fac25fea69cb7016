// The surf-jet ride on the sea: the stick steers and accelerates the jet,
// Player1 sits on its seat and the follow camera trails behind it.
#include <cmath>
#include "base/trace.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "script/scp_effect.h"
#include "script/scp_minigame.h"

namespace {
// Riding straight, the kept share (0.96) and the share turned to the heading (0.04) add up to 1,
// so each step gains the full 0.18. From rest the limit is reached on step 68: 68 x 0.18 = 12.24,
// held to 12.15.
constexpr f32 kAccel = 0.18f, kKeep = 0.96f, kTowardHeading = 0.04f, kTopSpeed = 12.15f;
// With 65536 to a turn, 364 is about 2 degrees a step.
constexpr s32 kStickDead = 50, kTurnStep = 364;
constexpr f32 kCamBehind = 44.0f, kCamAt = 13.656f, kCamEyeAbove = 6.9f;
constexpr f32 kBlendStep = 1.0f / 30.0f;
constexpr s32 kSeFade = 15;
constexpr u32 kCamPoints = 0x1;
constexpr s32 kMotIdle = 101, kMotStraight = 103, kMotRight = 305, kMotLeft = 308;

// The negated test also sends a NaN to 0.
f32 held01(f32 b) { return !(b > 0.0f) ? 0.0f : b > 1.0f ? 1.0f : b; }

f32 length_xz(const f32 v[4]) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }

void camera_points(const _OBJECT* jet) {
  f32 v[4];
  front_dir_pos(v, jet->rot[1], 0, -1.0f);
  v[1] = 0.0f;
  const f32 len = length_xz(v);
  // Scales the backward direction to exactly 44 units on the ground plane. A zero direction gives
  // 0, which avoids the division and puts the eye on the target's vertical line.
  const f32 k = len > 0.0f ? kCamBehind / len : 0.0f;
  const f32 at_y = jet->pos[1] - kCamAt;
  trace_cam.b_at[0] = jet->pos[0];
  trace_cam.b_at[1] = at_y;
  trace_cam.b_at[2] = jet->pos[2];
  trace_cam.b_at[3] = 0.0f;
  trace_cam.b_look[0] = jet->pos[0] + v[0] * k;
  // Both heights are subtracted from y: for a jet at y 0 the target lies at -13.656 and the eye at
  // -20.556.
  trace_cam.b_look[1] = at_y - kCamEyeAbove;
  trace_cam.b_look[2] = jet->pos[2] + v[2] * k;
  trace_cam.b_look[3] = 0.0f;
}

// A motion without an entry in kJetMotions is given to the rider unchanged.
s32 rider_motion(s32 jet_mot) {
  for (const JetMotion& m : kJetMotions)
    if (m.jet == jet_mot) return m.rider;
  return jet_mot;
}

bool is_jet_motion(s32 mot) {
  for (const JetMotion& m : kJetMotions)
    if (m.jet == mot) return true;
  return false;
}

// The motion the turn and the throttle ask for, or 0 for no change.
s32 next_motion(s32 now, s32 turn, bool accel) {
  // Changing sides passes through the straight motion: a right turn during 308 first gives 103,
  // and a later call gives 305.
  if (turn < 0) return now == kMotRight ? kMotStraight : (now == kMotIdle || now == kMotStraight) ? kMotLeft : 0;
  if (turn > 0) return now == kMotLeft ? kMotStraight : (now == kMotIdle || now == kMotStraight) ? kMotRight : 0;
  if (accel) return (now == kMotRight || now == kMotLeft || now == kMotIdle) ? kMotStraight : 0;
  return (now == kMotRight || now == kMotLeft || now == kMotStraight) ? kMotIdle : 0;
}

// -1 stands for no sound playing; resetting it lets scp_surfjet_step start the engine again.
void stop_engine(s32* se) {
  if (*se < 0) return;
  StopSe(*se, kSeFade);
  *se = -1;
}

void accelerate(const _OBJECT* jet, f32 mv[4]) {
  f32 a[4];
  front_dir_pos(a, jet->rot[1], 0, kAccel);
  mv[0] += a[0];
  mv[2] += a[2];
  mv[1] = 0.0f;
  f32 d[4];
  front_dir_pos(d, jet->rot[1], 0, length_xz(mv));
  // Pulls the velocity gradually towards the heading, so the jet drifts in turns. A speed of 10 at
  // right angles to the heading becomes 9.6 sideways and 0.4 forward.
  mv[0] = mv[0] * kKeep + d[0] * kTowardHeading;
  mv[2] = mv[2] * kKeep + d[2] * kTowardHeading;
  const f32 speed = length_xz(mv);
  if (speed > kTopSpeed) {
    // Scaling both parts by the same factor limits the speed and keeps the direction.
    mv[0] *= kTopSpeed / speed;
    mv[2] *= kTopSpeed / speed;
  }
}
}  // namespace

void scp_surfjet_seat(_OBJECT* jet) {
  if (!jet || !Player1) return;
  // A jet without a model has no nodes to pose (and no seat).
  if (jet->mdl) {
    // The nodes are posed before the seat is read, so that Player1 follows the jet's present
    // position.
    scp_calc_null_pos(jet, 0, 1);
    const s32 seat = GetModelObjID(jet->mdl, "Frame_isu");
    if (seat >= 0) {
      static const f32 zero[3] = {};
      u_CalcLwApply(jet->mdl, seat, Player1->pos, zero);
    }
  }
  Player1->rot[1] = jet->rot[1];
}

// Blocks the calling task while the blend moves by 1/30 a frame. Player1 is seated in these loops
// too, since scp_surfjet_step does not run meanwhile.
void scp_surfjet_cam_change(_OBJECT* jet, s32 sw) {
  if (sw) {
    GameFlag |= GAME_FLAG_CTRL_LOCK;
    trace_cam.flag |= kCamPoints;
    // The exact comparison ends only because held01 clamps the sum to precisely 1.0; the loop down
    // relies on 0.0 in the same way.
    while (trace_cam.blend != 1.0f) {
      scp_surfjet_seat(jet);
      trace_cam.blend = held01(trace_cam.blend + kBlendStep);
      TsWait(1);
    }
    return;
  }
  GameFlag &= ~GAME_FLAG_CTRL_LOCK;
  while (trace_cam.blend != 0.0f) {
    scp_surfjet_seat(jet);
    trace_cam.blend = held01(trace_cam.blend - kBlendStep);
    TsWait(1);
  }
  // Cleared only once the blend is at 0, when the points no longer carry weight.
  trace_cam.flag &= ~kCamPoints;
}

void scp_surfjet_step(_OBJECT* jet, f32 mv[4], s32* se) {
  s32 turn = 0;
  bool accel = false;
  s32 x = 0, y = 0;
  if (flag_bit(kFlagJetSteer)) {
    // During an event x and y stay 0, which counts as a released stick and stops the engine sound.
    if (Player1 && !(Player1->stat & OBJ_STAT_EVENT)) {
      x = MPadData[0].stick[1][0];
      y = MPadData[0].stick[1][1];
    }
    if (x == 0 && y == 0) {
      stop_engine(se);
    } else {
      scp_encount_update();  // the bite timer runs only while the stick is moved
      if (y < 0) {
        accelerate(jet, mv);
        accel = true;
      }
      // The dead zone applies to steering alone: x = 50 does not turn, 51 does, while y = -1
      // already accelerates.
      turn = x < -kStickDead ? -kTurnStep : x > kStickDead ? kTurnStep : 0;
      // Adding as unsigned lets the heading wrap instead of overflowing a signed value.
      jet->rot[1] = s32(u32(jet->rot[1]) + u32(turn));
      if (*se < 0) *se = PlaySe(0, kJetSe);
    }
    // Drag for a step without throttle; accelerate has already applied kKeep otherwise. With the
    // steer flag off neither runs, so the jet glides on undamped.
    if (!accel) {
      mv[0] *= kKeep;
      mv[2] *= kKeep;
    }
  }
  // A motion outside the jet's table plays to its end before steering may replace it.
  if (is_jet_motion(jet->motnum) || obj_motion_end_check(jet)) {
    const s32 m = next_motion(jet->motnum, turn, accel);
    if (m) {
      obj_motion_linkf2(jet, m, 0.0f);
      if (Player1) obj_motion_linkf2(Player1, rider_motion(m), 0.0f);
      gh_trace("jet motion %d %d", m, rider_motion(m));
    }
  }
  const f32 speed = length_xz(mv);
  if (speed > 0.0f) {
    const f32 x0 = jet->pos[0], z0 = jet->pos[2];
    obj_move_calc(jet, mv[0], 0.0f, mv[2], 0, 1);
    const f32 dx = jet->pos[0] - x0, dz = jet->pos[2] - z0;
    // Matches the velocity to the distance really covered: asked to move 6 and moved 3, k is 0.5
    // and the speed halves. The speed test above keeps the divisor from being 0.
    const f32 k = std::sqrt(dx * dx + dz * dz) / speed;
    mv[0] *= k;
    mv[2] *= k;
  }
  if (Player1) {
    Player1->pad_move[0] = f32(MPadData[0].stick[1][0]);
    Player1->pad_move[1] = f32(MPadData[0].stick[1][1]);
  }
  // Seat and camera come after the move, so both use the jet's new position.
  scp_surfjet_seat(jet);
  camera_points(jet);
}

void scp_surfjet_move(_OBJECT* jet) {
  if (!jet) return;
  f32 mv[4] = {};
  s32 se = -1;
  if (Player1) Player1->stat &= ~OBJ_STAT_SOLID;
  // Sets the camera points before the blend starts, so that it does not head for points left from
  // earlier use.
  camera_points(jet);
  jet->stat |= OBJ_STAT_EXITS;
  gh_trace("jet ride start");
  scp_surfjet_cam_change(jet, 1);
  // Either flag keeps the ride going, so a script can take away steering and let the jet glide
  // before ending it.
  while (flag_bit(kFlagJetSteer) || flag_bit(kFlagJetGlide)) {
    scp_surfjet_step(jet, mv, &se);
    TsWait(1);
  }
  stop_engine(&se);
  jet->stat &= ~OBJ_STAT_EXITS;
  if (Player1) Player1->stat |= OBJ_STAT_SOLID;
  scp_surfjet_cam_change(jet, 0);
  gh_trace("jet ride end");
}
