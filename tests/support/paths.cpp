// The build's folders for the tests (paths.h). The only test unit whose
// text depends on where the checkout lies.
#include "paths.h"

namespace gh_test_paths {
const char* disc_dir() { return GH_PATH_DISC; }
const char* binary_dir() { return GH_PATH_BINARY; }
const char* source_dir() { return GH_PATH_SOURCE; }
}  // namespace gh_test_paths
