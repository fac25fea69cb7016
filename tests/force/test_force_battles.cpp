// Battle runs of the force table (scene btst01 with the force run of
// tests/support/scenes/force_run.h in its place): the leader casts row 40
// through the command window (the menu button, page 02B, the target page),
// then every other row of the table in turn on the enemy, each once the
// last one has ended (a lasting field once it let the leader go) and the
// bonbon is back, each row's trace as the
// table below says (the shaped rows their entries where they play, their
// hits, locks and end; the rows of steps of their own their lines of
// kOwn);
// then the enemy casts a sealed force whose name is printed, and the
// picture shows its name over the sealed line. The run holds the battle's
// clock at 0:03 while the forces play.
// The other rows are cast by the run's task: the sample sheet has no row
// for most of them that page 02B lists (a category) and lets a battle use,
// and each cast through the window takes about 150 frames (the window, the
// page's slide and fade, the target page), over the budget of a scene run
// for 45 rows.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// How a row plays on the one enemy: kind B a bonbon (entry
// the impact, `pow` its charge in thousandths); F, D, A, O one entry at
// `at` ("*" any one number: the enemy's nodes move with its idle motion).
struct Row {
  int id;
  char kind;
  int entry;
  const char* at;
  bool lock;
  int hits;
  int pow;
};
constexpr const char* kOrigin = "0.0 0.0 0.0";
constexpr const char* kField = "0.0 * 0.0";            // at the enemy's height (0, signed as force 6 left it)
constexpr const char* kNode = "50.8 * 44.2";          // Frame_a, _b, _c, _root of the enemy
constexpr const char* kKao = "48.9 * 40.7";           // its Frame_kao
constexpr const char* kBox = "49.9 * 40.3";           // its box point of Frame_b, toward the camera
constexpr const char* kLeader = "0.0 * -50.0";        // the leader's nodes
constexpr const char* kFloor = "* 0.0 *";             // under the enemy, on the floor
constexpr const char* kAny = "* * *";
// The row the leader casts through the window (4 FP from its 12, on itself).
constexpr int kWindowRow = 40;
// Every filled id of the force table, in order.
const Row kRows[] = {
    {1, 'B', 6, nullptr, true, 1, 400},     {2, 'B', 10, nullptr, true, 1, 500},
    {3, 'X'},                               {4, 'X'},
    {5, 'X'},                               {6, 'P', 30, kOrigin},
    {7, 'F', 35, kOrigin},                  {8, 'X'},
    {9, 'O', 45, kLeader},                  {10, 'B', 50, nullptr, true, 3, 600},
    {11, 'B', 55, nullptr, true, 5, 900},   {12, 'D', 60, kBox, true},
    {17, 'X'},                              {18, 'F', 90, kField},
    {19, 'F', 95, kOrigin},                 {20, 'F', 100, kField, true},
    {21, 'F', 105, kOrigin},                {22, 'X'},
    {23, 'D', 115, kNode, true},            {24, 'D', 120, kNode, true},
    {25, 'F', 125, kOrigin},                {26, 'W', 130, kOrigin},
    {27, 'D', 135, kNode, true},            {28, 'F', 140, kOrigin},
    {33, 'D', 165, kNode},                  {34, 'D', 170, kNode},
    {35, 'D', 175, kNode},                  {36, 'D', 165, kNode},
    {37, 'D', 170, kNode},                  {38, 'D', 175, kNode},
    {39, 'D', 195, kNode},                  {40, 'R'},
    {41, 'O', 205, kNode},                  {42, 'R'},
    {50, 'D', 250, kNode, true},            {52, 'L', 260, kAny},
    {53, 'X'},                              {54, 'X'},
    {55, 'L', 275, kAny},                   {56, 'X'},
    {57, 'F', 285, kOrigin},                {58, 'A', 290, kKao},
    {59, 'A', 295, kKao},                   {60, 'A', 300, kKao},
    {80, 'D', 400, kNode},                  {139, 'F', 650, kOrigin},
    {140, 'W', 655, kOrigin},               {141, 'F', 660, kOrigin},
    {142, 'D', 665, kNode, true},           {192, 'D', 960, kNode},
    {193, 'O', 965, kLeader},               {194, 'L', 970, kNode},
    {195, 'A', 975, kKao},                  {196, 'F', 980, kOrigin},
    {197, 'F', 985, kFloor, true},          {198, 'L', 990, kNode},
    {199, 'A', 995, kNode},                 {200, 'F', 1000, kField},
    {201, 'F', 1005, kOrigin, true},        {202, 'F', 1010, kOrigin},
    {203, 'A', 1015, kBox},                 {204, 'F', 1020, kField, true},
    {205, 'F', 1025, kOrigin},              {206, 'F', 1030, kOrigin},
    {207, 'F', 1035, kOrigin},              {208, 'F', 1040, kOrigin},
    {210, 'F', 1050, kAny, true},           {211, 'D', 1055, kNode},
    {212, 'F', 1060, kFloor, true},         {213, 'F', 1065, kBox, true},
    {214, 'L', 1070, kNode},
};
// ('L': a kind D row of lead 0, whose effect starts after its hit step;
// 'P' the press, 'W' a lasting field (its later passes run on beside the
// next rows), 'R' a revival (nothing to revive: no effect; 40 applies once
// more after its loop); 'X': a choreography of its own, its lines in kOwn.)
// The rows with steps of their own, on the one enemy: force 5's weight at
// the enemy's feet striking it (listed, hit once after frame 35); force 3's bonbon
// bouncing off into the field (no second enemy: nothing more applied);
// 4 and 8 flying their carrier 270 from the start (the volumes strike the
// enemy on the way, for 0), then 16 frames of trails; 17, 53, 54 and 56
// from the leader's box (56's bonbon strikes nothing, the enemy has no FP:
// no second effect); 22's wave (nothing struck).
const char* const kThrowAt = "bonbon throw pc 0 at 7 0 1 charge ";
struct Own {
  int id;
  std::vector<std::string> lines;
};
const Own kOwn[] = {
    {3, {"force lock id 3 targets 1", std::string(kThrowAt) + "400 aim * * speed * life * flags 0x18",
         "bonbon flight end hit 1 after * frames at * * *", "force bounce id 3 to the field", "effect play 15 at * * *",
         "force timing pattern 0 start 15 tempo 0 c 1 dmg_tempo 0 type2 0 root2 0 start2 0 targets 1",
         "force unlock id 3 targets 1"}},
    {4, {std::string(kThrowAt) + "200 aim 0 128 speed * life * flags 0x18", "effect play 20 at * * *",
         "force volumes id 4 made 4 gauge 0.00", "param dmg 0 hp 8 tgt_flag 0xa miss 0",
         "bonbon flight end hit 0 after * frames at * * *", "force volumes id 4 deleted"}},
    {5, {"effect play 25 at * 0.0 *", "force 5 struck 1",
         "force timing pattern 1 start 0 tempo 5 c 1 dmg_tempo 0 type2 0 root2 0 start2 0 targets 1",
         "force hit id 5 target 0 1/1", "force released id 5", "battle camera effect preset wait 0 end 20"}},
    {8, {std::string(kThrowAt) + "200 aim 0 128 speed * life * flags 0x18", "effect play 40 at 0.0 -4.0 -50.0",
         "force volumes id 8 made 4 gauge 0.00", "param dmg 0 hp 8 tgt_flag 0xa miss 0",
         "bonbon flight end hit 0 after * frames at * * *", "force volumes id 8 deleted"}},
    {17, {"force lock id 17 targets 1", std::string(kThrowAt) + "400 aim * * speed * life * flags 0x18",
          "effect play 85 at * * *", "bonbon flight end hit 1 after * frames at * * *", "effect play 86 at * * *",
          "force hit id 17 target 0 1/1", "force released id 17", "force unlock id 17 targets 1"}},
    {22, {"effect play 110 at 0.0 0.0 0.0", "force volumes id 22 deleted"}},
    {53, {"force lock id 53 targets 1", "se play 1045", std::string(kThrowAt) + "400 aim * * speed * life * flags 0x18",
          "effect play 265 at * * *", "bonbon flight end hit 1 after * frames at * * *", "effect play 266 at * * *",
          "force hit id 53 target 0 1/1", "force released id 53", "force unlock id 53 targets 1"}},
    {54, {"force lock id 54 targets 1", "se play 1047", std::string(kThrowAt) + "400 aim * * speed * life * flags 0x18",
          "effect play 270 at * * *", "bonbon flight end hit 1 after * frames at * * *", "effect play 271 at * * *",
          "force hit id 54 target 0 1/1", "force released id 54", "force unlock id 54 targets 1"}},
    {56, {"force lock id 56 targets 1", std::string(kThrowAt) + "300 aim * * speed * life * flags 0x18",
          "effect play 280 at * * *", "bonbon flight end hit 0 after * frames at * * *",
          "force hit id 56 target 0 1/1", "force released id 56", "force unlock id 56 targets 1"}},
};

