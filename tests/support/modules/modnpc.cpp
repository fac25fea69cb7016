#include "scp_src/common/scene.h"
#include "tests/support/modules/modnpc.h"

#if MODNPC_OWN
// This scene's own first character: it takes the talk and keeps it.
void npc1_func(_TsSys*) { func_flag = 1; }
// And its own motion set-up: it only records the motion.
void scp_set_motion_init(_OBJECT*, s32 mot, s32, s32) { func_flag = mot; }
#endif

namespace {
const ModNpcEntry entry = {npc1_func, npc2_func, scp_obj_move_npos, &func_flag, &sib_petmsg, &init_func_flag,
                          scp_set_motion_init};
}  // namespace

SCP_DLL_ENTRY(entry)
