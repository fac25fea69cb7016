// The map-viewer scene "scene268", which also runs whenever a scene has no
// module file. The viewer itself is not built yet: its read function sets
// up the field the developer start named, and its main task does what
// every scene's main task must, so that a scene change into it completes,
// and meanwhile shows the start-up warning screen once, so that a run of
// the synthetic disc shows a picture.
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"

namespace {
void read_main() {
  if (g_cur_fld[0] == 0) return;
  map_fld_read(g_cur_fld, 0, 0);
  map_fld_set();
}

s32 warning_done;
bool warning_shown;

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;  // the scene change waits for this
  if (!warning_shown) {
    warning_shown = true;
    StartStrapWarning(&warning_done);
  }
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
