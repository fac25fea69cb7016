// STAND-INS until the message window and the field display land: the
// advance check reads the first virtual pad as the window will, the
// room-name display only leaves a trace line.
#include "script/scp_camera_stubs.h"
#include "base/trace.h"
#include "game/u_pad.h"
#include "script/scp_camera.h"

s32 MessageSendTrgCheck() {
  const _MPAD_DATA& p = MPadData[0];
  const s32 r = ((p.trg & (0x8u | 0x10u)) || (p.cnt & 0x2200u)) ? 1 : 0;
  if (r) gh_trace("stub MessageSendTrgCheck 1");
  return r;
}

void scp_roomname_disp(s32 n) { gh_trace("stub scp_roomname_disp %d", n); }
void scp_roomname_disp_switch(s32 sw) { gh_trace("stub scp_roomname_disp_switch %d", sw); }
