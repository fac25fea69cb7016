/*
 * Feeds simulated controllers to the pad reader and checks the button and stick state it produces.
 * A test sets the whole state of controller 0 through one of the fixture's helpers, calls PadRead
 * once for each frame, and then looks at MPadData[0] or at the lower-level CnData[0]. The
 * simulated state stays in place until it is set again, so repeated PadRead calls act as a held
 * button, and presses, repeats and taps depend on how many calls were made. All of this state is
 * global, so every case has to start from the fixture's reset.
 */
#include <gtest/gtest.h>
#include <vector>
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "sdk/pad.h"
#include "sdk/wpad.h"
#include "ui/n_warning.h"


namespace {
class Pad : public testing::Test {
 protected:
  // Some tests also call this in mid-body to start a second case, so it has to undo whatever a
  // case changes in the controllers, the flags and the warnings. Because it clears GameFlag,
  // opt_key and Player1, a test must set those after the call.
  void SetUp() override {
    wpad_reset_for_test();
    for (s32 c = 0; c < 4; ++c) pad_host_set(c, {});
    GameFlag = 0;
    GameEnv.opt_key = 0;
    Player1 = nullptr;  // no player: the GPS key never acts
    ClrWarning(~0u);
    pad_reset_for_test();
    MPadFuncTbl[0] = tavrin_pad_func;
  }
  // Player1 is a global that a test may point at its own object, so it is cleared again for the
  // tests that follow.
  void TearDown() override { Player1 = nullptr; }
  // Replaces the complete state of port 0: a button or axis that is not passed is released or
  // centred, not kept from the previous call.
  static void gc(u16 buttons, s8 sx = 0, s8 sy = 0, u8 tl = 0, u8 tr = 0) {
    PadPortState p{};
    p.connected = true;
    p.status.button = buttons;
    p.status.stickX = sx;
    p.status.stickY = sy;
    p.status.triggerL = tl;
    p.status.triggerR = tr;
    pad_host_set(0, p);
  }
  // Battery 4 is given explicitly because a zeroed state would mean battery 0, which raises
  // warning 8 once the status is asked for.
  static void remote(u32 dev, u32 buttons, WPADFSStatus fs = {}, WPADCLStatus cl = {}) {
    RemoteState r{};
    r.present = true;
    r.dev_type = dev;
    r.buttons = buttons;
    r.fs = fs;
    r.cl = cl;
    r.battery = 4;
    wpad_host_set(0, r);
  }
  // The Classic Controller's buttons travel in the extension status, so the remote's own button
  // word stays 0.
  static void classic(u16 buttons, s16 lx = 0, s16 ly = 0, u8 tl = 0, u8 tr = 0) {
    WPADCLStatus cl{};
    cl.clButton = buttons;
    cl.clLStickX = lx;
    cl.clLStickY = ly;
    cl.clTriggerL = tl;
    cl.clTriggerR = tr;
    remote(WPAD_DEV_CLASSIC, 0, {}, cl);
  }
  // Returns a reference to the live data, so each use sees the result of the latest PadRead; copy
  // a value before the next call if both are needed.
  static const _MPAD_DATA& m() { return MPadData[0]; }
};
}  // namespace

TEST_F(Pad, HeldDpadRepeatsAfterTwelveFramesThenEveryThree) {
  gc(PAD_BUTTON_UP);
  std::vector<int> rpt_frames;
  for (int f = 0; f < 25; ++f) {
    PadRead();
    EXPECT_EQ(m().cnt & MPAD_UP, MPAD_UP);
    EXPECT_EQ(m().trg & MPAD_UP, f == 0 ? MPAD_UP : 0u);
    if (m().rpt & MPAD_UP) rpt_frames.push_back(f);
  }
  // The press itself counts as the first repeat; the next comes 12 frames later and then one every
  // 3, so 25 frames (0 to 24) end exactly on a repeat.
  EXPECT_EQ(rpt_frames, (std::vector<int>{0, 12, 15, 18, 21, 24}));
}

