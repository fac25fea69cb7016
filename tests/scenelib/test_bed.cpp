// The bed row's wake-up in-process on the library's host build: the
// follower trail starts again when the player has one (and is left alone
// when it has none), the story kind's mark, and the event ended or handed
// over to the scene's script.
#include <gtest/gtest.h>
#include "engine/vq_mtx.h"
#include "game/u_pad.h"
#include "scp_src/common/scene.h"
#include "tests/script/scp_test_fixture.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"

namespace {
class Bed : public ScpObjTest {
 protected:
  void SetUp() override {
    ScpObjTest::SetUp();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY;
    std::memset(MPadData, 0, sizeof MPadData);
    message_test_reset();
    easy_test_reset();
  }
  void TearDown() override {
    message_test_reset();
    bed_func_st = c_bed_start = c_party_start = 0;
    ScpObjTest::TearDown();
  }
};

TEST_F(Bed, WakeUpClearsTheTrailMarksTheKindAndEndsOrHandsOverTheEvent) {
  struct Case {
    bool trail;     // the player's script work holds a follower trail
    bool hand_over; // flag 1064 set: the scene's script takes the player
  } cases[] = {{true, false}, {false, false}, {true, true}};
  static _OBJ_TRAIL trail;
  static _TsSys task;
  for (const Case& c : cases) {
    trail.tmp_pos_c = 5;
    trail.tmp_pos_max = 7;
    Player1->scp_work = c.trail ? &trail : nullptr;
    Player1->stat |= OBJ_STAT_EVENT;
    c.hand_over ? flag_bit_set(1064) : flag_bit_clr(1064);
    flag_bit_clr(694);
    // A revival of story kind 3: no talk, straight to the wake-up.
    bed_func_st = 3;
    c_bed_start = 1;
    _OBJECT* bed = obj_create(1001);
    bed->stat |= OBJ_STAT_EVENT;
    task = {};
    task.work = bed;
    MPadData[0].trg = 0x8;  // the button the wake-up waits for
    in_task([] { playerBed_func(&task); });
    MPadData[0].trg = 0;
    SCOPED_TRACE(testing::Message() << "trail " << c.trail << " hand-over " << c.hand_over);
    EXPECT_EQ(trail.tmp_pos_c, c.trail ? 0 : 5);
    EXPECT_EQ(trail.tmp_pos_max, c.trail ? 0 : 7);
    EXPECT_TRUE(flag_bit(694));
    EXPECT_EQ(bed_func_st, 0);
    EXPECT_EQ(c_bed_start, 0);
    EXPECT_EQ(bed->stat & OBJ_STAT_EVENT, 0u);
    EXPECT_EQ((Player1->stat & OBJ_STAT_EVENT) != 0, c.hand_over);
    EXPECT_EQ(c_party_start, c.hand_over ? 1 : 0);
    obj_release(bed);
  }
  Player1->scp_work = nullptr;
  flag_bit_clr(1064);
}

// After a night at an inn keeper the party stands 15 units along the
// keeper's list facing, facing back at it, its follower trail started
// again there; the request is used once, and only a state of 1 is one.
TEST_F(Bed, TheInnLinesThePartyUpInFrontOfTheKeeper) {
  InitMatrixSystem();  // the sine table
  struct Case {
    s32 facing;
    f32 x, z;  // where the leader stands, the keeper's row at (100, 0, 50)
  } cases[] = {{0, 100.0f, 35.0f}, {16384, 85.0f, 50.0f}, {32768, 100.0f, 65.0f}, {49152, 115.0f, 50.0f}};
  for (const Case& c : cases) {
    static chara_list_tag keeper;
    keeper = {.uid = 5, .name = "inn", .type = 1, .model = -1, .pos = {100.0f, 0.0f, 50.0f, f32(c.facing)}};
    _OBJECT* inn = obj_create(1001);
    inn->scp_tbl = &keeper;
    static _OBJ_TRAIL trail;
    trail.tmp_pos_max = 7;
    Player1->scp_work = &trail;
    st_bed_func_ex = {1, inn};
    in_task([] { bed_func_ex(); });
    SCOPED_TRACE(c.facing);
    EXPECT_EQ(trail.tmp_pos_max, 0);  // no follower: the new trail is empty
    EXPECT_NEAR(Player1->pos[0], c.x, 1e-3f);
    EXPECT_NEAR(Player1->pos[2], c.z, 1e-3f);
    EXPECT_EQ(Player1->rot[1] & 0xFFFF, (32768 + c.facing) & 0xFFFF);
    EXPECT_EQ(st_bed_func_ex.state, 0);
    EXPECT_EQ(st_bed_func_ex.obj, nullptr);
    Player1->pos[0] = Player1->pos[2] = 0.0f;
    in_task([] { bed_func_ex(); });  // used: nothing moves
    EXPECT_EQ(Player1->pos[0], 0.0f);
    st_bed_func_ex = {2, inn};
    in_task([] { bed_func_ex(); });  // not a request: nothing moves
    EXPECT_EQ(Player1->pos[0], 0.0f);
    EXPECT_EQ(st_bed_func_ex.state, 2);
    st_bed_func_ex = {};
    Player1->scp_work = nullptr;
    inn->scp_tbl = nullptr;
    obj_release(inn);
  }
}

// The second bed lays the player at its own place (scene012's: 733.9, 0,
// -785.5, facing 57890) only while neither it nor a revival runs.
TEST_F(Bed, TheSecondBedTakesItsPlaceOnlyWhenNothingRuns) {
  struct Case {
    s32 flag, start;
    bool runs;
  } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
  static _TsSys task;
  for (const Case& c : cases) {
    for (f32& v : c_bed_pos) v = -1.0f;
    bed_flag = c.flag;
    c_bed_start = c.start;
    _OBJECT* bed = obj_create(1001);
    task = {};
    task.work = bed;
    in_task([] { playerBed_func2(&task); });  // not asked: it lays nobody down
    SCOPED_TRACE(testing::Message() << c.flag << c.start);
    const f32 want[4] = {733.9f, 0.0f, -785.5f, 57890.0f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c_bed_pos[i], c.runs ? want[i] : -1.0f) << i;
    EXPECT_EQ(bed_flag, c.flag);
    obj_release(bed);
  }
  bed_flag = 0;
}

// While the second bed's offer is asked its flag is held, so that the bed
// is not run again meanwhile; once the talk is over it is let go.
TEST_F(Bed, TheSecondBedHoldsItsFlagWhileItsOfferIsAsked) {
  static _TsSys task;
  _OBJECT* bed = obj_create(1001);
  bed->stat |= OBJ_STAT_EVENT;
  task = {};
  task.work = bed;
  start_task([] { playerBed_func2(&task); });
  ASSERT_TRUE(run_until([] { return msg_work && msg_work->sel_flg; }));
  EXPECT_EQ(bed_flag, 1);
  EXPECT_EQ(c_bed_pos[0], 733.9f);
  MPadData[0].trg = 0x8;  // every page and the choice decided
  ASSERT_TRUE(run_until([] { return task_done_; }));
  MPadData[0].trg = 0;
  EXPECT_EQ(bed_flag, 0);
  EXPECT_EQ(bed->stat & OBJ_STAT_EVENT, 0u);
  obj_release(bed);
}

// The story kinds at scene start, the first that holds winning.
TEST_F(Bed, StoryKindsInTheirOrder) {
  const struct {
    std::vector<u32> on;
    s32 want;
  } cases[] = {{{471}, 1}, {{471, 472}, 0}, {{542}, 2}, {{693}, 3}, {{693, 694}, 0}, {{1704}, 4},
               {{1704, 1703}, 0}, {{471, 542, 693, 1704}, 1}, {{542, 693}, 2}, {{693, 1704}, 3}, {{}, 0}};
  for (const auto& c : cases) {
    for (u32 f : {471u, 472u, 542u, 543u, 693u, 694u, 1703u, 1704u}) flag_bit_clr(f);
    for (u32 f : c.on) flag_bit_set(f);
    bed_func_st = -1;
    init_bed_func_st();
    EXPECT_EQ(bed_func_st, c.want) << (c.on.empty() ? 0 : c.on[0]);
  }
}
}  // namespace
