// STAND-IN until merged: the arrival id of the map moves.
#include "script/tmp_scene30.h"

s32 scp_map_come_id = -1;
