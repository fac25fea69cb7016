// The editor scene "tseditor" (tests/support/scenes/editor_test.cpp) run
// through the loader with the input of tests/scene/editor.txt: its
// transcript is the hand-written one, the editor's steps come in order in
// the trace with the prints, and its pictures are the pinned ones.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, ThePlacementAndCameraEditorsOfTheTestScene) {
  const fs::path dir = gh_test::temp_dir("editor");
  std::string shots = "--screenshot-dir " + dir.string();
  for (int f : {110, 120, 130, 140, 150, 235}) shots += " --screenshot " + std::to_string(f);
  const gh_test::SceneRun run{"tseditor", {}, {}, gh_test::scene_input("editor.txt"), 330, shots};
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "tseditor"));
  // The player lifted by 0.3 then grounded (the floor is at 0), its row
  // printed with its heading 0x8000 and talk radius 20; the character walked
  // ten frames along the stick (east as the follow camera sees it, a at
  // 2.0344 rad: heading 21220 + 0x8000), grounded and printed; released, the
  // player edited again; the camera editor's keys go in after the scene's
  // three; the track shortened from 60 to 40 frames and played to its end.
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", {
      "tseditor position editor frame 108",
      "editor mode position",
      "editor mode position POS ROT",
      "editor mode position OTHER",
      "editor grounded 2000 0.000",
      " { 10.000f, 0.000f, 20.000f, 32768 }, 20.000",
      "editor mode position TALK",
      "editor mode position CHARA SELECT",
      "editor edits 7",
      "editor grounded 7 0.000",
      " { -1.056f, 0.000f, 5.528f, 53988 }, 20.000",
      "tseditor released 7 frame 180",
      "editor object gone, edits 2000",
      "tseditor script camera frame 195",
      "editor mode off",
      "tseditor editor left frame 196 switch 0",
      "tseditor camera editor frame 201 track at 5.0",
      "editor mode camera",
      "editor key inserted 1 of 4",
      "editor key inserted 2 of 5",
      "editor key inserted 3 of 6",
      "SCP_EVENT_CAMERA_WORK event_cam_data_00 = {",
      "\t6, // int\t\tkey_n;",
      "editor test play 6 40",
      "event camera track ended",
      "editor test play ended 40.0",
      "tseditor follow camera frame 310",
      "editor mode position",
      "editor mode off",
      "tseditor editor left frame 322 track 1 at 5.0 keys 6 end 40.0",
      "tseditor player at 10.000 0.000 20.000 talk 20.500",
  }));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // "SCRIPT POS" in its box with no mode and beside it each mode's label
  // (POS ROT, OTHER, TALK, CHARA SELECT); "SCRIPT CAM" with its three lines
  // and the marker cube at the target.
  if (!gh_test::expect_run_shots(dir.string(), {{110, 0xe034424f40a712a3ull},
                                                 {120, 0xd563191cee805d8aull},
                                                 {130, 0xaaeab417d14b1f3dull},
                                                 {140, 0x1b0eb7d8caf3f9a9ull},
                                                 {150, 0xa28dfd6111bdb5b7ull},
                                                 {235, 0xf05845e7abaf2935ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);

}
}  // namespace
