// Menu page 32, the friends, on writer-made colony sheets: the list and
// its thumb, the rows past the list, the marks of each level, the photo
// frame and the keys it hands on, and sheets and saves outside the data
// model.
#include <gtest/gtest.h>
#include <string>
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "menu/ruv_32.h"
#include "tests/ui/gps_pages_fixture.h"

namespace {
class Friends : public GpsPages {
 protected:
  RUV_32_WORK p{};
  void TearDown() override {
    ruv_32_free(&p);
    GpsPages::TearDown();
  }
  // Friends with ids 1..n named F1.. met at P1.. ("0" for friend 2), with
  // the explanation T1.. and a second line "0"; every friend at level 1
  // but those given.
  void sheet(s32 n) {
    std::string t = "[colony_param.bin]\n";
    for (s32 id = 1; id <= n; ++id) {
      const std::string k = std::to_string(id);
      t += "row\nid = " + k + "\nname = F" + k + "\nplace = " + (id == 2 ? "0" : "P" + k) + "\ntxt = T" + k +
           "\ntxt2 = 0\n";
    }
    load(reinterpret_cast<const char8_t*>(t.c_str()), {{"bon_qx.tpl", tpl(64, 64)}, {"ten.tpl", tpl(16, 16)}});
    for (s32 id = 1; id <= 64; ++id) GameEnv.friend_level[id - 1] = 2;  // level 1
    put("menu/ruv/photo/photo_fr01.tpl", tpl(20, 20));
  }
  void level(s32 id, s32 lv) { GameEnv.friend_level[id - 1] = s8(lv + 1); }
  void build() {
    ruv_32_free(&p);
    p = {};
    p.w = &w;
    ruv_32_build(&p);
    release();
    for (int i = 0; i < 60 && p.proc != 4; ++i) ruv_32_step(&p);
    ASSERT_EQ(p.proc, 4);
    lines();
  }
  void key(u32 k) {
    press(k);
    ruv_32_step(&p);
    release();
  }
  std::string name(s32 r) const { return str(p.fnt_list_ctrl[r]); }
  std::string place(s32 r) const { return str(p.fnt_list_ctrl2[r]); }
  // The row's eight marks: 'o' filled, '.' a dot, ' ' hidden.
  std::string marks(s32 r) const {
    std::string s;
    for (s32 m = 0; m < 8; ++m) {
      const _EASY_SPR* k = p.spr_ctrl2[8 * r + m];
      s += k->inf.alpha_max == 0 ? ' ' : k->spr.uw == 64 ? 'o' : k->spr.uw == 16 ? '.' : '?';
    }
    return s;
  }
  f32 thumb_y() const { return p.spr_ctrl[14]->inf.destination[1]; }
  f32 photo_alpha() const { return p.spr_ctrl[20]->inf.alpha_max; }
};
}  // namespace

// 20 friends: thumb trunc(161 x 0.4) = 64 high, scale (160 - 64) / 12 = 8,
// at the end (scroll 12) at 140 + 96; odd scrolls move the bands a row.
TEST_F(Friends, TwentyFriendsScrollTheThumbAndTheBands) {
  sheet(20);
  build();
  EXPECT_EQ(p.count, 20);
  EXPECT_EQ(p.thumb_h, 64);
  EXPECT_FLOAT_EQ(p.thumb_step, 8.0f);
  EXPECT_FLOAT_EQ(p.spr_ctrl[14]->spr.size[1], 32);
  EXPECT_FLOAT_EQ(thumb_y(), 140);
  EXPECT_EQ(str(p.fnt_ctrl[2]), "２０");
  for (s32 i = 0; i < 8; ++i) key(RUV_KEY_DOWN);  // cursor 7, then scroll 1
  EXPECT_EQ(p.cursor, 7);
  EXPECT_EQ(p.scroll, 1);
  EXPECT_FLOAT_EQ(p.spr_ctrl[2]->inf.pos[1], 140 + 23);
  EXPECT_FLOAT_EQ(p.spr_ctrl[9]->inf.pos[1], 278 + 23);
  EXPECT_EQ(name(0), "F2");
  EXPECT_EQ(place(0), "");  // "0" shows empty
  EXPECT_EQ(str(p.fnt_ctrl[0]), "９");
  EXPECT_EQ(str(p.fnt_ctrl[6]), "T9");
  EXPECT_EQ(str(p.fnt_ctrl[7]), "");
  key(RUV_KEY_DOWN);
  EXPECT_FLOAT_EQ(p.spr_ctrl[2]->inf.pos[1], 140);  // even again
  for (s32 i = 0; i < 10; ++i) key(RUV_KEY_DOWN);
  EXPECT_EQ(p.scroll, 12);
  EXPECT_FLOAT_EQ(thumb_y(), 236);
  EXPECT_FLOAT_EQ(p.spr_ctrl[10]->inf.destination[1], 140 + 23 * 7);
  EXPECT_EQ(lines().back(), "se play 80");
}

