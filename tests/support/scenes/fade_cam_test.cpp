// Scene module "tsfc" for the fade, camera and picture test: the sample
// field under its camera track, then, one after the other, each step
// logged into the run's trace with its frame:
//   read_main sets the stage sound (music 3, ambient group 2, ambient 4);
//   frame 20: the field; the ambient sound stopped;
//   a black fade out and in, then a white one over the game picture (fill
//   1), each polled with scp_fade_is_end;
//   a bank balance of 20000, a day passed, then the day set three later;
//   the event camera: a three-key track of 60 frames played to its end,
//   a quarter turn around its last target over 16 frames, the end;
//   two overlapping pictures; on the first message-advance press
//   (scp_key_wait) the first is removed, 15 frames later the second, and a
//   delayed sound is asked for 10 frames later.
#include "base/trace.h"
#include "engine/mainloop.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "script/scp_camera.h"
#include "script/scp_fade.h"
#include "ui/scp_picture.h"

namespace {
constexpr int kSetUp = 20;

// Eye keys west to east over the field, looking at its middle line; the
// track's own fov.
_EVENT_CAM_DATA g_track = {
    0.0f, 60.0f, 20.0f, 3,
    {{-20, -40, -70, 0}, {60, -55, -90, 0}, {140, -40, -70, 0}},
    {{0, -10, 10, 0}, {60, -5, 20, 0}, {120, -10, 10, 0}},
    {{20, 0, 0, 0}, {20, 0, 0, 0}, {20, 0, 0, 0}},
};
s32 g_delayed_handle = 0;

void mark(const char* what) { gh_trace("tsfc %s frame %u", what, FrameCount); }

void wait_frames(int n) {
  for (int i = 0; i < n; ++i) TsWait(1);
}

// The field's track camera is the picture's camera while no other is current.
void field_camera() { camera_track_calc(map_fld_get(0)); }

void fade(s32 type, s32 fill, const char* what) {
  scp_fade_set(type, 20, fill);
  mark(what);
  while (!scp_fade_is_end()) {
    field_camera();
    TsWait(1);
  }
}

void read_main() { scp_set_stage_sound(3, 2, 0, 4); }

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  wait_frames(kSetUp);
  map_fld_read("map/test/t01/t01", 0, 0);
  map_fld_set();
  fld_set_camera_no(map_fld_get(0), 1);
  gh_trace("tsfc ambient stopped %d", scp_stop_stage_se());
  field_camera();
  wait_frames(10);
  fade(8, 0, "black out");
  fade(4, 0, "black in");
  fade(9, 1, "white out");
  fade(5, 1, "white in");
  GameEnv.bank = 20000;
  scp_event_day_pass();
  scp_game_time_set(scp_days_get() + 3, 0, 27000);
  mark("days passed");
  field_camera();
  TsWait(1);

  scp_cam_pad_off();
  scp_event_cam_start();
  scp_event_cam_set(&g_track);
  mark("track set");
  while (g_track.frame < g_track.end_frame) TsWait(1);
  mark("track ended");
  scp_event_cam_turn_move(g_track.look[2], g_track.at[2], 20.0f, 16384, 16, 0, nullptr);
  mark("turned");
  scp_event_cam_end();
  scp_cam_pad_on();

  const s32 a = scp_picture_set("test01.tpl", 250, 200, 256, 256, 0, 0, 128, 128);
  const s32 b = scp_picture_set("test02.tpl", 390, 280, 256, 256, 0, 0, 128, 128);
  gh_trace("tsfc pictures %d %d frame %u", a, b, FrameCount);
  scp_key_wait();
  scp_picture_off(a);
  mark("first off");
  wait_frames(15);
  scp_picture_off(b);
  mark("second off");
  DelayPlaySe(1, 1, 10, &g_delayed_handle);
  wait_frames(31);
  mark("done");
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
