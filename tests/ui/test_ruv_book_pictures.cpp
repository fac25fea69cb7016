// The art catalogue's list page (34) run as its task on the disc's 24
// catalogue rows, drawn through the packets and the renderer and held to an
// exact hash on the pinned renderer: the second page of the list, reached
// from the first with left (the page ring wraps).
#include <string>
#include "engine/vq_sys.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "tests/ui/menu_pictures_fixture.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

using namespace gfxtest;

namespace {
class BookPictures : public MenuPictures {
 protected:
  void TearDown() override {
    if (w.sub_ctrl_ts) TsDoneOne(w.sub_ctrl_ts);
    w.sub_ctrl_ts = nullptr;
    MenuPictures::TearDown();
  }
  RUV_BOOK_WORK* page() { return w.sub_ctrl_ts ? static_cast<RUV_BOOK_WORK*>(w.sub_ctrl_ts->work) : nullptr; }
  const GLPicture& frame(u32 rpt = 0) {
    MPadData[0].trg = MPadData[0].rpt = rpt;
    objects_frame();
    return end_frame();
  }
  _RUV_WORK w{};
};

// Works 1 to 3 known as in the sample state, and 21 and 24 of the second
// page: left from the first column of page 1 shows page 2 (works 21 to 24,
// 夏の浜 and 眠る猫 named, 22 and 23 "？？？", the cursor and highlight on
// 21, the right column empty, "2／2" on the tab; the page alone over the
// grey ground, no menu frame).
TEST_F(BookPictures, CatalogueSecondPage) {
  for (u32 n : {1u, 2u, 3u, 21u, 24u}) byte_bit_set(GameEnv.catalog, n, true);
  w.flg |= RUV_FLG_PAGE;
  w.sub_ctrl_ts = init_menu_34(&w);
  ASSERT_NE(w.sub_ctrl_ts, nullptr);
  for (s32 i = 0; i < 60 && !(page() && page()->proc == RUV_LIST_INPUT); ++i) frame();
  ASSERT_EQ(page()->proc, RUV_LIST_INPUT);
  EXPECT_EQ(page()->count, 24);
  EXPECT_EQ(page()->pages, 2);
  frame(RUV_KEY_LEFT);
  EXPECT_EQ(page()->page, 1);
  for (s32 i = 0; i < 23; ++i) frame();
  const GLPicture& pic = frame();
  EXPECT_EQ(std::string(page()->name[0]), "夏の浜");
  if (fonts_pinned) expect_picture(pic, "catalogue_second_page", 0xa89fc5b3c7f4cf8full);
}
}  // namespace
