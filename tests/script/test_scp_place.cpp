// Placement, the party row, saved motions, head heights, alpha fades and
// the fly-to-a-point of scripts. Facing 0 looks towards -z: behind it is +z.
#include "tests/support/named_case.h"
#include <cmath>
#include <functional>
#include <limits>
#include "game/game_env.h"
#include "script/scp_place.h"
#include "tests/script/scp_pose_fixture.h"

namespace {
// The helpers are static because the table's lambdas capture nothing; whatever a case hands to a
// lambda goes through a global or a static local.
class ScpPlace : public ScpPoseTest {
 public:
  // The player leading n followers (created after it), all opaque.
  static void party(int followers) {
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY;
    Player1->color[3] = 1.0f;
    for (int i = 0; i < followers; ++i) {
      _OBJECT* o = obj_create(2 + i);
      o->stat = OBJ_STAT_PARTY;
      o->color[3] = 1.0f;
    }
  }
  // Walks n steps back through prev from the player, so member(0) is the leader and member(1) the
  // first follower. There is no bound check: n must not exceed the number of followers made by
  // party().
  static _OBJECT* member(int n) {
    _OBJECT* o = Player1;
    for (int i = 0; i < n; ++i) o = o->prev;
    return o;
  }
};

using PlaceCase = gh_test::NamedCase<ScpPlace>;

// Shared by the cases and by the captureless lambdas they pass to frames_of. Each case that uses
// it assigns it first, so nothing carries over from the case before.
_OBJECT* g_place_obj;
const PlaceCase kPlaceCases[] = {
    {"PosiKeepsWAndAnyFacing",
     [](ScpPlace&) {
       g_place_obj = obj_create(5);
       g_place_obj->pos[3] = 7.0f;
       // 70000 is more than a full turn of 65536 units; folding would leave 4464.
       scp_obj_posi(g_place_obj, 70000, 1, 2, 3);
       EXPECT_EQ(g_place_obj->pos[0], 1.0f);
       EXPECT_EQ(g_place_obj->pos[1], 2.0f);
       EXPECT_EQ(g_place_obj->pos[2], 3.0f);
       EXPECT_EQ(g_place_obj->pos[3], 7.0f);
       EXPECT_EQ(g_place_obj->rot[1], 70000);  // not folded
       scp_obj_posi(g_place_obj, INT_MIN, 1, 2, 3);
       EXPECT_EQ(g_place_obj->rot[1], INT_MIN);
     }},
    {"PartyRowStandsEachMember15BehindTheOneBefore",
     [](ScpPlace&) {
       ScpPlace::party(3);
       const f32 at[4] = {10.0f, -5.0f, 20.0f, 0.0f};
       scp_party_posi_row_ex(at, -1.0f);
       // With x and z at 10 and 20 the four members stand at z 20, 35, 50 and 65, all at the
       // leader's height and facing.
       for (int n = 0; n < 4; ++n) {
         _OBJECT* o = ScpPlace::member(n);
         EXPECT_NEAR(o->pos[0], 10.0f, 0.05f) << n;  // the table sine of 65535 units
         EXPECT_EQ(o->pos[1], -5.0f) << n;
         EXPECT_NEAR(o->pos[2], 20.0f + 15.0f * n, 0.05f) << n;
         EXPECT_EQ(o->rot[1], 0) << n;
         EXPECT_EQ(o->color[3], 1.0f) << n;  // -1 leaves the alpha
       }
       scp_party_posi_row_ex(at, 0.5f);
       for (int n = 0; n < 4; ++n) EXPECT_EQ(ScpPlace::member(n)->color[3], 0.5f) << n;
     }},
    {"PartyRowWithoutALeaderMovesNobody",
     [](ScpPlace&) {
       ScpPlace::party(1);
       // Player1 still points at the object, so it is the missing leader bit alone that stops the
       // placement. Position and alpha must both stay as they were created.
       Player1->stat &= ~OBJ_STAT_LEADER;
       const f32 at[4] = {10.0f, -5.0f, 20.0f, 0.0f};
       scp_party_posi_row_ex(at, 0.5f);
       EXPECT_EQ(Player1->pos[0], 0.0f);
       EXPECT_EQ(ScpPlace::member(1)->color[3], 1.0f);
     }},
    {"SavedMotionComesBackAndTheSlotReads101Again",
     [](ScpPlace&) {
       g_place_obj = ScpPlace::modelled(1100, 0, 0, 0);
       obj_motion_set(g_place_obj, 204);
       // Despite the names, set stores the object's current motion in the slot and get plays the
       // stored one back. Here 204 is stored, then 103 replaces it on the object.
       scp_obj_set_motnum(g_place_obj);
       obj_motion_set(g_place_obj, 103);
       // Proves that 204 is really gone, so that the match after the restore can only come from
       // the slot.
       EXPECT_EQ(scp_obj_mot_check(g_place_obj, 204), 0);
       scp_obj_get_motnum(g_place_obj);
       EXPECT_EQ(scp_obj_mot_check(g_place_obj, 204), 1);
       EXPECT_EQ(stock_motnum, 101);
       obj_motion_set(g_place_obj, 103);
       scp_obj_get_motnum(g_place_obj);  // nothing saved: the talk stand
       EXPECT_EQ(g_place_obj->motnum, 101);
     }},
    {"HeadHeightIsTheBoxTopRaisedOnTheHoverBoard",
     [](ScpPlace&) {
       g_place_obj = ScpPlace::modelled(1100, 3, 4, 0);
       g_place_obj->pos[1] = -2.0f;
       const _PS2_BBOX& b = g_place_obj->mdl->bbox_real;
       // Up is negative y: min minus max is the box height with a minus sign, so adding it to the
       // object's y of -2 gives a point above it.
       const f32 top = -2.0f + (b.min[1] - b.max[1]);
       f32 dst[4] = {0, 0, 0, 99};
       EXPECT_EQ(scp_obj_get_head_height(dst, g_place_obj, 1), 1);
       EXPECT_EQ(dst[0], 3.0f);
       EXPECT_EQ(dst[1], top);
       EXPECT_EQ(dst[2], 4.0f);
       EXPECT_EQ(dst[3], 99.0f);  // w never written
       flag_bit_set(11);
       EXPECT_EQ(scp_obj_get_head_height(dst, g_place_obj, 1), 1);
       EXPECT_FLOAT_EQ(dst[1], top - 2.8692f);
       // Flag 11 is still set, so the raise depends on the model as well as on the flag.
       g_place_obj->model_id = 2004;  // not one of the riders
       scp_obj_get_head_height(dst, g_place_obj, 1);
       EXPECT_EQ(dst[1], top);
       // opt 0: the node "Frame_a" where the drawing left it.
       const s32 node = GetModelObjID(g_place_obj->mdl, "Frame_a");
       ASSERT_GE(node, 0);
       // An identity matrix with the position in the fourth column of each row; the height must
       // then come from m[1][3], not from the box.
       f32(&m)[4][4] = g_place_obj->mdl->root_obj[node].lw_mtx;
       std::memset(m, 0, sizeof m);
       for (int i = 0; i < 4; ++i) m[i][i] = 1.0f;
       m[0][3] = 3.0f, m[1][3] = -26.0f, m[2][3] = 4.0f;
       EXPECT_EQ(scp_obj_get_head_height(dst, g_place_obj, 0), 1);
       EXPECT_EQ(dst[1], -26.0f);
       EXPECT_EQ(dst[3], 99.0f);
       // An object without a model has no node to read: the call answers 0 and leaves the
       // destination alone.
       _OBJECT* bare = obj_create(5);
       f32 kept[4] = {1, 2, 3, 4};
       EXPECT_EQ(scp_obj_get_head_height(kept, bare, 0), 0);
       EXPECT_EQ(kept[1], 2.0f);
     }},
    {"FadeInStepsAtTheCallAndReturnsInTheFrameReachingOne",
     [](ScpPlace&) {
       g_place_obj = obj_create(5);
       g_place_obj->color[3] = 0.0f;
       // Sixteen steps of 1/16, the first taken in the call itself, leave 15 frames to wait.
       EXPECT_EQ(ScpPlace::frames_of([] { scp_obj_set_alpha(g_place_obj, 1, 16.0f); }), 15);
       EXPECT_EQ(g_place_obj->color[3], 1.0f);
       EXPECT_EQ(ScpPlace::frames_of([] { scp_obj_set_alpha(g_place_obj, 1, 16.0f); }), 0);  // already opaque
       EXPECT_EQ(ScpPlace::frames_of([] { scp_obj_set_alpha(g_place_obj, 0, 0.0f); }), 0);    // 0 frames: at once
       EXPECT_EQ(g_place_obj->color[3], 0.0f);
       EXPECT_EQ(ScpPlace::frames_of([] { scp_obj_set_alpha(g_place_obj, 1, std::numeric_limits<f32>::quiet_NaN()); }), 0);
     }},
    {"PartyFadeOutLeavesTheLeaderAndReturnsAFrameAfterTheLast",
     [](ScpPlace&) {
       ScpPlace::party(2);
       // Starts half faded, so it is down to 0 before the first follower is; it must stay there
       // and not go negative while the fade runs on.
       ScpPlace::member(2)->color[3] = 0.5f;
       EXPECT_EQ(ScpPlace::frames_of([] { scp_obj_set_alpha(Player1, 3, 4.0f); }), 4);
       EXPECT_EQ(Player1->color[3], 1.0f);
       EXPECT_EQ(ScpPlace::member(1)->color[3], 0.0f);
       EXPECT_EQ(ScpPlace::member(2)->color[3], 0.0f);
       EXPECT_EQ(ScpPlace::frames_of([] { scp_obj_set_alpha(nullptr, 4, 2.0f); }), 2);  // the leader too
       for (int n = 0; n < 3; ++n) EXPECT_EQ(ScpPlace::member(n)->color[3], 1.0f) << n;
       // Mode 2 takes the third argument as the alpha itself, not as a number of frames, and keeps
       // it within 0 to 1: 7 gives 1 and -1 gives 0. It does not wait, so it is called directly.
       scp_obj_set_alpha(Player1, 2, 7.0f);
       EXPECT_EQ(Player1->color[3], 1.0f);
       EXPECT_EQ(ScpPlace::member(2)->color[3], 1.0f);
       scp_obj_set_alpha(nullptr, 2, -1.0f);
       EXPECT_EQ(Player1->color[3], 0.0f);
     }},
    {"GetAnimAlreadyThereReturns0AndChangesNothing",
     [](ScpPlace&) {
       g_place_obj = obj_create(5);
       g_place_obj->stat = OBJ_STAT_SOLID;
       g_place_obj->scale[0] = g_place_obj->scale[1] = g_place_obj->scale[2] = 1.0f;
       static s32 got;
       EXPECT_EQ(ScpPlace::frames_of([] {
                   // Only x and z count towards the distance. It is 0 here although the point is
                   // 30 higher, so the object keeps its solid bit and its height.
                   const f32 p[4] = {0.0f, -30.0f, 0.0f, 1.0f};  // above it only
                   got = scp_obj_get_anim(g_place_obj, p, 2.0f, 0);
                 }),
                 0);
       EXPECT_EQ(got, 0);
       EXPECT_EQ(g_place_obj->stat, OBJ_STAT_SOLID);
       EXPECT_EQ(g_place_obj->pos[1], 0.0f);
     }},
    {"GetAnimEndsAtThePointShrunkOrGrownAndASpeedOf0ArrivesAtOnce",
     [](ScpPlace&) {
       struct Run {
         f32 speed;
         s32 opt;
         f32 scale;
         bool at_once;
       };
       for (const Run r : {Run{2.0f, 0, 0.0f, false}, Run{2.0f, 1, 1.0f, false}, Run{0.0f, 0, 0.0f, true},
                           Run{-1.0f, 1, 1.0f, true}}) {
         g_place_obj = obj_create(5);
         g_place_obj->stat = OBJ_STAT_SOLID;
         // Each run starts away from its final scale: opt 0 shrinks from 1 to 0, opt 1 grows from
         // 0.1 to 1.
         const f32 s = r.opt ? 0.1f : 1.0f;
         g_place_obj->scale[0] = g_place_obj->scale[1] = g_place_obj->scale[2] = s;
         static Run cur;
         static s32 got;
         // Must be copied before frames_of, since the lambda reads the run from cur.
         cur = r;
         const int held = ScpPlace::frames_of([] {
           const f32 p[4] = {0.0f, -4.0f, -30.0f, 1.0f};
           got = scp_obj_get_anim(g_place_obj, p, cur.speed, cur.opt);
         });
         EXPECT_EQ(got, 1) << r.speed;
         EXPECT_EQ(held == 0, r.at_once) << r.speed;
         // Compared exactly: the last move has to put the object on the point itself, height
         // included, not merely near it.
         EXPECT_EQ(g_place_obj->pos[1], -4.0f) << r.speed;
         EXPECT_EQ(g_place_obj->pos[2], -30.0f) << r.speed;
         for (int i = 0; i < 3; ++i) EXPECT_EQ(g_place_obj->scale[i], r.scale) << r.speed;
         // Unlike a call made at the point already, a flight clears the solid bit, even one that
         // arrives at once.
         EXPECT_EQ(g_place_obj->stat & OBJ_STAT_SOLID, 0u) << r.speed;
         obj_release(g_place_obj);
       }
     }},
    {"GetAnimScalesByHalfTheDifferenceOverTheDistanceLeft",
     [](ScpPlace&) {
       // From (0, 0, 0) to (0, 0, -30) at 2 a frame: 28 left after the
       // first move, 26 after the second; each axis from its own scale.
       struct Run {
         s32 opt;
         f32 from[3];
         f32 after1[3], after2[3];
       };
       // Each step adds half the gap to the final scale divided by the distance left. Shrinking
       // from 1: 1 - 0.5 / 28 = 0.982143, then 0.982143 - 0.491071 / 26 = 0.963255. Growing from
       // 0.1: 0.1 + 0.45 / 28 = 0.116071.
       for (const Run r : {Run{0, {1.0f, 0.5f, 0.2f}, {0.982143f, 0.491071f, 0.196429f}, {0.963255f, 0.481628f, 0.192651f}},
                           Run{1, {0.1f, 0.5f, 0.0f}, {0.116071f, 0.508929f, 0.017857f}, {0.133070f, 0.518372f, 0.036745f}}}) {
         SCOPED_TRACE(r.opt);
         g_place_obj = obj_create(5);
         for (int i = 0; i < 3; ++i) g_place_obj->scale[i] = r.from[i];
         static Run cur;
         static f32 seen[2][3];
         cur = r;
         ScpPlace::frames_of(
             [] {
               const f32 p[4] = {0.0f, 0.0f, -30.0f, 1.0f};
               scp_obj_get_anim(g_place_obj, p, 2.0f, cur.opt);
             },
             [](int n) {
               // The flight lasts longer than two frames; the test keeps the later ones from
               // writing past seen.
               if (n < 2)
                 for (int i = 0; i < 3; ++i) seen[n][i] = g_place_obj->scale[i];
             });
         for (int i = 0; i < 3; ++i) {
           EXPECT_NEAR(seen[0][i], r.after1[i], 1e-5f) << i;
           EXPECT_NEAR(seen[1][i], r.after2[i], 1e-5f) << i;
         }
         obj_release(g_place_obj);
       }
     }},
};

// Adds the parameter to the fixture, so every row of the table runs as a test of its own with a
// fresh set-up.
class ScpPlaceCases : public ScpPlace, public ::testing::WithParamInterface<PlaceCase> {};
TEST_P(ScpPlaceCases, Run) { GetParam().run(*this); }
INSTANTIATE_TEST_SUITE_P(Table, ScpPlaceCases, ::testing::ValuesIn(kPlaceCases), gh_test::case_name);
}  // namespace
