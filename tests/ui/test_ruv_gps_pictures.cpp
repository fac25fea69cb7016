// Menu page 31 drawn through the packets and the renderer on the disc's
// sheets, pictures, fonts and menu pack, whole frames held to exact hashes
// on the pinned renderer: the cave with the area the player stands in and
// its marker, the world map with the marks and routes the story opened,
// and "ＮＯ　ＤＡＴＡ" for a cave neither registered nor radar-lit.
#include <cstring>
#include <memory>
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "menu/ruv_31.h"
#include "sdk/host_disc.h"
#include "tests/engine/draw2d_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"

using namespace gfxtest;

namespace {
constexpr u32 kRadarItem = 216;

class GpsPictures : public Draw2D {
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
    fonts_pinned = load_disc_fonts(3);
    load_disc_menu_pack();
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
  }
  void TearDown() override {
    ruv_31_free(&p);
    CurrentFld = nullptr;
    Player1 = nullptr;
    ruv_data = nullptr;
    ruv_data_size = 0;
    sheets.reset();
    Draw2D::TearDown();
  }
  void at(const char* fld_file, f32 x, f32 z, s32 rot) {
    slot.map_flag = find2_MAPFLAG_PARAM_SHEET(fld_file);
    ASSERT_NE(slot.map_flag, nullptr) << fld_file;
    CurrentFld = &slot;
    player.pos[0] = x;
    player.pos[2] = z;
    player.rot[1] = rot;
    Player1 = &player;
  }
  // The page built and faded in, then its objects drawn over a mid-grey
  // ground; the last frame's picture.
  const GLPicture& shoot() {
    p = {};
    p.w = &w;
    ruv_31_build(&p);
    for (s32 i = 0; i < 24; ++i) {
      ruv_31_step(&p);
      objects_frame();
      if (i + 1 < 24) end_frame();
    }
    EXPECT_EQ(p.proc, 4);  // faded in, waiting for a key
    return end_frame();
  }
  std::unique_ptr<param_test::DiscSheets> sheets;
  bool fonts_pinned = false;
  RUV_31_WORK p{};
  _RUV_WORK w{};
  _FLD_SLOT slot{};
  _OBJECT player{};
};
}  // namespace

// The cave with the radar in the bag, the player in its first (west) area
// a quarter turn round: the area lit over the map, the marker pointing left.
TEST_F(GpsPictures, CaveAreaAndMarker) {
  GameEnv.item[kRadarItem] = 1;
  at("d001", -100, 0, 16384);
  const GLPicture& pic = shoot();
  EXPECT_EQ(p.area, 1);
  if (fonts_pinned) expect_picture(pic, "gps_cave_area", 0x1987566f379677d7ull);
}

// The world map on tst02 with flags 3647 and 3648 set: three marks (two
// from the pack, one only as a file) and two routes; the mark and route of
// clear flag 9 left out.
TEST_F(GpsPictures, WorldMarksAndRoutes) {
  flag_bit_set(3647);
  flag_bit_set(3648);
  at("tst02", 0, 0, 0);
  const GLPicture& pic = shoot();
  EXPECT_EQ(p.spr2_num, 3);
  EXPECT_EQ(p.line2_num, 2);
  if (fonts_pinned) expect_picture(pic, "gps_world_marks", 0x63b7ffa81e67f7b2ull);
}

// The cave neither registered nor radar-lit: "ＮＯ　ＤＡＴＡ" alone.
TEST_F(GpsPictures, NoData) {
  at("d001", -100, 0, 0);
  const GLPicture& pic = shoot();
  ASSERT_NE(p.fnt_ctrl[2], nullptr);
  EXPECT_EQ(p.fnt_ctrl[2]->inf.alpha_max, 255);
  EXPECT_EQ(p.spr_ctrl[0]->inf.alpha_max, 0);
  if (fonts_pinned) expect_picture(pic, "gps_no_data", 0x8a30fc825291d562ull);
}
