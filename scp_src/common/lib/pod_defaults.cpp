// The pod scripts only some modules have: the landing site's ride and the
// special pod's. The library's defaults only add a development line.
#include "base/dev_line.h"
#include "scp_src/common/scene.h"

SCP_LIB void podworld_func(_TsSys*) { gh_dev_line("podworld_func: this scene has no pod landing site"); }
SCP_LIB void podgate2_sp_func(_TsSys*) { gh_dev_line("podgate2_sp_func: this scene has no special pod"); }