// Up on the first entry: a fresh press wraps to the last friend with the
// list scrolled to the end, a held key stays.
TEST_F(Friends, UpOnTheFirstEntryWrapsOnlyOnAFreshPress) {
  sheet(20);
  build();
  MPadData[0].rpt = RUV_KEY_UP;  // repeat only
  ruv_32_step(&p);
  release();
  EXPECT_EQ(p.cursor + p.scroll, 0);
  key(RUV_KEY_UP);
  EXPECT_EQ(p.cursor, 7);
  EXPECT_EQ(p.scroll, 12);
  EXPECT_EQ(name(7), "F20");
  EXPECT_EQ(str(p.fnt_ctrl[0]), "２０");
}

// 5 friends: rows 5 to 7 have no texts and no marks; the thumb fills its
// rail and never moves. Levels: 3 fills marks 0-3; -1 eight dots and
// "？？？"; a save's byte of 127 (level 126) fills the row's eight and no
// more.
TEST_F(Friends, FiveFriendsTheirLevelsAndTheRowsPastTheList) {
  sheet(5);
  level(1, 3);
  level(2, -1);
  GameEnv.friend_level[2] = 127;
  level(4, 0);
  build();
  EXPECT_EQ(p.thumb_h, 161);
  EXPECT_EQ(marks(0), "oooo....");
  EXPECT_EQ(marks(1), "........");
  EXPECT_EQ(name(1), "？？？");
  EXPECT_EQ(place(1), "？？？");
  EXPECT_EQ(marks(2), "oooooooo");
  EXPECT_EQ(p.friend_level[2], 7);
  EXPECT_EQ(marks(3), "o.......");
  for (s32 r = 5; r < 8; ++r) {
    EXPECT_EQ(p.fnt_list_ctrl[r], nullptr) << r;
    EXPECT_EQ(p.fnt_list_ctrl2[r], nullptr) << r;
    EXPECT_EQ(marks(r), "        ") << r;
  }
  for (s32 i = 0; i < 4; ++i) key(RUV_KEY_DOWN);
  EXPECT_EQ(p.cursor, 4);
  EXPECT_FLOAT_EQ(thumb_y(), 140);
  key(RUV_KEY_UP);
  key(RUV_KEY_UP);
  key(RUV_KEY_UP);
  EXPECT_EQ(str(p.fnt_ctrl[6]), "");  // friend 2 not met: no explanation
}

