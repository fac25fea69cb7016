// The enemy book's 3D viewer (page 39) on the real start-up: the disc's
// model packs (enemy 1 compressed, 2 without motion, 100 without effect,
// 114 none), the loaders' order under quick steps, and the page ended from
// its keys or from outside with a model shown or a load pending.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "effect/wm_efm.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "game/u_resource.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "menu/ruv_39.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "tests/ui/msg_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

namespace {
constexpr u32 kCancel = 0x10, kRight = 0x8800, kLeft = 0x4400;

class BookViewerRun : public MsgTest {
 public:
  size_t from = 0;
  void SetUp() override {
    MsgTest::SetUp();
    ruv_main_test_reset();
    ruv_common_test_reset();
    party_of({1, 2, 3}, true);
    // Known: enemies 1, 2, 100 (entries 1-3 and 20-22) and 114 (15, 34).
    for (s32 id : {1, 2, 100, 114}) GameEnv.enemy[id] = 3, GameEnv.enemy2[id] = 2;
    from = trace_size();
  }
  void TearDown() override {
    if (ruv_ts) DestRUV();
    for (int i = 0; i < 10 && ruv_39_loaders_alive(); ++i) frame();
    MsgTest::TearDown();
  }
  static _RUV_WORK* work() { return ruv_ts ? static_cast<_RUV_WORK*>(ruv_ts->work) : nullptr; }
  static _RUV_WORK* open_viewer(s32 view) {
    StartRUV(0);
    for (int i = 0; i < 5; ++i) frame();
    _RUV_WORK* w = work();
    if (!w) return nullptr;
    w->view_party_no = view;
    w->sub_ctrl_ts = init_menu_39(w);
    w->flg |= RUV_FLG_PAGE;
    w->proc = 4;
    return w;
  }
  static RUV_39_WORK* page() {
    _RUV_WORK* w = work();
    return w && w->sub_ctrl_ts && w->sub_ctrl_ts->draw_func == draw_menu_39
               ? static_cast<RUV_39_WORK*>(w->sub_ctrl_ts->work)
               : nullptr;
  }
  static s32 viewer_objects() {
    s32 n = 0;
    for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) n += o->id == s16(RUV_39_OBJ_ID);
    return n;
  }
  std::vector<std::string> lines(const std::string& prefix) { return trace_from(from, prefix); }
  bool settled() { return frames_until([] { return ruv_39_loaders_alive() == 0; }, 120); }
};
}  // namespace

// Entry 15 (no pack) shown with its data; right three times on three
// frames: the first two loaders end without building, only entry 22's
// (enemy 100, no effect entry) builds, after which its neighbours are read
// ahead. Left then shows entry 21 (enemy 2, no motion entry: the model's
// own motion), and cancel returns to the list on entry 21.
TEST_F(BookViewerRun, QuickStepsBuildOnlyTheLastAndCancelReturnsToTheEntry) {
  ASSERT_NE(open_viewer(15), nullptr);
  ASSERT_TRUE(frames_until([] { return page() && page()->proc == 4; }, 60));
  ASSERT_TRUE(settled());
  RUV_39_WORK* p = page();
  EXPECT_EQ(p->inf, nullptr);
  EXPECT_EQ(lines("enemy viewer load 1 "), (std::vector<std::string>{"enemy viewer load 1 entry 15 start",
                                                                     "enemy viewer load 1 entry 15 missing"}));
  EXPECT_STREQ(p->text[1], "薬草");
  EXPECT_STREQ(p->text[2], "星のかけら赤");
  EXPECT_EQ(p->spr_ctrl[3]->inf.alpha_max, 255.0f);
  EXPECT_EQ(p->spr_ctrl[4]->inf.alpha_max, 255.0f);
  from = trace_size();
  for (int i = 0; i < 3; ++i) frame(0, 0, kRight);
  EXPECT_EQ(work()->view_party_no, 22);
  ASSERT_TRUE(settled());
  std::vector<std::string> load;
  for (const std::string& l : lines("enemy viewer ")) load.push_back(l);
  EXPECT_EQ(load, (std::vector<std::string>{
                      "enemy viewer load 2 entry 20 start", "enemy viewer load 3 entry 21 start",
                      "enemy viewer load 2 entry 20 cancelled", "enemy viewer load 4 entry 22 start",
                      "enemy viewer load 3 entry 21 cancelled", "enemy viewer load 4 entry 22 built",
                      "enemy viewer prefetch 34 missing", "enemy viewer prefetch 21 read"}));
  ASSERT_NE(p->inf, nullptr);
  EXPECT_EQ(p->inf->eff_res, nullptr);
  EXPECT_EQ(viewer_objects(), 1);
  ASSERT_NE(p->obj, nullptr);
  EXPECT_NE(p->obj->mot, nullptr);
  // Scale 0.5 of entry 3's row is not entry 22's: its row has none (1).
  EXPECT_FLOAT_EQ(p->cam.view[2], -70.0f);

  from = trace_size();
  frame(0, 0, kLeft);
  ASSERT_TRUE(settled());
  EXPECT_EQ(lines("enemy viewer release"), (std::vector<std::string>{"enemy viewer release m100_idle.mot"}));
  EXPECT_EQ(lines("enemy viewer load 5 entry 21 ").back(), "enemy viewer load 5 entry 21 built");
  ASSERT_NE(p->inf, nullptr);
  EXPECT_NE(p->inf->eff_res, nullptr);
  EXPECT_EQ(p->obj->mot, p->inf->mdl->motion);
  EXPECT_EQ(viewer_objects(), 1);

  frame(kCancel);
  EXPECT_EQ(p->inf, nullptr);
  EXPECT_EQ(viewer_objects(), 0);
  ASSERT_TRUE(frames_until([this] { return !lines("menu page 33 start").empty(); }, 60));
  ASSERT_TRUE(frames_until([] { return work()->sub_ctrl_ts && work()->sub_ctrl_ts->work &&
                                       static_cast<RUV_BOOK_WORK*>(work()->sub_ctrl_ts->work)->proc >= 2; }, 10));
  const auto* list = static_cast<RUV_BOOK_WORK*>(work()->sub_ctrl_ts->work);
  EXPECT_EQ(list->page * RUV_BOOK_PAGE + list->column * 10 + list->row, 20);
}

