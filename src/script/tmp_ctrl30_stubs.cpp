// STAND-IN until merged: the exit and arrival ids of the map moves.
#include "script/tmp_ctrl30.h"
#include "script/scp_if.h"

s32 scp_map_move_id_get() { return scp_map_move_id; }
s32 scp_map_next_id = -1;
void scp_map_next_id_set(s32 id) { scp_map_next_id = id; }
s32 scp_map_next_id_get() { return scp_map_next_id; }
s32 ScpMapChangeTime;