// The photo: confirm on a friend not met refuses (84); on a met friend the
// photo opens in the next frame. Cancel with it open hides it and closes
// the page in the same frame; up or down moves the cursor as well; a
// confirm only closes it.
TEST_F(Friends, ThePhotoFrameHandsItsKeysToTheList) {
  sheet(3);
  level(2, -1);
  build();
  key(RUV_KEY_DOWN);
  key(RUV_KEY_DECIDE);
  EXPECT_EQ(p.proc, 4);
  EXPECT_EQ(lines().back(), "se play 84");
  key(RUV_KEY_UP);
  key(RUV_KEY_DECIDE);
  EXPECT_EQ(p.proc, 5);
  ruv_32_step(&p);
  EXPECT_EQ(p.proc, 6);
  EXPECT_EQ(photo_alpha(), 255);
  EXPECT_NE(p.spr_ctrl[20]->spr.tex, nullptr);
  EXPECT_EQ(p.spr_ctrl[20]->spr.uw, 20);
  ruv_32_step(&p);  // nothing pressed: it stays
  EXPECT_EQ(p.proc, 6);
  const auto shown = lines();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "menu page 32 photo 1 shown"), shown.end());

  key(RUV_KEY_DECIDE);  // closes the photo only
  EXPECT_EQ(p.proc, 4);
  EXPECT_EQ(photo_alpha(), 0);
  key(RUV_KEY_DECIDE);
  ruv_32_step(&p);
  key(RUV_KEY_DOWN);  // closes it and moves on
  EXPECT_EQ(p.proc, 4);
  EXPECT_EQ(photo_alpha(), 0);
  EXPECT_EQ(p.cursor, 1);

  key(RUV_KEY_DOWN);  // friend 3: met, no photo on the disc
  key(RUV_KEY_DECIDE);
  ruv_32_step(&p);
  EXPECT_EQ(p.spr_ctrl[20]->spr.tex, nullptr);
  EXPECT_EQ(photo_alpha(), 255);  // the empty frame
  const auto missing = lines();
  EXPECT_NE(std::find(missing.begin(), missing.end(), "menu page 32 photo 3 missing"), missing.end());
  key(RUV_KEY_CANCEL);
  EXPECT_EQ(photo_alpha(), 0);
  EXPECT_EQ(p.proc, 7);
  bool done = false;
  for (int i = 0; i < 20 && !done; ++i) done = ruv_32_step(&p);
  EXPECT_TRUE(done);
}

// Sheets outside the data model: ids 0 and 128 are not friends, a repeated
// id is listed once, 127 is; the list never searches past 127. With nobody
// listed only cancel acts.
TEST_F(Friends, HostileSheetsAndAnEmptyList) {
  sheet(5);
  auto rows = param_util::rows_of<COLONY_PARAM_SHEET_TAG>(colony_param_sheet);
  ASSERT_EQ(rows.size(), 5u);
  const u16 ids[] = {9, 0, 127, 9, 128};
  for (size_t i = 0; i < 5; ++i) rows[i].id = ids[i];
  build();
  ASSERT_EQ(p.count, 2);
  EXPECT_EQ(p.friend_id[0], 9);
  EXPECT_EQ(p.friend_id[1], 127);
  EXPECT_EQ(p.friend_level[1], -1);  // past the save's 64 levels: not met

  for (auto& r : rows) r.id = 0;
  build();
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(marks(0), "        ");
  EXPECT_EQ(str(p.fnt_ctrl[0]), "１");
  for (const u32 k : {u32(RUV_KEY_DECIDE), u32(RUV_KEY_UP), u32(RUV_KEY_DOWN)}) {
    key(k);
    EXPECT_EQ(p.proc, 4);
  }
  EXPECT_TRUE(lines().empty());  // not a sound
  key(RUV_KEY_CANCEL);
  EXPECT_EQ(p.proc, 7);
}

// The marks' own bounds: a first index that leaves no room for eight
// changes nothing.
TEST_F(Friends, TheMarksStayInsideTheirArray) {
  sheet(1);
  build();
  const std::string before = marks(7);
  friend_ratio_icon_set(p.spr_ctrl2, 60, 7);
  friend_ratio_icon_set(p.spr_ctrl2, -1, 7);
  EXPECT_EQ(marks(7), before);
  friend_ratio_icon_set(p.spr_ctrl2, 56, 200);
  EXPECT_EQ(marks(7), "oooooooo");
}
