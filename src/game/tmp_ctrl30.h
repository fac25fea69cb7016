// Declarations of the map-sheet lookups and the leader's pad movement that
// the field loop and the map moves call; their units are being built beside
// this one. The lead moves these into game/p_param.h and game/obj_move.h.
#pragma once
#include "engine/types.h"
#include "game/p_param_rows.h"

struct _OBJECT;

// The exit row of exit_id for the current field, or null; fills path_out
// with the destination map path and name_out with its local name (each 128
// bytes, either may be null).
MAPLINK_PARAM_SHEET_LINK_TAG* find_maplink(char* path_out, char* name_out, s32 exit_id);
// Clears the flag byte of every link row (every exit open).
void init_work_maplink();

// The leader's pad movement: 0 no movement, 1 moved by the pad, 2 moved by
// a sliding floor only.
s32 obj_pad_move(_OBJECT* obj, s32 rot_set);
// 1 and dst[0] = stick angle in radians, dst[1] = its length when the
// leader may move, else 0.
s32 obj_pad_move_get(_OBJECT* obj, f32 dst[4]);

// Test hook of the stand-in find_maplink: the exit rows it answers from (at
// most 8), each {exit id, destination path, destination name}.
struct TmpCtrl30Link {
  s32 exit_id;
  const char* path;
  const char* name;
};
void tmp_ctrl30_links_set(const TmpCtrl30Link* links, s32 n);
