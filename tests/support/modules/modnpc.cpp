#include "scp_src/common/scene.h"
#include "tests/support/modules/modnpc.h"

#if MODNPC_OWN
// This scene's own first character: it takes the talk and keeps it.
void npc1_func(_TsSys*) { func_flag = 1; }
#endif

namespace {
const ModNpcEntry entry = {npc1_func, npc2_func, scp_obj_move_npos, &func_flag, &sib_petmsg, &init_func_flag};
}  // namespace

SCP_DLL_ENTRY(entry)
