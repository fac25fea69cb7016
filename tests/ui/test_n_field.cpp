// The field overlays on the real start-up: the room name's box and its
// fade, the two families of the string list, and the party status display.
#include <cstring>
#include <string>
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "tests/ui/msg_fixture.h"
#include "ui/n_easy.h"
#include "ui/n_field.h"

namespace {
// A current field of its own, with a map-flag row the test fills.
class FieldDisp : public MsgTest {
 protected:
  _FLD_SLOT slot_{};
  MAPFLAG_PARAM_SHEET_TAG row_{};
  _OBJECT player_{};
  _FLD_SLOT* saved_fld_ = nullptr;
  _OBJECT* saved_player_ = nullptr;

  void SetUp() override {
    MsgTest::SetUp();
    saved_fld_ = CurrentFld;
    saved_player_ = Player1;
    slot_.map_flag = &row_;
    CurrentFld = &slot_;
    RoomNameDisplayFlag = 1;
  }
  void TearDown() override {
    CenterStrListEnd();
    EndStatus();
    CurrentFld = saved_fld_;
    Player1 = saved_player_;
    MsgTest::TearDown();
  }
  void names(const char* a, const char* b) {
    std::memset(row_.fld_name, 0, sizeof row_.fld_name);
    std::memset(row_.fld_name2, 0, sizeof row_.fld_name2);
    std::memcpy(row_.fld_name, a, std::strlen(a));
    std::memcpy(row_.fld_name2, b, std::strlen(b));
  }
};

// n full-width letters (Shift-JIS 0x82 0x60 + k).
std::string wide(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "\x82", s += char(0x60 + k % 26);
  return s;
}

f32 box_width() { return str_list_work->spr_ctrl[0]->spr.size[0] * 2.0f; }
}  // namespace

