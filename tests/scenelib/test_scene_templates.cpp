// The template pieces of the shared scene library, in-process on the
// field-object fixture: the player's script and its func_flag variant, the
// hover-board exit, the trigger bodies and the first set-up step.
#include <gtest/gtest.h>
#include <string>
#include <cmath>
#include "game/cam.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "scp_src/common/scene.h"
#include "tests/game/test_mot_list_fixture.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"
#include "tests/script/scp_test_fixture.h"

// The library's templates read the scene's own list; the tests give it one.
struct chara_list chara_list = {};

namespace {
class SceneTpl : public ScpObjTest {
 public:
  chara_list_tag tag{};  // the entry the named character was made from

  void SetUp() override {
    ScpObjTest::SetUp();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY;
    std::memset(MPadData, 0, sizeof MPadData);
    func_flag = 0;
    ScpExitId = 0;
    // An earlier test's message window went with its heap.
    message_test_reset();
    easy_test_reset();
  }
  void TearDown() override {
    message_test_reset();
    ScpObjTest::TearDown();
  }
  // A character made from an entry named name, in front of the player.
  _OBJECT* named(const char* name) {
    tag.name = name;
    _OBJECT* o = obj_create(1001);
    o->scp_tbl = &tag;
    o->pos[0] = 5.0f;
    o->pos[2] = -12.0f;
    return o;
  }
  // A trigger marker whose script task's work is the object.
  _OBJECT* trigger(_TsSys& task) {
    _OBJECT* o = obj_create(1002);
    task.work = o;
    return o;
  }
  // Runs body in a task until it returns.
  static void in_task_body(void (*body)()) { in_task(body); }
  // The same with the decide button pressed on every frame: the message
  // window waits for it before its next page and before it closes.
  static void in_task_decided(void (*body)()) {
    MPadData[0].trg = 0x8;
    in_task_body(body);
    MPadData[0].trg = 0;
  }
};

// A requested hand-over trigger wakes its character and steps aside, the
// player staying held; without the character the talk ends at once. The
// follower stands on its character, facing 47331, while not requested.
TEST_F(SceneTpl, HandOverTriggersWakeTheirCharacterOrEndTheTalk) {
  _TsSys task{};
  _OBJECT* bell = trigger(task);
  scp_handover_trigger(&task, "店員");
  EXPECT_EQ(bell->stat & OBJ_STAT_EVENT, 0u);  // not requested: nothing

  Player1->stat |= OBJ_STAT_EVENT;
  bell->stat |= OBJ_STAT_EVENT;
  scp_handover_trigger(&task, "店員");  // the character is not there
  EXPECT_EQ(bell->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);

  _OBJECT* clerk = named("店員");
  scp_handover_follow(&task, "店員");
  EXPECT_EQ(bell->pos[0], clerk->pos[0]);
  EXPECT_EQ(bell->pos[2], clerk->pos[2]);
  EXPECT_EQ(bell->rot[1], 47331);

  Player1->stat |= OBJ_STAT_EVENT;
  bell->stat |= OBJ_STAT_EVENT;
  clerk->pos[0] = 9.0f;
  scp_handover_follow(&task, "店員");
  EXPECT_NE(clerk->stat & OBJ_STAT_EVENT, 0u);  // the character's script takes the talk
  EXPECT_EQ(bell->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_NE(Player1->stat & OBJ_STAT_EVENT, 0u);  // held until that script ends it
  EXPECT_EQ(bell->pos[0], 5.0f);                  // a requested follower stays put
}

// The motion-189 pair: in a party of one there is no member to wait for, so
// the check goes back to 0 at once; a request ends the event.
TEST_F(SceneTpl, Motion189PairWithoutAPartyMemberEndsAtOnce) {
  static s32 check;
  static _TsSys task;
  task = {};
  _OBJECT* marker = trigger(task);
  check = 1;
  in_task_body([] { scp_motion189_trigger(&task, &check); });
  EXPECT_EQ(check, 0);

  // With member 1 (made right after its leader) it plays 189 until the
  // scripts say 2, then 101 and 0.
  Player1 = obj_create(3);
  Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY;
  _OBJECT* member = obj_create(4);
  member->stat = OBJ_STAT_PARTY;
  member->mol = mot_list_of({{0, 10}, {101, 10}, {189, 10}}, 190);
  check = 1;
  static bool done;
  done = false;
  _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
    scp_motion189_trigger(&task, &check);
    done = true;
    TsDoneOne(t);
  }, 0x4000);
  // Frames with the member's motion played on, as the object loop does.
  auto play = [&](int n) {
    for (int i = 0; i < n && !done; ++i) {
      frame();
      obj_motion_update(member);
    }
  };
  play(30);  // three plays of the 10-frame motion
  EXPECT_FALSE(done);
  EXPECT_EQ(member->motnum, 189);
  check = 2;
  play(30);
  ASSERT_TRUE(done);
  EXPECT_EQ(member->motnum, OBJ_MOTNUM_STAND);
  EXPECT_EQ(check, 0);

