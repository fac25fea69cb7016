// The result messages of each special-battle kind on the real start-up's
// message window: per kind one table of outcomes (how the battle ended,
// what was defeated, the battle's kind bits) and the message numbers shown
// in order, with the result code; the slots; the closing's camera.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "battle/btl_result.h"
#include "engine/vq_rand.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/pc_param.h"
#include "tests/support/btl_fixture.h"
#include "tests/ui/msg_fixture.h"

namespace {
constexpr u32 kDecide = 0x8;
constexpr u32 kKindBits = GAME_FLAG_EVENT_BATTLE | GAME_FLAG_NO_MONEY | GAME_FLAG_SPECIAL_ITEM;
using Variant = void (*)(s32, s32);

struct Outcome {
  const char* name;
  s32 left;                    // frames left on the battle clock (0: time out)
  std::function<void()> fill;  // party state and defeated enemies
  std::vector<s32> msgs;
  s32 code;
};

class BattleResultMsg : public MsgTest {
 protected:
  // The party: character 1 standing in slot 0, nobody else.
  static void party() {
    for (s32 i = 0; i < BTL_PC_MAX; ++i) GameEnv.party_id[i] = 0;
    btl_fixture::party_member(0, 1);
  }
  static void fallen() {
    btl_fixture::member(0).hp = 0;
    btl_fixture::member(0).ctrl |= btl_ctrl::DEAD;
  }
  static void kill(s32 id, s32 n = 1) {
    for (s32 k = 0; k < n; ++k) btl_fixture::defeated(bsys.result.ene_c, id);
  }
  static void rise() { pc_param_rec(1)->save->exp = 95; }  // one kill of 110 reaches level 2

  // Runs the variant as the battle's end does (task code, decide pressed
  // every frame) until the window has gone; the messages shown in order.
  std::vector<s32> run(Variant v, s32 mode = 1, s32 opt = 0) {
    static Variant var;
    static s32 m, o;
    var = v, m = mode, o = opt;
    const size_t from = trace_size();
    script([] { var(m, o); });
    for (int i = 0; i < 3000 && !done_; ++i) frame(kDecide);
    EXPECT_TRUE(done_);
    EXPECT_TRUE(frames_until([] { return msg_wnd_work == nullptr; }));
    std::vector<s32> shown;
    for (const std::string& l : trace_from(from, "msg start ")) shown.push_back(std::stoi(l.substr(10)));
    return shown;
  }
  void table(Variant v, const std::vector<Outcome>& cases) {
    for (const Outcome& c : cases) {
      SCOPED_TRACE(c.name);
      btl_fixture::reset();
      game_srand(kGameRandPowerOn);
      GameFlag &= ~kKindBits;
      GameEnv.energy_timer = c.left;
      party();
      c.fill();
      EXPECT_EQ(run(v), c.msgs);
      EXPECT_EQ(bsys.result.flag, c.code);
      // The fade ended: 0x100 set, 0x80 clear.
      EXPECT_EQ(GameFlag & (GAME_FLAG_RESULT_FADE | GAME_FLAG_BATTLE_EFFECT), u32(GAME_FLAG_RESULT_FADE));
      GameFlag &= ~(kKindBits | GAME_FLAG_RESULT_FADE);
    }
  }
};

const auto kNothing = [] {};
const auto kEvent = [] { GameFlag |= GAME_FLAG_EVENT_BATTLE; };
const auto kNoMoney = [] { GameFlag |= GAME_FLAG_NO_MONEY; };
}  // namespace

