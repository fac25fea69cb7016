// The breakfast event of the hotel's module; other modules with the
// escalator row have none.
#include "base/dev_line.h"
#include "scp_src/common/scene.h"

SCP_LIB void event_tyousyokuken() { gh_dev_line("event_tyousyokuken: this scene has no breakfast event"); }