// Whether `line` matches `want`, where each "*" stands for one number.
bool matches(const std::string& line, const std::string& want) {
  size_t i = 0, j = 0;
  while (i < want.size() && j <= line.size()) {
    if (want[i] == '*') {
      const size_t k = line.find_first_not_of("-0123456789.", j);
      if (k == j) return false;
      j = k == std::string::npos ? line.size() : k;
      ++i;
    } else if (j < line.size() && line[j] == want[i]) {
      ++i, ++j;
    } else {
      return false;
    }
  }
  return i == want.size() && j == line.size();
}
testing::AssertionResult in_order(const fs::path& trace, const std::vector<std::string>& want) {
  std::vector<std::string> lines;
  std::ifstream f(trace);
  for (std::string l; std::getline(f, l);) lines.push_back(l);
  size_t at = 0;
  for (const std::string& w : want) {
    while (at < lines.size() && !matches(lines[at], w)) ++at;
    if (at == lines.size()) return testing::AssertionFailure() << "missing or out of order: " << w;
    ++at;
  }
  return testing::AssertionSuccess();
}

// The lines of one row cast by the leader on the enemy.
void row_lines(const Row& r, std::vector<std::string>& want) {
  const std::string id = std::to_string(r.id);
  want.push_back("force run cast " + id);
  want.push_back("force start id " + id + " actor pc 0 targets 1 real");
  if (r.kind == 'X') {
    for (const Own& o : kOwn)
      if (o.id == r.id) want.insert(want.end(), o.lines.begin(), o.lines.end());
    want.push_back("force end id " + id);
    return;
  }
  if (r.lock) want.push_back("force lock id " + id + " targets 1");
  const std::string play = "effect play " + std::to_string(r.entry) + " at ";
  if (r.kind == 'P' || r.kind == 'W' || r.kind == 'R') {
    if (r.kind != 'R') want.push_back(play + r.at);
    if (r.kind == 'P') want.push_back("force 6 press targets 1");
    if (r.kind == 'W') {  // the leader let go at its 120th frame: the next row is cast before its hit lands
      want.push_back("force " + id + " pass 0 targets 1");
      return;
    }
    want.push_back("force hit id " + id + " target 0 1/1");
    want.push_back("force released id " + id);
    if (r.kind == 'P') want.push_back("battle camera effect preset wait 0 end 90");
    if (r.id == 40) want.push_back("force hit id 40 target 0 1/0");
    want.push_back("force end id " + id);
    return;
  }
  const int hits = r.hits ? r.hits : 1;
  if (r.kind == 'B') {
    want.push_back("bonbon throw pc 0 at 7 0 1 charge " + std::to_string(r.pow) + " aim * * speed * life * flags 0x18");
    want.push_back("bonbon flight end hit 1 after * frames at * * *");
    want.push_back(play + "* * *");
  } else if (r.kind != 'L') {
    want.push_back(play + r.at);
  }
  for (int k = 1; k <= hits; ++k) {
    want.push_back("force hit id " + id + " target 0 " + std::to_string(k) + "/" + std::to_string(hits));
    if (k == 1) want.push_back("force released id " + id);
  }
  if (r.kind == 'L') want.push_back(play + r.at);
  if (r.lock) want.push_back("force unlock id " + id + " targets 1");
  want.push_back("force end id " + id);
}

