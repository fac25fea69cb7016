// The built-in common map objects on a one-part field (chest, hidden key,
// ore deposit, rubbish, sign), their restore at a map's set-up, and the pod
// stand's destination lists.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "script/scp_chapter.h"
#include "script/scp_common.h"
#include "script/scp_event.h"
#include "script/scp_shop.h"
#include "script/scp_state.h"
#include "tests/script/scp_state_fixture.h"
#include "tests/script/common_wall_fixture.h"
#include "tests/script/scp_test_fixture.h"
#include "tests/support/utf8.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"

namespace {

class ScpCommon : public ScpObjTest {
 protected:
  void SetUp() override {
    ScpObjTest::SetUp();
    // An earlier test's message window went with its heap.
    message_test_reset();
    easy_test_reset();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER;
    Player1->r = 4.0f;
    std::memset(GameEnv.common_open, 0, sizeof GameEnv.common_open);
    GameEnv.money = 0;
    sheet = static_cast<PARAM_SHEET*>(_vq_malloc(sizeof(PARAM_SHEET) + sizeof(CMN_PARAM_SHEET_TAG)));
    std::memset(sheet, 0, sizeof *sheet + sizeof(CMN_PARAM_SHEET_TAG));
    sheet->tag_max = 1;
    sheet->tag = reinterpret_cast<CMN_PARAM_SHEET_TAG*>(sheet + 1);
    cmn_param_sheet[0] = sheet;
  }
  void TearDown() override {
    wall.reset();
    cmn_param_sheet[0] = nullptr;
    _vq_free(sheet);
    ScpObjTest::TearDown();
  }
  // The part (uid, common id) in front of the player with its row.
  CMN_PARAM_SHEET_TAG& object(s32 uid, s32 common, const char* kind, const char* item) {
    wall.emplace(Player1, uid, common);
    CMN_PARAM_SHEET_TAG& r = *reinterpret_cast<CMN_PARAM_SHEET_TAG*>(sheet + 1);
    r = {};
    r.id = u16(uid);
    std::strncpy(r.filename, kind, sizeof r.filename - 1);
    std::strncpy(r.item_name, item, sizeof r.item_name - 1);
    return r;
  }
  static inline s32 uid_, id_;
  // The built-in handler, the decide button held (messages pass).
  void check(s32 uid, s32 id) {
    uid_ = uid, id_ = id;
    MPadData[0].trg = MPadData[0].cnt = MPAD_DECIDE;
    in_task([] { common_obj_func(uid_, id_); });
    MPadData[0].trg = MPadData[0].cnt = 0;
  }
  _FLD_OBJ& part() { return wall->map->obj[0]; }
  PARAM_SHEET* sheet = nullptr;
  std::optional<CommonWall> wall;
};

TEST_F(ScpCommon, AChestPaysOnceThenShowsTheEmptyMessages) {
  object(1000, kCommonChest, "t_box01", "500");
  check(1000, kCommonChest);
  EXPECT_EQ(GameEnv.money, 500);
  EXPECT_TRUE(word_bit(GameEnv.common_open, 0));
  EXPECT_NE(part().flag & kPartOpened, 0);
  EXPECT_EQ(trace_count("common paid 500"), 1);
  EXPECT_EQ(trace_count(utf8(u8"msg slot 10 ５００")), 1);
  EXPECT_EQ(trace_count("msg start 770004 flg 0"), 1);
  check(1000, kCommonChest);
  EXPECT_EQ(GameEnv.money, 500);
  EXPECT_EQ(trace_count("msg start 770001 flg 0"), 1);
  EXPECT_EQ(trace_count("common opened 1000"), 1);
  EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);
}

