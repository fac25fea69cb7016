// The map-viewer scene "scene268", which also runs whenever a scene has no
// module file. The viewer itself is not built yet: its main task does what
// every scene's main task must, so that a scene change into it completes.
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"

namespace {
void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;  // the scene change waits for this
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
