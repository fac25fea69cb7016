// The field control loop as one table: a player with a motion list stands on
// a field, its script task calls map_ctrl_func once a frame, and each case
// sets the pad, the flags and the stand-ins' answers, runs frames and reads
// the motions and the trace. Then the read-ahead near exits and the bee
// hives.
#include <functional>
#include <string>
#include "battle/btl_if.h"
#include "engine/vq_fld.h"
#include "game/fy_atb.h"
#include "game/map_ctrl.h"
#include "game/p_param.h"
#include "game/cam.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "script/scp_if.h"
#include "tests/script/common_wall_fixture.h"
#include "tests/game/test_atb_fixture.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/game/test_obj_fixture.h"
#include "tests/script/scp_state_fixture.h"

namespace {
constexpr u32 kMenu = 0x2, kCheck = 0x4, kHover = 0x20, kGps = 0x40;
constexpr u32 kDecide = 0x8, kCancel = 0x10, kDown = 0x2200, kRight = 0x8800;  // menu input

// The cases of the table reach into the fixture.
class MapCtrl : public ObjTest {
 public:
  using LoaderTest::trace_at;
  _FLD_SLOT slot{};
  MAPFLAG_PARAM_SHEET_TAG map_row{};
  _CAMERA cam{};  // the pad moves the leader relative to the current camera
  std::vector<s32> mots;  // the player's motion numbers, each change once

  void SetUp() override {
    ObjTest::SetUp();
    slot.fld = reinterpret_cast<_FLD_ENV*>(&map_row);  // installed: only its presence is read
    slot.map_flag = &map_row;
    CurrentFld = &slot;
    camera_init(&cam);
    CurrentCamera = &cam;
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER;
    Player1->mol = mot_list_of({{0, 10}, {101, 10}, {102, 20}, {103, 30}, {116, 10}, {185, 10}, {187, 10}}, 190);
    obj_motion_set(Player1, 101);
    Player1->atb_index = -1;
    ruv_main_test_reset();
    map_ctrl_idle_reset();
    system_data_init = 4;  // the global data is in: a battle does not wait for it
    std::memset(MPadData, 0, sizeof MPadData);
    std::memset(CnData, 0, sizeof CnData);
    std::memset(GameEnv.common_open, 0, sizeof GameEnv.common_open);
    GameEnv.encount_off = 0;
    GameEnv2.next_read_id = 0;
    map_next_read_proc = 0;
    scp_map_move_id = -1;
    FrameCtrlCount = 1000;
    ScpMapChangeTime = 0;
    flag_bit_set(0);  // play: menus and the hover button allowed
    _TsCreate(&TsCtrlGrp0, [](_TsSys*) {
      for (;;) {
        gh_trace("ctrl call");
        map_ctrl_func();
        gh_trace("ctrl return");
        TsWait(1);
      }
    }, 0x8000);
  }
  void TearDown() override {
    atb_term(0);
    CurrentFld = nullptr;
    CurrentCamera = nullptr;
    ObjTest::TearDown();
  }
  // n frames: the clock, the tasks, the motions; buttons are pressed for one.
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++FrameCtrlCount;
      frame();
      if (Player1) {
        obj_motion_update(Player1);
        if (mots.empty() || mots.back() != Player1->motnum) mots.push_back(Player1->motnum);
      }
      MPadData[0].trg = 0;
      CnData[0].trg = 0;
    }
  }
  // True when `then` is traced after the first `first`.
  bool after(const std::string& first, const std::string& then) {
    const auto& tr = trace();
    const int a = trace_at(first);
    for (size_t i = a < 0 ? tr.size() : size_t(a); i < tr.size(); ++i)
      if (tr[i] == then) return true;
    return false;
  }
  // One frame with the buttons newly pressed and repeated.
  void press(u32 bits) {
    MPadData[0].trg = MPadData[0].rpt = bits;
    tick(1);
    MPadData[0].rpt = 0;
  }
  void stick(s16 x, s16 y) {
    MPadData[0].stick[1][0] = x;
    MPadData[0].stick[1][1] = y;
  }
  int count(const std::string& line) { return trace_count(line); }
  // n frames with the message window's advance input held (stick down):
  // an event's end waits for its message to be acknowledged.
  void tick_talk(int n) {
    MPadData[0].cnt = MPAD_STICK_DOWN;
    tick(n);
    MPadData[0].cnt = 0;
  }
  // Message id started or queued behind a page still on show.
  int shown(s32 id) {
    return count("msg start " + std::to_string(id) + " flg 0") + count("msg queue " + std::to_string(id));
  }
  // The player stands on a floor whose triangles carry `id`.
  void floor(u16 id) {
    AtbSource s;
    atbtest::flat(s, 0.0f);
    for (auto& t : s.floor) t.floor_id = id;
    atb_init(atbtest::heap_copy(atb_build(s)));
    ASSERT_NE(g_atb_hd, nullptr);
    Player1->atb_index = 0;
  }
};

struct Case {
  const char* name;
  std::function<void(MapCtrl&)> run;
};

