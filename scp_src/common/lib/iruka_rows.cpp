// The rows of a dolphin scene: the dolphin, the riders' link to its nodes,
// its bob, the rows that only end their own events, and scene070's skip.
#include "base/trace.h"
#include "engine/vq_mtx.h"
#include "game/u_pad.h"
#include "scp_src/common/scene.h"
#include "script/scp_effect.h"
#include "script/scp_fade.h"

namespace {
constexpr s16 kFlagIntRide = 51, kRideOpens = 50;
constexpr s32 kBobFrames = 15, kBobStep = 2340;
constexpr f32 kBobStrong = 3.0f, kBobWeak = 1.5f;
constexpr u32 kPadDecide = 0x8;
constexpr s32 kFadeOut = 10, kFadeFrames = 30;
constexpr s32 kLink070From008 = 131, kLink070From091 = 1;
constexpr u32 kFlag091Open = 764;

void fade_out_and_jump(const char* scene, s32 link) {
  scp_fade_set(kFadeOut, kFadeFrames, 0);
  // The scene changes only after the whole fade has run, so the caller must be a task that may
  // wait.
  for (s32 f = 0; f < kFadeFrames; ++f) TsWait(1);
  scp_map_jump(scene, link);
}
}  // namespace

SCP_LIB void iruka_move_event(_OBJECT*) {
  static bool told = false;
  if (!told) gh_trace("stub iruka_move_event");
  told = true;
}

SCP_LIB void iruka_func(_TsSys* task) {
  _OBJECT* self = scp_task_obj(task);
  if (!self || scp_end_when_requested(task)) return;
  if (flag_int(kFlagIntRide) >= kRideOpens) iruka_move_event(self);
}

// Ties the riders to the dolphin by copying node positions and its heading. The two bits in
// scp_stat work separately, so a rider who has just landed can follow the node before it turns
// with the dolphin.
SCP_LIB void link_coordinate_func(_TsSys* task) {
  (void)task;
  if (ride_proc != 1) return;
  _OBJECT* dolphin = scp_find_object(kIrukaName);
  if (!dolphin) return;
  scp_calc_null_pos(dolphin, 0, 1);
  // A rider whose node the model lacks keeps its position (the point left
  // from before would be stale).
  bool found[kIrukaRiders] = {};
  // The result is kept per slot, as rider k uses node k; a failed lookup must not move its rider.
  for (s32 j = 0; j < kIrukaRiders; ++j) found[j] = scp_get_null_pos(iruka::ride_point[j], dolphin, null_name[j]) >= 0;
  for (s32 k = 0, riders = iruka_riders(); k < riders; ++k) {
    _OBJECT* rider = pobj[k];
    if (!rider) continue;
    if ((rider->scp_stat & kIrukaFollowNode) && found[k])
      for (s32 j = 0; j < 3; ++j) rider->pos[j] = iruka::ride_point[k][j];
    if (rider->scp_stat & kIrukaFollowFacing) rider->rot[1] = dolphin->rot[1];
  }
}

SCP_LIB void iruka_up_down_func(_TsSys* task) {
  if (scp_end_when_requested(task)) return;
  if (iruka_up_down != 1 && iruka_up_down != 2) return;
  const f32 amp = iruka_up_down == 1 ? kBobStrong : kBobWeak;
  // The request is cleared before the waits below, so one made during a bob is kept for a later
  // call. Without a dolphin the request is dropped.
  iruka_up_down = 0;
  _OBJECT* dolphin = scp_find_object(kIrukaName);
  if (!dolphin) return;
  // The base height loses its fraction: a dolphin at 92.4 bobs from 92 and is left at 92.
  const f32 y0 = f32(s32(dolphin->pos[1]));
  for (s32 i = 0; i < kBobFrames; ++i) {
    // The angle runs from 0 to 14 * 2340 = 32760, just short of half a turn (32768). The sine
    // therefore makes a single rise and fall, peaking near i = 7 at 3.0 or 1.5 above the base.
    dolphin->pos[1] = y0 + amp * vq_sin(kBobStep * i);
    TsWait(1);
  }
  dolphin->pos[1] = y0;
}

SCP_LIB void cam_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void sub_iruka1_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void sub_iruka2_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void sub_iruka3_func(_TsSys* task) { scp_end_when_requested(task); }

SCP_LIB void skip_event_scene070_func(_TsSys* task) {
  if (scp_end_when_requested(task)) return;
  if (!(MPadData[0].trg & kPadDecide)) return;
  const s32 come = scp_map_come_id_get();
  // The link of arrival picks the target. Link 131 goes to scene008 at once, link 1 goes to
  // scene091 only with flag 764 set, and after any other link the button does nothing.
  if (come == kLink070From008)
    fade_out_and_jump("scene008", 1);
  else if (come == kLink070From091 && flag_bit(kFlag091Open))
    fade_out_and_jump("scene091", kLink070From008);
}
