// Folders a test made for itself: removed when it passes (kept when it fails,
// so that its run can be looked at), by the shared test entry.
#pragma once
#include <filesystem>
#include <vector>

namespace gh_test {

inline std::vector<std::filesystem::path>& dirs_of_this_test() {
  static std::vector<std::filesystem::path> dirs;
  return dirs;
}

inline void remove_when_passed(const std::filesystem::path& dir) { dirs_of_this_test().push_back(dir); }

}  // namespace gh_test