// Twenty frames reach past 12, 15 and 18, where a held d-pad would repeat, so a repeat of A would
// show up here.
TEST_F(Pad, HeldAGivesOnePressAndNoRepeat) {
  gc(PAD_BUTTON_A);
  for (int f = 0; f < 20; ++f) {
    PadRead();
    EXPECT_EQ(m().trg, f == 0 ? MPAD_DECIDE2 | MPAD_DECIDE : 0u) << f;
    EXPECT_EQ(m().rpt, m().trg) << f;
  }
}

TEST_F(Pad, StickDirectionsSameFrameOnVirtualPadAndNextFrameOnPadWord) {
  gc(0, -128, 0);
  PadRead();
  EXPECT_TRUE(m().cnt & MPAD_STICK_LEFT);
  // The direction bit reaches the pad word one PadRead later than the virtual pad, so it must
  // still be clear here and set after the next call.
  EXPECT_FALSE(CnData[0].cnt & 0x80000);
  PadRead();
  EXPECT_TRUE(CnData[0].cnt & 0x80000);
  EXPECT_FALSE(m().trg & MPAD_STICK_LEFT);  // entered on the first frame only
}

TEST_F(Pad, GameCubeDeadZoneIsTwentyInclusive) {
  // Values past the dead zone are kept whole, not reduced by it: 21 stays 21 and does not become
  // 1. The vertical axis changes sign, so 21 is read as -21 in aly.
  struct Case { s8 v; s16 expect; } cases[] = {{20, 0}, {-20, 0}, {21, 21}, {-21, -21}};
  for (auto c : cases) {
    gc(0, c.v, c.v);
    PadRead();
    EXPECT_EQ(CnData[0].alx, c.expect) << int(c.v);
    EXPECT_EQ(CnData[0].aly, -c.expect) << int(c.v);
  }
}

// The two decide presses come at different times: MPAD_DECIDE on the frame the button goes down,
// MPAD_DECIDE2 on its release after a short hold, here two frames. With opt_key 1, C and Z swap
// roles, and the same sequence must give the same results.
TEST_F(Pad, NunchukShortPressOfCAndHoldWithZ) {
  for (s32 key : {0, 1}) {
    SetUp();
    GameEnv.opt_key = key;
    const u32 c = key ? WPAD_BUTTON_Z : WPAD_BUTTON_C;
    const u32 z = key ? WPAD_BUTTON_C : WPAD_BUTTON_Z;
    remote(WPAD_DEV_FREESTYLE, c);
    // The comma operator makes PadRead run before trg is read within the one expression.
    EXPECT_EQ((PadRead(), m().trg & (MPAD_DECIDE | MPAD_DECIDE2)), MPAD_DECIDE) << key;
    PadRead();
    remote(WPAD_DEV_FREESTYLE, 0);
    PadRead();
    EXPECT_EQ(m().trg & (MPAD_DECIDE | MPAD_DECIDE2), MPAD_DECIDE2) << key;
    // Hold C, then press Z: camera-hold Z and no cancel.
    remote(WPAD_DEV_FREESTYLE, c);
    PadRead();
    remote(WPAD_DEV_FREESTYLE, c | z);
    PadRead();
    EXPECT_TRUE(m().trg & MPAD_CAM_HOLD_Z) << key;
    EXPECT_FALSE(m().trg & MPAD_CANCEL) << key;
  }
}

TEST_F(Pad, NunchukLongHoldOfCGivesNoTapOnRelease) {
  remote(WPAD_DEV_FREESTYLE, WPAD_BUTTON_C);
  // Sixteen held frames are too long for a tap, while the two frames of the short-press test are
  // not; the exact limit lies between and is not fixed by these tests.
  for (int f = 0; f < 16; ++f) PadRead();
  remote(WPAD_DEV_FREESTYLE, 0);
  PadRead();
  EXPECT_FALSE(m().trg & MPAD_DECIDE2);
}

TEST_F(Pad, UpAndDownTogetherLeaveUpInEveryWord) {
  classic(WPAD_CL_BUTTON_UP | WPAD_CL_BUTTON_DOWN);
  PadRead();
  for (u32 w : {m().cnt, m().trg, m().rpt}) {
    EXPECT_TRUE(w & MPAD_UP);
    EXPECT_FALSE(w & MPAD_DOWN);
  }
}

