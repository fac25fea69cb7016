// Saving and loading in gamehost runs on flash memory of their own, with
// the save test scene tssave in place of tst01 (its field, so its saves
// name tst01 and load into it again): in run A a talk to its keeper takes
// money, sets two flags and saves through `scp_start_save`, which writes
// slot 0, writes it again after the overwrite question and answers 1
// (save_load_a.expected); run B, a new process on run A's flash, loads it
// through the developer menu's load page, and the saved money, flags and
// party come back with the leader where it stood (save_load_b.expected);
// run C enters the same save with --load-slot. The first scene after each
// load re-applies the saved settings.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tools/lib/save_writer.h"

namespace {
namespace fs = std::filesystem;

// The developer menu (Z) from a spot with nobody to talk to in front: up
// twice wraps its list to SaveLoad, A enters it; the save list's Save (or,
// a step down, Load) starts the page; two B close the lists while the page
// opens (it takes no keys before its fade-in).
std::string developer_menu(bool load) {
  return std::string("270-280 pad0 - stick=-127,0\n320 pad0 Z\n330 pad0 UP\n340 pad0 UP\n350 pad0 A\n") +
         (load ? "355 pad0 DOWN\n" : "") + "360 pad0 A\n366 pad0 B\n372 pad0 B\n";
}

// A run of the save test scene as tst01, on its own flash memory.
gh_test::SceneRun save_scene_run(const std::string& scene, const std::string& input, int frames,
                                 const std::string& extra) {
  gh_test::SceneRun run{scene, {}, {{"dll/scp_src/tst01.dll", gh_test::scene_module_bytes("tssave")}}, input, frames,
                        extra};
  run.linked = true;
  return run;
}

TEST(SceneRun, SaveLoadSavesInTst01AndLoadsItInANewRun) {
  const fs::path dir = gh_test::temp_dir("save_load");
  // Run A: two frames south, A talks to the keeper; the page opens on
  // empty slots: decide writes slot 0 (its notice passed by A), decide
  // again asks, UP takes "上書きする", decide writes it again, B closes
  // and the keeper's talk ends.
  const std::string a =
      "90-91 pad0 - stick=0,-127\n120 wpad0 A\n180 pad0 A\n210 pad0 A\n220 pad0 A\n225 pad0 UP\n230 pad0 A\n"
      "260 pad0 A\n290 pad0 B\n";
  const fs::path run_a = dir / "a";
  fs::create_directories(run_a);
  ASSERT_EQ(gh_test::run_scene(run_a, save_scene_run("tst01", a, 340,
                                                     "--screenshot 175 --screenshot 227 --screenshot-dir " +
                                                         run_a.string())),
            0);
  EXPECT_TRUE(gh_test::transcript_matches(run_a / "transcript.txt", "save_load_a"));
  EXPECT_TRUE(gh_test::lines_in_order(run_a / "trace.txt",
                                      {"menu page 45 mode 36", "menu page 45 check", "menu page 45 slot 0 state 1",
                                       "save fill slot 0 count 1 field tst01 bgm -1", "save write slot 0 count 1",
                                       "menu page 45 slot 0 state 2", "menu page 45 overwrite yes",
                                       "save write slot 0 count 2", "tssave save: 1"}));
  gh_test::expect_no_dev_lines(run_a / "trace.txt");

  // Run B on run A's flash: the page starts on slot 0, the newest; the
  // leader, walked west meanwhile, stands again where it saved.
  const std::vector<std::string> loaded = {"loaded party 0 at -6.0 0.0 4.0 rot 32769",
                                           "loaded settings snd 0 bgm 5 se 5 wall 1 (had 1) music -1"};
  const fs::path run_b = dir / "b";
  fs::create_directories(run_b);
  fs::copy(run_a / "nand", run_b / "nand", fs::copy_options::recursive);
  ASSERT_EQ(gh_test::run_scene(run_b, save_scene_run("tst01", developer_menu(true) + "420 pad0 A\n", 580,
                                                     "--screenshot 415 --screenshot-dir " + run_b.string())),
            0);
  EXPECT_TRUE(gh_test::transcript_matches(run_b / "transcript.txt", "save_load_b"));
  std::vector<std::string> b_lines = {"menu page 46 mode 37", "menu page 46 slot 0 state 2", "load slot 0: 1",
                                      "scene request scp_src/tst01 mode 3"};
  b_lines.insert(b_lines.end(), loaded.begin(), loaded.end());
  EXPECT_TRUE(gh_test::lines_in_order(run_b / "trace.txt", b_lines));

  // Run C: the same save from the command line.
  const fs::path run_c = dir / "c";
  fs::create_directories(run_c);
  fs::copy(run_a / "nand", run_c / "nand", fs::copy_options::recursive);
  ASSERT_EQ(gh_test::run_scene(run_c, save_scene_run("", "", 170, "--load-slot 0")), 0);
  std::vector<std::string> c_lines = {"load slot 0: scp_src/tst01"};
  c_lines.insert(c_lines.end(), loaded.begin(), loaded.end());
  EXPECT_TRUE(gh_test::lines_in_order(run_c / "trace.txt", c_lines));
  const std::string c_transcript = gh_test::slurp(run_c / "transcript.txt");
  for (const char* line : {"flag 1300 on\n", "flag 1302 on\n", "money 0 -> 655\n", "party 1 0 -> 2\n"})
    EXPECT_NE(c_transcript.find(line), std::string::npos) << line << c_transcript;

  // A 175: page 45, every slot empty, the current game below;
  // A 227: slot 0 saved, its details (both members), the overwrite
  // question on it; B 415: page 46 with its title and prompt, slot 0
  // saved and its details.
  bool shots = gh_test::expect_run_shots(run_a.string(), {{175, 0x044373dbbfb442f4ull}, {227, 0xbdff2afc8e120667ull}});
  shots = gh_test::expect_run_shots(run_b.string(), {{415, 0x96ffe82764771ab9ull}}) && shots;
  if (!shots) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// A slot file of the game some days in, saved with this counter and
// version, as the bytes a run's flash memory is given.
std::string save_load_run_mid_slot(u32 save_cnt, float ver) {
  static _GAME_ENV env;
  save_env_mid_game(env);
  env.headline.save_cnt = save_cnt;
  env.headline.save_data_ver = ver;
  const std::vector<u8> bytes = save_image(env);
  return std::string(bytes.begin(), bytes.end());
}

// Page 45 over slots of every kind: slot 0 saved, slot 1 cut to 40 bytes
// (broken), slot 2 of version 0.13, the rest empty. The opening asks to
// delete the broken file and then the old version's data: up and A keep
// both, and the old slot lists as a saved one.
TEST(SceneRun, SavePageListsSlotsOfEveryKind) {
  const fs::path dir = gh_test::temp_dir("save_page_kinds");
  std::string broken = save_load_run_mid_slot(3, GAME_SAVE_DATA_VER);
  broken.resize(40);
  const std::string input = developer_menu(false) + "400 pad0 UP\n410 pad0 A\n480 pad0 UP\n490 pad0 A\n540 pad0 A\n";
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 590, "--screenshot 580 --screenshot-dir " + dir.string(),
                                     false, {{0, save_load_run_mid_slot(4, GAME_SAVE_DATA_VER)}, {1, broken},
                                             {2, save_load_run_mid_slot(2, 0.13f)}}}),
            0);
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"menu page 45 mode 36", "msg start 999016 flg 0", "msg choice 2 words -> 0",
                                       "menu page 45 check", "msg start 999304 flg 0", "menu page 45 purge no"}));
  EXPECT_EQ(gh_test::slurp(dir / "nand/title/00010000/54415652/data/tavrin_usr01").size(), 40u);
  // 580: the lines "1：<leader> 12日", "2：破損データです", "3：<leader> 12日",
  // 4 to 8 "データはありません", slot 0's details, the current game below.
  if (!gh_test::expect_run_shots(dir.string(), {{580, 0x2830b7c4618151dbull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// A home folder with no file left to make and no save: the opening's check
// shows the file notices, "start without saving" and then yes to going on
// without saving are taken; the page then refuses every slot (84).
TEST(SceneRun, SavePageWhenSavingIsImpossible) {
  const fs::path dir = gh_test::temp_dir("save_page_off");
  const fs::path home = dir / "nand/title/00010000/54415652/data";
  fs::create_directories(home);
  for (int i = 0; i < 32; ++i) std::ofstream(home / ("other" + std::to_string(i))) << "x";
  const std::string input = developer_menu(false) + "400 pad0 A\n430 pad0 UP\n440 pad0 A\n480 pad0 A\n550 pad0 A\n";
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 590, "--screenshot 580 --screenshot-dir " + dir.string()}),
            0);
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"menu page 45 mode 36", "msg start 999010 flg 0", "msg start 999011 flg 0",
                                       "msg choice 2 words -> 0", "msg start 999014 flg 0", "msg choice 2 words -> 1",
                                       "menu page 45 check", "se play 84"}));
  // 580: every line "セーブ出来ません", the details empty, the current game
  // below.
  if (!gh_test::expect_run_shots(dir.string(), {{580, 0x3f45f9b5852bc636ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
