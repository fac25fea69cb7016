// The shared scene library's units built as host code (with the sanitizers
// in that preset): its tables and bodies tested in-process.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "base/trace.h"
#include "scp_src/common/scene.h"

namespace {
// The story flags done_func reads and writes.
constexpr u32 kWatched[] = {13, 728, 731, 734, 737, 742, 1253, 1254, 1255, 1256, 1257};

std::vector<u32> set_flags() {
  std::vector<u32> on;
  for (u32 f : kWatched)
    if (flag_bit(f)) on.push_back(f);
  return on;
}
}  // namespace

// Leaving a scene: the set-up state ends, flag 13 goes, and each of the five
// carried flags sets its partner while staying set itself.
TEST(SceneLib, DoneFuncClearsFlag13AndCarriesTheFiveFlags) {
  struct Case {
    std::vector<u32> before, after;
  } cases[] = {
      {{734}, {734, 1255}},
      {{13, 728, 742}, {728, 742, 1253, 1257}},
      {{731, 737}, {731, 737, 1254, 1256}},
      {{1253}, {1253}},  // a target alone stays as it was
      {{}, {}},
  };
  for (const Case& c : cases) {
    for (u32 f : kWatched) flag_bit_clr(f);
    for (u32 f : c.before) flag_bit_set(f);
    init_func_flag = 2;
    done_func();
    EXPECT_EQ(set_flags(), c.after) << "first flag set before: " << (c.before.empty() ? 0 : c.before[0]);
    EXPECT_EQ(init_func_flag, 0);
  }
  flag_bit_set(734);
  init_func_flag = 1;
  scp_done_func();  // the same body under its library name
  EXPECT_TRUE(flag_bit(1255));
  EXPECT_EQ(init_func_flag, 0);
}

namespace {
// Trace lines of the walk's stand-in while `body` runs.
template <class F>
int walks_started(F body) {
  const std::string path = ::testing::TempDir() + "scene_lib_trace.txt";
  EXPECT_TRUE(gh_trace_open(path.c_str()));
  body();
  EXPECT_TRUE(gh_trace_close());
  std::ifstream in(path);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.rfind("stub scp_obj_move_atb 2 points motion 102 speed 1 flag 3", 0) == 0;
  return n;
}
}  // namespace

// A walk started from a script function called every frame: once, and only
// after the set-up; a normal entry puts the object on the first point with
// its facing, a loaded save keeps the place and turns towards the point.
TEST(SceneLib, MoveNposStartsOnceAndPlacesOrTurnsByTheEntry) {
  struct Case {
    s32 entry;      // init_func_flag
    f32 point[4];   // the first point
    s32 started;    // walks started over three calls
    f32 x, z;       // where the object stands then
    s32 facing;
  } cases[] = {
      {0, {5, 0, 5, 100}, 0, 1, 1, 7},
      {2, {5, 0, -3, 16384}, 1, 5, -3, 16384},
      {2, {5, 0, -3, 1e10f}, 1, 5, -3, 0x7fffffff},  // a facing past the int range saturates
      {1, {1, 0, -9, 500}, 1, 1, 1, 0},        // straight ahead along -z
      {1, {11, 0, 11, 500}, 1, 1, 1, -24576},  // behind, to +x
      {1, {-9, 0, 1, 500}, 1, 1, 1, 16384},    // to -x
  };
  for (const Case& c : cases) {
    _OBJECT obj{};
    obj.pos[0] = obj.pos[2] = 1;
    obj.rot[1] = 7;
    f32 points[2][4] = {{c.point[0], c.point[1], c.point[2], c.point[3]}, {0, 0, 0, -1}};
    s32 done = 0;
    init_func_flag = c.entry;
    const int started = walks_started([&] {
      for (int frame = 0; frame < 3; ++frame) scp_obj_move_npos(&obj, 2, points, 102, 0.0f, 1, &done);
    });
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(done, c.started);
    EXPECT_EQ(obj.pos[0], c.x);
    EXPECT_EQ(obj.pos[2], c.z);
    EXPECT_NEAR(obj.rot[1], c.facing, 1);
  }
  init_func_flag = 0;
}
