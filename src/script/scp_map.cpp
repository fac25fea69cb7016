// Exits, doors and arrival links: the ids that carry the player from one
// scene to the next, and the exit switches scripts set. A switch is the
// bit 0 of the exit's link row `flag`, cleared for every exit at each scene
// change (init_work_maplink).
#include "game/debug_print.h"
#include "game/p_param.h"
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
