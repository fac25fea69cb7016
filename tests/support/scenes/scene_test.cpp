// Scene modules for the scene-change tests: each logs its read_main,
// main_ctrl, first frame and done_func into the run's trace. One source,
// built once per variant (SCENE_VARIANT):
//   1 "tsa": reads "tsb" ahead at its frame 20 (after the start-up data,
//            common model pack included, is in) and changes to it at frame 40
//            (mode 7: fade out, fade in and wait; times 10; old module released);
//   2 "tsb": changes back to "tsa" at its frame 20 (mode 0; old module kept);
//   3 "tsc": does nothing but run;
//   4 "tsd": like "tsc", but its entry table has no read_main.
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "base/trace.h"

namespace {
struct Variant {
  const char* self;
  const char* next;
  int preload_at, change_at;  // frames of the scene's main task, 0 = never
  int mode, free;
};
constexpr Variant kVariants[] = {
    {"tsa", "tsb", 20, 40, 7, 1},
    {"tsb", "tsa", 0, 20, 0, 0},
    {"tsc", "", 0, 0, 0, 0},
    {"tsd", "", 0, 0, 0, 0},
};
constexpr const Variant& kMe = kVariants[SCENE_VARIANT - 1];

void read_main() {
  gh_trace("scene %s read_main preload %d cantnt %d", kMe.self, (GameFlag & GAME_FLAG_PRELOAD) ? 1 : 0,
           cantnt_Alloc);
}

void done_func(_TsSys*) { gh_trace("scene %s done_func", kMe.self); }

void main_ctrl(_TsSys* task) {
  gh_trace("scene %s main_ctrl", kMe.self);
  task->done_func = done_func;
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  for (int frame = 1;; ++frame) {
    if (frame == 1) gh_trace("scene %s running", kMe.self);
    if (frame == kMe.preload_at) {
      gh_trace("scene %s reads %s ahead", kMe.self, kMe.next);
      main_func_dll_read(kMe.next, 0);
    }
    if (frame == kMe.change_at) {
      gh_trace("scene %s requests %s", kMe.self, kMe.next);
      main_func_change2(kMe.next, kMe.mode, 10, 10, kMe.free);
    }
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {SCENE_VARIANT == 4 ? nullptr : read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
