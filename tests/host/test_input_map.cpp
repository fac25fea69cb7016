#include <gtest/gtest.h>
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "host/input_map.h"
#include "sdk/pad.h"
#include "sdk/wpad.h"


namespace {
SDL_Event key(SDL_Scancode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = k;
  return e;
}
SDL_Event button(SDL_JoystickID id, SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = id;
  e.cbutton.button = static_cast<u8>(b);
  return e;
}
SDL_Event axis(SDL_JoystickID id, SDL_GameControllerAxis a, s16 v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = id;
  e.caxis.axis = static_cast<u8>(a);
  e.caxis.value = v;
  return e;
}

class HostInput : public testing::Test {
 protected:
  void SetUp() override {
    wpad_reset_for_test();
    GameFlag = 0;
    static _OBJECT player{};
    Player1 = &player;
    GameEnv.item[247] = 1;  // the GPS card, so that the GPS key acts
    pad_reset_for_test();
    MPadFuncTbl[0] = tavrin_pad_func;
    MPadFuncTbl[1] = nullptr;
  }
  void TearDown() override { Player1 = nullptr; }
  // One frame: the host hands its state over, the game reads it. Returns
  // every bit seen in cnt or trg.
  u32 frame(int pad = 0) {
    host_input_apply();
    PadRead();
    return MPadData[pad].cnt | MPadData[pad].trg;
  }
  // Presses and releases one key over a few frames, collecting bits.
  u32 tap(SDL_Scancode k) {
    host_input_handle_event(key(k, true));
    u32 bits = frame() | frame();
    host_input_handle_event(key(k, false));
    return bits | frame();
  }
};
}  // namespace

TEST_F(HostInput, KeyboardReachesEveryClassicFunctionInAndOutOfBattle) {
  host_input_init(true);
  u32 seen = 0;
  const SDL_Scancode keys[] = {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A, SDL_SCANCODE_D,
                               SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
                               SDL_SCANCODE_Q, SDL_SCANCODE_E, SDL_SCANCODE_1, SDL_SCANCODE_3,
                               SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UP,
                               SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT};
  for (auto k : keys) seen |= tap(k);
  GameFlag = 0x10;  // in battle
  seen |= tap(SDL_SCANCODE_E);
  const u32 classic_bits = MPAD_MENU | MPAD_DECIDE2 | MPAD_DECIDE | MPAD_CANCEL | MPAD_HOVER | MPAD_GPS |
                           MPAD_UP | MPAD_DOWN | MPAD_LEFT | MPAD_RIGHT | MPAD_STICK_UP | MPAD_STICK_DOWN |
                           MPAD_STICK_LEFT | MPAD_STICK_RIGHT | MPAD_TRIG_L | MPAD_TRIG_R | MPAD_TURN_L |
                           MPAD_TURN_R | MPAD_L | MPAD_R | MPAD_BTL_HOLD;
  EXPECT_EQ(seen & classic_bits, classic_bits);
}

// The field loop's buttons on the keyboard: V (the classic Y) and X (B,
// with cancel) open the field menu, bit 0x2; Enter (+) asks for the hover
// board, bit 0x20; neither gives the other.
TEST_F(HostInput, YOpensTheFieldMenuAndPlusAsksForTheBoard) {
  host_input_init(true);
  EXPECT_EQ(MPAD_MENU, 0x2u);
  EXPECT_EQ(MPAD_HOVER, 0x20u);
  const u32 y = tap(SDL_SCANCODE_V), b = tap(SDL_SCANCODE_X), plus = tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(y & MPAD_MENU);
  EXPECT_FALSE(y & MPAD_HOVER);
  EXPECT_EQ(b & (MPAD_MENU | MPAD_CANCEL), MPAD_MENU | MPAD_CANCEL);
  EXPECT_TRUE(plus & MPAD_HOVER);
  EXPECT_FALSE(plus & MPAD_MENU);
}

TEST_F(HostInput, WalkModifierGivesHalfDeflection) {
  host_input_init(true);
  host_input_handle_event(key(SDL_SCANCODE_RIGHT, true));
  frame();
  EXPECT_EQ(MPadData[0].stick[0][0], 127);
  host_input_handle_event(key(SDL_SCANCODE_LSHIFT, true));
  frame();
  EXPECT_EQ(MPadData[0].stick[0][0], 63);
  EXPECT_FALSE(MPadData[0].cnt & MPAD_STICK_RIGHT);
}

TEST_F(HostInput, KeyboardAlsoDrivesTheFirstGameCubePad) {
  host_input_init(true);
  host_input_handle_event(key(SDL_SCANCODE_G, true));
  frame();
  frame();  // a freshly plugged port answers "not ready" once
  EXPECT_EQ(CnData[0].stat, 255u);
  EXPECT_TRUE(CnData[0].cnt & PAD_TRIGGER_Z);
}

TEST_F(HostInput, ControllerButtonsSticksAndHotPlug) {
  host_input_init(false);
  EXPECT_EQ(frame(), 0u);
  EXPECT_EQ(wpad_probe_ret[0], WPAD_ERR_NO_CONTROLLER);
  host_input_attach_for_test(0, 42);
  host_input_handle_event(button(42, SDL_CONTROLLER_BUTTON_A, true));
  u32 bits = frame();
  EXPECT_EQ(wpad_probe_ret[0], WPAD_ERR_NONE);
  EXPECT_TRUE(bits & MPAD_DECIDE);
  host_input_handle_event(axis(42, SDL_CONTROLLER_AXIS_LEFTX, -32768));
  host_input_handle_event(axis(42, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  bits = frame();
  EXPECT_TRUE(bits & MPAD_STICK_LEFT);
  EXPECT_TRUE(bits & MPAD_TRIG_R);
  EXPECT_TRUE(bits & MPAD_R);
  // Unplugged mid-run: the probe changes, the pad goes quiet.
  host_input_detach_for_test(42);
  EXPECT_EQ(frame(), 0u);
  EXPECT_EQ(wpad_probe_ret[0], WPAD_ERR_NO_CONTROLLER);
  host_input_attach_for_test(1, 43);
  MPadFuncTbl[0] = tavrin_pad_func;
  host_input_handle_event(button(43, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  EXPECT_TRUE(frame(1) & MPAD_UP);
  EXPECT_EQ(wpad_probe_ret[1], WPAD_ERR_NONE);
}

// A key or button pressed and released between two samples (both events in
// one batch) counts as pressed for exactly one frame, then as released.
TEST_F(HostInput, ATapBetweenTwoSamplesCountsForOneFrame) {
  host_input_init(true);
  host_input_attach_for_test(0, 42);
  struct Tap { const char* what; SDL_Event down, up; u32 bit; };
  const Tap taps[] = {
      {"key Z", key(SDL_SCANCODE_Z, true), key(SDL_SCANCODE_Z, false), MPAD_DECIDE},
      {"button B", button(42, SDL_CONTROLLER_BUTTON_B, true), button(42, SDL_CONTROLLER_BUTTON_B, false),
       MPAD_CANCEL},
  };
  for (const Tap& t : taps) {
    frame();
    host_input_handle_event(t.down);
    host_input_handle_event(t.up);
    EXPECT_TRUE(frame() & t.bit) << t.what;
    EXPECT_FALSE(frame() & t.bit) << t.what;
    // Held over a sample, then released: pressed, then not.
    host_input_handle_event(t.down);
    EXPECT_TRUE(frame() & t.bit) << t.what;
    host_input_handle_event(t.up);
    EXPECT_FALSE(frame() & t.bit) << t.what;
  }
  host_input_detach_for_test(42);
}
