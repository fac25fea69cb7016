// The dolphin ride's set-up, which the dolphin scenes define themselves.
#include "base/dev_line.h"
#include "scp_src/common/scene.h"

SCP_LIB void scp_init_func_iruka() { gh_dev_line("scp_init_func_iruka: this scene has no dolphin ride"); }