TEST_F(Pad, JumpLockRemovesTurnAndTriggerBits) {
  classic(WPAD_CL_TRIGGER_ZL, 0, 0, 255, 0);
  GameFlag = 0x400;
  PadRead();
  EXPECT_FALSE(m().trg & MPAD_TURN_L);
  EXPECT_FALSE(m().cnt & MPAD_TRIG_L);
  // The same input without the flag must give both bits; otherwise the checks above would also
  // pass if the trigger never worked.
  SetUp();
  classic(WPAD_CL_TRIGGER_ZL, 0, 0, 255, 0);
  PadRead();
  EXPECT_TRUE(m().trg & MPAD_TURN_L);
  EXPECT_TRUE(m().cnt & MPAD_TRIG_L);
}

TEST_F(Pad, RemoteAloneReturnsZeroAndCombinesWithAGameCubePad) {
  remote(WPAD_DEV_CORE, WPAD_BUTTON_A);
  PadRead();
  EXPECT_EQ(tavrin_pad_func(0, &MPadData[0]), 0);
  SetUp();
  remote(WPAD_DEV_CORE, WPAD_BUTTON_A);
  PadRead();
  EXPECT_EQ(m().rpt, 0u);
  EXPECT_EQ(m().trg, MPAD_DECIDE | MPAD_DECIDE2);
  // A pad plugged into a port that was reset answers "not ready" once.
  gc(PAD_BUTTON_B);
  // The remote is released during the frame in which the new pad is not ready. On the next frame A
  // is pressed afresh and B is seen for the first time, so both presses land in the same trg word.
  remote(WPAD_DEV_CORE, 0);
  PadRead();
  EXPECT_EQ(CnData[0].stat, 0u);
  remote(WPAD_DEV_CORE, WPAD_BUTTON_A);
  PadRead();
  EXPECT_EQ(CnData[0].stat, 255u);
  EXPECT_EQ(tavrin_pad_func(0, &MPadData[0]), 1);
  EXPECT_EQ(m().trg, MPAD_DECIDE | MPAD_DECIDE2 | MPAD_CANCEL);
}

TEST_F(Pad, NoControllerGivesMinusOneAndResetsTheEmptyPorts) {
  // Only the difference is checked, so resets counted earlier do not matter. One reset covers the
  // four ports, with one mask bit for each from the top.
  u32 before = pad_test_reset_count();
  PadRead();
  EXPECT_EQ(tavrin_pad_func(0, &MPadData[0]), -1);
  EXPECT_EQ(pad_test_reset_count(), before + 1);
  EXPECT_EQ(pad_test_last_reset_mask(), 0xF0000000u);
  EXPECT_EQ(m().cnt | m().trg, 0u);
}

TEST_F(Pad, ClassicSticksAreCutScaledAndTurnedDownwards) {
  classic(0, 19, -400);
  PadRead();
  EXPECT_EQ(m().stick[0][0], 0);
  EXPECT_EQ(m().stick[0][1], 100);
  EXPECT_TRUE(m().cnt & MPAD_STICK_DOWN);
  // Both values fit a quarter of the raw reading: -400 gives 100 after the sign change, and -23 /
  // 4 = -5.75 is cut to -5 where rounding would give -6.
  classic(0, -23, 0);
  PadRead();
  EXPECT_EQ(m().stick[0][0], -5);  // truncated toward zero
}

TEST_F(Pad, BatteryStatusRaisesAndClearsWarningEight) {
  // The state is built by hand because remote() fixes the battery at 4. Any 30 calls in a row
  // contain one cycle count divisible by 30, so each loop is sure to ask for the status once.
  RemoteState r{};
  r.present = true;
  r.dev_type = WPAD_DEV_CLASSIC;
  r.battery = 0;
  wpad_host_set(0, r);
  for (int f = 0; f < 30; ++f) PadRead();  // status asked when the cycle count is a multiple of 30
  EXPECT_EQ(CheckWarning() & 8, 8u);
  EXPECT_EQ(wpad_flag[0] & 1, 1u);
  r.battery = 3;
  wpad_host_set(0, r);
  for (int f = 0; f < 30; ++f) PadRead();
  EXPECT_EQ(CheckWarning() & 8, 0u);
}

