// The talks of the ride pieces, in-process on the field-object fixture with
// the message window and the game-state sheets: the landing sites' and the
// special pod's departure talks (which messages each state shows, the
// answer it takes, what a refusal leaves: the pending exit cleared, the
// player's event ended), the escalator's word to a guest without a ticket;
// and the three landing places at exit 900, a station arrival whose row
// names no gate scene.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "game/fy_atb.h"
#include "game/u_pad.h"
#include "script/scp_map.h"
#include "engine/vq_mtx.h"
#include "scp_src/common/scene.h"
#include "tests/game/test_atb_fixture.h"
#include "tests/script/scp_state_fixture.h"
#include "tests/script/scp_test_fixture.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"
#include "ui/scp_msg.h"

namespace {
constexpr u32 kDecide = 0x8, kCancel = 0x10, kUp = 0x1100;  // up moves the cursor to the next word
constexpr s16 kExit = 24;

// The state sheets (the map rows of f07 and a station) with people ranks of 2 (id 7) and 3 (id 8) beside
// the chief's 4.
std::string sheets() {
  std::string s = state_test::sheets();
  const std::string chief = "rank = 4\n";
  s.insert(s.find(chief) + chief.size(), "row\nid = 7\nname = hand\nrank = 2\nrow\nid = 8\nname = mate\nrank = 3\n");
  // A station whose pod row names no gate-1 scene.
  const std::string f07 = "fld_file = f07a\n";
  s.insert(s.find(f07) + f07.size(), "row\ntype2 = city\nfld_file = scene146\n");
  return s;
}

class RideTalk : public ScpObjTest {
 public:
  std::unique_ptr<state_test::StateSheets> loaded;
  void SetUp() override {
    ScpObjTest::SetUp();
    InitMatrixSystem();
    loaded = std::make_unique<state_test::StateSheets>(sheets());
    state_test::StateTest::party({1, 2, 3, 0});
    Player1 = obj_create(1);
    std::memset(MPadData, 0, sizeof MPadData);
    message_test_reset();
    easy_test_reset();
    std::memset(err_print_buf, 0, sizeof err_print_buf);
  }
  void TearDown() override {
    MPadData[0].trg = 0;
    message_test_reset();
    loaded.reset();
    ScpObjTest::TearDown();
  }
  // Runs a talk in a task from a pending exit with the player held: the
  // decide button on every frame, or once when the choice opens `key`
  // (cancel pressed, or up repeated).
  // Answers the messages it started.
  std::vector<s32> talk(void (*body)(), u32 key = 0) {
    const size_t from = trace().size();
    ScpExitId = kExit;
    scp_event_mode_set(Player1);
    start_task(body);
    bool asked = false;
    for (int i = 0; i < 3000 && !task_done_; ++i) {
      const bool at_choice = key && !asked && MessageSelecting() == 1;
      asked = asked || at_choice;
      MPadData[0].trg = !at_choice ? kDecide : key == kCancel ? kCancel : 0;
      MPadData[0].rpt = at_choice && key != kCancel ? key : 0;
      frame();
    }
    MPadData[0].trg = MPadData[0].rpt = 0;
    EXPECT_TRUE(task_done_);
    EXPECT_TRUE(run_until([] { return msg_wnd_work == nullptr; }));
    std::vector<s32> shown;
    const auto& t = trace();
    for (size_t i = from; i < t.size(); ++i) {
      s32 id = 0;
      if (std::sscanf(t[i].c_str(), "msg start %d", &id) == 1) shown.push_back(id);
    }
    return shown;
  }
  static bool held() { return (Player1->stat & OBJ_STAT_EVENT) != 0; }
};

void give_drill(bool yes) {
  scp_item_calc("ロックドリル", yes ? 1 : -9);
}

// The f07 landing site by its flags, the leader's rank, the drill and the
// two friends. Travelling sets flag 18 and leaves the exit pending; the
// first travel with flag 441 sets 353 and switches the move packs on. With
// something missing the question starts on its first entry (no), so the
// decided answer refuses.
TEST_F(RideTalk, F07TalkByTheStateOfTheParty) {
  struct Case {
    const char* what;
    std::vector<u32> flags;
    s32 rank_id;  // people rank row of the leader: 7 is rank 2, 8 rank 3, 6 rank 4
    bool drill, friends;
    std::vector<s32> shown;
    bool travels, packs_on;
  } cases[] = {
      {"ready", {441}, 7, true, true, {}, true, true},
      {"no drill", {441}, 7, false, true, {15144, 15145, 15148}, false, false},
      {"no friends", {441}, 7, true, false, {15144, 15145, 15148}, false, false},
      {"rank 3", {441}, 8, false, false, {}, true, true},
      {"rank 4", {441}, 6, false, false, {}, true, true},
      {"without 441", {}, 7, false, false, {}, true, false},
      {"403", {403, 398, 441}, 7, false, false, {}, false, false},
      {"398", {398, 441}, 7, true, true, {16102}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    for (u32 f : c.flags) flag_bit_set(f);
    scp_people_rank_id_set(GameEnv.party_id[0], c.rank_id);
    give_drill(c.drill);
    scp_friend_point_set(8, c.friends ? 0 : -1);
    scp_friend_point_set(17, 0);
    scp_movepack_onoff(0);
    EXPECT_EQ(talk(scp_podworld_message_f07), c.shown);
    EXPECT_EQ(flag_bit(18) != 0, c.travels);
    EXPECT_EQ(ScpExitId, c.travels ? kExit : 0);
    EXPECT_EQ(held(), c.travels);
    EXPECT_EQ(scp_movepack_check() == 0, c.packs_on);
    EXPECT_EQ(flag_bit(353) != 0, c.packs_on);
  }
  // The move packs are switched on by the first travel only.
  std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  flag_bit_set(441), flag_bit_set(353);
  scp_movepack_onoff(0);
  talk(scp_podworld_message_f07);
  EXPECT_NE(flag_bit(18), 0);
  EXPECT_NE(scp_movepack_check(), 0);
}

// Asked without the drill, the cursor moved to yes travels after 15146.
TEST_F(RideTalk, F07YesWithoutTheDrillTravels) {
  flag_bit_set(441);
  scp_people_rank_id_set(GameEnv.party_id[0], 7);
  scp_friend_point_set(8, 0);
  scp_friend_point_set(17, 0);
  EXPECT_EQ(talk(scp_podworld_message_f07, kUp), (std::vector<s32>{15144, 15145, 15146}));
  EXPECT_NE(flag_bit(18), 0);
  EXPECT_EQ(ScpExitId, kExit);
}

// f09: the first talk opens with 130107 and marks 797; a refusal keeps the
// mark, so the next talk starts at 130108; yes travels.
TEST_F(RideTalk, F09RefusalKeepsTheFirstTalkSaid) {
  EXPECT_EQ(talk(scp_podworld_message_f09, kCancel), (std::vector<s32>{130107, 130108, 130109, 130112}));
  EXPECT_NE(flag_bit(797), 0);
  EXPECT_EQ(flag_bit(18), 0);
  EXPECT_EQ(ScpExitId, 0);
  EXPECT_FALSE(held());
  EXPECT_EQ(talk(scp_podworld_message_f09), (std::vector<s32>{130108, 130109, 130110}));
  EXPECT_NE(flag_bit(18), 0);
  EXPECT_EQ(ScpExitId, kExit);
}

// The print task ends (as a scene change ends it) while a departure talk's
// yes/no waits: the choice answers -1, which is no yes, so nobody travels.
TEST_F(RideTalk, ADepartureWhoseChoiceCannotBeAskedDoesNotTravel) {
  const struct {
    const char* name;
    void (*body)();
  } cases[] = {{"f09", scp_podworld_message_f09}, {"f07 without the drill", scp_podworld_message_f07}};
  flag_bit_set(441);
  scp_people_rank_id_set(GameEnv.party_id[0], 7);
  for (const auto& c : cases) {
    flag_bit_clr(18);
    ScpExitId = kExit;
    scp_event_mode_set(Player1);
    start_task(c.body);
    for (int i = 0; i < 3000 && !(msg_work && msg_work->sel_flg); ++i) {
      MPadData[0].trg = kDecide;
      frame();
    }
    MPadData[0].trg = 0;
    ASSERT_TRUE(msg_work && msg_work->sel_flg) << c.name;
    MapJumpDoneExe();  // the scene change's end of the per-map tasks
    for (int i = 0; i < 3000 && !task_done_; ++i) {
      MPadData[0].trg = kDecide;
      frame();
    }
    MPadData[0].trg = 0;
    ASSERT_TRUE(task_done_) << c.name;
    EXPECT_EQ(flag_bit(18), 0) << c.name;
    ASSERT_TRUE(run_until([] { return msg_wnd_work == nullptr; })) << c.name;
  }
}

// The special pod speaks only with both flags 1205 and 1193.
TEST_F(RideTalk, SpecialPodTalkNeedsBothFlags) {
  struct Case {
    std::vector<u32> flags;
    std::vector<s32> shown;
  } cases[] = {
      {{1205}, {}},
      {{1193}, {}},
      {{1205, 1193}, {803114, 803115, 803116, 803117}},
      {{1205, 1193, 1237}, {803115, 803116, 803117}},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    for (u32 f : c.flags) flag_bit_set(f);
    EXPECT_EQ(talk(scp_podgate2_sp_message), c.shown) << c.flags.size();
    EXPECT_EQ(flag_bit(18) != 0, !c.shown.empty()) << c.flags.size();
  }
  std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  flag_bit_set(1205), flag_bit_set(1193), flag_bit_set(1237);
  EXPECT_EQ(talk(scp_podgate2_sp_message, kCancel), (std::vector<s32>{803115, 803116, 803119}));
  EXPECT_EQ(ScpExitId, 0);
  EXPECT_FALSE(held());
}

// Exit 900 across the z axis at z 200, the side facing 0: a point r in
// front of its middle is (0, 0, 200 - r). The three places take the
// player's radius 150 lowered by 50, by 120 and raised by 10; the player's
// place, facing and radius are as before.
TEST_F(RideTalk, LandingPlacesAtExit900) {
  AtbSource s;
  for (f32 x0 : {-400.0f, 0.0f})
    for (f32 z0 : {-400.0f, 0.0f}) {
      const f32 x1 = x0 + 400.0f, z1 = z0 + 400.0f;
      s.floor.push_back({{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}}, 1});
      s.floor.push_back({{{x0, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, 1});
    }
  s.walls.push_back(atbtest::wall(-20, 200, 20, 200, 0, 0, 0, u16(ATB_KAB_EXIT | 900)));
  atb_init(atbtest::heap_copy(atb_build(s)));
  Player1->pos[0] = 7.0f, Player1->pos[1] = 0.0f, Player1->pos[2] = -33.0f;
  Player1->rot[1] = 1234;
  Player1->r = 150.0f;
  scp_podworld_exit_pos();
  const f32 want[3] = {100.0f, 30.0f, 160.0f};
  const f32* got[3] = {c_wait_pos, c_pod_pos, c_out_pos};
  for (s32 k = 0; k < 3; ++k) {
    EXPECT_NEAR(got[k][0], 0.0f, 1e-3f) << k;
    EXPECT_NEAR(got[k][1], 0.0f, 1e-3f) << k;
    EXPECT_NEAR(got[k][2], 200.0f - want[k], 1e-3f) << k;
  }
  EXPECT_EQ(Player1->pos[0], 7.0f);
  EXPECT_EQ(Player1->pos[2], -33.0f);
  EXPECT_EQ(Player1->rot[1], 1234);
  EXPECT_EQ(Player1->r, 150.0f);
  atb_term(0);
}

// An arrival at a station whose pod row names no gate-1 scene: after the
// walk-out no jump is asked for; the journey's flag is cleared, the party
// shown and the player's event ended, with a development line.
TEST_F(RideTalk, ArrivalWithoutAGateSceneStaysInTheStation) {
  _FLD_SLOT slot{};
  slot.map_flag = find2_MAPFLAG_PARAM_SHEET("scene146");
  ASSERT_NE(slot.map_flag, nullptr);
  CurrentFld = &slot;
  static _OBJECT* row;
  static _TsSys task, sub;
  row = obj_create(2);
  task = {}, sub = {};
  task.work = sub.work = row;
  pod_fld = nullptr;
  pod_check_flag = pod_check_sound = 0;
  std::memset(sound_on2, 0, sizeof sound_on2);
  flag_bit_set(19);
  MainFuncInitFlag = 1;
  start_task([] { podgate2_func(&task); });
  // The cue row once a frame, as the scene runs it.
  for (int i = 0; i < 3000 && !task_done_; ++i) {
    podgate2_sub_func(&sub);
    frame();
  }
  EXPECT_TRUE(task_done_);
  MainFuncInitFlag = 0;
  CurrentFld = nullptr;
  EXPECT_TRUE(has_dev_line("podgate2_func: no gate for this journey; the party stays"));
  EXPECT_EQ(flag_bit(19), 0);
  EXPECT_FALSE(held());
  EXPECT_NE(Player1->stat & OBJ_STAT_VISIBLE, 0u);
  EXPECT_EQ(GameFlag & GAME_FLAG_CTRL_LOCK, 0u);  // a jump locks the pad and never returns
}

// Without a ticket the escalator says 5379 once per approach: standing on
// within 16 says nothing more; 16 or more away and back says it again.
TEST_F(RideTalk, EscalatorWithoutATicketSaysSoOncePerApproach) {
  static _OBJECT* row;
  static _TsSys task;
  row = obj_create(2);
  row->pos[2] = 100.0f;
  task = {};
  task.work = row;
  item_tyousyokuken_cnt = 0;
  range_flag = 0;
  struct Step {
    f32 z;
    bool says;
  } steps[] = {{70, false}, {90, true}, {95, false}, {110, false}, {116, false},
               {200, false}, {85, true}, {99, false}};
  for (const Step& s : steps) {
    Player1->pos[2] = s.z;
    const std::vector<s32> shown = talk([] {
      Player1->stat &= ~OBJ_STAT_EVENT;  // walking, not held
      escalator_func(&task);
      if (msg_work) scp_message_close();  // the word read before the next step
    });
    EXPECT_EQ(shown, s.says ? std::vector<s32>{5379} : std::vector<s32>{}) << s.z;
    EXPECT_FALSE(held()) << s.z;
  }
}
// Gate 1 receiving a pod journey (flag 19): the flag is cleared and the
// party walks out to the gate's third point, stopping 40 short alone, 10
// short with three, at it with four; the player's event then ends.
TEST_F(RideTalk, GateArrivalWalksOutShortByTheParty) {
  static _OBJECT* row;
  static _TsSys task;
  row = obj_create(2);
  task = {};
  task.work = row;
  struct Case {
    std::vector<s32> party;
    f32 short_by;
  } cases[] = {{{1}, 40}, {{1, 2, 3}, 10}, {{1, 2, 3, 4}, 0}};
  for (const Case& c : cases) {
    std::memset(GameEnv.party_id, 0, sizeof GameEnv.party_id);
    for (size_t i = 0; i < c.party.size(); ++i) GameEnv.party_id[i] = c.party[i];
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    flag_bit_set(19);
    Player1->pos[0] = 200.0f, Player1->pos[1] = 0.0f, Player1->pos[2] = 0.0f;
    Player1->stat &= ~OBJ_STAT_EVENT;
    talk([] {
      Player1->stat &= ~OBJ_STAT_EVENT;
      podgate1_func(&task);
    });
    const f32 target[3] = {move_pos[2][0], move_pos[2][1], move_pos[2][2]};
    EXPECT_EQ(flag_bit(19), 0) << c.party.size();
    EXPECT_NEAR(CalcDistanceXZ(Player1->pos, target), c.short_by, 3.1f) << c.party.size();
    EXPECT_FALSE(held()) << c.party.size();
  }
}
}  // namespace