TEST_F(ScpCommon, WhatDoesNothingAndWhatItShows) {
  struct Case {
    const char* what;
    s32 uid, common;
    const char* kind;
    const char* item;
    void (*before)();
    const char* line;  // a trace line that must appear, or null: no message at all
  } cases[] = {
      {"key hidden without flag 4", 1002, kCommonKey, "hkey01", "nokey", [] {}, nullptr},
      {"key with an unknown keyword", 1002, kCommonKey, "hkey01", "nokey", [] { flag_bit_set(4); },
       "msg slot 28 \xe9\x85\x8d\xe7\xbd\xae\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc 2"},
      {"key in the map viewer without flag 4", 1002, kCommonKey, "hkey01", "nokey",
       [] { GameFlag |= GAME_FLAG_MAP_VIEWER; },
       "msg slot 28 \xe9\x85\x8d\xe7\xbd\xae\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc 2"},
      {"ore while walking", 1003, kCommonOre, "kouseki", "100", [] {}, nullptr},
      {"rubbish without a user link", 1004, kCommonRubbish, "x", "", [] { flag_bit_set(11); }, nullptr},
      {"chest outside the marks", 999, kCommonChest, "t_box01", "500", [] {}, nullptr},
      {"chest item", 1001, kCommonChest, "t_box01", "herb", [] {}, "msg slot 5 herb"},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    std::memset(GameEnv.common_open, 0, sizeof GameEnv.common_open);
    GameFlag = 0;
    c.before();
    object(c.uid, c.common, c.kind, c.item);
    const int before = trace_count("msg close"), lines = c.line ? trace_count(c.line) : 0;
    check(c.uid, c.common);
    if (c.line) {
      EXPECT_EQ(trace_count(c.line), lines + 1) << c.what;
    } else {
      EXPECT_EQ(trace_count("msg close"), before) << c.what;
      EXPECT_EQ(GameEnv.common_open[0], 0u) << c.what;
    }
    EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u) << c.what;
  }
  GameFlag = 0;
  EXPECT_TRUE(has_dev_line("common object uid 999 has no opened mark"));
}

// Rubbish from the board: the piece its part links to (not the part) is
// sucked up and hidden, the missing effect counting as ended; a jewel
// also takes the leader's pose and back. No opened mark is written.
TEST_F(ScpCommon, RubbishWithAUserLinkIsSuckedUpAndHidden) {
  for (s32 kind : {kCommonRubbish, kCommonJewel}) {
    object(1004, kCommonRubbish, "x", "");
    flag_bit_set(11);
    _FLD_OBJ piece{};
    piece.common_id = kind;
    piece.id = 5;
    for (f32& c : piece.scl) c = 1.0f;
    part().user = &piece;
    check(1004, kCommonRubbish);
    EXPECT_NE(piece.flag & FOBJ_HIDDEN, 0) << kind;
    EXPECT_EQ(part().flag & FOBJ_HIDDEN, 0) << kind;
    EXPECT_EQ(GameEnv.common_open[0], 0u) << kind;
    EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u) << kind;
  }
}

TEST_F(ScpCommon, ASignShowsItsMessagesInOrder) {
  CMN_PARAM_SHEET_TAG& r = object(1001, 3, "kanban", "");
  r.msg = 991101;
  r.msg2 = 991102;
  check(1001, 3);
  EXPECT_EQ(trace_count("msg start 991101 flg 0"), 1);
  EXPECT_GE(trace_count("msg start 991102 flg 0"), 1);
  EXPECT_LT(trace_at("msg start 991101 flg 0"), trace_at("msg start 991102 flg 0"));
}

TEST_F(ScpCommon, RestoreMarksOpenedPartsAndHidesKeysAndRubbish) {
  struct Case {
    s32 uid, common;
    bool open, flag4;
    s32 want;  // part flag bits afterwards
    bool viewer = false;  // the map viewer shows the keys without flag 4
  } cases[] = {
      {1000, kCommonChest, true, false, kPartOpened}, {1000, kCommonChest, false, false, 0},
      {1002, kCommonKey, true, false, 0x20000},       {1002, kCommonKey, true, true, kPartOpened},
      {1004, kCommonRubbish, false, false, 0x20000},  {999, kCommonChest, true, false, 0},
      {7976, kCommonChest, true, false, 0},           {1003, kCommonOre, true, false, 0x20000},
      {1003, kCommonOre, false, false, 0},           {1002, kCommonKey, true, false, kPartOpened, true},
      {1002, kCommonKey, false, false, 0, true},
      // A map's uid far below the range is no common object's (its
      // distance from the first would wrap).
      {INT32_MIN + 999, kCommonChest, true, false, 0}, {INT32_MIN + 999, kCommonOre, true, false, 0},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    std::memset(GameEnv.common_open, 0xff, c.open ? sizeof GameEnv.common_open : 0);
    std::memset(GameEnv.common_open, 0, c.open ? 0 : sizeof GameEnv.common_open);
    if (c.flag4) flag_bit_set(4);
    GameFlag = c.viewer ? decltype(GameFlag)(GAME_FLAG_MAP_VIEWER) : 0;
    wall.emplace(Player1, c.uid, c.common);
    common_obj_restore();
    EXPECT_EQ(part().flag, c.want) << c.uid << " " << c.common << " " << c.viewer;
  }
  GameFlag = 0;
}

