// Menu page 31, the GPS map, built on writer-made sheets and pictures: the
// GPS key's card check, the continuous map's mark, the areas of a dungeon,
// the world's marks and routes, "ＮＯ　ＤＡＴＡ", the keys, and what hostile
// rows and pictures leave it reading.
#include <gtest/gtest.h>
#include <cmath>
#include "game/p_param.h"
#include "game/pc_param.h"
#include "menu/ruv_31.h"
#include "menu/ruv_if.h"
#include "tests/game/test_param_fixture.h"
#include "tests/ui/gps_pages_fixture.h"
#include "ui/ruv_main.h"

namespace {
// tst01 a continuous map (scale 0.5, flags 0x5, mark offset (10, -6)); d001
// a dungeon of three areas, the second's range reversed; w01 the world
// map; t09 a field without a GPS row.
const char8_t kGpsSheets[] = u8R"(
[map_flag_param.bin]
row
fld_file = tst01
fld_name = 試験の村
fld_name2 = 村の広場
row
fld_file = d001
fld_name = 洞窟
row
fld_file = w01
fld_name = 世界
row
fld_file = t09
[gps_param.bin]
row
id = tst01
flag_no = 0
name = 試験の村
base_txt = gps_tst01
base_scale = 0.5
coordinate_flg = 5
marker_type = 0
marker[0].ofs = 10 -6
row
id = d001
flag_no = 0
name = 洞窟
base_txt = gps_d001
marker_type = 3
marker[0].range = 0 0 100 100
marker[0].ofs = 4 5
marker[0].ofs2 = 7 8
marker[0].marker_txt = gps_d001a
marker[1].range = 200 200 100 100
marker[1].ofs = 1 1
marker[1].marker_txt = gps_d001b
marker[2].range = 300 0 400 50
marker[2].marker_txt = gps_d001c
marker[4].range = 500 500 600 600
marker[4].marker_txt = gps_d001e
row
id = w01
flag_no = 0
name = 世界
base_txt = gps_world01
[gps_plus_param.bin]
row
flag_no = 0
type = 1
marker_tex = wmk
ofs = 5 6 0 0
row
flag_no = 5
type = 1
marker_tex = wmk
ofs = 7 8 0 0
row
flag_no = 6
type = 1
marker_tex = wfile
ofs = 9 10 0 0
row
flag_no = 0
flag_no2 = 0
type = 2
ofs = 1 2 30 40
row
flag_no = 0
flag_no2 = 7
type = 2
ofs = 3 4 50 60
row
type = 3
ofs = 1 1 1 1
)";

constexpr u32 kGpsCard = 247, kEchoRadar = 216;

class GpsPage : public GpsPages {
 protected:
  RUV_31_WORK p{};
  void SetUp() override {
    GpsPages::SetUp();
    put("menu/ruv/gps/gps_tst01.tpl", tpl(64, 48));  // origin (32, 24)
    put("menu/ruv/gps/gps_d001.tpl", tpl(80, 60));   // origin (40, 30)
    put("menu/ruv/gps/gps_world01.tpl", tpl(100, 40));
    put("menu/ruv/gps/mark000.tpl", tpl(24, 24));
    put("menu/ruv/gps/gps_d001a.tpl", tpl(20, 10));
    put("menu/ruv/gps/gps_d001b.tpl", tpl(22, 12));
    put("menu/ruv/gps/gps_d001e.tpl", tpl(26, 14));
    put("menu/ruv/gps/wfile.tpl", tpl(6, 4));
    load(kGpsSheets, {{"wmk.tpl", tpl(8, 8)}});
  }
  void TearDown() override {
    ruv_31_free(&p);
    GpsPages::TearDown();
  }
  void build() {
    ruv_31_free(&p);
    p = {};
    p.w = &w;
    ruv_31_build(&p);
  }
  GPS_PARAM_SHEET_TAG& row(const char* id) { return *find_GPS_PARAM_SHEET(id); }
  f32 x(s32 k) const { return p.spr_ctrl[k]->inf.pos[0]; }
  f32 y(s32 k) const { return p.spr_ctrl[k]->inf.pos[1]; }
};
}  // namespace

// The GPS key needs a player and the card, which a member's battle items
// may hold with the bag empty.
TEST_F(GpsPage, TheGpsKeyNeedsThePlayerAndTheCardAnywhereInTheParty) {
  EXPECT_EQ(check_ruv_gps_open(), 0);  // neither
  stand(0, 0);
  EXPECT_EQ(check_ruv_gps_open(), 0);  // no card
  GameEnv.party_id[0] = 1;
  pc_param_update(1);
  GameEnv.pc_param_work[1].save.equip.btl_item[17][0] = kGpsCard;
  ASSERT_EQ(GameEnv.item[kGpsCard], 0);
  EXPECT_EQ(check_ruv_gps_open(), 1);
  Player1 = nullptr;
  EXPECT_EQ(check_ruv_gps_open(), 0);
}

