// Declarations of the map-sheet operations the scene entry calls; their unit
// (game/p_param_map.cpp) is being built beside this one. The lead moves
// these into game/p_param.h.
#pragma once
#include "engine/types.h"
#include "game/p_param_rows.h"

// Writes the full map path of a local map name into out (128 bytes) and
// returns 1, or 0 when no map-link row names it.
s32 get_fld_name_local(char* out, const char* name);
// Makes the row the current map-flag row (null: nothing).
void curset_MAPFLAG_PARAM_SHEET(MAPFLAG_PARAM_SHEET_TAG* row);
// Learns the row's move pack; sets the row's GPS map point flag.
void movepack_learning(MAPFLAG_PARAM_SHEET_TAG* row);
void gps_map_point_record(MAPFLAG_PARAM_SHEET_TAG* row);