TEST_F(ScpCommon, PodStandDestinationsAndWhichMayBeVisited) {
  EXPECT_EQ(common_obj_tbl_get(5), ID_c01star3fa_jihanki02b_func);
  EXPECT_EQ(common_obj_tbl_get(157), ID_powerstand2_ss_func);
  EXPECT_EQ(common_obj_tbl_get(2), nullptr);
  EXPECT_EQ(common_obj_tbl_get(167), nullptr);
  struct Case {
    s32 d, want;
  } plain[] = {{0, 0}, {1, 1}, {2, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 0}, {-1, 0}};
  for (const Case& c : plain) EXPECT_EQ(powerstand2_check_scenario_msg1(c.d), c.want) << c.d;
  flag_bit_set(263);
  EXPECT_EQ(powerstand2_check_scenario_msg1(2), 1);
  flag_bit_set(17);
  EXPECT_EQ(powerstand2_check_scenario_msg1(9), 1);
  // After chapter 45.
  for (const ScpChapterMilestone& m : kChapterMilestones)
    if (m.chapter >= 45) {
      flag_bit_set(m.flag);
      break;
    }
  ASSERT_GE(get_chapter(), 45);
  MPadData[0].trg = MPadData[0].cnt = MPAD_DECIDE;
  in_task([] {
    powerstand2_set_msg(5);
    powerstand2_set_msg(1);
  });
  MPadData[0].trg = MPadData[0].cnt = 0;
  EXPECT_EQ(trace_count("pod choice from 5: 4 3 2 1"), 1);
  EXPECT_EQ(trace_count("pod choice from 1: 5 4 3 2"), 1);
}
}  // namespace

namespace {
// The check search hands a table id to its handler (the posts closed by
// flag 501 only answer 93208) and any other id to the built-in handler.
TEST_F(ScpCommon, TheCheckSearchChoosesTheTableOrTheBuiltInHandler) {
  flag_bit_set(501);
  struct Case {
    s32 uid, common;
    const char* line;
  } cases[] = {{0, 153, "common 153 uid 0 table"}, {0, 152, "common 152 uid 0 table"}, {1000, 137, "common 137 uid 1000 own"}};
  for (const Case& c : cases) {
    object(c.uid, c.common, "t_box01", "0");
    MPadData[0].trg = 0x4 | MPAD_DECIDE;  // the check press, and every page acknowledged
    MPadData[0].cnt = MPAD_DECIDE;
    in_task([] { scp_pc_check_obj(); });
    MPadData[0].trg = MPadData[0].cnt = 0;
    EXPECT_EQ(trace_count(c.line), 1) << c.common;
  }
  EXPECT_EQ(trace_count("msg start 93208 flg 0"), 2);
  EXPECT_EQ(trace_count("msg start 770001 flg 0"), 1);  // the chest holds nothing
}

// The exchange box (table id 1) at uid 1128 trades the cipher once for the
// wallpaper; without the cipher, elsewhere, or once traded it only says no.
TEST_F(ScpCommon, TheExchangeBoxTradesTheCipherOnceForTheWallpaper) {
  state_test::StateSheets items(utf8(u8"[item_param.bin]\nrow\nid = 0\nname = potion\nrow\nid = 67\nname = 暗号文\n"
                                u8"row\nid = 68\nname = 壁紙４　ラベンダー\n"));
  const auto look = [this](s32 uid) {
    object(uid, 1, "", "0");
    MPadData[0].trg = 0x4 | MPAD_DECIDE;
    MPadData[0].cnt = MPAD_DECIDE;
    in_task([] { scp_pc_check_obj(); });
    MPadData[0].trg = MPadData[0].cnt = 0;
  };
  look(1128);  // no cipher yet
  EXPECT_EQ(trace_count("msg start 202161 flg 0"), 1);
  scp_item_calc("暗号文", 1);  // narrow literals are the game's Shift-JIS
  look(1129);  // another box
  EXPECT_EQ(trace_count("msg start 202161 flg 0"), 2);
  look(1128);
  const int offer = trace_at("msg start 202158 flg 0");
  EXPECT_GE(offer, 0);
  EXPECT_GT(trace_at("msg start 202159 flg 0"), offer);
  EXPECT_EQ(scp_item_check_all("壁紙４　ラベンダー"), 1);
  EXPECT_TRUE(flag_bit(1509));
  look(1128);  // traded already
  EXPECT_EQ(trace_count("msg start 202161 flg 0"), 3);
  EXPECT_EQ(scp_item_check_all("壁紙４　ラベンダー"), 1);
}
}  // namespace