// The continuous map: px = 100 x 0.5 = 50 and pz = 20, negated px -50,
// swapped: (20, -50); the mark moves by (10 + 20 - 32, -6 - 50 - 24) from
// the centre and is turned as the player faces.
TEST_F(GpsPage, TheContinuousMapPutsTheMarkWhereThePlayerStands) {
  at("tst01");
  stand(100, 40, 16384);
  build();
  EXPECT_EQ(p.area, 0);
  EXPECT_FLOAT_EQ(x(1), 320 + 10 + 20 - 32);
  EXPECT_FLOAT_EQ(y(1), 243 - 6 - 50 - 24);
  EXPECT_FLOAT_EQ(p.spr_ctrl[1]->inf.destination[0], x(1));
  EXPECT_NEAR(p.spr_ctrl[1]->spr.rot, 3.0 * M_PI / 2.0, 1e-5);  // 2 pi (16384 + 32768) / 65536
  EXPECT_FLOAT_EQ(p.spr_ctrl[0]->spr.size[0], 32);                // the picture's own size, 64 x 48
  EXPECT_FLOAT_EQ(p.spr_ctrl[0]->spr.size[1], 24);
  EXPECT_EQ(p.spr_ctrl[0]->spr.uw, 64);
  EXPECT_FLOAT_EQ(p.spr_ctrl[1]->spr.size[0], 12);
  EXPECT_EQ(amax(p.spr_ctrl[0]), 255);
  EXPECT_EQ(amax(p.spr_ctrl[1]), 255);
  EXPECT_EQ(amax(p.spr_ctrl[2]), 0);
  EXPECT_EQ(amax(p.fnt_ctrl[2]), 0);
  EXPECT_EQ(str(p.fnt_ctrl[0]), "試験の村");
  EXPECT_EQ(str(p.fnt_ctrl[1]), "試験の村 村の広場");
  EXPECT_EQ(p.spr2_num, 0);  // not the world map
  const auto l = lines();
  EXPECT_NE(std::find(l.begin(), l.end(), "menu page 31 gps row 1 area 0"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "menu page 31 mark 318 163 angle 4.712"), l.end());
}

struct AreaCase {
  const char* what;
  f32 x, z;
  bool radar;
  s32 registered;  // gps_dungeon_flag[0]
  s32 area;
  bool map;  // the map shown, else "ＮＯ　ＤＡＴＡ"
};
const AreaCase kAreas[] = {
    {"first area, echo radar in the bag, not registered", 50, 50, true, 0, 1, true},
    {"the reversed range holds the player", 150, 120, false, 2, 2, true},
    {"registered, outside all three ranges: the map alone", 1000, 1000, false, 2, 0, true},
    {"area 5 lies past the type's three", 550, 550, true, 0, 0, true},
    {"neither registered nor the radar", 50, 50, false, 0, 1, false},
    {"registered under other numbers only", 50, 50, false, -1, 1, false},
    {"a number past the sheet's rows", 50, 50, false, 4000, 1, false},
};

TEST_F(GpsPage, ADungeonShowsTheAreaThePlayerStandsInWhenRegisteredOrWithTheRadar) {
  at("d001");
  for (const AreaCase& c : kAreas) {
    SCOPED_TRACE(c.what);
    GameEnv.item[kEchoRadar] = c.radar ? 1 : 0;
    GameEnv.gps_dungeon_flag[0] = s16(c.registered);
    stand(c.x, c.z, 0);
    build();
    EXPECT_EQ(p.area, c.area);
    EXPECT_EQ(amax(p.spr_ctrl[0]), c.map ? 255 : 0);
    EXPECT_EQ(amax(p.fnt_ctrl[2]), c.map ? 0 : 255);
    EXPECT_EQ(amax(p.spr_ctrl[1]), c.map && c.area ? 255 : 0);  // no area picture: nothing over the map
    EXPECT_EQ(amax(p.spr_ctrl[2]), c.map && c.area ? 255 : 0);
    EXPECT_EQ(p.data[1] != nullptr, c.area != 0);
    EXPECT_EQ(p.data[2] != nullptr, c.area != 0);
    if (c.area == 1) {
      // Area picture at its offset, the marker at its own, sized from its
      // picture and turned south (rot 0 is half a turn).
      EXPECT_FLOAT_EQ(x(1), 320 + 4 - 40);
      EXPECT_FLOAT_EQ(y(1), 243 + 5 - 30);
      EXPECT_FLOAT_EQ(x(2), 320 + 7 - 40);
      EXPECT_FLOAT_EQ(y(2), 243 + 8 - 30);
      EXPECT_FLOAT_EQ(p.spr_ctrl[2]->spr.size[0], 12);
      EXPECT_NEAR(p.spr_ctrl[2]->spr.rot, M_PI, 1e-5);
      EXPECT_FLOAT_EQ(p.spr_ctrl[1]->spr.rot, 0);
    }
  }
}

