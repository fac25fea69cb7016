// The leader walked along the walls of the sample fields by the scripted
// stick: the walls keep it out of the solid house and in the field, and
// the follow camera keeps it in the picture all the way (its blue trunk
// is found in every screenshot). Positions come from the trace's motion
// effects ("effect play N at X Y Z", one as each motion starts or loops).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace {
namespace fs = std::filesystem;

struct Pos {
  f32 x, y, z;
  bool in_t02;  // after the change into t02
};

// The leader's positions in trace order.
std::vector<Pos> leader_positions(const fs::path& trace) {
  std::vector<Pos> out;
  bool t02 = false;
  for (const std::string& l : gh_test::read_lines(trace)) {
    if (l.rfind("map installed map/test/t01/t02", 0) == 0) t02 = true;
    int n = 0;
    Pos p{0, 0, 0, t02};
    if (std::sscanf(l.c_str(), "effect play %d at %f %f %f", &n, &p.x, &p.y, &p.z) == 4) out.push_back(p);
  }
  return out;
}

// Pixels of the leader's trunk: blue-grey, lit or in shade, with red at
// least green. The skies (more green than red), the grass, the walls and
// the grey house have none.
int trunk_pixels(const gh_test::Shot& s) {
  int n = 0;
  for (u32 y = 0; y < s.h; ++y)
    for (u32 x = 0; x < s.w; ++x) {
      const u8* c = s.at(x, y);
      n += c[2] >= c[0] + 8 && c[2] >= c[1] + 8 && c[0] >= c[1] && c[0] - c[1] <= 10;
    }
  return n;
}

// Runs the walk and checks that every screenshot shows the leader.
std::vector<Pos> walk(const char* tag, const std::string& input, int frames, const std::vector<int>& shots,
                      fs::path& dir, bool& pictures) {
  dir = gh_test::temp_dir(tag);
  std::string extra;
  for (int f : shots) extra += " --screenshot " + std::to_string(f);
  EXPECT_TRUE(gh_test::run_gamehost_scripted(dir, frames, input, {}, extra));
  pictures = false;
  for (int f : shots) {
    gh_test::Shot shot;
    if (!gh_test::read_shot((dir / ("frame" + std::to_string(f) + ".png")).string(), shot)) continue;
    pictures = true;
    // Seen from above and 90 away the leader's cloak covers about 150 pixels
    // and more; nothing else has its colour.
    EXPECT_GT(trunk_pixels(shot), 100) << "the leader is not in frame " << f;
  }
  return leader_positions(dir / "trace.txt");
}

std::vector<int> every(int from, int to, int step, std::vector<int> leave_out = {}) {
  std::vector<int> v;
  for (int f = from; f <= to; f += step)
    if (std::find(leave_out.begin(), leave_out.end(), f) == leave_out.end()) v.push_back(f);
  return v;
}

// Half stick toward +x (the camera looks north, +x to the left) from the
// start: the house's west wall at x 15 stops the leader (radius 4) and it
// slides along the wall, never inside the footprint x 15..35, z -2..14.
TEST(WalkWalls, TheHouseKeepsTheLeaderOut) {
  fs::path dir;
  bool pictures = false;
  const auto pos = walk("walk_house", "1-420 pad0 -\n120 wpad0 A\n170-250 pad0 - stick=-64,0\n", 320, {}, dir, pictures);
  ASSERT_GE(pos.size(), 6u);
  bool at_wall = false;
  for (const Pos& p : pos) {
    EXPECT_FALSE(p.x > 15 - 4 + 0.1f && p.x < 35 + 4 && p.z > -2 - 4 && p.z < 14 + 4 - 0.1f)
        << "inside the house at " << p.x << " " << p.z;
    at_wall |= p.x > 10.5f && p.x < 11.1f && p.z > -2 && p.z < 14;
  }
  EXPECT_TRUE(at_wall) << "the walk never reached the house's west wall";
  fs::remove_all(dir);
}

// From the start west to the west wall, north along it, then east along
// the north wall up the ramp to the platform's north-east corner: the
// camera keeps the leader in view (its camera walls stand 40 beyond).
TEST(WalkWalls, T01WestAndNorthWallsKeepTheLeaderInView) {
  fs::path dir;
  bool pictures = false;
  const std::string input =
      "1-920 pad0 -\n120 wpad0 A\n170-220 pad0 - stick=127,0\n221-280 pad0 - stick=0,-127\n"
      "281-350 pad0 - stick=-127,0\n";
  const auto pos = walk("walk_t01_nw", input, 420, every(160, 420, 10), dir, pictures);
  bool west = false, north_start = false, north_end = false;
  for (const Pos& p : pos) {
    west |= p.x < -25 && p.z > 0 && p.z < 30;
    north_start |= p.z > 35 && p.x < 10;
    north_end |= p.z > 35 && p.x > 145 && p.y == -20;
  }
  EXPECT_TRUE(west && north_start && north_end) << west << north_start << north_end;
  if (!pictures) GTEST_SKIP() << "gamehost ran without graphics";
  // At the west wall, half-way along the north wall, at the north-east corner.
  EXPECT_TRUE(gh_test::expect_run_shots(dir.string(), {{220, 0xe279b635b1f206c2ull}, {300, 0x640436c6be38d8a4ull}, {400, 0x80cd9764a41dcf54ull}}));
  fs::remove_all(dir);
}

// From the start south to the south wall, east along it up the ramp and
// over the platform, north along the east wall into exit 1; in t02 to its
// north wall and east along it, south along the east wall, west along the
// south wall to the south-west corner.
TEST(WalkWalls, T01SouthAndEastWallsAndT02sWallsKeepTheLeaderInView) {
  fs::path dir;
  bool pictures = false;
  const std::string input =
      "1-920 pad0 -\n120 wpad0 A\n170-210 pad0 - stick=0,127\n211-365 pad0 - stick=-60,127\n"
      "366-430 pad0 - stick=-90,90\n431-460 pad0 - stick=127,0\n461-520 pad0 - stick=0,-127\n";
  // At 340 the leader walks behind the crate on the platform, hidden from
  // the camera; the change of field (frames 350 to 370) is dark.
  const auto pos = walk("walk_t01_se", input, 540, every(160, 540, 10, {340, 350, 360, 370}), dir, pictures);
  bool south = false, east = false, t02_north = false, t02_east = false, t02_south = false;
  for (const Pos& p : pos) {
    south |= !p.in_t02 && p.z < -25 && p.x > 60;
    east |= !p.in_t02 && p.x > 155 && p.z > 0;
    t02_north |= p.in_t02 && p.z > 35 && p.x > 50;
    t02_east |= p.in_t02 && p.x > 95 && p.z < 10;
    t02_south |= p.in_t02 && p.z < 5 && p.x < 10;
  }
  EXPECT_TRUE(south && east && t02_north && t02_east && t02_south)
      << south << east << t02_north << t02_east << t02_south;
  if (!pictures) GTEST_SKIP() << "gamehost ran without graphics";
  // Along t01's south wall, at t01's east wall, at t02's north-east and
  // south-west corners (in t02 the camera keeps the angle it had at t01's
  // exit).
  EXPECT_TRUE(gh_test::expect_run_shots(dir.string(), {{270, 0x84b849b1ec171198ull}, {330, 0xbec5b1fcbeae596dull}, {430, 0x09b15cf6c16a9cecull}, {500, 0xaee4b646d0953818ull}}));
  fs::remove_all(dir);
}
}  // namespace
