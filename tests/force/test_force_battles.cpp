// Battle runs of the force table (scene btst01 with the force run of
// tests/support/scenes/force_run.h in its place): the leader casts row 40
// through the command window (the menu button, page 02B, the target page),
// then every other row of the table in turn on the enemy, each row's trace
// as the table below says (until its choreography is built, its stand-in
// and one application); then the enemy casts a sealed force whose name is
// printed, and the picture shows its name over the sealed line.
// The other rows are cast by the run's task: the sample sheet has no row
// for most of them that page 02B lists (a category) and lets a battle use,
// and each cast through the window takes about 150 frames (the window, the
// page's slide and fade, the target page), over the budget of a scene run
// for 45 rows.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

struct Row {
  int id;
  const char* kind;  // the start line's kind: "stand-in", "real"
};
// The row the leader casts through the window (4 FP from its 12, on itself).
constexpr int kWindowRow = 40;
// Every filled id of the force table, in order.
const Row kRows[] = {
    {1, "stand-in"},   {2, "stand-in"},   {3, "stand-in"},   {4, "stand-in"},   {5, "stand-in"},
    {6, "stand-in"},   {7, "stand-in"},   {8, "stand-in"},   {9, "stand-in"},   {10, "stand-in"},
    {11, "stand-in"},  {12, "stand-in"},  {17, "stand-in"},  {18, "stand-in"},  {19, "stand-in"},
    {20, "stand-in"},  {21, "stand-in"},  {22, "stand-in"},  {23, "stand-in"},  {24, "stand-in"},
    {25, "stand-in"},  {26, "stand-in"},  {27, "stand-in"},  {28, "stand-in"},  {33, "stand-in"},
    {34, "stand-in"},  {35, "stand-in"},  {36, "stand-in"},  {37, "stand-in"},  {38, "stand-in"},
    {39, "stand-in"},  {40, "stand-in"},  {41, "stand-in"},  {42, "stand-in"},  {50, "stand-in"},
    {52, "stand-in"},  {53, "stand-in"},  {54, "stand-in"},  {55, "stand-in"},  {56, "stand-in"},
    {57, "stand-in"},  {58, "stand-in"},  {59, "stand-in"},  {60, "stand-in"},  {80, "stand-in"},
    {139, "stand-in"}, {140, "stand-in"}, {141, "stand-in"}, {142, "stand-in"}, {192, "stand-in"},
    {193, "stand-in"}, {194, "stand-in"}, {195, "stand-in"}, {196, "stand-in"}, {197, "stand-in"},
    {198, "stand-in"}, {199, "stand-in"}, {200, "stand-in"}, {201, "stand-in"}, {202, "stand-in"},
    {203, "stand-in"}, {204, "stand-in"}, {205, "stand-in"}, {206, "stand-in"}, {207, "stand-in"},
    {208, "stand-in"}, {210, "stand-in"}, {211, "stand-in"}, {212, "stand-in"}, {213, "stand-in"},
    {214, "stand-in"},
};

TEST(ForceBattle, EveryRowThenASealedEnemyForce) {
  static_assert(sizeof kRows / sizeof kRows[0] == 71);
  const fs::path dir = gh_test::temp_dir("btstforce");
  const std::string shots = "--screenshot 469 --screenshot-dir " + dir.string();
  // The leader's turn at 244: the menu button (the classic controller's Y),
  // A on "フォース", A on force 40 (page 02B), A on the leader (target page).
  const std::string presses = "1 wpad0 - ext=classic\n250 wpad0 - classic=Y\n256 wpad0 - classic=A\n"
                              "300 wpad0 - classic=A\n340 wpad0 - classic=A\n";
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btstforce")}}, presses,
                        471, shots};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  std::vector<std::string> want = {
      "battle command open pc 0 csr 0 at 319 340", "battle command choice 0", "menu page 02b start 0",
      "menu use_force_no 1 1 40", "menu page tgtsel start 1 1", "menu page tgtsel end 1", "battle command close 1",
      "battle action start pc 0 kind 1 id 40", "force start id 40 actor pc 0 targets 1 stand-in",
      "battle action begun pc 0 fp 8", "force 40 stand-in", "force released id 40", "force end id 40"};
  // On the member itself: no turning, the cost paid on the motion's frame 20.
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "battle action begun pc 0 fp 8"),
            gh_test::frame_of(dir / "trace.txt", "battle action start pc 0 kind 1 id 40") + 20);
  for (const Row& r : kRows) {
    if (r.id == kWindowRow) continue;
    const std::string id = std::to_string(r.id);
    want.push_back("force run cast " + id);
    want.push_back("force start id " + id + " actor pc 0 targets 1 " + r.kind);
    if (std::string(r.kind) == "stand-in") want.push_back("force " + id + " stand-in");
    want.push_back("force released id " + id);
    want.push_back("force end id " + id);
  }
  want.push_back("force start id 13 actor ene 7 0 1 targets 1 empty");
  want.push_back("force run enemy energy spent 100");  // its row's energy 10, times 10
  want.push_back("force sealed id 13");
  want.push_back("force end id 13");
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", want));
  // 469: two frames after the sealed force: above the green ball the
  // force's name "テストフォース", below it at the ball's height the sealed
  // line "フォースは封じられている！" in white, over the ball's own label
  // ("れんれんボール"); the leader holds the turn, so the aim's cursor
  // brackets the ball with its line down to the leader's gauge, whose FP
  // shows 8 (the window's force paid 4 of 12), HP 31, energy 100; the
  // clock at 0:03.
  if (!gh_test::expect_run_shots(dir.string(), {{469, 0xdd31f8fa4d99bb46ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
