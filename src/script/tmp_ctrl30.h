// Declarations of the exit and arrival ids that the map moves use; their
// unit (script/scp_map.cpp) is being built beside this one. The lead moves
// these into script/scp_if.h.
#pragma once
#include "engine/types.h"

// The pending exit, -1 when none.
s32 scp_map_move_id_get();
// Arrival id for the coming scene (the exit link where the party is
// placed), -1 none.
extern s32 scp_map_next_id;
void scp_map_next_id_set(s32 id);
s32 scp_map_next_id_get();
// FrameCtrlCount at the end of the last scene entry.
extern s32 ScpMapChangeTime;
