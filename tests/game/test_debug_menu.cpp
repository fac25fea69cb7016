// The developer menu's control and drawing passes driven through scripted
// GameCube pad 0 words (CnData[0]), without pictures.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "engine/vq_font.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "game/viewer_cam.h"
#include "sdk/pad.h"
#include "tests/game/debug_menu_fixture.h"

namespace {
// Drives the developer menu and its viewer camera with pad words, one frame at a time, then checks
// what each frame left in the globals. The menu state, the game flags, the debug switches, the
// debug numbers and the pads are shared between the tests and the code they run, so a case sets
// them before the frame that reads them. Key helpers feed pad 0, while the floating text and
// camera cases also call the control passes directly. The camera cases use a derived fixture that
// first puts the viewer camera at its defaults.
TEST_F(DebugMenu, ZTogglesTheMenuAtMostOnceEveryTwoFrames) {
  std::string seen;
  for (int f = 0; f < 6; ++f) {
    pad_frame(PAD_TRIGGER_Z);
    seen += char('0' + GameDebugMenu);
  }
  EXPECT_EQ(seen, "110011");
  EXPECT_TRUE(flag_bit(DSW_MENU_OPEN));
  press(0);
  press(0);
  press(PAD_TRIGGER_Z);
  EXPECT_EQ(GameDebugMenu, 0);
  press(0);
  EXPECT_FALSE(flag_bit(DSW_MENU_OPEN));  // cleared while closed
}

// The keyboard feeds the developer's pad and the game's virtual pad at
// once: what the open menu takes (the A that enters, the B that closes it)
// must not reach the game's pad 0; with the menu closed it passes.
TEST_F(DebugMenu, TheOpenMenuKeepsItsPressesFromTheGamesPad) {
  struct Step {
    u32 pad;
    bool reaches_game;
  };
  // The frame before Z passes the game's input; from the opening Z onward even an idle frame is
  // withheld, because the menu is open.
  std::vector<Step> steps = {{0, true}, {PAD_TRIGGER_Z, false}, {0, false}};  // Z opens
  // Ten Downs take the cursor from entry 0 to entry 10, the one the next A enters.
  for (int i = 0; i < 10; ++i) steps.push_back({PAD_BUTTON_DOWN, false});
  steps.insert(steps.end(), {{PAD_BUTTON_A, false},    // enters " DebugFlag"
                             {PAD_BUTTON_B, false},    // back to the list
                             {PAD_BUTTON_B, false},    // closes the menu: still the menu's press
                             {PAD_BUTTON_A, true}});  // the game's again
  for (const Step& s : steps) {
    // The game's pad is refilled for every step, because a press taken by the menu is wiped from
    // it. Without the refill the last step, which expects the input to survive, would find it
    // still empty.
    MPadData[0] = _MPAD_DATA{};
    MPadData[0].cnt = MPadData[0].trg = MPadData[0].rpt = MPAD_DECIDE;
    MPadData[0].stick[0][1] = -60;
    pad_frame(s.pad);
    EXPECT_EQ(MPadData[0].trg != 0, s.reaches_game) << "pad word " << s.pad;
    EXPECT_EQ(MPadData[0].cnt != 0 && MPadData[0].stick[0][1] != 0, s.reaches_game) << "pad word " << s.pad;
  }
  EXPECT_EQ(GameDebugMenu, 0);
}

TEST_F(DebugMenu, ZIsIgnoredWhileTheDeveloperLockIsRaised) {
  GameFlag = GAME_FLAG_DEV_LOCK;
  press(PAD_TRIGGER_Z);
  EXPECT_EQ(GameDebugMenu, 0);
}

TEST_F(DebugMenu, NoRunningSceneModuleClosesTheMenu) {
  press(PAD_TRIGGER_Z);
  ASSERT_EQ(GameDebugMenu, 1);
  // No key is involved in this close: the next frame sees the cleared flag and shuts the menu by
  // itself.
  MainFuncInitFlag = 0;
  press(0);
  EXPECT_EQ(GameDebugMenu, 0);
  press(0);
  // More than two frames have passed since the first Z, so the toggle limit cannot be what refuses
  // this one.
  press(PAD_TRIGGER_Z);  // nor does Z open it
  EXPECT_EQ(GameDebugMenu, 0);
}

TEST_F(DebugMenu, StartInABattleSceneSetsTheBattleSwitchEvenWithoutAModule) {
  MainFuncInitFlag = 0;
  press(PAD_BUTTON_START);
  EXPECT_FALSE(flag_bit(DSW_BATTLE_START));
  // The module flag stays 0 for both presses, so the scene flag alone decides whether Start sets
  // the switch.
  GameFlag = GAME_FLAG_BATTLE_SCENE;
  press(PAD_BUTTON_START);
  EXPECT_TRUE(flag_bit(DSW_BATTLE_START));
}

TEST_F(DebugMenu, StartOutsideBattlesTogglesTheFieldOverlayOncePerFrame) {
  press(PAD_BUTTON_START);
  EXPECT_TRUE(flag_bit(DSW_SCP_DISP));
  press(PAD_BUTTON_START);
  EXPECT_FALSE(flag_bit(DSW_SCP_DISP));
  GameFlag = GAME_FLAG_BATTLE_SCENE;
  press(PAD_BUTTON_START);
  EXPECT_FALSE(flag_bit(DSW_SCP_DISP));
}

TEST_F(DebugMenu, TwentyFirstMessageOverwritesTheFirst) {
  // Messages 0 to 19 fill the twenty slots and message 20 wraps to slot 0. The count stays at 20,
  // and slot 1 still holds its first text.
  for (int i = 0; i < 21; ++i) debug_print_addf("line %d", i);
  EXPECT_EQ(err_print_buf_max, 20);
  EXPECT_STREQ(err_print_buf[0], "line 20");
  EXPECT_STREQ(err_print_buf[1], "line 1");
}

TEST_F(DebugMenu, XClearsTheMessageScreenOnlyWhileTheMenuIsClosed) {
  debug_print_add("a data error");
  press(PAD_TRIGGER_Z);
  ASSERT_EQ(GameDebugMenu, 1);
  press(PAD_BUTTON_X);  // the menu is open: the list stays
  EXPECT_EQ(err_print_chk, 1);
  press(0);
  press(PAD_TRIGGER_Z);
  press(PAD_BUTTON_X);
  EXPECT_EQ(err_print_chk, 0);
  EXPECT_EQ(err_print_buf_max, 0);
  EXPECT_EQ(err_print_buf_cur, 0);
}

TEST_F(DebugMenu, TheMessageScreenHoldsTheMenuKeys) {
  debug_print_add("a data error");
  press(PAD_TRIGGER_Z);  // the menu opens, and with it its list
  press(0);
  press(PAD_BUTTON_B);  // the list's B closes it
  EXPECT_EQ(GameDebugMenu, 0);
}

TEST_F(DebugMenu, SwitchListEndsEveryLabelInOneOrZero) {
  // The junk after the colon is longer than the digit that replaces it, so a label that is not cut
  // after its new digit fails the exact comparison below.
  for (auto& l : debug_switch_label) std::strcpy(l, "  Junk:xyzzy");
  flag_bit_set(DSW_PERFORM);
  enter_main(10);  // " DebugFlag"
  for (s32 i = 0; i < kDebugSwitchCount; ++i) {
    const std::string l = debug_switch_label[i];
    const bool on = flag_bit(debug_switch_flag[i]);
    EXPECT_EQ(l.substr(l.find(':')), on ? ":1" : ":0") << i;
  }
  EXPECT_STREQ(debug_switch_label[1], "  Junk:1");
}

TEST_F(DebugMenu, SwitchListTogglesWithAAndLeftAndRight) {
  enter_main(10);
  // Row 12 is BonScp: toggling it sets the first three debug numbers.
  for (int i = 0; i < 12; ++i) press(PAD_BUTTON_DOWN);
  press(PAD_BUTTON_A);
  EXPECT_TRUE(flag_bit(DSW_BON_SCP));
  EXPECT_EQ(debug_val[0], 20.0f);
  EXPECT_EQ(debug_val[1], 95.0f);
  EXPECT_EQ(debug_val[2], 50.0f);
  press(PAD_BUTTON_LEFT);
  EXPECT_FALSE(flag_bit(DSW_BON_SCP));
  press(PAD_BUTTON_UP);  // row 11, NonDmg
  press(PAD_BUTTON_RIGHT);
  EXPECT_TRUE(flag_bit(DSW_NON_DMG));
  press(PAD_BUTTON_B);  // back to the list, the menu stays open
  EXPECT_EQ(GameDebugMenu, 1);
  // The switch list keeps its cursor on row 11 while it is left, so the first A enters it and the
  // second clears the switch that Right had set.
  press(PAD_BUTTON_A);  // into the switch list again
  press(PAD_BUTTON_A);
  EXPECT_FALSE(flag_bit(DSW_NON_DMG));
}

TEST_F(DebugMenu, ScriptFlagRaisesTheChapterFlagAndClosesTheMenu) {
  enter_main(2);
  press(0);
  EXPECT_TRUE(GameFlag & GAME_FLAG_DEV_CHAPTER);
  EXPECT_EQ(GameDebugMenu, 0);
}

TEST_F(DebugMenu, EntriesThatNeedTheResidentDataWaitForIt) {
  // At 3 the entry can be chosen but does not run, so the menu stays open; 4 lets it go ahead.
  system_data_init = 3;
  enter_main(3);  // " Chara"
  press(0);
  EXPECT_EQ(GameDebugMenu, 1);
  // Two presses are needed: the first leaves the waiting entry, the second closes the list.
  press(PAD_BUTTON_B);
  press(PAD_BUTTON_B);
  EXPECT_EQ(GameDebugMenu, 0);
  system_data_init = 4;
  GameFlag = GAME_FLAG_VIEWER_CHARA;
  enter_main(0);  // the list keeps its cursor on " Chara"
  press(0);
  EXPECT_FALSE(GameFlag & GAME_FLAG_VIEWER_CHARA);
  EXPECT_EQ(GameDebugMenu, 0);  // the viewer returned
}

TEST_F(DebugMenu, ParameterDebugPushesTheHandlerAndBPopsIt) {
  enter_main(8);
  press(0);
  // Entering the page saves the previous handler, here null, and raises the depth to 1. B takes it
  // back, so a null handler with depth 0 means the main list is in charge again.
  EXPECT_EQ(DebugMenuFuncP, &_DebugMenuFunc2);
  EXPECT_EQ(DebugMenuFuncTmpC, 1);
  press(PAD_BUTTON_B);
  EXPECT_EQ(DebugMenuFuncP, nullptr);
  EXPECT_EQ(DebugMenuFuncTmpC, 0);
  EXPECT_EQ(GameDebugMenu, 1);
}

TEST_F(DebugMenu, TheHandlerStackHoldsThirtyTwo) {
  // Each round enters the parameter page and then closes the menu by hand instead of with B, so
  // nothing is popped. Forty pushes meet a stack of 32, and the depth must stop at its limit.
  for (int i = 0; i < 40; ++i) {
    DebugMenuFuncP = nullptr;
    enter_main(8);
    press(0);
    GameDebugMenu = 0;
    debug_menu_pages_reset();
  }
  EXPECT_EQ(DebugMenuFuncTmpC, kDebugMenuStack);
}

TEST_F(DebugMenu, DebugSpeedWhileBIsHeldAndOnePassWhenReleased) {
  flag_bit_set(DSW_DEBUG_SPD);
  pad_frame(0, PAD_BUTTON_B);
  // The speed is 2 shifted left by k: 2, 4 and 8 for k = 0, 1 and 2. With B held, Down raises k
  // and Up lowers it.
  EXPECT_EQ(ExecSpeed, 2);
  pad_frame(PAD_BUTTON_DOWN, PAD_BUTTON_B);
  EXPECT_EQ(ExecSpeed, 4);
  for (int i = 0; i < 4; ++i) pad_frame(PAD_BUTTON_DOWN, PAD_BUTTON_B);
  EXPECT_EQ(ExecSpeed, 8);  // k stays within 0..2
  pad_frame(0);
  EXPECT_EQ(ExecSpeed, 1);
  pad_frame(0, PAD_BUTTON_B);
  EXPECT_EQ(ExecSpeed, 8);  // k is kept between frames
  for (int i = 0; i < 5; ++i) pad_frame(PAD_BUTTON_UP, PAD_BUTTON_B);
  EXPECT_EQ(ExecSpeed, 2);
  // In a battle scene holding B has no effect, and the speed is 1 as if it were released.
  GameFlag = GAME_FLAG_BATTLE_SCENE;
  pad_frame(0, PAD_BUTTON_B);
  EXPECT_EQ(ExecSpeed, 1);
}

TEST_F(DebugMenu, FontSwitchesSetTheAlphaRampAndTheNames) {
  flag_bit_set(DSW_FONT_RAMP);
  flag_bit_set(DSW_FONT_ADJUST);
  press(0);
  // Entry 0 is plain zero, not the 64 that the ramp would give there. Entry 15 follows the ramp:
  // 64 + 64 * 15 / 15 = 128, or 0x80.
  EXPECT_EQ(gIDX4Alpha_CLUT[0], 0u);
  EXPECT_EQ(gIDX4Alpha_CLUT[1], 0x44444480u);  // 64 + 64 / 15 = 68
  EXPECT_EQ(gIDX4Alpha_CLUT[15], 0x80808080u);
  EXPECT_STREQ(debug_val_name[4], " SDW");
  EXPECT_TRUE(debug_val_name[6] == nullptr);
  flag_bit_clr(DSW_FONT_RAMP);
  flag_bit_clr(DSW_FONT_ADJUST);
  press(0);
  // With the switch off only the top byte rises, from 0 to 0x78 (120) at entry 15, and the other
  // three bytes stay 0xFF.
  EXPECT_EQ(gIDX4Alpha_CLUT[0], 0x00FFFFFFu);
  EXPECT_EQ(gIDX4Alpha_CLUT[15], 0x78FFFFFFu);
  EXPECT_TRUE(debug_val_name[0] == nullptr);
}

TEST_F(DebugMenu, FontOptionsComeFromTheDebugNumbers) {
  flag_bit_set(DSW_FONT_ADJUST);
  debug_val[0] = 1.9f, debug_val[1] = 2.0f, debug_val[2] = -1.5f, debug_val[3] = 0.5f, debug_val[4] = 3.0f;
  press(0);
  // Each number is cut to a whole one before it is multiplied by 16: 1.9 gives 1 and then 16,
  // where scaling first would give 30. The cut goes toward zero, so -1.5 gives -16, not -32, and
  // 0.5 gives 0.
  EXPECT_EQ(font_opt.font_height_add, 16);
  EXPECT_EQ(font_opt.font_shift1, 32);
  EXPECT_EQ(font_opt.font_width_add, -16);
  EXPECT_EQ(font_opt.font_shift2, 0);
  EXPECT_EQ(font_opt.font_shadow, 48);
}

TEST_F(DebugMenu, ValueEditorStepsTheNumberUnderTheCursor) {
  flag_bit_set(DSW_VAL_EDIT);
  press(PAD_BUTTON_DOWN);  // cursor on 1
  press(PAD_BUTTON_RIGHT);
  EXPECT_NEAR(debug_val[1], 0.01f, 1e-6f);
  // Holding R makes the step ten times larger: 0.01 + 0.1 = 0.11.
  pad_frame(PAD_BUTTON_RIGHT, PAD_TRIGGER_R);
  EXPECT_NEAR(debug_val[1], 0.11f, 1e-6f);
  // A deflection of 40 adds 0.04 in one frame, a thousandth per unit. It is put back to 0
  // afterwards so that it cannot go on moving the number.
  CnData[1].arx = 40;  // the second pad's C stick
  pad_frame(0);
  CnData[1].arx = 0;
  EXPECT_NEAR(debug_val[1], 0.15f, 1e-5f);
  pad_frame(PAD_BUTTON_X, PAD_TRIGGER_L);
  EXPECT_EQ(debug_val[1], 0.0f);
  press(PAD_BUTTON_UP);
  press(PAD_BUTTON_UP);  // wraps to 15
  press(PAD_BUTTON_LEFT);
  EXPECT_NEAR(debug_val[15], -0.01f, 1e-6f);
}

TEST_F(DebugMenu, FloatingTextBouncesAndEndsWithItsLife) {
  const std::string long_text(300, 'a');
  // The 15 is the life in frames: fourteen control passes keep the text and the fifteenth removes
  // it. The 300 letters are cut to 127 plus the terminator.
  _DMY_TEXT* t = dmy_text_set(long_text.c_str(), 12, 20, 0, 15, 1, 320.0f, 200.0f, 0.0f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->str_len, 127);
  EXPECT_EQ(std::strlen(t->str), 127u);
  EXPECT_EQ(t->col[0] & t->col[1] & t->col[2] & t->col[3], 0xFF);
  s32 want = 0;
  for (s32 f = 0; f < 14; ++f) {
    ExecPrgList(&gSystemGrp[PRG_CTRL0 + 3]);
    // The offset adds up twice the table's entry for the current time. Drawing normally advances
    // that time, so the loop does it by hand; otherwise every pass would use entry 0.
    want += 2 * dmy_text_bounce[std::min(f, 19)];
    EXPECT_EQ(t->yadd, want) << f;
    ++t->time;  // what drawing does
  }
  // Fixes the sum of the first fourteen table entries: -28 + 0 = -28, doubled to -56.
  EXPECT_EQ(want, 2 * (-7 * 4 + 2 + 2 - 2 - 2 - 2 + 2 - 1 + 1));
  ExecPrgList(&gSystemGrp[PRG_CTRL0 + 3]);  // life 0
  // The group is a ring, so a head whose next pointer leads back to itself means that no cell is
  // left.
  EXPECT_EQ(gSystemGrp[PRG_CTRL0 + 3].next, reinterpret_cast<_PRG_CELL*>(&gSystemGrp[PRG_CTRL0 + 3]));
}

TEST_F(DebugMenu, FloatingTextEndsWhenTheResultFadeHasEnded) {
  // With a life of 100, only the flag can end the text on its first pass.
  dmy_text_set("x", 12, 20, 0, 100, 1, 0, 0, 0);
  GameFlag = GAME_FLAG_RESULT_FADE;
  ExecPrgList(&gSystemGrp[PRG_CTRL0 + 3]);
  EXPECT_EQ(gSystemGrp[PRG_CTRL0 + 3].next, reinterpret_cast<_PRG_CELL*>(&gSystemGrp[PRG_CTRL0 + 3]));
}

TEST_F(DebugMenu, FreeCameraSwitchPushesAndRestoresTheCamera) {
  _CAMERA field{};
  camera_init(&field);
  field.view[0] = 11.0f, field.ry = 0.5f, field.fov = 25.0f;
  CurrentCamera = &field;
  flag_bit_set(DSW_FREE_CAM);
  press(0);
  EXPECT_EQ(CurrentCamera, gViewerCaemra);
  EXPECT_EQ(gViewerCaemra->view[0], 11.0f);
  EXPECT_EQ(gViewerCaemra->ry, 0.5f);
  EXPECT_TRUE(flag_bit(DSW_VIEWER_CAM));
  flag_bit_clr(DSW_FREE_CAM);
  press(0);
  EXPECT_EQ(CurrentCamera, &field);
  EXPECT_FALSE(flag_bit(DSW_VIEWER_CAM));
  // The field camera is a local of this test, so the global pointer must not outlive it.
  CurrentCamera = nullptr;
}

// ---- the free camera ----
class FreeCamera : public DebugMenu {
 protected:
  // The base setup has to be called here, since this override replaces it.
  void SetUp() override {
    DebugMenu::SetUp();
    InitMatrixSystem();
    viewer_camera_init(nullptr);
  }
};

TEST_F(FreeCamera, DefaultsOfTheViewerCamera) {
  const _CAMERA& c = _gViewerCaemra;
  EXPECT_EQ(c.view[1], -20.0f);
  EXPECT_EQ(c.view[2], -40.0f);
  // This is 15 degrees in radians, negative.
  EXPECT_FLOAT_EQ(c.rx, -0.261799f);
  EXPECT_EQ(c.fov, 30.0f);
  EXPECT_EQ(c.base[0], -42.0f);
  EXPECT_EQ(c.type, 4) << "the camera step's viewer type, so that the step steers it";
  EXPECT_EQ(c.far_z, 10000.0f);
}

// Made current by the free-camera switch, the viewer camera moves by the
// pad in the frame's camera step, and the matrices follow it. Our choice:
// the viewer camera has the type the step steers (docs/cameras.md).
TEST_F(FreeCamera, MovesInTheFrameStep) {
  CurrentCamera = gViewerCaemra;
  CnData[0].aly = -100;  // stick forward: half a unit along the view (ry 0: +z)
  const f32 z = gViewerCaemra->view[2];
  camera_calc();
  EXPECT_NEAR(gViewerCaemra->view[2], z + 0.5f, 1e-5f);
  EXPECT_EQ(CalcCam.view[2], gViewerCaemra->view[2]);
  CurrentCamera = nullptr;
}

TEST_F(FreeCamera, BHeldTurnsTwoDegreesAndMovesFiveUnits) {
  _CAMERA& c = _gViewerCaemra;
  c.ry = 0.0f;
  const f32 rx = c.rx;
  CnData[0].cnt = PAD_BUTTON_B | PAD_BUTTON_UP;
  CnData[0].aly = -100;  // stick forward
  viewer_camera_move();
  EXPECT_NEAR(c.rx - rx, 2.0f * 3.14159265f / 180.0f, 1e-5f);
  // The move stays level: z gains the full 5 units although the camera is pitched.
  EXPECT_NEAR(c.view[2], -40.0f + 5.0f, 1e-5f);
  // Clears the stick and B, so that the next move shows the slow step of R alone: -20 + 0.5 =
  // -19.5.
  CnData[0] = {};
  CnData[0].cnt = PAD_TRIGGER_R;
  viewer_camera_move();
  EXPECT_NEAR(c.view[1], -19.5f, 1e-5f);  // half a unit without B
  CnData[0].cnt = PAD_BUTTON_Y | PAD_BUTTON_DOWN;
  viewer_camera_move();
  EXPECT_NEAR(c.fov, 30.5f, 1e-5f);
}

TEST_F(FreeCamera, NoInputWhileTheDeveloperMenuIsOpen) {
  GameDebugMenu = 1;
  CnData[0].cnt = PAD_BUTTON_B | PAD_BUTTON_UP;
  const f32 rx = _gViewerCaemra.rx;
  viewer_camera_move();
  EXPECT_EQ(_gViewerCaemra.rx, rx);
}

TEST_F(FreeCamera, OrbitKeepsTheDistanceToTheTarget) {
  _CAMERA& c = _gViewerCaemra;
  flag_bit_set(DSW_VIEWER_ORBIT);
  // Measured once before any turn, so drift adds up over all 120 moves and would show in the later
  // checks.
  const f32 d = CalcDistance(c.view, c.base);
  for (u32 key : {PAD_BUTTON_LEFT, PAD_BUTTON_UP, PAD_BUTTON_RIGHT, PAD_BUTTON_DOWN}) {
    CnData[0].cnt = key | PAD_BUTTON_B;
    for (int i = 0; i < 30; ++i) viewer_camera_move();
    EXPECT_NEAR(CalcDistance(c.view, c.base), d, 1e-3f * d) << key;
  }
}

TEST_F(FreeCamera, AnglesAreFoldedIntoPlusMinusPi) {
  _CAMERA& c = _gViewerCaemra;
  // Two degrees are about 0.035, so the turn reaches 3.175, past pi; taking off a full turn leaves
  // about -3.108.
  c.ry = 3.14f;
  CnData[0].cnt = PAD_BUTTON_RIGHT | PAD_BUTTON_B;
  viewer_camera_move();
  EXPECT_LT(c.ry, 0.0f);
  EXPECT_GE(c.ry, -3.1416f);
}
}  // namespace
