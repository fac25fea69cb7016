// The room-name display's script operations: forwarded to the field
// overlays.
#include "script/scp_camera.h"
#include "ui/n_field.h"

void scp_roomname_disp(s32) { RoomNameDisplay(); }
void scp_roomname_disp_switch(s32 sw) { RoomNameDisplaySwitch(sw); }
