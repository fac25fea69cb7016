// Exits, doors and arrival links: the ids that carry the player from one
// scene to the next, and the exit switches scripts set. A switch is the
// bit 0 of the exit's link row `flag`, cleared for every exit at each scene
// change (init_work_maplink).
#include <cstdio>
#include <cstring>
#include "engine/vq_fld_run.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "script/scp_chapter.h"
#include "script/scp_if.h"

s32 ScpExitId, ScpDoorId;
s32 scp_map_move_id = -1;
s32 scp_map_next_id = -1;
s32 scp_map_come_id = -1;
s32 ScpMapChangeTime;

namespace {
constexpr s32 kFirstNoMoveExit = 900;  // exits from here on are recorded, never taken
constexpr u8 kExitClosed = 1;
}  // namespace

void scp_map_move_id_set(s32 id) {
  if (id < kFirstNoMoveExit) scp_map_move_id = id;
}
s32 scp_map_move_id_get() { return scp_map_move_id; }
void scp_map_next_id_set(s32 id) { scp_map_next_id = id; }
s32 scp_map_next_id_get() { return scp_map_next_id; }
void scp_map_come_id_set(s32 id) { scp_map_come_id = id; }
s32 scp_map_come_id_get() { return scp_map_come_id; }
s32 scp_map_exit_get() { return ScpExitId; }
void scp_map_exit_clr() { ScpExitId = 0; }
s32 scp_map_door_get() { return ScpDoorId; }
void scp_map_door_clr() { ScpDoorId = 0; }

// The movement asks this for every exit it touches, 900s included: the row
// is looked up without developer lines.
s32 scp_map_exit_check(s32 id) {
  MAPLINK_PARAM_SHEET_LINK_TAG* l = maplink_exit_row(id);
  return l && (l->flag & kExitClosed) ? 1 : 0;
}

void scp_map_exit_sw(s32 id, s32 sw) {
  MAPLINK_PARAM_SHEET_LINK_TAG* l = maplink_exit_row(id);
  if (!l) {
    debug_print_add("scp_map_exit_sw()");
    debug_print_add(" exit_id指定エラー");
    return;
  }
  l->flag = static_cast<u8>(sw ? l->flag | kExitClosed : l->flag & ~kExitClosed);
}

namespace {
_FLD_ENV* current_field() { return CurrentFld ? CurrentFld->fld : nullptr; }
}  // namespace

void scp_map_door_sw(f32 x, f32 y, f32 z, s32 sw) {
  const f32 p[3] = {x, y, z};
  if (_FLD_ENV* fld = current_field()) fld_door_lock(fld, p, sw);
}

void scp_map_door_open(f32 x, f32 y, f32 z, s32 sw) {
  const f32 p[3] = {x, y, z};
  if (_FLD_ENV* fld = current_field()) fld_door_open(fld, p, sw);
}

s32 scp_mapname_change(char* dst, const char* name) {
  if (!dst || !name) return 0;
  const char* to = nullptr;
  if (std::strcmp(name, "scene236") == 0 && flag_bit(1375)) to = "map/dungeon/d08/a_scene236_1.map";
  else if (std::strcmp(name, "scene109") == 0 && flag_bit(1375)) to = "map/dungeon/d08/a_scene109_1.map";
  else if (std::strcmp(name, "scene152") == 0 && get_chapter() >= 45) to = "map/city/c03/sceneq02.map";
  if (!to) return 0;
  std::snprintf(dst, 128, "%s", to);
  return 1;
}
