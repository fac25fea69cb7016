// The read-ahead of the next map: near an exit with a map-link row, the
// destination map and its scene module are read while the player walks, so
// that the scene change finds them loaded. The row is searched in a
// background function; the control pass picks its result up.
#include <cstdio>
#include "battle/btl_if.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_ctrl.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/obj.h"

s32 map_next_read_proc;
s32 nm_exit_id;
MAPLINK_PARAM_SHEET_LINK_TAG* nm_link;
char nm_str[128];
char nm_str2[128];

namespace {
constexpr s32 kSearchStack = 0x1000;
constexpr s32 kExitNoLink = 900;  // exits from here up lead nowhere

void nm_search(void*) { nm_find_maplink(); }

// The destination's scene module, unless it is loaded already. A name the
// scene change would refuse is not read: it would load the fallback scene
// under a name nobody asks for.
void preload_scene(const char* local) {
  char name[sizeof nm_str2 + 16];
  std::snprintf(name, sizeof name, "scp_src/%s", local);
  if (!main_func_name_ok(name)) {
    debug_print_addf("read-ahead scene name refused: %.*s", kMainFuncNameSize, name);
    return;
  }
  if (!main_func_dll_find(name)) main_func_dll_read(name, 0);
}
}  // namespace

s32 nm_find_maplink() {
  nm_link = find_maplink(nm_str, nm_str2, nm_exit_id);
  map_next_read_proc = 1;
  return 0;
}

void map_next_read() {
  if (!Player1 || (GameFlag & GAME_FLAG_NO_PREFETCH)) {
    map_next_read_proc = 0;
    return;
  }
  const s32 e = obj_get_exit_near(Player1);
  nm_exit_id = e;
  if (e == 0 || e >= kExitNoLink || e == GameEnv2.next_read_id) {
    map_next_read_proc = 0;
    return;
  }
  vq_heap_reset_current();
  if (map_next_read_proc == 0 && BgFuncFind(nm_search) == 0) {
    nm_link = nullptr;
    BgFuncEntry(nm_search, 0, nullptr, kSearchStack);
  }
  if (map_next_read_proc != 1) return;
  if (nm_link) {
    _FsAllocWXCansel();
    map_fld_read(nm_str, 1, 0);
    preload_scene(nm_str2);
    current_floor_enemy_read();
  } else {
    map_next_read_proc = 0;
  }
  GameEnv2.next_read_id = nm_exit_id;
}
