// A scene whose player script waits on func_flag (SCP_PC_FUNC_FLAG): its
// entry table hands out that pc_func and the module's func_flag.
#include "scp_src/common/scene.h"
#include "tests/support/modules/modpcflag.h"

SCP_PC_FUNC_FLAG()

namespace {
const ModPcFlagEntry entry = {pc_func, &func_flag};
}  // namespace

SCP_DLL_ENTRY(entry)