  marker->stat |= OBJ_STAT_EVENT;
  Player1->stat |= OBJ_STAT_EVENT;
  check = 1;
  scp_motion189_trigger(&task, &check);
  EXPECT_EQ(marker->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_EQ(check, 1);
}

// The sign: the player turns to it, messages 5 and 6, the event ends.
TEST_F(SceneTpl, SignTurnsThePlayerAndShowsItsTwoMessages) {
  static _TsSys task;
  task = {};
  _OBJECT* sign = trigger(task);
  sign->pos[0] = 10.0f;  // east of the player, who faces north
  sign->stat |= OBJ_STAT_EVENT;
  Player1->stat |= OBJ_STAT_EVENT;
  in_task_decided([] { scp_sign_trigger(&task); });  // the turn waits its frames
  EXPECT_NE(trace_at("msg start 5 flg 0"), -1);
  EXPECT_GT(trace_at("msg start 6 flg 0"), trace_at("msg start 5 flg 0"));
  EXPECT_GT(trace_at("msg close"), trace_at("msg start 6 flg 0"));
  EXPECT_EQ(sign->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_NE(Player1->rot[1], 0);
}

// Exit 900 with the hover board: stepped on while flag 11 is set, message
// 720053 once in a short event; wall 900 follows the flag (2 riding, 0 not),
// switched only when the flag changes; nothing while the player is held.
TEST_F(SceneTpl, HoverExitShowsItsMessageOnceAndSwitchesWall900WithFlag11) {
  ScpExitId = 900;
  pcNull_func(nullptr);  // not riding: the exit does nothing, the wall stays
  EXPECT_EQ(trace_count("msg start 720053 flg 0"), 0);
  EXPECT_EQ(ScpExitId, 900);

  flag_bit_set(11);
  Player1->stat |= OBJ_STAT_EVENT;
  pcNull_func(nullptr);  // held by an event: nothing
  EXPECT_EQ(trace_count("wall 900 state 2"), 0);
  Player1->stat &= ~u32(OBJ_STAT_EVENT);

  in_task_decided([] {
    for (int i = 0; i < 3; ++i) {
      pcNull_func(nullptr);
      TsWait(1);
    }
  });
  EXPECT_EQ(trace_count("msg start 720053 flg 0"), 1);
  EXPECT_EQ(trace_count("msg close"), 1);
  EXPECT_EQ(ScpExitId, 0);
  EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_EQ(trace_count("wall 900 state 2"), 1);

  flag_bit_clr(11);
  pcNull_func(nullptr);
  pcNull_func(nullptr);
  EXPECT_EQ(trace_count("wall 900 state 0"), 1);
}

// The func_flag variant of the player's script: while a scene script holds
// func_flag the check button starts no search; idle, the same press does.
TEST_F(SceneTpl, PcFuncFlagVariantDoesNotSearchWhileFuncFlagIsSet) {
  for (s32 flag : {1, 0}) {
    func_flag = flag;
    MPadData[0].trg = MPAD_DECIDE2;
    in_task_body([] { scp_pc_func_flag(nullptr); });
    EXPECT_EQ(trace_count("common 0 uid 0 own") > 0, flag == 0) << "func_flag " << flag;
  }
}

// Nor does it move the player: with the stick held for five frames the
// player walks while func_flag is 0 and stays where it stands while set.
TEST_F(SceneTpl, PcFuncFlagVariantDoesNotMoveWhileFuncFlagIsSet) {
  _FLD_SLOT slot{};
  MAPFLAG_PARAM_SHEET_TAG row{};
  slot.fld = reinterpret_cast<_FLD_ENV*>(&row);  // a field is there: only its presence is read
  slot.map_flag = &row;
  CurrentFld = &slot;
  _CAMERA cam{};
  camera_init(&cam);
  CurrentCamera = &cam;  // the stick moves the leader relative to the camera
  Player1->atb_index = -1;
  for (s32 flag : {1, 0}) {
    func_flag = flag;
    Player1->pos[0] = Player1->pos[1] = Player1->pos[2] = 0.0f;
    MPadData[0].stick[1][1] = -50;
    start_task([] { scp_pc_func_flag(nullptr); });
    frames(5);
    MPadData[0].stick[1][1] = 0;
    ASSERT_TRUE(run_until([] { return task_done_; })) << "func_flag " << flag;
    const f32 walked = std::hypot(Player1->pos[0], Player1->pos[2]);
    EXPECT_EQ(walked > 1.0f, flag == 0) << "func_flag " << flag << ": walked " << walked;
  }
  CurrentFld = nullptr;
  CurrentCamera = nullptr;
}

// The first frame's pet rule: flags 22 and 23 start clear each scene, and
// flag 23 (the pet in its cage) comes back while flag 398 is set.
TEST(SceneLibInit, MainCtrlsPetRuleFromFlag398) {
  for (const bool cage : {false, true}) {
    for (u32 f : {22u, 23u}) flag_bit_set(f);
    if (cage) flag_bit_set(398);
    else flag_bit_clr(398);
    scp_main_ctrl_a();
    EXPECT_FALSE(flag_bit(22)) << cage;
    EXPECT_EQ(flag_bit(23) != 0, cage);
  }
  for (u32 f : {22u, 23u, 398u}) flag_bit_clr(f);
}

// The first set-up step records how the scene was entered; done_func ends it.
TEST(SceneLibInit, InitBgmMarksTheEntryAndDoneFuncClearsIt) {
  const struct {
    u32 game_flag;
    s32 want;
  } cases[] = {{0, 2}, {GAME_FLAG_LOAD, 1}, {GAME_FLAG_LOAD | GAME_FLAG_SCRIPT_RUN, 1}, {GAME_FLAG_SCRIPT_RUN, 2}};
  for (const auto& c : cases) {
    GameFlag = c.game_flag;
    init_func_flag = 0;
    scp_init_bgm(0);
    EXPECT_EQ(init_func_flag, c.want) << std::hex << c.game_flag;
    done_func();
    EXPECT_EQ(init_func_flag, 0);
  }
  GameFlag = 0;
}
}  // namespace