// A sheet's marker type above 5 counts as 5: the fifth area is the last
// one looked at.
TEST_F(GpsPage, AMarkerTypeAboveFiveReadsNoAreaPastTheFifth) {
  at("d001");
  GameEnv.item[kEchoRadar] = 1;
  row("d001").marker_type = 9;
  stand(550, 550);
  build();
  EXPECT_EQ(p.area, 5);
  stand(5000, 5000);
  build();
  EXPECT_EQ(p.area, 0);
}

// "ＮＯ　ＤＡＴＡ" alone without a GPS row: nothing read, nothing shown.
TEST_F(GpsPage, AFieldWithoutARowShowsNoData) {
  at("t09");
  stand(1, 1);
  build();
  EXPECT_EQ(amax(p.fnt_ctrl[2]), 255);
  for (s32 k = 0; k < 3; ++k) {
    EXPECT_EQ(amax(p.spr_ctrl[k]), 0) << k;
    EXPECT_EQ(p.data[k], nullptr) << k;
  }
  EXPECT_EQ(str(p.fnt_ctrl[0]), "");
  EXPECT_TRUE(traced("menu page 31 no data"));
}

// The world map: marks and routes by their story flags; a mark from the
// menu pack, else from its file; a route with flag_no 0 needs flag 3647 as
// well as its second flag.
TEST_F(GpsPage, TheWorldMapShowsTheMarksAndRoutesTheStoryOpened) {
  at("w01");
  stand(0, 0);
  flag_bit_set(3647 + 6);
  flag_bit_set(3647 + 7);
  build();
  ASSERT_EQ(p.spr2_num, 2);  // flag 0, and flag 6 set; flag 5 clear
  ASSERT_EQ(p.line2_num, 1);
  // Origin (50, 20): a map point (mx, my) is at (270 + mx, 223 + my).
  EXPECT_FLOAT_EQ(p.spr_ctrl2[0]->inf.pos[0], 275);
  EXPECT_FLOAT_EQ(p.spr_ctrl2[0]->inf.pos[1], 229);
  EXPECT_EQ(p.spr_ctrl2[0]->spr.uw, 8);  // the pack's picture
  EXPECT_EQ(p.data2[0], nullptr);
  EXPECT_EQ(p.spr_ctrl2[1]->spr.uw, 6);  // only as a file, kept
  EXPECT_FLOAT_EQ(p.spr_ctrl2[1]->spr.size[0], 3);
  EXPECT_NE(p.data2[1], nullptr);
  EXPECT_EQ(p.line_ctrl2[0]->x0, 271);
  EXPECT_EQ(p.line_ctrl2[0]->y1, 263);
  flag_bit_set(3647);
  build();
  EXPECT_EQ(p.line2_num, 2);
  EXPECT_EQ(p.line_ctrl2[1]->x1, 320);
}

// 64 marks at most, then a development line for each one more; the routes
// go on.
TEST_F(GpsPage, SixtyFourMarksThenOnlyTheLines) {
  std::string text = reinterpret_cast<const char*>(kGpsSheets);
  text = text.substr(0, text.find("[gps_plus_param.bin]")) + "[gps_plus_param.bin]\n";
  for (int i = 0; i < 66; ++i) text += "row\ntype = 1\nmarker_tex = wmk\nofs = 1 1 0 0\n";
  text += "row\ntype = 2\nofs = 0 0 9 9\n";
  load(reinterpret_cast<const char8_t*>(text.c_str()), {{"wmk.tpl", tpl(8, 8)}});
  at("w01");
  build();
  EXPECT_EQ(p.spr2_num, 64);
  EXPECT_EQ(p.line2_num, 1);
  EXPECT_TRUE(param_test::dev_message("GPS_PLUS_TEX 登録数限界"));
}

