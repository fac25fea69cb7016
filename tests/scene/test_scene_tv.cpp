// The TV from tst01's menu under scripted input (set-up scene tsst16, which
// allows the TV and enters tst01; input tests/scene/tv_tsst16.txt): programme 2's
// first episode with its pictures, programme 20's movie episode and the
// first dance lesson on its stage, the field as it was afterwards. The
// transcript from tst01's arrival on is tests/scene/tv.expected (what comes
// before it is tst01's sample state); the set with a picture, with a movie
// frame and the stage mid-lesson are pinned.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

constexpr int kFrames = 1700;
constexpr char kArrival[] = "scene scp_src/tst01 map map/test/t01/tst01 link 0";

// The transcript's lines from tst01's arrival on, written beside it.
fs::path from_arrival(const fs::path& dir) {
  const std::vector<std::string> lines = gh_test::read_lines(dir / "transcript.txt");
  const fs::path out = dir / "transcript_tv.txt";
  std::ofstream f(out);
  bool on = false;
  for (const std::string& l : lines) {
    on = on || l == kArrival;
    if (on) f << l << '\n';
  }
  return out;
}

// The trace's value after `prefix` on its lines, in order.
std::vector<std::string> after(const fs::path& trace, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : gh_test::read_lines(trace))
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

TEST(SceneRun, TvPlaysPicturesAMovieAndTheDanceLesson) {
  const fs::path dir = gh_test::temp_dir("tv");
  const std::string input = gh_test::scene_input("tv_tsst16.txt");
  ASSERT_FALSE(input.empty());
  const std::string shots =
      "--screenshot 315 --screenshot 450 --screenshot 900 --screenshot 1400 --screenshot 1690 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsst16", {}, {}, input, kFrames, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(from_arrival(dir), "tv"));
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"menu page 21 play programme 2 episode 1 mode 0", "tv episode slot 20",
              "tv picture tv_common_003 pack 0 handle 1", "tv picture tv_cat_dream_001 pack 1 handle 2",
              "tv picture tv_cat_dream_003 pack 1 handle 3", "tv picture tv_cat_dream_001 pack 1 handle 4",
              "tv picture tv_common_001 pack 0 handle 5", "tv watched programme 2 episode 1",
              "menu page 21 play programme 20 episode 1 mode 1", "tv episode slot 380",
              "tv watched programme 20 episode 1", "menu page 21 play programme 13 episode 1 mode 0",
              "tv episode slot 240", "tv stage in, dancer shown", "tv dance motion 212", "tv dance motion 118",
              "tv dance motion 201", "tv dance motion 202", "tv dance motion 203", "tv dance motion 204",
              "map freed map/city/c03/scene010_dance", "tv watched programme 13 episode 1"}));
  // Either of the programme's movies, both on the disc, looped until the
  // last message closes.
  const std::vector<std::string> movie = after(trace, "tv movie ");
  ASSERT_EQ(movie.size(), 1u);
  EXPECT_TRUE(movie[0] == "movie/tv_tennis01.thp opened" || movie[0] == "movie/tv_tennis02.thp opened") << movie[0];
  // tst01 as it was: its field, the leader where it stood, the follow
  // camera, every object's height.
  const std::vector<std::string> from = after(trace, "tv stage from: "), out = after(trace, "tv stage out: ");
  ASSERT_EQ(from.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], from[0]);
  EXPECT_EQ(from[0].rfind("field map/test/t01/tst01, ", 0), 0u) << from[0];
  EXPECT_EQ(after(trace, "tv stage heights "), std::vector<std::string>{"15 of 15"});
  gh_test::expect_no_dev_lines(trace);
  // 315: the channel list of tst01's region, six programmes all marked
  // unwatched, the cursor and highlight on programme 2 ("ネコの夢"), its
  // texts below; 1690: the set's eight bars, the window closed, after the
  // lesson, "ダンス教室" and "０１" ending inside the right edge; 450: the set
  // with tv_common_003 (red stripes, white frame) over the bars, "ドラマ" and
  // "ネコの夢" "０１" at the right, message 851005 printing; 900: the episode
  // the day's draw put on air (tv_tennis01), its bars and white mark over the
  // set, "スポーツ", "テニス中継" at the right, no number, message 869007;
  // 1400: the stage, the dancer facing the camera before the dark back wall,
  // the two footlights at the lower corners, message 862009 in the window.
  if (!gh_test::expect_run_shots(dir.string(), {{315, 0x51832d1428501729ull}, {450, 0x5ce39ac29ac87ff3ull}, {900, 0xc66d5b3f368edd3cull}, {1400, 0xf26fb7651e32e6b1ull}, {1690, 0xac099b44e7971149ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
