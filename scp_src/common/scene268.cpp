// The map viewer "scene268": any map with only the party in it. It is the
// start scene of the developer start ("system/start_fld.txt") and runs in
// place of every scene whose module file is missing. A map move inside it
// stays in it: the next map's path goes into g_cur_fld and the scene is
// entered again. When it is the developer start, its first run also shows
// the start-up warning screen, so that a run of the synthetic disc begins
// with it (once a run: the module's own statics start over at every entry;
// the engine keeps that state and knows how the run began).
#include "engine/u_main.h"
#include "scp_src/common/scene.h"

namespace {
// Only the player, at the origin facing 0, with the library's pc_func
// (module data: constant-initialised).
constinit struct chara_list g_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 0,
};

// The warning screen covers the field at the run's first entry, and the
// field's name with it: the name waits until the screen has gone (its
// pictures lie under the name's box and text in the shared draw list).
s32 g_name_held;

void done_func(_TsSys*) {
  if (g_name_held) scp_roomname_disp_switch(1);  // left before the screen went
}

void read_main() { scp_chara_list_read(&g_list); }

void main_ctrl(_TsSys* task) {
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_MAP_VIEWER | GAME_FLAG_SCENE_CTRL;
  scp_chara_list_entry(&g_list);
  if (Player1) scp_cam_obj(Player1, 1);
  task->done_func = done_func;
  MainFuncInitFlag = 1;
  g_name_held = StrapWarningOnceState() == 0;
  if (g_name_held) scp_roomname_disp_switch(0);
  scp_start_system_event();
  StartStrapWarningOnce();
  for (;;) {
    if (g_name_held && StrapWarningOnceState() == 2) {
      g_name_held = 0;
      scp_roomname_disp_switch(1);
      scp_roomname_disp(0);
    }
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
