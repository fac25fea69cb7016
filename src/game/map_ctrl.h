// The player's control on a map field (game/map_ctrl.cpp), the read-ahead
// of the next map near an exit (game/map_next.cpp; map_next_read itself is
// declared with the control pass in game/obj.h) and the bee-hive event
// (game/map_hive.cpp). See docs/map_ctrl.md.
#pragma once
#include "base/types.h"
#include "game/p_param_rows.h"

// Pad to movement, menus, hover board, exits, encounters and idle motions
// of the player. Task code: it yields while the player walks.
void map_ctrl_func();
// The background search of the read-ahead: the exit row of nm_exit_id.
s32 nm_find_maplink();
// 1 when the player walked into a bee hive and its event ran, else 0. Task
// code: it yields.
s32 move_hit_eve();

// Read-ahead state: 1 once the search has finished (0 no result); the exit
// being read ahead; the row found (null none); the destination map path and
// scene name the search wrote.
extern s32 map_next_read_proc;
extern s32 nm_exit_id;
extern MAPLINK_PARAM_SHEET_LINK_TAG* nm_link;
extern char nm_str[128];
extern char nm_str2[128];

// Control ticks a player must stand still before the idle motions start.
inline constexpr s32 kMapIdleTicks = 200;
// Forgets the idle counters (tests).
void map_ctrl_idle_reset();
