// Scene modules for the module-state test, entered as "scp_src/tsms1" and
// "scp_src/tsms2" (one source, SCENE_VARIANT 1 and 2). Each traces, in
// every read_main and at the start of main_ctrl, the library's func_flag
// and how many read_main calls its own copy of the module has seen:
//   tsms1 sets func_flag to 7 on its first frame; entered after a single
//         read_main (no preload) it changes to tsms2 at frame 5, releasing
//         itself; read ahead, its read_main sets func_flag to 3 and waits
//         10 frames, as a preload waits for its reads;
//   tsms2 at frame 5 reads tsms1 ahead and asks for the change to it at
//         frame 8, while that preload waits: the change takes the module.
#include "base/trace.h"
#include "scp_src/common/scene.h"

namespace {
constexpr const char* kSelf = SCENE_VARIANT == 1 ? "tsms1" : "tsms2";
s32 g_read_calls;  // module data: fresh at every load of the module
s32 g_entries;

void read_main() {
  ++g_read_calls;
  const bool preload = GameFlag & GAME_FLAG_PRELOAD;
  gh_trace("scene %s read_main preload %d func_flag %d calls %d", kSelf, preload ? 1 : 0, func_flag, g_read_calls);
  if (preload) {
    func_flag = 3;
    TsWait(10);
  }
}

void main_ctrl(_TsSys*) {
  ++g_entries;
  gh_trace("scene %s main_ctrl func_flag %d calls %d entries %d", kSelf, func_flag, g_read_calls, g_entries);
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  for (int frame = 1;; ++frame) {
    if (SCENE_VARIANT == 1 && frame == 1) func_flag = 7;
    if (frame == 5 && SCENE_VARIANT == 1 && g_read_calls == 1) {
      gh_trace("scene tsms1 leaves with func_flag %d", func_flag);
      main_func_change2("scp_src/tsms2", 0, 0, 0, 1);
    }
    if (frame == 5 && SCENE_VARIANT == 2) {
      gh_trace("scene tsms2 reads tsms1 ahead");
      main_func_dll_read("scp_src/tsms1", 0);
    }
    if (frame == 8 && SCENE_VARIANT == 2) main_func_change2("scp_src/tsms1", 0, 0, 0, 1);
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
