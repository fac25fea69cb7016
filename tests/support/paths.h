// Where the build put the synthetic disc, its binaries and the sources.
// Every test unit gets this header first (tests/CMakeLists.txt), and the
// folders come from one unit at run time (paths.cpp), so that a test unit's
// text names no checkout folder and a clone elsewhere reuses its compiled
// form. The names are `const char*` values, not literals: join them with
// `std::string(GH_DISC_DIR) + "/x"`, not by writing `GH_DISC_DIR "/x"`.
#pragma once

namespace gh_test_paths {
const char* disc_dir();
const char* binary_dir();
const char* source_dir();
}  // namespace gh_test_paths

#define GH_DISC_DIR (::gh_test_paths::disc_dir())
#define GH_BINARY_DIR (::gh_test_paths::binary_dir())
#define GH_SOURCE_DIR (::gh_test_paths::source_dir())
