// The developer menu's movie scene "movie_test": plays the disc's full-screen
// movie once, then goes back to the start scene "m_null" (the map viewer on
// the current field).
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "platform/jx_movie.h"

namespace {
void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  tMOVIE_Open("movie/scene022_01.thp");
  tMOVIE_Start();
  while (tMOVIE_IsPlay()) TsWait(1);
  main_func_change2("m_null", 3, 30, 50, 1);
  for (;;) TsWait(1);
}

void read_main() {}
const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