TEST_F(BattleResultMsg, KindsZeroAndFour) {
  ITEM_PARAM_SHEET_TAG* part = find_ITEM_PARAM_SHEET(42);
  ASSERT_NE(part, nullptr);
  table(battle_result_msg_all,
        {
            {"fallen", 500, [] { fallen(); }, {750001, 750002}, 0},
            {"fallen, event battle", 500, [] { fallen(), kEvent(); }, {741001, 741002}, 0},
            {"fallen, no-money battle", 500, [] { fallen(), kNoMoney(); }, {750053, 750054}, 0},
            {"time out after a kill: its experience and a level rise with its force",
             0, [] { rise(), kill(110); }, {750005, 750006, 750007, 750008}, 16},
            {"time out, nothing defeated", 0, kNothing, {750011, 750012}, 16},
            {"time out, nothing defeated, event battle", 0, kEvent, {741005, 741006}, 16},
            {"time out, nothing defeated, no-money battle", 0, kNoMoney, {750057, 750058}, 16},
            {"the last enemy escaped after a kill", 3300, [] { kill(110), bsys.result.flag2 |= 0x400; },
             {750089, 750090, 750093}, 2},
            {"the last enemy escaped, nothing defeated", 3300, [] { bsys.result.flag2 |= 0x400; }, {750096, 750097}, 16},
            {"a level rise takes grade 8 whatever the clock", 100, [] { rise(), kill(110); },
             {750019, 750020, 750021, 750022, 750044}, 8},
            {"a level rise, event battle", 100, [] { rise(), kill(110), kEvent(); },
             {741026, 741027, 741029, 741030, 741031}, 8},
            {"grade 8 at 3300", 3300, [] { kill(112); }, {750060, 750016, 750038}, 8},
            {"grade 8 at 3240", 3240, [] { kill(112); }, {750060, 750016, 750038}, 8},
            {"grade 4 at 2520", 2520, [] { kill(112); }, {750063, 750016, 750038}, 4},
            {"grade 2 at 1080", 1080, [] { kill(112); }, {750066, 750016, 750038}, 2},
            {"grade 1 at 1079", 1079, [] { kill(112); }, {750069, 750016, 750038}, 1},
            {"grade, event battle", 3300, [] { kill(112), kEvent(); }, {750060, 741021, 741023}, 8},
            {"grade, no-money battle", 3300, [] { kill(112), kNoMoney(); }, {750060, 750085, 750086}, 8},
            {"banked experience and broken parts", 3300,
             [part] {
               kill(100);
               pc_param_rec(1)->save->exp2 = 30;
               battle_equip_break_add(part);
               battle_equip_break_add(part);
             },
             {750060, 750016, 750099, 770131, 770131}, 8},
        });
  EXPECT_EQ(pc_param_rec(1)->save->exp2, 0) << "banked experience shown is spent";
}

TEST_F(BattleResultMsg, KindFiveGradesAndNoEscapeBranch) {
  table(battle_result_msg_all5,
        {
            {"grade 8", 3300, [] { kill(112); }, {741009, 750016, 750038}, 8},
            {"grade 4", 2520, [] { kill(112); }, {741012, 750016, 750038}, 4},
            {"grade 2", 1080, [] { kill(112); }, {741015, 750016, 750038}, 2},
            {"grade 1 though the last enemy escaped", 1079, [] { kill(112), bsys.result.flag2 |= 0x400; },
             {741018, 750016, 750038}, 1},
            {"time out", 0, kNothing, {750011, 750012}, 16},
        });
}

// The part-time battle: a loss takes one part-time item (the X kind when
// the special item was chosen); no broken-part list.
TEST_F(BattleResultMsg, KindOneAndItsLoss) {
  ITEM_PARAM_SHEET_TAG* part = find_ITEM_PARAM_SHEET(42);
  constexpr s32 kBait = 237, kBaitX = 238;
  GameEnv.item[kBait] = GameEnv.item[kBaitX] = 5;
  table(battle_result_msg_all2,
        {
            {"fallen", 500, [part] { fallen(), battle_equip_break_add(part); }, {740001, 740002}, 0},
            {"time out after a kill", 0, [] { kill(110); }, {740005, 740006}, 16},
            {"time out, nothing defeated, special item", 0, [] { GameFlag |= GAME_FLAG_SPECIAL_ITEM; }, {740009, 740010},
             16},
            {"won", 3300, [] { kill(110); }, {740013, 740025, 740026}, 0},
        });
  EXPECT_EQ(GameEnv.item[kBait], 3);
  EXPECT_EQ(GameEnv.item[kBaitX], 4);
}

TEST_F(BattleResultMsg, KindTwoOrderedKill) {
  table(battle_result_msg_all3,
        {
            {"wrong order", 500, [] { bsys.auto_fail = 1; }, {740046, 740047}, 16},
            {"fallen", 500, [] { fallen(); }, {740038}, 0},
            {"time out", 0, [] { kill(110); }, {740040, 740041}, 16},
            {"won", 500, [] { kill(110); }, {740043, 740044}, 8},
        });
}

TEST_F(BattleResultMsg, KindThreeAndItsDropsOnlyTimeOut) {
  ITEM_PARAM_SHEET_TAG* part = find_ITEM_PARAM_SHEET(42);
  table(battle_result_msg_all4,
        {
            {"fallen, a broken part", 500, [part] { fallen(), battle_equip_break_add(part); }, {740049, 770131, 740050},
             0},
            {"time out with drops: counted without texts", 0, [] { kill(113); }, {740053, 740084},
             BTL_RESULT_CODE_DROPS_ONLY},
            {"time out, kills without drops", 0, [] { kill(100); }, {740053, 740087}, 16},
            {"time out, nothing defeated", 0, kNothing, {740057, 740058}, 16},
            {"won with two kinds of drops", 3300, [] { kill(113); }, {740061, 740078, 740081, 740081}, 0},
            {"won without drops, grade 2", 1080, [] { kill(100); }, {740065, 740078, 740073}, 0},
            {"won with nothing defeated", 3300, kNothing, {740090}, 16},
        });
  EXPECT_EQ(GameEnv.item[236], 2) << "both time-out and win drops reach the bag";
}

