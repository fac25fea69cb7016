// gamehost with the movie test scene in place of the map viewer: the
// full-screen movie plays to its last frame, a new picture at most every
// second retrace, then the small movie loops at its place.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(SceneRun, MovieScenePlaysBothDiscMovies) {
  fs::path dir = gh_test::temp_dir("scene_movie");
  fs::path trace = gh_test::run_scene_on_disc_copy(dir, "tsmovie", 200);
  ASSERT_FALSE(trace.empty());
  std::vector<std::string> lines = gh_test::read_lines(trace);
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("movie open movie/scene022_01.thp 640x480 frames 30"));
  EXPECT_TRUE(has("scene tsmovie full-screen movie ended at frame 29"));
  EXPECT_TRUE(has("movie open movie/tv_tennis01.thp 320x240 frames 30"));
  EXPECT_TRUE(has("scene tsmovie small movie at 159 77"));
  // Pictures of the first movie: 0..29 in order, each new one at least two
  // retraces after the one before.
  std::regex re(R"(movie frame (\d+) retrace (\d+))");
  std::vector<int> pictures;
  unsigned last = 0;
  for (const std::string& l : lines) {
    std::smatch m;
    if (!std::regex_match(l, m, re)) continue;
    const int n = std::stoi(m[1]);
    const unsigned r = unsigned(std::stoul(m[2]));
    if (pictures.size() < 30 && (pictures.empty() || pictures.back() != n)) {
      if (!pictures.empty()) {
        EXPECT_GE(r - last, 2u) << "picture " << n;
      }
      pictures.push_back(n);
      last = r;
    }
  }
  std::vector<int> want(30);
  for (int i = 0; i < 30; ++i) want[size_t(i)] = i;
  EXPECT_EQ(pictures, want);
  fs::remove_all(dir);
}
