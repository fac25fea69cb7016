// Declaration of the arrival id of the map moves; its unit
// (script/scp_map.cpp) is being built beside this one. The lead moves it
// into script/scp_if.h.
#pragma once
#include "engine/types.h"

// The arrival link of the current scene, -1 none.
extern s32 scp_map_come_id;
