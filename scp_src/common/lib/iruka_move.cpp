// The dolphin's swim along a spline of keys, and the choice of the swim
// path by the way the party came in or is leaving.
#include "base/dev_line.h"
#include "engine/vq_mtx.h"
#include "scp_src/common/scene.h"
#include "script/scp_fade.h"

namespace {
constexpr s32 kMotSwim = 102, kMotArrive = 101;
constexpr s32 kArriveBefore = 14, kArriveFrame = 4;
constexpr f32 kTension = 0.5f;
constexpr s32 kQuarterTurn = 16384;
constexpr s32 kFadeOut = 10, kFadeFrames = 30;

// An event_start_id of -1 switches the event exit off, even if the map's exit value is also -1.
bool leaving_by_event() { return event_start_id != -1 && event_start_id == scp_map_exit_get(); }

f32 swim_link_frame(s32 mode) {
  switch (mode) {
    case 0: return leaving_by_event() ? 4.0f : 0.0f;
    case 3: return 40.0f;
    case 4: return 20.0f;
    default: return 0.0f;
  }
}

void place_on_path(_OBJECT* dolphin, f32 (*pos_keys)[4], f32 (*rot_keys)[4], s32 n, f32 u) {
  f32 at[4], rot[4];
  CardinalSpline(at, pos_keys, n, u, kTension);
  CardinalSpline(rot, rot_keys, n, u, kTension);
  dolphin->pos[0] = at[0];
  dolphin->pos[1] = at[1];
  dolphin->pos[2] = at[2];
  dolphin->rot[1] = s32(rot[0]);
}
}  // namespace

// Leaving by the event looks only at rows with a negative come_id and the asked value; otherwise
// the value is ignored and the link of arrival decides. The first match wins, and -1 means no row,
// so check it before indexing jump_tbl.
SCP_LIB s32 get_jump_tbl_id(s32 value) {
  const bool by_event = leaving_by_event();
  const s32 come = scp_map_come_id_get();
  for (s32 r = 0; r < kIrukaJumpRows; ++r) {
    const IRUKA_JUMP_TBL& t = jump_tbl[r];
    if (by_event ? (t.come_id < 0 && t.value == value) : (come >= 0 && come == t.come_id)) return r;
  }
  return -1;
}

// Mode 1 eases along the path on a quarter sine, and mode 0 speeds up from rest and ends after the
// last key. Any other mode runs at full speed and starts over at the last key, so the call does
// not return. The path position u counts keys, from 0 to n - 1.
SCP_LIB void scp_iruka_move(_OBJECT* dolphin, s32 n, f32 (*pos_keys)[4], f32 (*rot_keys)[4], s32 fade_frame,
                            s32 frames, s32 mode, f32 speed) {
  if (!dolphin || !pos_keys || !rot_keys || n < 1) {
    gh_dev_line("scp_iruka_move: no dolphin or no keys (%d)", n);
    return;
  }
  const f32 kept_speed = dolphin->speed;
  scp_obj_look_off(dolphin, 0);
  dolphin->stat &= ~u32(OBJ_STAT_WALL | OBJ_STAT_SOLID);
  const f32 last = f32(n - 1);
  // A swim of no frames has no ramp and no wave: full speed at once, or
  // straight to the last key.
  f32 cur = mode == 0 && frames > 0 ? 0.0f : speed;
  const f32 ramp = frames > 0 ? speed / f32(frames) : speed;
  f32 u = 0.0f;
  obj_motion_linkf(dolphin, kMotSwim, swim_link_frame(mode));
  for (s32 i = 0;; ++i) {
    // A fade_frame of -1 is never reached, so such a swim does not fade.
    if (i == fade_frame) scp_fade_set(kFadeOut, kFadeFrames, 0);
    if (mode == 1) {
      if (frames <= 0) {
        place_on_path(dolphin, pos_keys, rot_keys, n, last);
        break;
      }
      // The arrival motion starts 14 frames before the end, at i = 60 for 74 frames. Swims shorter
      // than that start it at i = 0 instead of missing it.
      if (i == (frames - kArriveBefore > 0 ? frames - kArriveBefore : 0)) obj_motion_linkf(dolphin, kMotArrive, kArriveFrame);
      if (i > frames) break;
      u = last * vq_sin(kQuarterTurn / frames * i);
    } else {
      u += cur;
      cur = cur + ramp < speed ? cur + ramp : speed;
      if (u > last) {
        // Leaves before placing, so the dolphin rests at the last point that was still on the
        // path.
        if (mode == 0) break;
        u = 0.0f;
      }
    }
    place_on_path(dolphin, pos_keys, rot_keys, n, u);
    TsWait(1);
  }
  camera_stat = 0;
  dolphin->speed = kept_speed;
}