const Case kCases[] = {
    {"MenuButtonBeforeFiveTicksDoesNothing",
     [](MapCtrl& t) {
       ScpMapChangeTime = s32(FrameCtrlCount) + 1;  // the next frame is tick 0 of the field
       for (int i = 0; i < 5; ++i) {  // ticks 0 to 4 of the field
         MPadData[0].trg = kMenu;
         t.tick(1);
       }
       EXPECT_EQ(t.count("menu start 0 0"), 0);
       MPadData[0].trg = kMenu;  // tick 5
       t.tick(3);
       EXPECT_EQ(t.count("menu start 0 0"), 1);
       t.press(kCancel);
       t.tick(12);
       EXPECT_EQ(t.count("menu ret 1"), 1);
       EXPECT_TRUE(t.after("menu ret 1", "ctrl return"));  // the field runs again
     }},
    // Without the GPS card the GPS button's menu is refused: the record says
    // closed at once and the field loop goes on.
    {"GpsButtonWithFlag0ClearOpensNothingAndARefusalEndsTheWait",
     [](MapCtrl& t) {
       flag_bit_clr(0);
       MPadData[0].trg = kGps;
       t.tick(3);
       EXPECT_EQ(t.count("menu start 65 0"), 0);
       flag_bit_set(0);
       MPadData[0].trg = kGps | kMenu;
       t.tick(3);
       EXPECT_EQ(t.count("menu start 65 0"), 1);
       EXPECT_EQ(t.count("menu refused 65 no GPS here"), 1);
       EXPECT_EQ(t.count("menu start 0 0"), 0);
       EXPECT_TRUE(t.after("menu refused 65 no GPS here", "ctrl return"));
     }},
    {"NoMenuWhileAMenuTaskRunsOrDeveloperSwitch3847",
     [](MapCtrl& t) {
       ruv_ts_flg = 1;
       MPadData[0].trg = kMenu;
       t.tick(2);
       ruv_ts_flg = 0;
       flag_bit_set(3847);
       MPadData[0].trg = kMenu;
       t.tick(2);
       EXPECT_EQ(t.count("menu start 0 0"), 0);
     }},
    // The hover board held: the top menu's "のりもの" (category 1, entry 4)
    // requests the ride and closes; the field loop takes it at once.
    {"AHoverRideChosenInTheMenuIsTakenAtOnce",
     [](MapCtrl& t) {
       GameEnv.item[120] = 1;
       MPadData[0].trg = kMenu;
       t.tick(3);
       t.press(kRight);
       for (int i = 0; i < 3; ++i) t.press(kDown);
       t.press(kDecide);
       t.tick(12);
       EXPECT_EQ(t.count("hover on 1"), 1);
       EXPECT_EQ(GameFlag & GAME_FLAG_HOVER_REQ, 0u);
     }},
    {"HoverRequestOnFloorKind5IsRefusedWith720050",
     [](MapCtrl& t) {
       t.floor(0x2005);
       GameFlag |= GAME_FLAG_HOVER_REQ;
       t.tick_talk(60);
       EXPECT_EQ(t.shown(720050), 1);
       EXPECT_EQ(t.count("hover on 1"), 0);
       EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);  // the event ended
       EXPECT_EQ(GameFlag & GAME_FLAG_HOVER_REQ, 0u);
     }},
    {"HoverRequestOnFloorKind2Rides",
     [](MapCtrl& t) {
       t.floor(0x2002);
       GameFlag |= GAME_FLAG_HOVER_REQ;
       t.tick(2);
       EXPECT_EQ(t.shown(720050), 0);
       // The ride starts with the getting-off sound switched on for it.
       EXPECT_EQ(t.count("hover on 1"), 1);
       EXPECT_EQ(scp_hover_sys_se_sw_flag, 1);
     }},
    {"HoverRefusedByFlag25AndByTheMapRow",
     [](MapCtrl& t) {
       flag_bit_set(25);
       GameFlag |= GAME_FLAG_HOVER_REQ;
       t.tick_talk(60);
       flag_bit_clr(25);
       param_bits_set(&t.map_row, MAPFLAG_BITS[0], 2);
       GameFlag |= GAME_FLAG_HOVER_REQ;
       t.tick_talk(60);
       EXPECT_EQ(t.shown(720050), 2);
       EXPECT_EQ(t.count("hover on 1"), 0);
     }},
    {"HoverButtonNeedsOneOfTheTwoItems",
     [](MapCtrl& t) {
       state_test::StateSheets sheets(utf8(u8"[item_param.bin]\nrow\nid = 0\nname = none\nrow\nid = 7\nname = ホバーボード\n"));
       flag_bit_set(0);
       MPadData[0].trg = kHover;
       t.tick(2);
       EXPECT_EQ(t.count("hover on 1"), 0);
       GameEnv.item[7] = 1;
       MPadData[0].trg = kHover;
       t.tick(2);
       EXPECT_EQ(t.count("hover on 1"), 1);
       t.tick(120);  // the boarding show runs inside the field control
       CnData[0].trg = 0x400;  // the developer key needs no item
       GameEnv.item[7] = 0;
       t.tick(2);
       EXPECT_EQ(t.count("hover on 1") + t.count("hover off 1"), 2);  // the second press toggles
     }},
    {"HeldStickWalksInsideOneCallAndTheReleaseLinks101",
     [](MapCtrl& t) {
       encount_param_set(100000, 0.0001f);  // rolls that count the walk
       t.tick(2);
       const int calls = t.count("ctrl call");
       t.stick(0, -50);
       t.tick(10);
       EXPECT_EQ(t.count("ctrl call"), calls + 1);
       EXPECT_EQ(Player1->motnum, 102);
       EXPECT_EQ(Player1->scp_stat & OBJ_SCP_RUN, 0u);
       EXPECT_EQ(encount_time, 9);  // one roll a frame after the first
       t.stick(0, -100);
       t.tick(2);
       EXPECT_EQ(Player1->motnum, 103);
       EXPECT_NE(Player1->scp_stat & OBJ_SCP_RUN, 0u);
       t.stick(0, 0);
       t.tick(2);
       EXPECT_EQ(Player1->motnum, 101);
       EXPECT_GE(t.count("ctrl return"), 3);
     }},
    {"CheckButtonWithACommonObjectInFrontEndsTheWalk",
     [](MapCtrl& t) {
       t.stick(0, -50);
       t.tick(3);
       Player1->r = 4.0f;
       const CommonWall chest(Player1, 1005, 3);
       MPadData[0].trg = kCheck;
       t.tick(1);
       EXPECT_EQ(Player1->motnum, 101);
     }},
    {"StandingStill201TicksPlays187116185Then101",
     [](MapCtrl& t) {
       t.tick(200);
       EXPECT_EQ(t.mots, (std::vector<s32>{101}));
       t.tick(200);
       EXPECT_EQ(t.mots, (std::vector<s32>{101, 187, 116, 185, 101}));
     }},
    {"NoIdleMotionsOnTheHoverBoardOrAfterABreak",
     [](MapCtrl& t) {
       flag_bit_set(11);
       t.tick(250);
       flag_bit_clr(11);
       t.tick(150);
       EXPECT_EQ(t.mots, (std::vector<s32>{101}));
       FrameCtrlCount += 5;  // a call that does not follow the last one starts the count again
       t.tick(150);
       EXPECT_EQ(t.mots, (std::vector<s32>{101}));
     }},
    {"ForcedEncounterWhileStanding",
     [](MapCtrl& t) {
       encount_tile_set(7);
       t.tick(12);
       // The forced row fires while standing; with no such row there is no
       // battle and the forced row is forgotten.
       EXPECT_EQ(t.count("encount roll mode 0 time 1: battle"), 1);
       EXPECT_EQ(encount_tile_get(), 0);
       EXPECT_EQ(GameFlag & (GAME_FLAG_BATTLE | GAME_FLAG_BATTLE_SCENE), 0u);
     }},
    {"EncounterFreeEndStopsTheWalkShows760020OnceAndClearsFlag35",
     [](MapCtrl& t) {
       flag_bit_set(35);
       t.stick(0, -50);
       t.tick_talk(60);
       EXPECT_EQ(t.shown(760020), 1);
       EXPECT_FALSE(flag_bit(35));
       EXPECT_EQ(Player1->motnum, 102);  // walking again afterwards
     }},
    {"TentRequest",
     [](MapCtrl& t) {
       GameFlag |= GAME_FLAG_TENT_REQ;
       t.tick(2);
       EXPECT_EQ(t.count("tent start"), 1);
       EXPECT_EQ(GameFlag & GAME_FLAG_TENT_REQ, 0u);
     }},
    // The chapter tool comes first and starts with the global data, which no
    // loader reads here: the tent waits behind it.
    {"ChapterRequestRunsTheChapterToolFirst",
     [](MapCtrl& t) {
       GameFlag |= GAME_FLAG_TENT_REQ | GAME_FLAG_DEV_CHAPTER;
       t.tick(2);
       EXPECT_EQ(t.count("global data stage 3"), 1);
       EXPECT_EQ(t.count("tent start"), 0);
       EXPECT_EQ(GameFlag & GAME_FLAG_DEV_CHAPTER, 0u);
     }},
    {"NothingWithoutAnInstalledFieldOrDuringASceneChange",
     [](MapCtrl& t) {
       t.slot.fld = nullptr;
       GameFlag |= GAME_FLAG_TENT_REQ;
       t.tick(2);
       t.slot.fld = reinterpret_cast<_FLD_ENV*>(&t.map_row);
       GameFlag |= GAME_FLAG_SCENE_CHANGE;
       t.tick(2);
       EXPECT_EQ(t.count("tent start"), 0);
     }},
};

class MapCtrlCase : public MapCtrl, public testing::WithParamInterface<size_t> {};
TEST_P(MapCtrlCase, Behaves) { kCases[GetParam()].run(*this); }
INSTANTIATE_TEST_SUITE_P(Table, MapCtrlCase, testing::Range(size_t{0}, std::size(kCases)),
                         [](const testing::TestParamInfo<size_t>& i) { return std::string(kCases[i.param].name); });
}  // namespace