// The compressed pack of entry 1 builds its model with the pack's motion
// and effect pack "m001.bin"; the row's scale 1 and updown -0.25 place the
// camera.
TEST_F(BookViewerRun, CompressedPackBuildsWithMotionAndEffect) {
  ASSERT_NE(open_viewer(1), nullptr);
  ASSERT_TRUE(frames_until([this] { return !lines("enemy viewer load 1 entry 1 built").empty(); }, 120));
  RUV_39_WORK* p = page();
  ASSERT_NE(p->inf, nullptr);
  ASSERT_NE(p->inf->eff_res, nullptr);
  EXPECT_STREQ(p->inf->eff_res->name, "m001.bin");
  EXPECT_NE(p->obj->mot, nullptr);
  EXPECT_NE(p->obj->mot, p->inf->mdl->motion);
  EXPECT_EQ(CurrentCamera, &p->cam);
  EXPECT_FLOAT_EQ(p->cam.view[0], 10.0f);
  EXPECT_FLOAT_EQ(p->cam.view[1], -10.25f);
  EXPECT_STREQ(p->text[1], "薬草");
  EXPECT_STREQ(p->text[2], "");
  EXPECT_EQ(p->spr_ctrl[4]->inf.alpha_max, 0.0f);
}

// The menu ended from outside, or the page left by cancel (back to the list
// on the entry shown), with a model shown and at each frame of a pending
// load: every loader ends without building, object 99999 leaves the ring, the camera, the 2D list and the
// effect scene are given back, and the heap's blocks do not grow from
// round to round (the menu's own vary by two; the sanitizer build reads
// freed memory as a fault).
TEST_F(BookViewerRun, EndedFromOutsideOrLeftFreesEverythingOnce) {
  _CAMERA* const camera = CurrentCamera;
  _PRIM_LIST* const prim = easy_draw2d_prim();
  std::vector<s32> blocks;
  for (const bool whole_menu : {true, false})
    for (int at = 1; at <= 8; ++at) {
      ASSERT_NE(open_viewer(1), nullptr);
      for (int i = 0; i < at; ++i) frame();
      if (at == 8) ASSERT_TRUE(frames_until([] { return page() && page()->inf; }, 120));
      if (whole_menu) {
        DestRUV();
      } else {
        ASSERT_NE(page(), nullptr);
        page()->proc = 4;  // taking keys at once
        frame(kCancel);
      }
      ASSERT_TRUE(settled()) << whole_menu << " " << at;
      if (!whole_menu) {
        // Back on the list, the cursor on entry 1.
        ASSERT_TRUE(frames_until([] { return work() && work()->sub_ctrl_ts && !page() && work()->sub_ctrl_ts->work &&
                                             static_cast<RUV_BOOK_WORK*>(work()->sub_ctrl_ts->work)->proc >= 2; }, 60));
        const auto* list = static_cast<RUV_BOOK_WORK*>(work()->sub_ctrl_ts->work);
        EXPECT_EQ(list->page * RUV_BOOK_PAGE + list->column * 10 + list->row, 0) << at;
      }
      if (ruv_ts) DestRUV();
      ASSERT_TRUE(frames_until([] { return ruv_ts == nullptr; }, 60));
      for (int i = 0; i < 3; ++i) frame();
      EXPECT_EQ(viewer_objects(), 0) << whole_menu << " " << at;
      EXPECT_EQ(CurrentCamera, camera);
      EXPECT_EQ(easy_draw2d_prim(), prim);
      EXPECT_EQ(s_CC_EFM.m_scene_sys, 0);
      blocks.push_back(vq_heap_info(gCurHeap)->block_num);
    }
  const s32 first = *std::max_element(blocks.begin(), blocks.begin() + 3);
  for (size_t k = 3; k < blocks.size(); ++k) EXPECT_LE(blocks[k], first) << k;
}