namespace {
// The revival point: of the stands "save_post001" the nearest to the saved
// position (the first of two at equal distance), the leader 15 units along
// its heading, facing that way; nothing without stands.
TEST_F(ScpCommon, TheLeaderRevivesInFrontOfTheNearestSaveStand) {
  InitMatrixSystem();  // the sine table of the step along the heading
  static char stand[] = "save_post001", other[] = "sign";
  auto* map = static_cast<_FLD_MAP*>(_vq_malloc(sizeof(_FLD_MAP) + 3 * sizeof(_FLD_OBJ)));
  std::memset(map, 0, sizeof(_FLD_MAP) + 3 * sizeof(_FLD_OBJ));
  auto* mdl = static_cast<_FLD_MDL*>(_vq_malloc(sizeof(_FLD_MDL) + sizeof(_FLD_MDL_DATA)));
  std::memset(mdl, 0, sizeof(_FLD_MDL) + sizeof(_FLD_MDL_DATA));
  mdl->nmdl = 2;
  mdl->data[0].name = ptr32<char>(stand);
  mdl->data[1].name = ptr32<char>(other);
  map->nobj = 4;
  // Two stands 100 away (the first and the last), one 100.12 away, a sign nearer.
  const f32 at[4][3] = {{100, 0, 0}, {-100, 5, 0}, {0, 0, 10}, {0, 0, -100}};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) map->obj[i].pos[k] = at[i][k];
    map->obj[i].mdl_id = s16(i == 2 ? 1 : 0);
    map->obj[i].rot[1] = 1.5707964f;  // a quarter turn
  }
  map->obj[1].rot[1] = 0.0f;
  _FLD_ENV env{};
  env.map = map;
  env.mdl = mdl;
  _FLD_SLOT slot{};
  slot.fld = &env;
  CurrentFld = &slot;
  GameEnv.player_obj[0] = {};
  scp_revival_pos_set();
  // The first stand, 15 ahead along its heading (ahead is -z at 0, -x at a
  // quarter turn); the heading truncated to 16383.
  EXPECT_NEAR(Player1->pos[0], 85.0f, 0.02f);
  EXPECT_NEAR(Player1->pos[2], 0.0f, 0.02f);
  EXPECT_EQ(Player1->rot[1], 16383);
  GameEnv.player_obj[0].x = -90.0f;  // now the second is nearer
  scp_revival_pos_set();
  EXPECT_NEAR(Player1->pos[0], -100.0f, 0.02f);
  EXPECT_NEAR(Player1->pos[1], 5.0f, 1e-3f);  // at the stand's height
  EXPECT_NEAR(Player1->pos[2], -15.0f, 0.02f);
  map->nobj = 1;
  mdl->data[0].name = ptr32<char>(other);  // no stand left: nothing moves
  scp_revival_pos_set();
  EXPECT_NEAR(Player1->pos[2], -15.0f, 0.02f);
  CurrentFld = nullptr;
  _vq_free(mdl);
  _vq_free(map);
}
}  // namespace