// Each name that is not "0" or " " is a line: the first held 60 frames, the
// second 90; then the box fades at 0.8 a frame and goes below 0.01.
TEST_F(FieldDisp, RoomNameLinesAndFade) {
  struct Case {
    const char* name;
    const char* name2;
    s32 switch_on;
    s32 lines;   // -1: no list at all
    s32 hold;    // frames at full alpha
  };
  const Case cases[] = {
      {"\x82\x60\x82\x61", "0", 1, 1, 60},
      {"\x82\x60", "\x82\x61\x82\x62", 1, 2, 90},
      {"0", " ", 1, -1, 0},
      {"\x82\x60", "0", 0, -1, 0},
  };
  for (const Case& c : cases) {
    names(c.name, c.name2);
    RoomNameDisplaySwitch(c.switch_on);
    RoomNameDisplay();
    if (c.lines < 0) {
      EXPECT_EQ(str_list_work, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(str_list_work, nullptr);
    EXPECT_EQ(str_list_work->regist_num, c.lines);
    EXPECT_STREQ(str_list_work->fnt_data[0], c.name);
    s32 full = 0;
    while (str_list_work && str_list_work->alpha_scale == 1.0f && full < 200) frame(), ++full;
    EXPECT_EQ(full, c.hold + 1) << c.name;  // the first fading frame follows the held ones
    ASSERT_NE(str_list_work, nullptr);
    EXPECT_FLOAT_EQ(str_list_work->alpha_scale, 0.8f);
    frame();
    EXPECT_FLOAT_EQ(str_list_work->alpha_scale, 0.64f);
    // 0.8^21 = 0.0092: the 21st fading frame ends the list.
    for (int f = 2; f < 20; ++f) frame();
    ASSERT_NE(str_list_work, nullptr);
    frame();
    EXPECT_EQ(str_list_work, nullptr);
  }
}

// Box: 8 x (longest line's bytes less its full-width blanks) + 12 wide,
// centred on x 320 at y 50; the body 18 a line + 4 high; the bottom edge
// follows the last line.
TEST_F(FieldDisp, BoxFitsTheLongestLine) {
  struct Case {
    std::vector<std::string> lines;
    f32 width;
  };
  const Case cases[] = {
      {{wide(10), wide(14)}, 236.0f},
      {{"\x81\x40\x81\x40" + wide(3)}, 8.0f * 8 + 12},
      {{"ab", "abcd", "a"}, 44.0f},
  };
  for (const Case& c : cases) {
    for (const std::string& s : c.lines) CenterStrListAdd(s.c_str(), 0);
    const s32 n = s32(c.lines.size());
    EXPECT_EQ(box_width(), c.width);
    EXPECT_EQ(str_list_work->pos[0], 320.0f - c.width / 2);
    EXPECT_EQ(str_list_work->pos[1], 50.0f);
    EXPECT_EQ(str_list_work->spr_ctrl[0]->spr.size[1] * 2, 18.0f * n + 4);
    EXPECT_EQ(str_list_work->spr_ctrl[2]->inf.destination[1], 18.0f * (n - 1) + 2);
    CenterStrListEnd();
    ASSERT_EQ(str_list_work, nullptr);
  }
}

// List mode and line mode refuse each other; removing keeps order and
// closes an emptied list; an erase time of 0 keeps the list.
TEST_F(FieldDisp, FamiliesRefuseEachOther) {
  EXPECT_EQ(CenterStrListSub("x"), 0);  // no list
  EXPECT_EQ(CenterStrListAdd("a", 0), 1);
  EXPECT_EQ(CenterStrListAdd("b", 0), 2);
  EXPECT_EQ(CenterStrListAdd("c", 0), 3);
  CenterStrListCtrl("zz", 0);
  EXPECT_STREQ(str_list_work->fnt_data[0], "a");
  EXPECT_EQ(CenterStrListSub("missing"), 3);
  EXPECT_EQ(CenterStrListSub("b"), 2);
  EXPECT_STREQ(str_list_work->fnt_data[1], "c");
  for (int f = 0; f < 100; ++f) frame();
  ASSERT_NE(str_list_work, nullptr);
  EXPECT_EQ(str_list_work->alpha_scale, 1.0f);
  EXPECT_EQ(CenterStrListSub("a"), 1);
  EXPECT_EQ(CenterStrListSub("c"), 0);
  EXPECT_EQ(str_list_work, nullptr);

  CenterStrListCtrl("1", 2);
  EXPECT_EQ(CenterStrListAdd("a", 10), -1);
  EXPECT_EQ(CenterStrListSub("a"), -1);
  EXPECT_EQ(str_list_work->mode, 2);
  EXPECT_EQ(str_list_work->spr_ctrl[2]->inf.destination[1], 18.0f * 2 + 2);  // three lines
}

// Line mode: digits full-width, half-width blanks doubled; a null string
// clears its line; a line number outside 0..6 is ignored (nothing written
// before the first line).
TEST_F(FieldDisp, LineModeSlots) {
  CenterStrListCtrl("NO 12", 0);
  CenterStrListCtrl("x", 3);
  CenterStrListCtrl("y", 7);
  CenterStrListCtrl("z", -1);
  ASSERT_NE(str_list_work, nullptr);
  EXPECT_STREQ(str_list_work->fnt_data[0], "NO  \x82\x50\x82\x51");
  EXPECT_STREQ(str_list_work->fnt_data[3], "x");
  const f32 pos_before[2] = {str_list_work->pos[0], str_list_work->pos[1]};
  EXPECT_EQ(pos_before[0], 320.0f - (8.0f * 8 + 12) / 2);
  EXPECT_EQ(str_list_work->spr_ctrl[0]->spr.size[1] * 2, 18.0f * 4 + 4);
  CenterStrListCtrl(nullptr, 3);
  EXPECT_STREQ(str_list_work->fnt_data[3], "");
  EXPECT_EQ(str_list_work->spr_ctrl[0]->spr.size[1] * 2, 18.0f * 1 + 4);
}

// An eighth string is refused (7 answered); a string of 128 bytes or more is
// cut at 127, never inside a double-byte character.
TEST_F(FieldDisp, FullListAndLongStrings) {
  for (int k = 0; k < 7; ++k) EXPECT_EQ(CenterStrListAdd(std::string(1, char('a' + k)).c_str(), 0), k + 1);
  EXPECT_EQ(CenterStrListAdd("h", 0), 7);
  EXPECT_STREQ(str_list_work->fnt_data[6], "g");
  CenterStrListEnd();
  const std::string longer(300, 'q');
  CenterStrListAdd(longer.c_str(), 0);
  EXPECT_EQ(std::strlen(str_list_work->fnt_data[0]), 127u);
  CenterStrListEnd();
  const std::string odd = "q" + wide(100);
  CenterStrListAdd(odd.c_str(), 0);
  EXPECT_EQ(std::strlen(str_list_work->fnt_data[0]), 127u);
  const std::string even = wide(100);
  CenterStrListAdd(even.c_str(), 0);
  EXPECT_EQ(std::strlen(str_list_work->fnt_data[1]), 126u);
}

namespace {
struct Party {
  s32 id[3];
};
void party(Party p) {
  for (int k = 0; k < 3; ++k) GameEnv.party_id[k] = p.id[k];
}
}  // namespace

// With option 1 the status shows once the player has stood still 60 frames
// and hides at once on a move or a talk request; option 2 hides it at once;
// the menu hides it without resetting the count.
TEST_F(FieldDisp, StatusShowsAfterASecondStill) {
  ASSERT_NE(pc_param_rec(1), nullptr);
  party({1, 2, 3});
  Player1 = &player_;
  GameEnv.opt_stat_draw = 1;
  StartStatus();
  ASSERT_NE(status_work, nullptr);
  s32 frames = 0;
  while (status_work->alpha_scale == 0.0f && frames < 200) frame(), ++frames;
  EXPECT_EQ(frames, 60);
  EXPECT_FLOAT_EQ(status_work->alpha_scale, 0.5f);
  frame();
  EXPECT_FLOAT_EQ(status_work->alpha_scale, 0.75f);
  player_.pad_move[2] = 1.0f;
  player_.pos[0] = 12.0f;
  frame();
  EXPECT_FLOAT_EQ(status_work->alpha_scale, 0.375f);
  EXPECT_EQ(status_work->obj_pos[0], 12.0f);
  player_.pad_move[2] = 0.0f;
  for (int f = 0; f < 59; ++f) frame();
  EXPECT_LT(status_work->alpha_scale, 0.01f);
  frame();
  EXPECT_GT(status_work->alpha_scale, 0.49f);
  player_.stat |= OBJ_STAT_EVENT;
  frame();
  EXPECT_EQ(status_work->time, 1);  // the count starts again
  EXPECT_LT(status_work->alpha_scale, 0.38f);
  player_.stat = 0;
  GameEnv.opt_stat_draw = 2;
  frame();
  EXPECT_EQ(status_work->alpha_scale, 0.0f);
  GameEnv.opt_stat_draw = 0;
  frame();
  EXPECT_FLOAT_EQ(status_work->alpha_scale, 0.5f);
  GameFlag |= GAME_FLAG_MENU;
  frame();
  GameFlag &= ~GAME_FLAG_MENU;
  EXPECT_FLOAT_EQ(status_work->alpha_scale, 0.25f);
  EndStatus();
  EXPECT_EQ(status_work, nullptr);
}

// A panel shows for ids 1..3 with a record and hides (alpha max 0) for an
// empty slot, until a member joins; the texts are the member's HP, FP and
// the money, full-width; a name of 32 bytes is read within its width.
TEST_F(FieldDisp, StatusPanelsFollowTheParty) {
  _PC_PARAM_WORK* zk = pc_param_rec(2);
  ASSERT_NE(zk, nullptr);
  zk->save->hp = 57;
  zk->save->fp = 8;
  GameEnv.money = 1203;
  char saved_name[32];
  std::memcpy(saved_name, zk->chara_tag->name, 32);
  std::memset(zk->chara_tag->name, 'n', 32);
  party({1, 2, 0});
  GameEnv.opt_stat_draw = 0;
  StartStatus();
  frame();
  frame();
  EXPECT_EQ(status_work->draw[0], 1);
  EXPECT_EQ(status_work->draw[1], 1);
  EXPECT_EQ(status_work->draw[2], 0);
  EXPECT_EQ(status_work->spr_ctrl[4]->inf.alpha_max, 0.0f);
  EXPECT_EQ(status_work->fnt_ctrl[10]->inf.alpha_max, 0.0f);
  EXPECT_EQ(status_work->spr_ctrl[2]->inf.alpha_max, 255.0f);
  EXPECT_EQ(std::string(status_work->name[1]), std::string(32, 'n'));
  EXPECT_STREQ(status_work->fnt_data[2], "\x82\x54\x82\x56");
  EXPECT_STREQ(status_work->fnt_data[3], "\x82\x57");
  EXPECT_STREQ(status_work->fnt_data[6], "\x82\x50\x82\x51\x82\x4F\x82\x52");
  EXPECT_STREQ(status_work->fnt_ctrl[16]->str, status_work->fnt_data[6]);
  std::memcpy(zk->chara_tag->name, saved_name, 32);
  party({1, 2, 3});
  frame();
  EXPECT_EQ(status_work->draw[2], 1);
  EXPECT_EQ(status_work->fnt_ctrl[10]->inf.alpha_max, 255.0f);
  // A slot whose character has no record: no panel.
  PC_PARAM_SHEET_HEAD_TAG* tag = pc_param_work[3].chara_tag;
  pc_param_work[3].chara_tag = nullptr;
  frame();
  EXPECT_EQ(status_work->draw[2], 0);
  EXPECT_EQ(status_work->spr_ctrl[4]->inf.alpha_max, 0.0f);
  pc_param_work[3].chara_tag = tag;
  party({1, 0, 0});
  frame();
  EXPECT_EQ(status_work->draw[1], 0);
}
