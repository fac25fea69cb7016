// The choice of the next scene and the map operations around it: map-file
// redirections, doors, the wake-up scene, the revival exclusions, the pod
// routing over hostile saved words, move packs and the float helpers.
#include <gtest/gtest.h>
#include <cstring>
#include "game/debug_print.h"
#include <cmath>
#include <cstring>
#include "engine/vq_sys.h"
#include "script/scp_map.h"
#include "script/scp_pod.h"
#include "ui/n_field.h"
#include "tests/script/scp_state_fixture.h"

namespace {
// Map-flag rows for the pods' stations and the revival maps.
std::string map_rows() {
  std::string s;
  for (const char* f : {"scene056", "scene146", "scene031", "scene118", "scene162", "scene160", "scene164"})
    s += std::string("row\ntype2 = city\nfld_file = ") + f + "\n";
  s += "row\ntype2 = city\ntype3 = c01\nfld_file = town01\n"
       "row\ntype2 = city\ntype3 = c06\nfld_file = town06\n"
       "row\ntype2 = dungeon\ntype3 = d01\nfld_file = cave01\n"
       "row\ntype2 = field\ntype3 = f01\nfld_file = scene033\n";
  return s;
}

class ScpMapNext : public state_test::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    load(party_test::forces() + state_test::heal_force() + party_test::characters() + party_test::licences() +
         state_test::items() + state_test::others() + map_rows() + "[single_word_param.bin]\n" +
         state_test::single_rows());
  }
  static void flags(std::initializer_list<u32> on) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    for (u32 f : on) flag_bit_set(f);
  }
};
}  // namespace

