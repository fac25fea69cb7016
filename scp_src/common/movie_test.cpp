// The developer menu's movie scene "movie_test": plays the disc's full-screen
// movie once, then goes back to the map viewer "scene268" on the current
// field.
#include "game/main_f.h"
#include "scp_src/common/scene_movie.h"

namespace {
void main_ctrl(_TsSys*) {
  scene_movie_play("movie/scene022_01.thp");
  main_func_change2("scene268", 3, 30, 50, 1);
  for (;;) TsWait(1);
}

void read_main() {}
const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
