// The channel list (page 21) drawn through the packets and the renderer on
// a sheet written by the sheet writer: eight programmes received in the
// region, so the list is full at seven rows, five of them watched, and held
// to an exact hash on the pinned renderer.
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "menu/ruv_tv.h"
#include "tests/ui/menu_pictures_fixture.h"
#include "tools/lib/param_writer.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

using namespace gfxtest;

namespace {
class TvListPicture : public MenuPictures {
 protected:
  void TearDown() override {
    if (w.sub_ctrl_ts) TsDoneOne(w.sub_ctrl_ts);
    w.sub_ctrl_ts = nullptr;
    CurrentFld = nullptr;
    tv_param_sheet = nullptr;
    MenuPictures::TearDown();
  }
  RUV_21_WORK* page() { return w.sub_ctrl_ts ? static_cast<RUV_21_WORK*>(w.sub_ctrl_ts->work) : nullptr; }
  const GLPicture& frame(u32 rpt = 0) {
    MPadData[0].trg = MPadData[0].rpt = rpt;
    objects_frame();
    return end_frame();
  }
  _RUV_WORK w{};
  u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)]{};
  _FLD_SLOT slot{};
  std::unique_ptr<param_test::GuardedImage> img;
};

// Eight programmes of region "east" and "all" (one of each genre and
// three more), all on air with episode 1, every one but programmes 3 and 7
// watched, the schedule already run today. The list shows the first seven
// in genre order (news 1, drama 2 and 3, variety 4 and 5, information 6,
// sports 7; programme 8, a second sports one, left out), the marks on rows
// 2 and 6 only, the cursor and highlight on the first row, its two text
// lines in the lower box.
TEST_F(TvListPicture, SevenRowsTwoMarks) {
  const auto sheets = param_test::parse(
      u8"[tv_param.bin]\n"
      u8"row\nid = 1\ntype = 1\nname = 朝のニュース\nstory_num = 3\nregional[0] = east\n"
      u8"txt = けさの　できごと\ntxt2 = まいあさ　ほうそう\n"
      u8"row\nid = 2\ntype = 2\nname = 海の物語\nstory_num = 5\nregional[0] = all\n"
      u8"row\nid = 3\ntype = 2\nname = 森の家族\nstory_num = 5\nregional[1] = east\n"
      u8"row\nid = 4\ntype = 3\nname = 歌の広場\nstory_num = 4\nregional[0] = all\n"
      u8"row\nid = 5\ntype = 3\nname = 笑いの時間\nstory_num = 4\nregional[0] = east\n"
      u8"row\nid = 6\ntype = 4\nname = 町の案内\nstory_num = 2\nregional[0] = all\n"
      u8"row\nid = 7\ntype = 5\nname = 野球中継\nstory_num = 2\nregional[0] = east\n"
      u8"row\nid = 8\ntype = 5\nname = 水泳中継\nstory_num = 2\nregional[0] = all\n"
      u8"row\n");
  const std::vector<u8> entry = param_sheet_bytes(sheets[0]);
  img = std::make_unique<param_test::GuardedImage>(entry);
  init_TV_PARAM_SHEET(img->data, u32(entry.size()));
  ASSERT_EQ(tv_id_end(), 9);
  std::strcpy(reinterpret_cast<MAPFLAG_PARAM_SHEET_TAG*>(row)->tv_name, "east");
  slot.map_flag = row;
  CurrentFld = &slot;
  game_day_set(GameEnv.headline, 4);
  GameEnv.tv_update_day = 4;
  for (s32 id = 1; id <= 8; ++id) {
    GameEnv.tv_info[id][0] = 1;
    if (id != 3 && id != 7) word_bit_set(&GameEnv.tv_info[id][1], 1, true);
  }
  w.flg |= RUV_FLG_PAGE;
  w.sub_ctrl_ts = init_menu_21(&w);
  ASSERT_NE(w.sub_ctrl_ts, nullptr);
  for (s32 i = 0; i < 120 && !(page() && page()->proc == 4); ++i) frame();
  ASSERT_EQ(page()->proc, 4);
  ASSERT_EQ(page()->num, 7);
  EXPECT_EQ(std::vector<s32>(page()->tv_type, page()->tv_type + 7), (std::vector<s32>{1, 2, 3, 4, 5, 6, 7}));
  for (s32 r = 0; r < 7; ++r)
    EXPECT_EQ(!(page()->spr_ctrl[12 + r]->inf.flg & EASY_FADE_OUT), r == 2 || r == 6) << "row " << r;
  // Every sliding part is in at its whole width, from its left edge.
  for (s32 k : slide_part_no_21) {
    const _EASY_SPR* s = page()->spr_ctrl[k];
    EXPECT_EQ(s->spr.uw, spr_tbl_21[k].sx) << "part " << k;
    EXPECT_EQ(s->spr.size[0] * 2.0f, f32(spr_tbl_21[k].sx)) << "part " << k;
  }
  for (s32 i = 0; i < 30; ++i) frame();
  const GLPicture& pic = frame();
  if (fonts_pinned) expect_picture(pic, "tv_list_seven_rows", 0xada12b84e5765631ull);
}
}  // namespace
