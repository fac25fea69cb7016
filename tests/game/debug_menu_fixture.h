// The developer menu driven through scripted GameCube pad 0 words
// (CnData[0]): one control and one drawing pass a frame.
#pragma once
#include <cstring>
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "sdk/pad.h"
#include "tests/game/test_loader_fixture.h"

class DebugMenu : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    debug_menu_reset();
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    std::memset(GameEnv.friend_level, 0, sizeof GameEnv.friend_level);
    std::memset(CnData, 0, sizeof CnData);
    GameFlag = 0;
    MainFuncInitFlag = 1;
    ExecSpeed = 1;
    err_print_chk = err_print_buf_max = err_print_buf_cur = 0;
    std::fill(std::begin(debug_val), std::end(debug_val), 0.0f);
  }
  // One frame with these pad words on pad 0: trg and rpt pressed now, cnt held.
  static void pad_frame(u32 trg, u32 held = 0) {
    CnData[0].trg = CnData[0].rpt = trg;
    CnData[0].cnt = held | trg;
    GameDebugCtrl();
    GameDebugDraw();
    ++FrameCtrlCount;
  }
  static void press(u32 b) { pad_frame(b); }
  // Opens the menu and enters main entry `n` (the list starts at 0).
  static void enter_main(s32 n) {
    press(PAD_TRIGGER_Z);
    press(0);
    for (s32 i = 0; i < n; ++i) press(PAD_BUTTON_DOWN);
    press(PAD_BUTTON_A);
  }
};

