// Heads, eyes, looks and the body turns of scripts, over the party's
// character: frames held, facings frame by frame, motions during and after,
// the head programs started. Facing 0 looks towards -z, 0x4000 towards -x.
#include "tests/support/named_case.h"
#include <climits>
#include <functional>
#include <vector>
#include "script/scp_look.h"
#include "tests/script/scp_pose_fixture.h"

namespace {
class ScpLook : public ScpPoseTest {};

using LookCase = gh_test::NamedCase<ScpLook>;

// The facing of o after each frame of body, and whether it ever stood in
// its turn motion.
struct Seen {
  // Frames that body kept its script waiting, as frames_of counts them; 0 means it returned at
  // once and left facings empty.
  int held = 0;
  std::vector<s32> facings;
  bool turning = false;
};
// Runs body to its end and samples o once a frame through the callback, so a motion switched on
// and off between two frames goes unseen. body is a plain function pointer: the lambdas passed to
// it cannot capture, so they reach their data through g_o or static locals.
Seen watch(_OBJECT* o, void (*body)()) {
  Seen s;
  s.held = ScpPoseTest::frames_of(body, [&](int) {
    s.facings.push_back(o->rot[1]);
    s.turning |= o->motnum == o->turn_mot;
  });
  return s;
}

// The object under test. Rows that use it assign it first, since it still holds the pointer of the
// row before.
_OBJECT* g_o;
const f32 kAhead[4] = {0.0f, 0.0f, -50.0f, 1.0f};   // straight ahead of facing 0 at the origin
const f32 kLeft[4] = {-50.0f, 0.0f, 0.0f, 1.0f};    // a quarter turn away
constexpr s32 kQuarter = 16383;                      // the heading towards -x: 16383 less a zero angle

// Each row is a test name and a body that receives the running fixture, so its checks count
// towards that row's own test.
const LookCase kLookCases[] = {
    {"Turn2From65500To10PlaysTheTurnMotionThoughTheTurnIs46Units",
     [](ScpLook&) {
       g_o = ScpLook::modelled(1100, 0, 0, 65500);
       const Seen s = watch(g_o, [] { scp_obj_turn2(g_o, 10, 4); });
       EXPECT_EQ(s.held, 4);
       EXPECT_TRUE(s.turning);
       ASSERT_GE(s.facings.size(), 3u);
       // Steps of 11 give 65511, 65522 and 65533. That leaves 13 units to go, so the last frame
       // has to set the target; a fourth step of 11 would fall 2 short.
       EXPECT_EQ(s.facings[0], 65511);  // 46 / 4 a frame, the short way
       EXPECT_EQ(s.facings[2], 65533);
       EXPECT_EQ(g_o->rot[1], 10);  // as passed, not folded
       EXPECT_EQ(g_o->motnum, OBJ_MOTNUM_STAND);
     }},
    {"Turn2Of100UnitsPlaysNoMotionAndLandsExactly",
     [](ScpLook&) {
       g_o = ScpLook::modelled(1100, 0, 0, 1000);
       const Seen s = watch(g_o, [] { scp_obj_turn2(g_o, 1100, 3); });
       EXPECT_EQ(s.held, 3);
       EXPECT_FALSE(s.turning);
       ASSERT_GE(s.facings.size(), 2u);
       // 100 / 3 is 33 a frame: 1033, 1066, then 1100 itself where a third step would give 1099.
       EXPECT_EQ(s.facings[0], 1033);
       EXPECT_EQ(s.facings[1], 1066);
       EXPECT_EQ(g_o->rot[1], 1100);
     }},
    {"Turn2PlaysTheTurnMotionFromOneDegreeEitherWay",
     [](ScpLook&) {
       struct Run {
         s32 rot;
         bool turning;
       };
       // From facing 1000; one degree is 182 units.
       for (const Run r : {Run{1181, false}, Run{1182, true}, Run{1183, true}, Run{819, false}, Run{818, true}}) {
         g_o = ScpLook::modelled(1100, 0, 0, 1000);
         // Static so that the lambda can read it without a capture. It is assigned apart from its
         // declaration because a static initializer runs only once, not on each pass.
         static s32 rot_;
         rot_ = r.rot;
         const Seen s = watch(g_o, [] { scp_obj_turn2(g_o, rot_, 2); });
         EXPECT_EQ(s.turning, r.turning) << r.rot;
         EXPECT_EQ(g_o->rot[1], r.rot);
         obj_release(g_o);
       }
     }},
    {"Turn2OverNoFramesSetsTheFacingAtOnceStillSwitchingTheMotion",
     [](ScpLook&) {
       for (const s32 opt : {0, -5}) {
         g_o = ScpLook::modelled(1100, 0, 0, 0);
         static s32 opt_;
         opt_ = opt;
         obj_motion_set(g_o, 204);
         // frames_of is used directly, as with no frame held watch would have nothing to sample.
         EXPECT_EQ(ScpLook::frames_of([] { scp_obj_turn2(g_o, 0x4000, opt_); }), 0) << opt;
         EXPECT_EQ(g_o->rot[1], 0x4000) << opt;
         EXPECT_EQ(g_o->motnum, 204) << opt;  // switched and back within the call
         obj_release(g_o);
       }
     }},
    {"TurnAlreadyFacingWaitsOptPlusOneFramesInItsMotion",
     [](ScpLook&) {
       g_o = ScpLook::modelled(1100, 0, 0, 0);
       obj_motion_set(g_o, 204);
       const Seen s = watch(g_o, [] { scp_obj_turn(g_o, kAhead, 6); });
       // 6 frames of opt and one more, even though there is nothing to turn.
       EXPECT_EQ(s.held, 7);
       EXPECT_FALSE(s.turning);
       EXPECT_EQ(g_o->motnum, 204);
       EXPECT_EQ(g_o->rot[1], 0);
     }},
    {"TurnOfThePlayerThroughAQuarterEndsInTheTalkStand",
     [](ScpLook&) {
       // Being Player1 with the leader bit is what sets this row apart from the next: motion 103
       // is not restored, while the other object gets its 204 back.
       g_o = Player1 = ScpLook::modelled(1100, 0, 0, 0);
       Player1->stat |= OBJ_STAT_LEADER;
       obj_motion_set(g_o, 103);
       const Seen s = watch(g_o, [] { scp_obj_turn(g_o, kLeft, 8); });
       EXPECT_EQ(s.held, 9);
       EXPECT_TRUE(s.turning);
       EXPECT_EQ(g_o->rot[1], kQuarter);
       EXPECT_EQ(g_o->motnum, OBJ_MOTNUM_STAND);
     }},
    {"TurnOfAnotherObjectGoesBackToItsMotion",
     [](ScpLook&) {
       g_o = ScpLook::modelled(1100, 0, 0, 0);
       obj_motion_set(g_o, 204);
       watch(g_o, [] { scp_obj_turn(g_o, kLeft, 8); });
       EXPECT_EQ(g_o->motnum, 204);
       EXPECT_EQ(g_o->rot[1], kQuarter);
     }},
    {"TurnOverNoFramesCountsAsOneAndDoesNotDivideByZero",
     [](ScpLook&) {
       // INT_MIN is the far end of the range, and has no positive counterpart in an s32.
       for (const s32 opt : {0, -3, INT_MIN}) {
         g_o = ScpLook::modelled(1100, 0, 0, 0);
         static s32 opt_;
         opt_ = opt;
         const Seen s = watch(g_o, [] { scp_obj_turn(g_o, kLeft, opt_); });
         // The count is raised to 1, and the extra frame of every turn makes 2.
         EXPECT_EQ(s.held, 2) << opt;
         EXPECT_EQ(g_o->rot[1], kQuarter) << opt;
         obj_release(g_o);
       }
     }},
    {"LookAtAPointWithFlag1TurnsTheHeadLevelOverTwiceTheFrames",
     [](ScpLook&) {
       g_o = ScpLook::modelled(1100, 0, 0, 0);
       // No frame is held: the call only starts a head program, which is then examined before it
       // has run.
       EXPECT_EQ(ScpLook::frames_of([] {
                   const f32 p[4] = {-50.0f, -40.0f, -50.0f, 1.0f};
                   scp_obj_look_pos(g_o, p, 1, 4, 0);
                 }),
                 0);
       _HEAD_PRG* h = ScpLook::newest_head();
       ASSERT_NE(h, nullptr);
       EXPECT_EQ(h->frame, 8);
       EXPECT_EQ(h->end[0], 0.0f);    // level, well below the point: the tilt is opt's
       // The point is 50 to the side and 50 ahead, hence 45 degrees.
       EXPECT_EQ(h->end[1], 45.0f);  // whole degrees, to the side the facing grows towards
       EXPECT_NE(g_o->scp_stat & OBJ_SCP_TALK_POSE, 0u);
     }},
    {"LookAtAnObjectAimsTheTiltAtItsTurnPoint",
     [](ScpLook&) {
       g_o = ScpLook::modelled(1100, 0, 0, 0);
       static _OBJECT* tgt;
       tgt = ScpLook::modelled(1101, 0, -20, 0);
       tgt->pos[1] = -20.0f;  // its head 30 above the looker's feet, 20 above its head
       ScpLook::place_head(tgt);
       scp_obj_look_obj(g_o, tgt, 0, 15, -60);
       _HEAD_PRG* h = ScpLook::newest_head();
       ASSERT_NE(h, nullptr);
       // Twice the 15 passed, so the doubling does not depend on flag 1.
       EXPECT_EQ(h->frame, 30);
       EXPECT_EQ(h->end[0], 45.0f);  // up 20 over 20: opt ignored
       EXPECT_EQ(h->end[1], 0.0f);
     }},
    {"LookAtNoObjectSendsTheHeadBackOverTheFrames",
     [](ScpLook&) {
       g_o = ScpLook::modelled(1100, 0, 0, 0);
       // Turns the head first, which also sets the talk pose bit, so that the look at nullptr has
       // something to undo.
       scp_obj_head_rot(g_o, 30, 1, 0);
       scp_obj_look_obj(g_o, nullptr, 0, 10, 0);
       _HEAD_PRG* h = ScpLook::newest_head();
       ASSERT_NE(h, nullptr);
       // The 10 frames are taken as passed here, not doubled as for a look at a target.
       EXPECT_EQ(h->frame, 10);
       EXPECT_EQ(h->end[1], 0.0f);
       EXPECT_EQ(g_o->scp_stat & OBJ_SCP_TALK_POSE, 0u);
     }},
    {"HeadRotAxis1TiltsAxis0Turns",
     [](ScpLook&) {
       g_o = ScpLook::modelled(1100, 0, 0, 0);
       scp_obj_head_rot(g_o, 45, 12, 1);
       _HEAD_PRG* h = ScpLook::newest_head();
       ASSERT_NE(h, nullptr);
       EXPECT_EQ(h->frame, 12);
       EXPECT_EQ(h->end[0], 45.0f);
       EXPECT_EQ(h->end[1], 0.0f);
       scp_obj_head_rot(g_o, -45, 12, 0);
       // Fetched again because the second rotation starts a program of its own. Its tilt is 0: the
       // 45 degrees of the first are not carried over.
       h = ScpLook::newest_head();
       EXPECT_EQ(h->end[0], 0.0f);
       EXPECT_EQ(h->end[1], -45.0f);
       EXPECT_NE(g_o->scp_stat & OBJ_SCP_TALK_POSE, 0u);
       scp_obj_look_off(g_o, 4);
       // The bit goes with the call itself, without waiting for the 4 frames.
       EXPECT_EQ(g_o->scp_stat & OBJ_SCP_TALK_POSE, 0u);
     }},
    {"WithoutAModelHeadsAndEyesDoNothing",
     [](ScpLook&) {
       _OBJECT* o = obj_create(1100);
       // The precondition of the row: obj_create, unlike modelled, leaves the object without a
       // model.
       ASSERT_EQ(o->mdl, nullptr);
       const f32 p[4] = {1, 2, 3, 1};
       scp_obj_eye(o, 2);
       scp_obj_head_rot(o, 45, 12, 1);
       scp_obj_look_pos(o, p, 0, 4, 0);
       scp_obj_look_obj(o, o, 0, 4, 0);
       EXPECT_EQ(o->scp_stat & OBJ_SCP_TALK_POSE, 0u);
       EXPECT_TRUE(ScpLook::heads().empty());
     }},
};

class ScpLookCases : public ScpLook, public ::testing::WithParamInterface<LookCase> {};
TEST_P(ScpLookCases, Run) { GetParam().run(*this); }
// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScpLookCases, ::testing::ValuesIn(kLookCases), gh_test::case_name);

}  // namespace
