// Scene module for the movie tests ("tsmovie"): plays the disc's full-screen
// movie to its end, then the small one looped at (319, 197), tracing each
// step.
#include "game/main_f.h"
#include "base/trace.h"
#include "scp_src/common/scene_movie.h"

namespace {
void main_ctrl(_TsSys*) {
  scene_movie_play("movie/scene022_01.thp");
  gh_trace("scene tsmovie full-screen movie ended at frame %d", tMOVIE_frame);
  tMOVIE_Open("movie/tv_tennis01.thp");
  tMOVIE_SetPos(319, 197);
  tMOVIE_SetLoop(1);
  tMOVIE_Start();
  gh_trace("scene tsmovie small movie at %d %d", tMOVIE_draw_x, tMOVIE_draw_y);
  for (;;) TsWait(1);
}

void read_main() {}
const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
