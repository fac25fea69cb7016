// The message test scene (tsmsg): every message operation through the
// export list, answered by scripted input; its transcript is the one
// written by hand, and its trace has the window's lines and the hooks in
// the order they must come.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

// The trace is UTF-8; narrow literals here are Shift-JIS.

// A classic controller on remote 0: A to acknowledge and to decide, B (the
// refused cancel), up one word.
constexpr const char* kInput =
    "130 wpad0 - ext=classic classic=A\n"
    "155 wpad0 - classic=A\n"
    "195 wpad0 - classic=A\n"
    "220 wpad0 - classic=A\n"
    "255 wpad0 - classic=B\n"
    "260 wpad0 - classic=UP\n"
    "265 wpad0 - classic=A\n"
    "310 wpad0 - classic=A\n"
    "335 wpad0 - classic=A\n"
    "355 wpad0 - classic=A\n"
    "380 wpad0 - classic=A\n";

TEST(SceneRun, MessageSceneTranscriptAndWindowLinesInOrder) {
  const fs::path dir = gh_test::temp_dir("msg_talk");
  ASSERT_EQ(gh_test::run_scene(dir, {"tsmsg", {}, {}, kInput, 440, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "msg_talk"));
  // Each line begins with its needle and comes after the one before.
  const std::vector<std::string> order = {
      utf8(u8"msg slot 12 ３"), "msg start 480001 flg 0", "transcript", "se load 3 4", "se play 85", "se play 86", "se play 81",
      "se play 87", "msg page 480001 done", "msg ack", "msg start 480002 flg 7", "msg page 480002 done",
      "msg ack", "msg start 480003 flg 128", "msg ack", "msg start 480004 flg 0", "se play 78",
      "msg choice 2 words -> 1", "msg start 480005 flg 0", "se play 84", "se play 80", "se play 78",
      "msg choice 4 words -> 1", utf8(u8"msg slot 3 －７"), utf8(u8"msg slot 4 ソ表"), "msg start 480010 flg 0", "msg ack",
      "msg start 480002 flg 24", "msg page 480002 done", "msg ack", "msg start 480011 flg 0", "msg queue 480012", "msg page 480011 done", "msg start 480012 flg 0",
      "msg page 480012 done", "msg close"};
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  size_t at = 0;
  for (const std::string& want : order) {
    while (at < trace.size() && trace[at].rfind(want, 0) != 0) ++at;
    ASSERT_LT(at, trace.size()) << "no \"" << want << "\" in order";
    ++at;
  }
  for (const std::string& l : trace) {
    EXPECT_NE(l.rfind("msg slot 40", 0), 0u) << "slot 40 lies outside the table";
    EXPECT_NE(l.rfind("msg start 0 ", 0), 0u) << "message 0 shows nothing";
  }
  fs::remove_all(dir);
}

// The window on screen, textured from the menu pack (looked at): mid-typing (95, Nel's hearts fading
// in); the whole sample page with Nel's hearts at point 3 (four full, four
// empty) while the page-end cursor waits (125); the centred line (150, the
// hearts fading out); the right-aligned third line (192); the yes/no box
// (219); the four-word box on its first word (252); the centre window
// without frame (330); the window half faded after the close (384). The
// page-end cursor (a gold arrowhead under the window, blinking) shows in
// 150, 192, 330 and, fading, 384.
TEST(SceneRun, MessageScenePictures) {
  const fs::path dir = gh_test::temp_dir("msg_talk_shots");
  std::string extra = "--screenshot-dir " + dir.string();
  for (int f : {95, 125, 150, 192, 219, 252, 330, 384}) extra += " --screenshot " + std::to_string(f);
  ASSERT_EQ(gh_test::run_scene(dir, {"tsmsg", {}, {}, kInput, 390, extra}), 0);
  if (!gh_test::expect_run_shots(dir.string(), {{95, 0xd10631e823fc24e3}, {125, 0x74b0c51305247ee8},
                                                {150, 0x45fe3b2d2c39c825}, {192, 0x51a7e8aacaf34cb0},
                                                {219, 0x0cf4761c7773738f}, {252, 0x08bb1752b224f183},
                                                {330, 0x0c45e88694474e5f}, {384, 0x321e2abea2dd69e3}}))
    GTEST_SKIP() << "no graphics";
  fs::remove_all(dir);
}

// The first page starts on frame 77; its text arrives once its first sound
// has played, and the window fades in from the frame after (89): no frame
// shows the page's text without its window. Frame 84 is the screen before;
// a point of the window clear of the text tells whether the window is
// drawn, the bright pixels of the first line whether text is.
TEST(SceneRun, MessageTextComesWithItsWindow) {
  const fs::path dir = gh_test::temp_dir("msg_window_first");
  std::string extra = "--screenshot-dir " + dir.string();
  for (int f = 84; f <= 92; ++f) extra += " --screenshot " + std::to_string(f);
  ASSERT_EQ(gh_test::run_scene(dir, {"tsmsg", {}, {}, "", 93, extra, true}), 0);
  gh_test::Shot field;
  if (!gh_test::read_shot((dir / "frame84.png").string(), field)) GTEST_SKIP() << "no graphics";
  auto window_drawn = [&](const gh_test::Shot& s) {
    return !std::equal(s.at(600, 420), s.at(600, 420) + 3, field.at(600, 420));
  };
  bool text_seen = false;
  for (int f = 85; f <= 92; ++f) {
    gh_test::Shot s;
    ASSERT_TRUE(gh_test::read_shot((dir / ("frame" + std::to_string(f) + ".png")).string(), s));
    const bool text = gh_test::bright_span(s, 30, 600, 340, 366).first < s.w;
    EXPECT_TRUE(!text || window_drawn(s)) << "frame " << f << ": text without its window";
    text_seen = text_seen || text;
  }
  EXPECT_TRUE(text_seen);
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