// Hostile rows and pictures: no player, a scale that is NaN or huge, a
// map picture too large for the texture layer or cut short.
TEST_F(GpsPage, HostileRowsAndPicturesLeaveTheMapSound) {
  at("tst01");
  build();  // no player: the map alone
  EXPECT_EQ(amax(p.spr_ctrl[0]), 255);
  EXPECT_EQ(amax(p.spr_ctrl[1]), 0);
  EXPECT_EQ(p.data[1], nullptr);

  stand(100, 40);
  row("tst01").base_scale = std::nanf("");
  build();  // px = pz = 0
  EXPECT_FLOAT_EQ(x(1), 320 + 10 - 32);
  EXPECT_FLOAT_EQ(y(1), 243 - 6 - 24);
  row("tst01").base_scale = 3e38f;
  row("tst01").coordinate_flg = 0;
  build();  // saturated, not undefined
  EXPECT_FLOAT_EQ(x(1), 320.0f + 10 + 2147483647.0f - 32);

  row("tst01").base_scale = 0.5f;
  std::vector<u8> huge = tpl(64, 48);
  const u32 head = u32(huge[12]) << 24 | u32(huge[13]) << 16 | u32(huge[14]) << 8 | huge[15];
  huge[head] = huge[head + 2] = 0x80;  // 32768 x 32768
  huge[head + 1] = huge[head + 3] = 0;
  std::vector<u8> cut = tpl(64, 48);
  cut.resize(cut.size() / 2);
  const char* name[] = {"gps_huge", "gps_cut"};
  put("menu/ruv/gps/gps_huge.tpl", huge);
  put("menu/ruv/gps/gps_cut.tpl", cut);
  for (const char* n : name) {
    SCOPED_TRACE(n);
    std::strcpy(row("tst01").base_txt, n);
    build();
    EXPECT_EQ(p.data[0], nullptr);
    EXPECT_EQ(p.spr_ctrl[0]->spr.tex, nullptr);
    EXPECT_FLOAT_EQ(x(1), 320 + 10 + 50 - 200);  // origin (200, 150)
    EXPECT_FLOAT_EQ(y(1), 243 - 6 + 20 - 150);
  }
}

// The GPS key closes the whole menu, cancel goes back to the top menu even
// when the GPS key opened the page; the fade-out then ends the page.
TEST_F(GpsPage, TheGpsKeyClosesTheMenuAndCancelReturnsToTheTop) {
  at("tst01");
  stand(0, 0);
  for (const u32 key : {u32(MPAD_GPS), u32(RUV_KEY_CANCEL)}) {
    w.mode = 65;
    w.flg = RUV_FLG_PAGE;
    build();
    EXPECT_FALSE(ruv_31_step(&p));  // fading in
    press(RUV_KEY_DECIDE | RUV_KEY_LEFT);
    for (int i = 0; i < 20 && p.proc == 3; ++i) ruv_31_step(&p);
    ASSERT_EQ(p.proc, 4);
    ruv_31_step(&p);
    EXPECT_EQ(p.proc, 4);  // confirm and directions do nothing
    lines();
    press(key);
    ruv_31_step(&p);
    release();
    EXPECT_EQ(p.proc, 5);
    EXPECT_EQ(w.flg & RUV_FLG_CLOSE, key == MPAD_GPS ? RUV_FLG_CLOSE : 0);
    EXPECT_EQ(w.mode, key == MPAD_GPS ? 65 : 0);
    EXPECT_TRUE(traced("se play 79"));
    bool done = false;
    for (int i = 0; i < 20 && !done; ++i) done = ruv_31_step(&p);
    EXPECT_TRUE(done);
    EXPECT_EQ(p.alpha_scale, 0.0f);
  }
}

// The disc's own rows and pictures: the sample map with the mark where the
// player stands; the world map (on tst02) with the marks and routes of
// its plus rows, the pack's mark beside the file-only one.
TEST_F(GpsPage, TheDiscsMapsDrawFromTheDiscsPictures) {
  load_disc({"menu/ruv/gps"});
  at("tst01");
  stand(20, -10, 0);
  build();
  EXPECT_EQ(p.spr_ctrl[0]->spr.uw, 256);
  EXPECT_FLOAT_EQ(x(1), 320 + 128 + 10 - 128);
  EXPECT_FLOAT_EQ(y(1), 243 + 96 - 5 - 96);
  EXPECT_EQ(amax(p.spr_ctrl[1]), 255);
  at("tst02");
  flag_bit_set(3648);
  build();
  EXPECT_EQ(p.spr2_num, 3);  // flags 0, 0 and 1; flag 9 clear
  EXPECT_EQ(p.line2_num, 1);  // flag 3647 clear
  EXPECT_EQ(p.spr_ctrl2[0]->spr.uw, 16);
  EXPECT_EQ(p.data2[0], nullptr);  // from the pack
  EXPECT_NE(p.data2[2], nullptr);  // only as a file
  flag_bit_set(3647);
  build();
  EXPECT_EQ(p.line2_num, 2);
}
