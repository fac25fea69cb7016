// Menu pages drawn through the packets and the renderer on the disc's
// sheets, fonts and menu pack: the disc as the file system's root, the
// game state cleared, the easy objects and the common task groups fresh.
// `fonts_pinned` says whether the fonts are those the hashes were pinned
// with.
#pragma once
#include <cstring>
#include <memory>
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "sdk/host_disc.h"
#include "tests/engine/draw2d_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"

class MenuPictures : public gfxtest::Draw2D {
 protected:
  void SetUp() override {
    Draw2D::SetUp();
    if (IsSkipped()) return;
    disc_set_root(GH_DISC_DIR);
    FsInit();
    std::memset(&GameEnv, 0, sizeof GameEnv);
    param_services = param_services_default;
    sheets = std::make_unique<param_test::DiscSheets>();
    easy_test_reset();
    ruv_common_test_reset();
    InitVqTsCommonGrp();
    fonts_pinned = gfxtest::load_disc_fonts(3);
    gfxtest::load_disc_menu_pack();
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
  }
  void TearDown() override {
    std::memset(MPadData, 0, sizeof MPadData);
    ruv_data = nullptr;
    ruv_data_size = 0;
    sheets.reset();
    Draw2D::TearDown();
  }
  std::unique_ptr<param_test::DiscSheets> sheets;
  bool fonts_pinned = false;
};