TEST_F(Pad, UnpluggingMidRunChangesTheProbeAndNothingBreaks) {
  classic(WPAD_CL_BUTTON_A);
  PadRead();
  EXPECT_EQ(wpad_probe_ret[0], WPAD_ERR_NONE);
  // A button held while the controller disappears must not stay stuck: the words are empty on the
  // very next read.
  wpad_host_set(0, {});
  PadRead();
  EXPECT_EQ(wpad_probe_ret[0], WPAD_ERR_NO_CONTROLLER);
  EXPECT_EQ(m().cnt | m().trg, 0u);
  classic(WPAD_CL_BUTTON_A);
  PadRead();
  EXPECT_EQ(wpad_probe_ret[0], WPAD_ERR_NONE);
}

// In battle (GameFlag 0x10) the nunchuk's buttons take their battle roles:
// C held 0x8000000, button 1 0x4000000, Z 0x10000000; no camera hold, no
// menu, GPS or turn presses, and stick set 1 in the right-stick slots.
TEST_F(Pad, NunchukInBattle) {
  for (s32 key : {0, 1}) {
    SetUp();
    GameFlag = 0x10;
    GameEnv.opt_key = key;
    // Static, because Player1 keeps pointing at it after this block ends, until the next SetUp or
    // TearDown.
    static _OBJECT player{};
    Player1 = &player;
    GameEnv.item[247] = 1;  // the GPS card: still no GPS press in battle
    const u32 c = key ? WPAD_BUTTON_Z : WPAD_BUTTON_C;
    const u32 z = key ? WPAD_BUTTON_C : WPAD_BUTTON_Z;
    WPADFSStatus fs{};
    fs.fsStickX = 100;
    remote(WPAD_DEV_FREESTYLE, c, fs);  // C pressed with the stick pushed
    PadRead();
    EXPECT_EQ(m().cnt & 0x8000000u, 0x8000000u) << key;
    EXPECT_EQ(m().trg & (0x4u | 0x8u), 0x8u) << key;  // the decide press only
    EXPECT_EQ(MPadWork[0].cam_hold, 0) << key;
    EXPECT_EQ(m().stick[0][0], 100) << key;
    EXPECT_EQ(m().stick[1][0], 0) << key;
    // The one stick appears in two places, stick[0][0] and stick[1][2], while stick[1][0] stays 0.
    EXPECT_EQ(m().stick[1][2], 100) << key;
    remote(WPAD_DEV_FREESTYLE, c | z, fs);  // Z pressed while C is held
    PadRead();
    EXPECT_EQ(m().cnt & 0x8000000u, 0x8000000u) << key;
    // The mask holds one bit more than the expected value: 0x100000 must stay clear.
    EXPECT_EQ(m().trg & (0x10000000u | 0x10u | 0x2u | 0x100000u), 0x10000000u | 0x10u | 0x2u) << key;
    remote(WPAD_DEV_FREESTYLE, WPAD_BUTTON_1);  // C released: no tap
    PadRead();
    EXPECT_EQ(m().cnt & 0x8000000u, 0u) << key;
    EXPECT_EQ(m().trg & (0x4000000u | 0x4u), 0x4000000u) << key;
    remote(WPAD_DEV_FREESTYLE, WPAD_BUTTON_PLUS | WPAD_BUTTON_MINUS | WPAD_BUTTON_LEFT | WPAD_BUTTON_UP);
    PadRead();
    EXPECT_EQ(m().trg & (0x20u | 0x40u | 0x40000u | 0x80000u), 0u) << key;
    EXPECT_EQ(m().trg & (0x400u | 0x100u), 0x400u | 0x100u) << key;  // the d-pad still counts
    EXPECT_EQ(m().stick[1][3], 0) << key;                             // no look up from the d-pad
  }
}