// The slots of a won battle with a rise from level 1 to 4 (two levels
// naming forces, ファイア and ヒール) and a drop.
TEST_F(BattleResultMsg, SlotsOfTheRewardTexts) {
  btl_fixture::reset();
  GameFlag &= ~kKindBits;
  GameEnv.energy_timer = 3300;
  party();
  pc_param_rec(1)->save->exp = 590;
  btl_fixture::defeated(0, 110);
  const size_t from = trace_size();
  EXPECT_EQ(run(battle_result_msg_all), (std::vector<s32>{750019, 750020, 750021, 750022, 750022, 750044}));
  std::vector<std::string> slots = trace_from(from, "msg slot ");
  const auto has = [&slots](const char8_t* l) {
    return std::find(slots.begin(), slots.end(), std::string(reinterpret_cast<const char*>(l))) != slots.end();
  };
  EXPECT_TRUE(has(u8"msg slot 17 １"));
  EXPECT_TRUE(has(u8"msg slot 18 ４"));
  EXPECT_TRUE(has(u8"msg slot 22 タヴリン"));
  EXPECT_TRUE(has(u8"msg slot 9 ファイア"));
  EXPECT_TRUE(has(u8"msg slot 9 ヒール"));
  EXPECT_TRUE(has(u8"msg slot 5 薬草"));
  EXPECT_TRUE(has(u8"msg slot 12 １"));
  GameFlag &= ~GAME_FLAG_RESULT_FADE;
}

// A hostile saved level far below the sheet's: the force lines are those of
// the level rows passed, no more steps than the rows.
TEST_F(BattleResultMsg, AHostileOldLevelVisitsOnlyTheRowsPassed) {
  btl_fixture::reset();
  party();
  _BTL_RESULT& r = bsys.result;
  r.lv_up_no[0] = 1;
  r.lv_up_id[0] = 1;
  r.lv_old[0] = s32(0x80000000u);
  r.lv_new[0] = 3;
  script([] {
    battle_lvup_msg1(1, 750021, 750022);
    scp_message_close();
  });
  const size_t from = trace_size();
  for (int i = 0; i < 600 && !done_; ++i) frame(kDecide);
  ASSERT_TRUE(done_);
  std::vector<s32> shown;
  for (const std::string& l : trace_from(from, "msg start ")) shown.push_back(std::stoi(l.substr(10)));
  EXPECT_EQ(shown, (std::vector<s32>{750021, 750022}));  // level 2's ファイア
}

// With opt 0 the camera kept at the battle's start comes back, and the
// follow camera is aimed again only for a trace camera (type 2) whose
// trace flag 0x1 is clear; after a lost field battle (opt 1) the scene
// changes instead and the battle's camera stays.
TEST_F(BattleResultMsg, TheClosingPutsTheCameraBack) {
  static _CAMERA field_cam, battle_cam;
  static _OBJECT leader;
  struct Case {
    u16 type;
    s32 trace_flag;
    bool aimed;
    s32 opt = 0;
  };
  for (const Case& c : {Case{2, 0, true}, Case{2, 1, false}, Case{0, 0, false}, Case{2, 0, false, 1}}) {
    btl_fixture::reset();
    GameEnv.energy_timer = 0;
    party();
    field_cam = {};
    field_cam.type = c.type;
    field_cam.obj = &leader;
    trace_cam.flag = c.trace_flag;
    trace_cam.cam.obj = nullptr;
    CurrentCamera = &field_cam;
    camera_push();
    CurrentCamera = &battle_cam;
    run(battle_result_msg_all, 0, c.opt);
    _CAMERA* want = c.opt ? &battle_cam : c.aimed ? &trace_cam.cam : &field_cam;
    EXPECT_EQ(CurrentCamera, want) << c.type << " " << c.trace_flag << " " << c.opt;
    EXPECT_EQ(trace_cam.cam.obj, c.aimed ? &leader : nullptr);
    GameFlag &= ~GAME_FLAG_RESULT_FADE;
  }
  trace_cam.flag = 0;
  CurrentCamera = nullptr;
}