// Entry 41 alone known (enemy 250: no enemy row, no pack): only the back
// key guide shows, left and right do nothing and make no sound, the panel
// shows empty texts and spaces and the camera keeps its placement.
TEST_F(BookViewerRun, OneKnownEntryWithoutARowKeepsItsPlace) {
  std::memset(GameEnv.enemy, 0, sizeof GameEnv.enemy);
  GameEnv.enemy[250] = 5;
  ASSERT_NE(open_viewer(41), nullptr);
  ASSERT_TRUE(frames_until([] { return page() && page()->proc == 4; }, 60));
  ASSERT_TRUE(settled());
  _RUV_WORK* w = work();
  EXPECT_EQ(w->fnt_ctrl[7]->str, nullptr);
  EXPECT_EQ(w->fnt_ctrl[9]->str, nullptr);
  EXPECT_STREQ(w->fnt_ctrl[8]->str, "ブックメイン");
  RUV_39_WORK* p = page();
  EXPECT_STREQ(p->text[0], "");
  for (s32 k = 1; k < 6; ++k) EXPECT_STREQ(p->fnt_data[k], " ") << k;
  EXPECT_FLOAT_EQ(p->cam.view[0], 10.0f);
  EXPECT_FLOAT_EQ(p->cam.view[1], -10.0f);
  EXPECT_FLOAT_EQ(p->cam.view[2], -70.0f);
  from = trace_size();
  frame(0, 0, kLeft);
  frame(0, 0, kRight);
  ASSERT_TRUE(settled());
  EXPECT_EQ(w->view_party_no, 41);
  EXPECT_TRUE(lines("se play").empty());
  EXPECT_TRUE(lines("enemy viewer").empty());
}

// Enemy 1's compressed pack damaged on the disc: what its decode gives is
// no pack, the entry shows its panel without a model and the neighbours
// are still read.
TEST_F(BookViewerRun, CompressedPackThatDoesNotDecodeShowsNoModel) {
  const std::filesystem::path f = std::filesystem::path(g_host_options.disc) / "book_mdl/book_m001.dat";
  {
    std::vector<char> sl(std::filesystem::file_size(f));
    std::ifstream(f, std::ios::binary).read(sl.data(), std::streamsize(sl.size()));
    for (size_t i = 16; i < sl.size(); ++i) sl[i] = char(0xA5 ^ i);
    std::ofstream(f, std::ios::binary | std::ios::trunc).write(sl.data(), std::streamsize(sl.size()));
  }
  ASSERT_NE(open_viewer(1), nullptr);
  ASSERT_TRUE(frames_until([] { return page() && page()->proc == 4; }, 60));
  ASSERT_TRUE(settled());
  EXPECT_EQ(page()->inf, nullptr);
  EXPECT_EQ(viewer_objects(), 0);
  EXPECT_EQ(lines("enemy viewer"),
            (std::vector<std::string>{"enemy viewer load 1 entry 1 start", "enemy viewer load 1 entry 1 no model",
                                      "enemy viewer prefetch 2 read", "enemy viewer prefetch 40 read"}));
  EXPECT_STREQ(page()->text[0], "スライム");
}
