// The dolphin ride's state, the riders set on the dolphin and their jumps.
// The state is module data: every dolphin scene keeps its own copy, and a
// scene's own jump table and event exit replace the library's (scene046's).
#include "base/dev_line.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"
#include "scp_src/common/scene.h"
#include "script/scp_camera.h"
#include "script/scp_effect.h"

namespace {
constexpr s32 kMotRide = 174, kMotJumpOn = 173, kMotJumpOff = 175;
constexpr s32 kWaitOn = 5, kWaitOff = 6, kLateFrames = 2, kJumpFrames = 15, kSettleFrames = 15;
constexpr f32 kJumpSpeed = 3.0f;
constexpr s32 kSeRide = 249, kCamBehind = 32768;
constexpr s32 kLatePartyId = 3;  // the character who jumps last

// scene046's swim paths: in from link 199, and off through exit 199.
f32 arrival_pos[3][4] = {{54.4f, 92.4f, -476.3f, 0}, {11.1f, 92.4f, -377.3f, 0}, {60.9f, 92.4f, -304.9f, 0}};
f32 arrival_rot[3][4] = {{24211, 0, 0, 0}, {33678, 0, 0, 0}, {47331, 0, 0, 0}};
f32 leaving_pos[3][4] = {{60.9f, 92.4f, -304.9f, 0}, {106.7f, 92.4f, -354.0f, 0}, {52.1f, 92.4f, -439.9f, 0}};
// Headings count 65536 to a full turn. The middle key is 70997 rather than 5461 so that the spline
// turns on past zero from 47331; with 5461 the dolphin would swing back the long way.
f32 leaving_rot[3][4] = {{47331, 0, 0, 0}, {70997, 0, 0, 0}, {63715, 0, 0, 0}};
}  // namespace

SCP_LIB s32 partyCount = 0;
SCP_LIB s32 ride_proc = 0;
SCP_LIB s32 iruka_up_down = 0;
SCP_LIB s32 camera_stat = 0;
SCP_LIB s32 event_start_id = 199;
SCP_LIB _OBJECT* pobj[kIrukaRiders] = {};
namespace iruka {
SCP_LIB f32 ride_point[kIrukaRiders][4] = {};
}
SCP_LIB extern const char* const null_name[kIrukaRiders] = {"Frame_a", "Frame_b", "Frame_c", "Frame_c"};
// The sign of a row's first number decides when get_jump_tbl_id may take it: 199 matches the link
// the party came in by, while -199 can only match when leaving through the event exit.
SCP_LIB IRUKA_JUMP_TBL jump_tbl[kIrukaJumpRows] = {
    {199, 199, 0, arrival_pos, arrival_rot, 3, -1, 74, 1, nullptr, 1.0f / 30.0f},
    {-199, 199, 0, leaving_pos, leaving_rot, 3, 30, 15, 0, "scene092", 1.0f / 30.0f},
};

// Clamps the count so that loops over pobj stay inside the array: -1 gives 0, and a count above
// kIrukaRiders gives kIrukaRiders.
SCP_LIB s32 iruka_riders() { return partyCount < 0 ? 0 : (partyCount > kIrukaRiders ? kIrukaRiders : partyCount); }

SCP_LIB void scp_init_func_ride_iruka(_OBJECT* dolphin, const f32 pos[4]) {
  if (!dolphin || !pos) return;
  scp_obj_posi(dolphin, s32(pos[3]), pos[0], pos[1], pos[2]);
  ride_proc = 1;
  scp_cam_pad_off();
  for (s32 k = 0; k < kIrukaRiders; ++k) {
    _OBJECT* rider = Player1 ? scp_find_object_party(Player1, k) : nullptr;
    if (!rider) continue;
    scp_event_mode_set(rider);
    if (k > 0) rider->color[3] = 1.0f;
    // The node positions must be worked out after the dolphin is placed and before one is read. A
    // rider whose node is not found stays where it stands but still takes the riding motion.
    scp_calc_null_pos(dolphin, 0, 0);
    f32 at[4];
    if (scp_get_null_pos(at, dolphin, null_name[k]) >= 0) scp_obj_posi(rider, dolphin->rot[1], at[0], at[1], at[2]);
    scp_set_motion_init(rider, kMotRide, -1, -1);
    obj_motion_set2(rider, kMotRide);
    scp_obj_floor(rider, 0);
    // With both bits set and ride_proc at 1, link_coordinate_func carries the rider along in
    // position and heading.
    rider->scp_stat |= kIrukaFollowNode | kIrukaFollowFacing;
    scp_obj_shadow(rider, 0);
    pobj[k] = rider;
    ++partyCount;
  }
  scp_cam_set(kCamBehind, 0);
  PlaySe(1, kSeRide);
}

// The riders board one after the other, because each jump waits inside this call. One rider takes
// 5 + 16 + 15 = 36 frames, the late one 38.
SCP_LIB void scp_get_on_iruka(_OBJECT* dolphin, f32 (*targets)[4]) {
  if (!dolphin || !targets) return;
  for (s32 i = 0, riders = iruka_riders(); i < riders; ++i) {
    _OBJECT* rider = pobj[i];
    if (!rider) continue;
    scp_obj_floor(rider, 0);
    scp_obj_jump_move(rider, targets[i], 0, GameEnv.party_id[i] == kLatePartyId);
    // Set only after the landing; during the jump link_coordinate_func would overwrite the
    // position that the jump writes.
    rider->scp_stat |= kIrukaFollowNode;
    scp_obj_shadow(rider, 0);
    iruka_up_down = 1;
    for (s32 f = 0; f < kSettleFrames; ++f) {
      // The riding motion starts once, when the jump motion has ended, and only then does the
      // rider turn with the dolphin.
      if (rider->motnum != kMotRide && obj_motion_end_check(rider)) {
        rider->scp_stat |= kIrukaFollowFacing;
        obj_motion_set(rider, kMotRide);
        rider->rot[1] = dolphin->rot[1];
      }
      TsWait(1);
    }
  }
}

SCP_LIB void scp_obj_jump_move(_OBJECT* obj, const f32 target[4], s32 kind, s32 late) {
  if (!obj || !target) return;
  const f32 speed = obj->speed;
  const u32 stat = obj->stat;
  const s32 motion = kind ? kMotJumpOff : kMotJumpOn;
  s32 wait = kind ? kWaitOff : kWaitOn;
  scp_obj_look_off(obj, 0);
  obj->stat &= ~u32(OBJ_STAT_WALL | OBJ_STAT_SOLID);
  obj->speed = kJumpSpeed;
  obj_motion_linkf(obj, motion, 0.0f);
  // The start is copied because the loop below overwrites obj->pos on every step.
  f32 start[4];
  for (s32 j = 0; j < 4; ++j) start[j] = obj->pos[j];
  if (late) wait += kLateFrames;
  for (s32 f = 0; f < wait; ++f) TsWait(1);
  // When jumping off, the rider stays tied to the node through the wait and must be released
  // before the first step, or it would be pulled back.
  if (kind) obj->scp_stat &= ~kIrukaFollowNode;
  // Both ends count, so there are 16 steps: the fraction is 0 at i = 0, 1/3 at i = 5 and exactly 1
  // at i = 15.
  for (s32 i = 0; i <= kJumpFrames; ++i) {
    smooth_vector(obj->pos, start, target, f32(i) / f32(kJumpFrames));
    TsWait(1);
  }
  obj->speed = speed;
  obj->stat = stat;
}
