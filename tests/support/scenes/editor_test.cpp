// Scene module "tseditor" for the placement and event-camera editor: on the
// sample field a player, a character and a prop; the main task calls the
// editor through the export list twice, and a helper task of its own
// changes the world under it at fixed frames. The input script does the
// editing (tests/scene/test_scene_editor.cpp):
//   the position editor on the player: its four modes, the player lifted,
//   grounded and printed; chara select to the character, which the stick
//   walks east and which is grounded and printed; the helper releases the
//   character (the editor goes back to the player), then makes the script
//   camera current, which ends debug mode;
//   the camera editor over a running track of the scene's: keys inserted
//   from stick-moved views, the track printed, shortened and played, until
//   the helper gives the view back to the follow camera; the editor then
//   edits the player again until START ends debug mode. Each step is
//   printed into the trace with its frame.
#include <cstdio>
#include "engine/mainloop.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "script/scp_camera.h"
#include "script/scp_debug.h"

namespace {
constexpr int kSetUp = 20;
constexpr u32 kRelease = 180, kScriptCamera = 195, kFollowCamera = 310;
const f32 kPcAt[4] = {10, -5, 20, 1};
const f32 kNpcAt[4] = {-10, -5, 10, 1};
const f32 kPropAt[4] = {30, -5, 10, 1};
_OBJECT* g_pc;
_OBJECT* g_npc;

// The scene's own track, running when the camera editor starts.
_EVENT_CAM_DATA g_track = {
    0.0f, 60.0f, 20.0f, 3,
    {{-20, -40, -70, 0}, {10, -45, -80, 0}, {40, -40, -70, 0}},
    {{0, -10, 10, 0}, {10, -8, 15, 0}, {20, -10, 10, 0}},
    {{20, 0, 0, 0}, {20, 0, 0, 0}, {20, 0, 0, 0}},
};

void wait(int n) {
  for (int i = 0; i < n; ++i) TsWait(1);
}
void until(u32 frame) {
  while (FrameCount2 < frame) TsWait(1);
}

void helper(_TsSys*) {
  until(kRelease);
  printf("tseditor released %d frame %u", g_npc->id, FrameCount2);
  obj_release(g_npc);
  until(kScriptCamera);
  printf("tseditor script camera frame %u", FrameCount2);
  scp_event_cam_start();
  scp_event_cam_param(-20.0f, -40.0f, -70.0f, 0.0f, -10.0f, 10.0f, 24.0f);
  until(kFollowCamera);
  printf("tseditor follow camera frame %u", FrameCount2);
  scp_event_cam_end();
  for (;;) TsWait(1);
}

void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  wait(kSetUp);
  map_fld_read("map/test/t01/t01", 0, 0);
  map_fld_set();
  g_pc = obj_create_set(2000, 2001, 0, kPcAt, 0x8000);
  _OBJECT* prop = obj_create_set(8, 2003, 1, kPropAt, 0);
  g_npc = obj_create_set(7, 2002, 1, kNpcAt, 0);
  if (!g_pc || !g_npc || !prop) {
    printf("tseditor no objects");
    for (;;) TsWait(1);
  }
  g_pc->stat |= OBJ_STAT_LEADER | OBJ_STAT_SHADOW;
  Player1 = g_pc;
  for (_OBJECT* o : {g_pc, g_npc, prop}) obj_motion_set(o, OBJ_MOTNUM_STAND);
  trace_camera_set(g_pc);
  // The developers' speed-up runs the tasks twice a frame while B is held:
  // one chara-select press would step twice.
  flag_bit_clr(3844);
  if (!(TsCtrlGrp2_Dest && _TsChild(TsCtrlGrp2_Dest, helper, 0x4000))) printf("tseditor no helper");
  wait(10);

  flag_bit_set(kScpDebugFlag);
  printf("tseditor position editor frame %u", FrameCount2);
  scp_dbg_obj_move(g_pc);
  printf("tseditor editor left frame %u switch %d", FrameCount2, int(flag_bit(kScpDebugFlag)));

  scp_event_cam_set(&g_track);
  wait(5);
  flag_bit_set(kScpDebugFlag);
  printf("tseditor camera editor frame %u track at %.1f", FrameCount2, double(g_track.frame));
  scp_dbg_obj_move(g_pc);
  printf("tseditor editor left frame %u track %d at %.1f keys %d end %.1f", FrameCount2,
         int(scp_event_camera == &g_track), double(g_track.frame), scp_event_camera_dbg.key_n,
         double(scp_event_camera_dbg.end_frame));
  printf("tseditor player at %.3f %.3f %.3f talk %.3f", double(g_pc->pos[0]), double(g_pc->pos[1]),
         double(g_pc->pos[2]), double(g_pc->talk_r));
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
