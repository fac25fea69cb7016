// The viewer's debug select menus driven frame by frame through the first
// controller record, over the loader fixture (disc, heaps, task groups,
// trace): the menus open now, their labels and what the debug output wrote.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/vq_dbg.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "game/viewer.h"
#include "game/viewer_config.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/support/dbg_menus.h"

class ViewerMenus : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    std::memset(g_dbg_menu_pos, 0, sizeof g_dbg_menu_pos);
    g_dbg_close_all = 0;
    gViewerFlag = 0;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    std::memset(GameEnv.int_flag, 0, sizeof GameEnv.int_flag);
    std::memset(GameEnv.license, 0, sizeof GameEnv.license);
    CnData[0] = {};
  }
  void TearDown() override {
    CnData[0] = {};
    LoaderTest::TearDown();
  }
  // One frame of the menus with these newly pressed and auto-repeat bits.
  static void frame(u32 trg = 0, u32 rpt = 0) {
    CnData[0].trg = trg;
    CnData[0].cnt = trg | rpt;
    CnData[0].rpt = rpt;
    ExecPrgList(&gSystemGrp[3]);
  }
  // The menus open, oldest first.
  static std::vector<_DBG_SELECT*> menus() { return gh_test::open_dbg_menus(); }
  static _DBG_SELECT* newest() {
    std::vector<_DBG_SELECT*> m = menus();
    return m.empty() ? nullptr : m.back();
  }
  // Moves the cursor of the newest menu to `row` and presses A there.
  static void choose(s32 row) {
    _DBG_SELECT* tp = newest();
    ASSERT_NE(tp, nullptr);
    tp->cursor.y = tp->cursor.yb = static_cast<s16>(row);
    frame(DBG_PAD_A);
  }
  // What the debug output wrote since the test started.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    for (const std::string& l : gh_test::read_lines(trace_path))
      if (l.rfind("report: ", 0) == 0) out.push_back(l.substr(8));
    return out;
  }
};
