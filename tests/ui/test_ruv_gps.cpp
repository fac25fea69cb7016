// The echo radar: the current dungeon's GPS row registered once in the
// save's list, refused outside dungeons, without a row and with the list full.
#include <gtest/gtest.h>
#include "game/game_env.h"
#include "game/map_data.h"
#include "menu/ruv_if.h"
#include "tests/game/test_param_fixture.h"
#include "ui/ruv_data.h"

using namespace param_test;

namespace {
// Row 2 of the GPS sheet serves d001 (row 1 another dungeon); t01 is a town
// with a row, d002 a dungeon without one.
const char8_t kSheets[] = u8R"([map_flag_param.bin]
row
fld_file = d001
row
fld_file = d002
row
fld_file = t01
[gps_param.bin]
row
id = d009
flag_no = 0
row
id = d001
flag_no = 0
row
id = t01
flag_no = 0
)";

struct Field {
  std::vector<u8> bytes = param_pack_build(parse(kSheets));
  GuardedImage img{bytes};
  _FLD_SLOT slot{};
  Field() {
    fresh();
    param_data_prepare(img.data, static_cast<u32>(bytes.size()));
    GameEnv = {};
  }
  ~Field() { CurrentFld = nullptr; }
  void at(const char* fld_file) {
    slot.map_flag = find2_MAPFLAG_PARAM_SHEET(fld_file);
    ASSERT_NE(slot.map_flag, nullptr) << fld_file;
    CurrentFld = &slot;
  }
};
}  // namespace

TEST(RuvGps, OnlyAnUnregisteredDungeonRowIsTaken) {
  Field f;
  CurrentFld = nullptr;
  EXPECT_EQ(UseEchoRadar(1), 0);  // no field
  f.at("t01");
  EXPECT_EQ(UseEchoRadar(0), 0);  // a town, though it has a row
  f.at("d002");
  EXPECT_EQ(UseEchoRadar(0), 0);  // no GPS row
  for (s16 e : GameEnv.gps_dungeon_flag) EXPECT_EQ(e, 0);

  f.at("d001");
  GameEnv.gps_dungeon_flag[0] = 1;  // another dungeon first
  EXPECT_EQ(UseEchoRadar(1), 1);    // asked only: nothing written
  EXPECT_EQ(GameEnv.gps_dungeon_flag[1], 0);
  EXPECT_EQ(ruv_map_item_use(38), 1);  // used from the item menu
  EXPECT_EQ(GameEnv.gps_dungeon_flag[1], 2);
  EXPECT_EQ(GameEnv.gps_dungeon_flag[2], 0);
  EXPECT_EQ(UseEchoRadar(1), 0);  // the second use in the same dungeon
  EXPECT_EQ(ruv_map_item_use(38), 2);
}

TEST(RuvGps, AFullListRefusesWithADevelopmentLine) {
  Field f;
  f.at("d001");
  for (s16& e : GameEnv.gps_dungeon_flag) e = 7;
  EXPECT_EQ(UseEchoRadar(1), 0);
  EXPECT_EQ(UseEchoRadar(0), 0);
  for (s16 e : GameEnv.gps_dungeon_flag) EXPECT_EQ(e, 7);
  EXPECT_TRUE(dev_message("GPS 登録先不足！"));
  GameEnv.gps_dungeon_flag[95] = 0;  // the last entry free
  EXPECT_EQ(UseEchoRadar(0), 1);
  EXPECT_EQ(GameEnv.gps_dungeon_flag[95], 2);
}

// The GPS map of the current field: none without a field; shown outside
// dungeons; in a dungeon only when its row is registered or the echo radar
// is held.
TEST(RuvGps, TheMapIsShownOutsideDungeonsAndInARegisteredOne) {
  Field f;
  CurrentFld = nullptr;
  EXPECT_EQ(CheckGPSDisplay(), 0);
  f.at("t01");
  EXPECT_EQ(CheckGPSDisplay(), 1);
  f.at("d002");
  EXPECT_EQ(CheckGPSDisplay(), 0);  // no row
  f.at("d001");
  EXPECT_EQ(CheckGPSDisplay(), 0);  // not registered
  GameEnv.gps_dungeon_flag[5] = 2;  // d001 is the sheet's second row
  EXPECT_EQ(CheckGPSDisplay(), 1);
  GameEnv.gps_dungeon_flag[5] = 0;
  GameEnv.item[216] = 1;  // the echo radar
  EXPECT_EQ(CheckGPSDisplay(), 1);
}