TEST_F(ScpMapNext, MapFileRedirections) {
  struct Case {
    const char* name;
    std::vector<u32> flags;
    const char* to;  // null: not redirected
  } cases[] = {
      {"scene236", {1375}, "map/dungeon/d08/a_scene236_1.map"},
      {"scene236", {}, nullptr},
      {"scene109", {1375}, "map/dungeon/d08/a_scene109_1.map"},
      {"scene109", {1374, 1376}, nullptr},
      {"scene152", {926}, "map/city/c03/sceneq02.map"},  // chapter 46
      {"scene152", {921}, nullptr},                       // no milestone: chapter 1
      {"scene152", {914}, nullptr},                       // chapter 44
      {"scene153", {1375, 926}, nullptr},
      {"", {1375}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    for (u32 f : c.flags) flag_bit_set(f);
    char dst[128] = "untouched";
    EXPECT_EQ(scp_mapname_change(dst, c.name), c.to ? 1 : 0);
    EXPECT_STREQ(dst, c.to ? c.to : "untouched");
  }
  char dst[128] = "x";
  EXPECT_EQ(scp_mapname_change(dst, nullptr), 0);
}

// Chapter 45 itself has no milestone: a jump there reports 46 and takes the
// redirection; the last chapter below, 44, does not.
TEST_F(ScpMapNext, ChapterBoundOfTheCityRedirection) {
  char dst[128] = {};
  flags({905});  // 43
  EXPECT_EQ(scp_mapname_change(dst, "scene152"), 0);
  flags({914, 905});  // 44
  EXPECT_EQ(scp_mapname_change(dst, "scene152"), 0);
  flags({926});  // 46
  EXPECT_EQ(scp_mapname_change(dst, "scene152"), 1);
}

// Without a field the door operations do nothing (and do not fail).
TEST_F(ScpMapNext, DoorsWithoutAFieldDoNothing) {
  CurrentFld = nullptr;
  scp_map_door_sw(1.0f, 2.0f, 3.0f, 1);
  scp_map_door_open(1.0f, 2.0f, 3.0f, 0);
  slot.fld = nullptr;
  CurrentFld = &slot;
  scp_map_door_sw(1.0f, 2.0f, 3.0f, 0);
  scp_map_door_open(1.0f, 2.0f, 3.0f, 1);
  SUCCEED();
}

// The wake-up scene: flag 162 clear always wakes in scene094; then each bed
// by its flag (cleared), the later rules, the home cascade; the room name
// goes off for every bed but scene052.
TEST_F(ScpMapNext, WakeUpSceneByTheFirstRuleThatHolds) {
  struct Case {
    std::vector<u32> on;
    const char* scene;
    std::vector<u32> cleared;
    std::vector<u32> set;
    bool room_off;
  } cases[] = {
      {{1234, 744, 646, 927, 279}, "scp_src/scene094", {}, {1234, 744}, false},
      {{162, 1234, 744}, "scp_src/scene012", {1234}, {744, 3}, true},
      {{162, 744, 646}, "scp_src/scene012", {744}, {646, 3}, true},
      {{162, 646, 324}, "scp_src/scene021", {646}, {324}, true},
      {{162, 324, 403}, "scp_src/scene055", {324}, {403}, true},
      {{162, 403, 1064}, "scp_src/scene007", {403}, {1064}, true},
      {{162, 1064, 927}, "scp_src/scene058", {}, {1064, 3}, true},
      {{162, 928}, "scp_src/scene054", {3}, {928}, false},  // flag 3 cleared: the room name stays
      {{162, 178, 192}, "scp_src/scene079", {192}, {178, 3}, true},
      {{162, 178, 191}, "scp_src/scene052", {}, {3}, false},  // home: 279 clear
      {{162, 279}, "scp_src/scene105", {}, {3}, true},
      {{162, 279, 457, 613}, "scp_src/scene089", {}, {40}, true},
      {{162, 279, 457, 613, 791}, "scp_src/scene004", {}, {}, true},
      {{162, 279, 457, 613, 791, 924, 44}, "scp_src/scene148", {}, {40}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    flags({});
    for (u32 f : c.on) flag_bit_set(f);
    const int requests = trace_count(std::string("scene request ") + c.scene + " mode 3");
    RoomNameDisplayFlag = 1;
    scp_go_bed();
    EXPECT_EQ(trace_count(std::string("scene request ") + c.scene + " mode 3"), requests + 1);
    EXPECT_EQ(RoomNameDisplayFlag, c.room_off ? 0 : 1);
    for (u32 f : c.cleared) EXPECT_FALSE(flag_bit(f)) << f;
    for (u32 f : c.set) EXPECT_TRUE(flag_bit(f)) << f;
    GameFlag = 0;
  }
  RoomNameDisplayFlag = 1;
}

// With flag 38 the revival point's map wakes the party, behind "scp_src/"
// (flag 39), unless its row is excluded by name, area or kind, or missing:
// then flag 38 goes and the home cascade decides. A saved name of 32 bytes
// without its end is read within its field.
TEST_F(ScpMapNext, RevivalMapUnlessExcluded) {
  struct Case {
    const char* saved;
    const char* home;  // scp_call_map_name2's answer
    bool revival;
  } cases[] = {
      {"town01", "town01", true},
      {"town06", "scp_src/scene052", false},   // area c06
      {"cave01", "scp_src/scene052", false},   // a dungeon
      {"scene033", "scp_src/scene052", false}, // excluded by name
      {"nowhere", "scp_src/scene052", false},  // no row
      {"", "scp_src/scene052", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    flags({38});
    std::snprintf(GameEnv.headline.fld_fname, sizeof GameEnv.headline.fld_fname, "%s", c.saved);
    EXPECT_STREQ(scp_call_map_name2(), c.home);
    EXPECT_EQ(flag_bit(38), c.revival);
    EXPECT_EQ(flag_bit(39), c.revival);
  }
  flags({38, 162});
  std::snprintf(GameEnv.headline.fld_fname, sizeof GameEnv.headline.fld_fname, "town01");
  scp_go_bed();
  EXPECT_EQ(trace_count("scene request scp_src/town01 mode 3"), 1);
  GameFlag = 0;
  // A full field of name bytes: no end inside the save's text.
  flags({38});
  std::memset(GameEnv.headline.fld_fname, 'a', sizeof GameEnv.headline.fld_fname);
  EXPECT_STREQ(scp_call_map_name2(), "scp_src/scene052");
}

// The pod table as written and its bounds.
TEST_F(ScpMapNext, PodTableAndItsBounds) {
  EXPECT_EQ(kPodDestRows, 12);
  EXPECT_EQ(scp_get_pod_dest_name(0), nullptr);
  EXPECT_STREQ(scp_get_pod_dest_name(1), "トキオネ");
  EXPECT_STREQ(scp_get_pod_dest_movie_up(1), "movie/c01out_p_01.thp");
  EXPECT_STREQ(scp_get_pod_dest_movie_down(3), "movie/c03out_02.thp");
  EXPECT_STREQ(scp_get_pod_dest_map_gate1(5), "scene128");
  EXPECT_STREQ(scp_get_pod_dest_map_gate2(11), "scene146");
  EXPECT_STREQ(scp_get_pod_dest_name(11), "聖者の島");
  EXPECT_EQ(scp_get_pod_dest_movie_up(6), nullptr);
  EXPECT_EQ(scp_get_pod_dest_map_gate1(10), nullptr);
  for (s32 n : {-1, 12, 40, -3, 0x7fff, -0x8000}) {
    EXPECT_EQ(scp_get_pod_dest_name(n), nullptr);
    EXPECT_EQ(scp_get_pod_dest_movie_up(n), nullptr);
    EXPECT_EQ(scp_get_pod_dest_movie_down(n), nullptr);
    EXPECT_EQ(scp_get_pod_dest_map_gate1(n), nullptr);
    EXPECT_EQ(scp_get_pod_dest_map_gate2(n), nullptr);
  }
  map("scene146");
  EXPECT_EQ(scp_get_pod_dest_now_map_gate2(), 11);
  map("t01");
  EXPECT_EQ(scp_get_pod_dest_now_map_gate2(), 1);
  EXPECT_TRUE(dev_line_starts("error:scp_get_pod_dest_now_map_gate2() --> null"));
}

// A ride's destination: the fixed station pairs, the special booking, the
// return gate, the story's choice; the words it leaves.
TEST_F(ScpMapNext, PodRidesChooseTheirDestination) {
  struct Case {
    const char* here;
    s32 opt;
    std::vector<u32> on;
    s16 words[4];  // int_flag 0..3 before
    s32 next;
    std::vector<u32> set, cleared;
  } cases[] = {
      {"scene056", 0, {}, {0, 0, 0, 0}, 11, {1238, 1258}, {43}},                   // from 10
      {"scene146", 0, {}, {0, 0, 0, 0}, 10, {}, {1238}},                           // from 11
      {"scene118", 1, {}, {0, 0, 0, 0}, 8, {798}, {}},                              // from 9
      {"scene031", 1, {}, {0, 0, 0, 0}, 9, {}, {}},                                 // from 8
      {"scene031", 1, {43}, {0, 0, 0, 4}, 2, {}, {43}},  // no pair while a special ride runs: the story
      {"scene162", 0, {1551, 1556}, {0, 0, 0, 5}, 5, {43}, {1551, 1556}},          // the special booking
      {"scene162", 0, {43}, {0, 0, 3, 5}, 2, {}, {43}},                             // 43: return and special ignored
      {"scene162", 0, {}, {0, 0, 3, 0}, 3, {}, {}},                                 // back to the gate it came from
      {"scene162", 0, {}, {0, 0, 1, 0}, 2, {}, {}},                                 // the return is here: the story
      {"scene162", 0, {}, {0, 0, 6, 0}, 6, {}, {}},                                 // 6 with 353 clear
      {"scene162", 0, {353}, {0, 0, 6, 0}, 2, {}, {}},                              // 6 after 353: the story
      {"scene164", 0, {}, {7, 0, 0, 0}, 7, {}, {}},                                 // booked at a stand
      {"scene160", 0, {}, {0, 0, 0, 0}, 1, {}, {}},                                 // the story from 2
      {"scene164", 0, {}, {40, 0, 0, 0}, 3, {}, {}},                                // a saved 40: no booking
      {"scene164", 0, {}, {-3, 0, -3, -3}, 3, {}, {}},                              // -3 as well
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.here) + " " + std::to_string(c.words[0]) + " " + std::to_string(c.words[3]));
    flags({});
    for (u32 f : c.on) flag_bit_set(f);
    for (int i = 0; i < 4; ++i) GameEnv.int_flag[i] = c.words[i];
    map(c.here);
    const s32 cur = scp_get_pod_dest_now_map_gate2();
    EXPECT_EQ(scp_pod_get_next(c.opt), c.next);
    EXPECT_EQ(GameEnv.int_flag[0], 0);
    EXPECT_EQ(GameEnv.int_flag[1], c.next);
    EXPECT_EQ(GameEnv.int_flag[2], cur);
    for (u32 f : c.set) EXPECT_TRUE(flag_bit(f)) << f;
    for (u32 f : c.cleared) EXPECT_FALSE(flag_bit(f)) << f;
  }
  // The route's print shows nothing: no development line.
  for (const auto& line : err_print_buf) EXPECT_EQ(std::strstr(line, "現在地"), nullptr) << line;
  // The story by the gate: 1 -> 2, 2 -> 1, 3 -> 2, 4 -> 3, 5 -> 4, else 2.
  flags({});
  GameEnv.int_flag[2] = 0;
  const s32 scenario[][2] = {{1, 2}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {0, 2}, {9, 2}, {-1, 2}};
  for (const auto& s : scenario) EXPECT_EQ(scp_pod_get_scenario(s[0]), s[1]) << s[0];
}

// Hostile saved pod words, the same table under both presets: whatever the
// words hold, the answer is a row of the table and what is read stays in it.
TEST_F(ScpMapNext, HostilePodWordsReadNothingOutsideTheTable) {
  const s16 words[] = {0, 1, 5, 6, 11, 12, 40, 255, 0x7fff, -1, -3, -0x8000};
  for (s16 w0 : words)
    for (s16 w2 : words)
      for (s16 w3 : {s16(0), s16(12), s16(-3), s16(4)})
        for (s32 opt : {0, 1}) {
          flags({});
          GameEnv.int_flag[0] = w0;
          GameEnv.int_flag[2] = w2;
          GameEnv.int_flag[3] = w3;
          map("scene164");
          const s32 next = scp_pod_get_next(opt);
          ASSERT_GE(next, 0);
          ASSERT_LT(next, kPodDestRows);
          EXPECT_EQ(next, scp_pod_word(1));
        }
}

// One move pack: the bag's packs drop by one, never below 0; answers 1.
TEST_F(ScpMapNext, MovePackJumpTakesOnePack) {
  for (s8 packs : {s8(0), s8(2)}) {
    GameEnv.item[37] = packs;
    static s32 answer;
    answer = 0;
    start_task([] { answer = scp_movepack_jump(999); });
    ASSERT_TRUE(run_until([] { return task_done_; }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(GameEnv.item[37], packs > 0 ? packs - 1 : 0);
  }
}

TEST_F(ScpMapNext, SinglePrecisionHelpers) {
  EXPECT_EQ(scp_fabsf(-2.5f), 2.5f);
  EXPECT_EQ(scp_fabsf(-0.0f), 0.0f);
  EXPECT_FLOAT_EQ(scp_atan2f(1.0f, 1.0f), 0.78539819f);
  EXPECT_FLOAT_EQ(scp_atan2f(1.0f, -1.0f), 2.3561945f);
  EXPECT_EQ(scp_atan2f(0.0f, 0.0f), 0.0f);
}
