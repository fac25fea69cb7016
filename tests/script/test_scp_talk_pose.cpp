// The talk poses, frames counted on the calling task: the two-party pose of
// the player (at the origin) and a character 50 units towards -z, and the
// one-sided poses towards an object or a point.
#include "tests/support/named_case.h"
#include <functional>
#include "engine/vq_face.h"
#include "game/u_etc.h"
#include "script/scp_talk.h"
#include "tests/script/scp_pose_fixture.h"

namespace {
constexpr s32 kDeg30 = 5461, kHalf = 0x8000;

class ScpTalkPose : public ScpPoseTest {
 public:
  static inline _OBJECT* pc;
  static inline _OBJECT* npc;
  static inline s32 ex[2];
  // The player facing the character turned by pc_off, the character facing
  // the player turned by npc_off, both standing in 101.
  static void pair(s32 pc_off, s32 npc_off) {
    pc = Player1 = modelled(1100, 0, 0, 0);
    pc->stat |= OBJ_STAT_LEADER;
    npc = modelled(1101, 0, -50, 0);
    pc->rot[1] = CalcP2PTurn(npc->pos, pc->pos, 0) + pc_off;
    npc->rot[1] = CalcP2PTurn(pc->pos, npc->pos, 0) + npc_off;
    ex[0] = ex[1] = -1;
  }
  // How far o is from facing p (units, folded).
  static s32 off(const _OBJECT* o, const _OBJECT* p) { return CalcP2PTurn(p->pos, o->pos, o->rot[1]); }
  static void usual() { _scp_obj2_talk_ex(ScpTalkPose::pc, ScpTalkPose::npc, 15, 5, &ex[0], &ex[1], 102, 102, 0, 0); }
  // Frames of body, and whether each party stood in its turn motion.
  struct Seen {
    int held;
    bool pc_turned = false, npc_turned = false;
  };
  static Seen watch(void (*body)()) {
    Seen s{};
    s.held = frames_of(body, [&](int) {
      s.pc_turned |= pc->motnum == pc->turn_mot;
      s.npc_turned |= npc->motnum == npc->turn_mot;
    });
    return s;
  }
};

using TalkPoseCase = gh_test::NamedCase<ScpTalkPose>;

const TalkPoseCase kTalkPoseCases[] = {
    {"ThirtyDegreesAwayTurnsTheHeadsOnlyIn20Frames",
     [](ScpTalkPose& t) {
       t.pair(kDeg30, -kDeg30);
       const s32 pc_rot = t.pc->rot[1], npc_rot = t.npc->rot[1];
       const auto s = t.watch(t.usual);
       EXPECT_EQ(s.held, 20);
       EXPECT_FALSE(s.pc_turned || s.npc_turned);
       EXPECT_EQ(t.pc->rot[1], pc_rot);
       EXPECT_EQ(t.npc->rot[1], npc_rot);
       EXPECT_EQ(t.pc->motnum, 101);
       EXPECT_EQ(t.npc->motnum, 101);
       EXPECT_EQ(t.ex[0], 0);
       EXPECT_EQ(t.ex[1], 0);
       // The heads were aimed over 2 x 5 frames and stay turned.
       EXPECT_NE(t.pc->mdl->head_rot[1], 0);
       EXPECT_NE(t.npc->mdl->head_rot[1], 0);
       EXPECT_NE(t.pc->scp_stat & OBJ_SCP_TALK_POSE, 0u);
     }},
    {"BackToBackTheHeadsLeadAndBothBodiesTurnFor16Frames",
     [](ScpTalkPose& t) {
       t.pair(kHalf, kHalf);
       const auto s = t.watch(t.usual);
       EXPECT_EQ(s.held, 20);
       EXPECT_TRUE(s.pc_turned && s.npc_turned);
       EXPECT_LE(std::abs(t.off(t.pc, t.npc)), 15);
       EXPECT_LE(std::abs(t.off(t.npc, t.pc)), 15);
       EXPECT_EQ(t.pc->motnum, 101);
       EXPECT_EQ(t.npc->motnum, 101);
     }},
    {"HeadsLockedOnTheOtherWhileTheBodiesTurn",
     [](ScpTalkPose& t) {
       t.pair(kHalf, kHalf);
       bool locked = false;
       t.frames_of(t.usual, [&](int f) {
         if (f != 6) return;
         const _HEAD_PRG* h = t.head_of(t.npc);
         locked = h && h->lock_flag == 1 && h->frame == 15;
       });
       EXPECT_TRUE(locked);
     }},
    {"Motion204IsHandedBackAndTheCharacterStandsIn101",
     [](ScpTalkPose& t) {
       t.pair(0, 0);
       obj_motion_set(t.npc, 204);
       t.watch(t.usual);
       EXPECT_EQ(t.ex[1], 204);
       EXPECT_EQ(t.ex[0], 0);
       EXPECT_EQ(t.npc->motnum, 101);
     }},
    {"SeatedIn104NothingOfTheCharacterMoves",
     [](ScpTalkPose& t) {
       t.pair(kHalf, kHalf);
       obj_motion_set(t.npc, 104);
       const s32 rot = t.npc->rot[1];
       const auto s = t.watch(t.usual);
       EXPECT_EQ(s.held, 20);
       EXPECT_FALSE(s.npc_turned);
       EXPECT_EQ(t.npc->rot[1], rot);
       EXPECT_EQ(t.npc->motnum, 104);
       EXPECT_EQ(t.head_of(t.npc), nullptr);
       EXPECT_TRUE(s.pc_turned);
     }},
    {"AModellessCharacterStaysAndThePlayerTurnsItsBodyOnly",
     [](ScpTalkPose& t) {
       t.pair(kDeg30, kHalf);
       obj_release(t.npc);
       t.npc = obj_create(1102);
       t.npc->pos[2] = -50.0f;
       t.npc->rot[1] = 1234;
       const auto s = t.watch(t.usual);
       EXPECT_EQ(s.held, 20);
       EXPECT_TRUE(s.pc_turned);  // type 5: turns even within 80 degrees
       EXPECT_LE(std::abs(t.off(t.pc, t.npc)), 15);
       EXPECT_EQ(t.npc->rot[1], 1234);
       EXPECT_EQ(t.head_of(t.pc), nullptr);
     }},
    {"ASmallCharacterTurnsItsBodyAtSmallAnglesAndNeverItsHead",
     [](ScpTalkPose& t) {
       t.pair(0, kDeg30);
       t.npc->scp_stat |= 0x100;
       const auto s = t.watch(t.usual);
       EXPECT_TRUE(s.npc_turned);
       EXPECT_LE(std::abs(t.off(t.npc, t.pc)), 15);
       EXPECT_EQ(t.head_of(t.npc), nullptr);
     }},
    {"NoHeadFramesLastOptPlusOne",
     [](ScpTalkPose& t) {
       t.pair(kHalf, kHalf);
       EXPECT_EQ(t.watch([] { _scp_obj2_talk_ex(ScpTalkPose::pc, ScpTalkPose::npc, 15, 0, nullptr, nullptr, 102, 102, 0, 0); }).held, 16);
       EXPECT_EQ(t.heads().size(), 0u);
     }},
    {"Character134SaysSomethingFor30FramesAfter",
     [](ScpTalkPose& t) {
       t.pair(0, 0);
       t.npc->model_id = 2134;
       EXPECT_EQ(t.watch(t.usual).held, 50);
       EXPECT_EQ(t.trace_count("se play 276"), 1);
     }},
    {"NoFramesCountAsOneAndDivideNothingByZero",
     [](ScpTalkPose& t) {
       t.pair(kHalf, kHalf);
       EXPECT_EQ(t.watch([] { _scp_obj2_talk_ex(ScpTalkPose::pc, ScpTalkPose::npc, 0, 5, nullptr, nullptr); }).held, 6);
       EXPECT_LE(std::abs(t.off(t.pc, t.npc)), 2);
       t.pair(kHalf, 0);
       EXPECT_EQ(t.watch([] { scp_obj_talk_every(ScpTalkPose::pc, ScpTalkPose::npc, 0, 0); }).held, 7);
       EXPECT_LE(std::abs(t.off(t.pc, t.npc)), 2);
       const f32 p[4] = {0, 0, 50, 1};
       t.watch([] {
         const f32 q[4] = {0, 0, 50, 1};
         scp_pos_talk_every(ScpTalkPose::pc, q, -4, 1);
       });
       EXPECT_LE(std::abs(CalcP2PTurn(p, t.pc->pos, t.pc->rot[1])), 2);
     }},
    {"NullPartiesReturnAtOnce",
     [](ScpTalkPose& t) {
       t.pair(kHalf, kHalf);
       EXPECT_EQ(t.watch([] { _scp_obj2_talk_ex(nullptr, ScpTalkPose::npc, 15, 5, &ScpTalkPose::ex[0], nullptr); }).held, 0);
       EXPECT_EQ(t.ex[0], -1);
     }},
};

class ScpTalkPoseCases : public ScpTalkPose, public ::testing::WithParamInterface<TalkPoseCase> {};
TEST_P(ScpTalkPoseCases, Run) { GetParam().run(*this); }
INSTANTIATE_TEST_SUITE_P(Table, ScpTalkPoseCases, ::testing::ValuesIn(kTalkPoseCases), gh_test::case_name);

// The one-sided pose towards another object by flag and angle: whether the
// body turned, and the frames the call held.
TEST_F(ScpTalkPose, TalkEveryByFlagAndAngle) {
  struct Row {
    s32 flag;
    s32 off;  // units the player faces away
    bool body;
    int held;
  } const rows[] = {
      {2, kHalf, false, 0},     // the head only, not waiting
      {0, 14563, false, 0},     // 79.997 degrees: within 80, the head only
      {0, 14564, true, 5 + 16}, // beyond: head first, then the body
      {1, 7281, false, 0},      // 39.997 degrees: within 40
      {1, 7282, true, 5 + 16},
      {4, 7282, true, 5 + 16},
      {3, kDeg30, true, 16},    // the head back, then scp_obj_turn
      {9, kDeg30, true, 16},
  };
  for (const Row& r : rows) {
    pair(r.off, 0);
    static s32 flag;
    flag = r.flag;
    const auto s = watch([] { scp_obj_talk_every(pc, npc, 15, flag); });
    EXPECT_EQ(s.held, r.held) << r.flag << " " << r.off;
    EXPECT_EQ(s.pc_turned, r.body) << r.flag << " " << r.off;
    if (r.body) EXPECT_LE(std::abs(off(pc, npc)), 15) << r.flag;
    else EXPECT_EQ(off(pc, npc), r.off) << r.flag;
    obj_release(pc);
    obj_release(npc);
  }
}

// The one-sided pose towards a point: flag 0 turns the body only beyond 80
// degrees; flags 1 and 4 turn it at any angle unless the object stands in
// motion 107. Every worker call holds opt + 1 frames, head only or not.
TEST_F(ScpTalkPose, TalkEveryTowardAPointByFlagAndMotion) {
  struct Row {
    s32 flag;
    s32 off;
    s32 motion;  // 0: stand as paired
    bool body;
    int held;
  } const rows[] = {
      {0, kDeg30, 0, false, 16}, {0, 14563, 0, false, 16}, {0, 14564, 0, true, 16},
      {1, 1000, 0, true, 16},    {4, 1000, 0, true, 16},   {1, kHalf, 107, false, 16},
      {4, kDeg30, 107, false, 16}, {2, kDeg30, 0, false, 0},
  };
  for (const Row& r : rows) {
    pair(r.off, 0);
    if (r.motion) obj_motion_set(pc, r.motion);
    static f32 at[4];
    static s32 flag;
    for (int i = 0; i < 3; ++i) at[i] = npc->pos[i];
    at[3] = 1.0f;
    flag = r.flag;
    const s32 rot = pc->rot[1];
    const auto s = watch([] { scp_pos_talk_every(pc, at, 15, flag); });
    EXPECT_EQ(s.held, r.held) << r.flag << " " << r.off;
    EXPECT_EQ(s.pc_turned, r.body) << r.flag << " " << r.off;
    if (r.body) {
      EXPECT_LE(std::abs(CalcP2PTurn(at, pc->pos, pc->rot[1])), 15) << r.flag << " " << r.off;
    } else {
      EXPECT_EQ(pc->rot[1], rot) << r.flag << " " << r.off;
    }
    if (r.motion) {
      EXPECT_EQ(pc->motnum, r.motion) << r.flag;
    }
    obj_release(pc);
    obj_release(npc);
  }
}

// A head tilted up goes back before the turn when the target lies below,
// and stays when the target lies above (y grows downwards).
TEST_F(ScpTalkPose, AHeadTiltedAwayFromTheTargetGoesBackFirst) {
  struct Row {
    f32 npc_y;
    bool back;
  } const rows[] = {{40.0f, true}, {-40.0f, false}};
  for (const Row& r : rows) {
    pair(kDeg30, 0);
    head_set_rot(pc->mdl, 2000, 0, 0, 0);
    pc->scp_stat |= OBJ_SCP_TALK_POSE;
    npc->pos[1] = r.npc_y;
    place_head(npc);
    frames_of([] { scp_obj_talk_every(pc, npc, 15, 9); });
    EXPECT_EQ(pc->mdl->head_rot[0] == 0, r.back) << r.npc_y;
    EXPECT_EQ((pc->scp_stat & OBJ_SCP_TALK_POSE) == 0, r.back) << r.npc_y;
    obj_release(pc);
    obj_release(npc);
  }
}
}  // namespace
