// Menu page 31 drawn through the packets and the renderer on the disc's
// sheets, pictures, fonts and menu pack, whole frames held to exact hashes
// on the pinned renderer: the cave with the area the player stands in and
// its marker, the world map with the marks and routes the story opened,
// "ＮＯ　ＤＡＴＡ" for a cave neither registered nor radar-lit, the
// continuous map with the player's mark turned, and the friends page (32)
// with a photo in its frame.
#include "game/map_data.h"
#include "game/obj.h"
#include "menu/ruv_31.h"
#include "menu/ruv_32.h"
#include "tests/ui/menu_pictures_fixture.h"
#include "ui/ruv_main.h"

using namespace gfxtest;

namespace {
constexpr u32 kRadarItem = 216;

class GpsPictures : public MenuPictures {
 protected:
  void TearDown() override {
    ruv_31_free(&p);
    ruv_32_free(&friends);
    CurrentFld = nullptr;
    Player1 = nullptr;
    MenuPictures::TearDown();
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
  RUV_31_WORK p{};
  RUV_32_WORK friends{};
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

// tst01's continuous map (scale 0.5, flags 0x5) with the player at (100, 40)
// an eighth of a turn round: the village map, its two names above, the red
// mark below right of the crossing, pointing down and to the left.
TEST_F(GpsPictures, ContinuousMapWithTheMarkTurned) {
  at("tst01", 100, 40, 8192);
  const GLPicture& pic = shoot();
  EXPECT_EQ(p.area, 0);
  ASSERT_NE(p.spr_ctrl[1], nullptr);
  EXPECT_NE(p.spr_ctrl[1]->spr.rot, 0.0f);
  if (fonts_pinned) expect_picture(pic, "gps_tst01_mark", 0x17b2915886ee91d5ull);
}

// Page 32 on the disc's colony rows, friends 1 (level 3) and 3 (level 7)
// met and the rest not: confirm on friend 1 opens its photo in the frame
// over the list ("1 ／ 22", ミラ with four marks filled, ケン with eight,
// "？？？" for the others, ミラ's two lines of explanation below).
TEST_F(GpsPictures, FriendsPageWithThePhotoFrame) {
  std::memset(GameEnv.friend_level, 0, sizeof GameEnv.friend_level);
  GameEnv.friend_level[0] = 4;
  GameEnv.friend_level[2] = 8;
  friends = {};
  friends.w = &w;
  ruv_32_build(&friends);
  auto run = [&](s32 n) {
    for (s32 i = 0; i < n; ++i) {
      ruv_32_step(&friends);
      MPadData[0].trg = MPadData[0].rpt = 0;
      objects_frame();
      end_frame();
    }
  };
  run(40);
  ASSERT_EQ(friends.proc, 4);  // faded in, waiting for a key
  MPadData[0].trg = RUV_KEY_DECIDE;
  run(23);
  EXPECT_EQ(friends.proc, 6);
  ASSERT_NE(friends.spr_ctrl[20], nullptr);
  EXPECT_NE(friends.spr_ctrl[20]->spr.tex, nullptr);
  ruv_32_step(&friends);
  objects_frame();
  const GLPicture& pic = end_frame();
  if (fonts_pinned) expect_picture(pic, "friends_photo", 0xbac9973dd9fff301ull);
}
