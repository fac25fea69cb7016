// Scene module for the door tests ("tsdoor"): sets up the sample field once
// the start-up data (the common model pack among it) is in, plays its
// camera track, opens the plain door pair, then the sub-field pair, and
// closes both, logging each step into the run's trace.
#include "engine/vq_fld_run.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "base/trace.h"

namespace {
constexpr int kSetUp = 20, kOpenPlain = 40, kOpenSub = 70, kClose = 120;
const f32 kPlainPair[3] = {60, 0, 38};
const f32 kSubPair[3] = {100, 0, 2};

void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  for (int frame = 1;; ++frame) {
    _FLD_ENV* f = map_fld_get(0);
    if (frame == kSetUp) {
      map_fld_read("map/test/t01/t01", 0, 0);
      map_fld_set();
      f = map_fld_get(0);
      fld_set_camera_no(f, 1);
      gh_trace("scene tsdoor field %s", f ? "set up" : "missing");
    }
    if (frame == kOpenPlain) gh_trace("scene tsdoor open plain %d", fld_door_open(f, kPlainPair, 1));
    if (frame == kOpenSub) gh_trace("scene tsdoor open sub-field %d", fld_door_open(f, kSubPair, 1));
    if (frame == kClose) {
      gh_trace("scene tsdoor close plain %d", fld_door_open(f, kPlainPair, 3));
      gh_trace("scene tsdoor close sub-field %d", fld_door_open(f, kSubPair, 3));
    }
    camera_track_calc(f);
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
