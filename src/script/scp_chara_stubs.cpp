// STAND-INS for the runtime services the scene entry and the player's script
// call, until their units are built: each leaves a trace line and does
// nothing else.
#include "game/obj.h"
#include "base/trace.h"
#include "script/scp_chara.h"
#include "script/scp_hover.h"

void scp_elv_out_obj(_OBJECT*) { gh_trace("stub scp_elv_out_obj"); }
void scp_chara_entry_stub_elevator(s32 arrival) { gh_trace("stub elevator arrival %d", arrival); }
