// Scene module for the field-object tests ("tsobj"): on the sample field it
// places a leader and a follower and two props, links the party into the
// walk, waits for the fade, releases the props by id and the follower, and
// logs each step into the run's trace.
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "base/trace.h"

namespace {
constexpr int kSetUp = 20;
const f32 kLeaderAt[4] = {10, -5, 20, 1};
const f32 kFollowerAt[4] = {5, -5, 20, 1};
const f32 kPropAt[4] = {30, -5, 10, 1};

void read_main() {}

void log_party(const char* step, const _OBJECT* a, const _OBJECT* b) {
  gh_trace("scene tsobj %s leader %d fading %d follower %d fading %d live %d", step, a->motnum, a->motlnk.p != nullptr,
           b->motnum, b->motlnk.p != nullptr, total_obj_max);
}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  for (int frame = 0; frame < kSetUp; ++frame) TsWait(1);
  map_fld_read("map/test/t01/t01", 0, 0);
  map_fld_set();
  _OBJECT* leader = obj_create_set(2000, 2001, 0, kLeaderAt, 0);
  _OBJECT* follower = obj_create_set(2000, 2002, 0, kFollowerAt, 0);
  obj_create_set(7, 2003, 1, kPropAt, 0);
  obj_create_set(7, 2003, 1, kPropAt, 0);
  if (!leader || !follower) {
    gh_trace("scene tsobj no party");
    for (;;) TsWait(1);
  }
  leader->stat |= 0x348002E;
  follower->stat |= 0x2480026;
  Player1 = leader;
  obj_motion_set(leader, OBJ_MOTNUM_STAND);
  TsWait(1);
  gh_trace("scene tsobj leader y %.1f", double(leader->pos[1]));
  obj_motion_link(leader, OBJ_MOTNUM_WALK);
  log_party("linked", leader, follower);
  TsWait(3);
  log_party("faded", leader, follower);
  obj_id_release(7);
  obj_release(follower);
  obj_release(follower);
  log_party("released", leader, follower);
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
