// STAND-INS until the field display lands: the room-name display only
// leaves a trace line.
#include "base/trace.h"
#include "script/scp_camera.h"

void scp_roomname_disp(s32 n) { gh_trace("stub scp_roomname_disp %d", n); }
void scp_roomname_disp_switch(s32 sw) { gh_trace("stub scp_roomname_disp_switch %d", sw); }