TEST(ForceBattle, EveryRowThenASealedEnemyForce) {
  static_assert(sizeof kRows / sizeof kRows[0] == 71);
  const fs::path dir = gh_test::temp_dir("btstforce");
  // 448: force 1's bonbon in mid-flight with its trail; 463: its impact
  // four frames in; 830: force 6's target flat, 100 frames into the press;
  // 1323: ten frames into force 19's field effect; 3068: two frames after
  // the sealed force.
  const std::string shots = "--screenshot 448 --screenshot 463 --screenshot 830 --screenshot 1323 --screenshot 3068 "
                            "--screenshot-dir " +
                            dir.string();
  // The leader's turn at 264: the menu button (the classic controller's Y),
  // A on "フォース", A on force 40 (page 02B), A on the leader (target page).
  const std::string presses = "1 wpad0 - ext=classic\n270 wpad0 - classic=Y\n276 wpad0 - classic=A\n"
                              "320 wpad0 - classic=A\n360 wpad0 - classic=A\n";
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btstforce")}}, presses,
                        3070, shots};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  std::vector<std::string> want = {
      "battle command open pc 0 csr 0 at 319 340", "battle command choice 0", "menu page 02b start 0",
      "menu use_force_no 1 1 40", "menu page tgtsel start 1 1", "menu page tgtsel end 1", "battle command close 1",
      "battle action start pc 0 kind 1 id 40", "force start id 40 actor pc 0 targets 1 real",
      "battle action begun pc 0 fp 8", "force released id 40"};
  // On the member itself: no turning, the cost paid on the motion's frame 20.
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "battle action begun pc 0 fp 8"),
            gh_test::frame_of(dir / "trace.txt", "battle action start pc 0 kind 1 id 40") + 20);
  for (const Row& r : kRows)
    if (r.id != kWindowRow) row_lines(r, want);
  want.push_back("force start id 13 actor ene 7 0 1 targets 1 empty");
  want.push_back("force run enemy energy spent 100");  // its row's energy 10, times 10
  want.push_back("force sealed id 13");
  want.push_back("force end id 13");
  EXPECT_TRUE(in_order(dir / "trace.txt", want));
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "force run cast 1"), 435);
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "effect play 6 at 45.5 -11.1 39.9"), 459);
  // Force 5 from 641 for its 88 frames, then force 6 pressing from 810.
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "force run cast 5"), 641);
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "force end id 5"), 729);
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "force 6 press targets 1"), 810);
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "force run cast 19"), 1313);
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "force sealed id 13"), 3066);
  // 448: force 1's bonbon rising in its curve from the leader, a row of
  // small red-orange balls behind it (the trail, entry 5 every frame) over
  // the bonbon's own line; "ミス!" on the leader (the window's force 40);
  // the clock at 0:04. 463: the arc's whole line and the last trail balls
  // reaching the green ball, "ミス!" over it (the run's rows deal nothing),
  // the impact's ball there.
  // 830: force 6 twenty frames after its press: the green ball squashed
  // into a thin green disc on the floor inside the aim's bracket, its
  // "ミス!" above it and its label below; the press's own ball has ended.
  // 1323: force 19's field effect (entry 95) ten frames in: a large
  // translucent ball, faint on the arena's dark floor, standing over the
  // field's centre behind the leader's head, between it and the row of
  // pillars; the green ball on the right, whole (its HP full again before
  // each cast) with its "ミス!" (the run's rows deal nothing) and its
  // label, the aim's cursor and line, the leader's gauge (HP 31, FP 8,
  // energy 100), the leader's bonbon at its left side (a pink dot), the
  // clock at 0:03.
  // 3068: above the green ball the force's name "テストフォース", below it
  // at the ball's height the sealed line "フォースは封じられている！" in
  // white, over the ball's own label ("くんれんボール"); the leader holds
  // the turn, so the aim's cursor brackets the ball with its line down to
  // the leader's gauge, whose FP shows 8 (the window's force paid 4 of 12),
  // HP 31, energy 100; the leader's bonbon at its side; the clock at 0:03
  // (held by the run).
  if (!gh_test::expect_run_shots(dir.string(), {{448, 0x6c0eb3b5e00508d0ull}, {463, 0x61b3585b1106308eull}, {830, 0x96481ff2bb9dc02bull}, {1323, 0xb199fd9a8954cf8bull}, {3068, 0x89ef2c0d0eb900bbull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
