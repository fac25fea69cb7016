// STAND-IN until merged: the map jump belongs to the field loop's unit.
#include "host/trace.h"
#include "script/scp_if.h"

void scp_map_jump2(const char* map_name, s32 id, s32 time, s32 time2) {
  gh_trace("stub scp_map_jump2 %s %d %d %d", map_name, id, time, time2);
}
