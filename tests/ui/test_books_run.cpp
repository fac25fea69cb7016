// The books on the real start-up (menu pack, the disc's sheets and
// pictures, the message window): registrations from shown messages, the
// catalogue page's picture loader, and pages left while their reads are
// pending.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/game.h"
#include "game/pc_param.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "script/scp_state.h"
#include "tests/ui/msg_fixture.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

namespace {
constexpr u32 kBookDecide = 0x8, kBookCancel = 0x10, kBookRight = 0x8800;
constexpr s32 kArtistic = 9;

class BookRun : public MsgTest {
 public:
  size_t from = 0;
  PARAM_SHEET* disc_catalogue = nullptr;
  void SetUp() override {
    MsgTest::SetUp();
    ruv_main_test_reset();
    ruv_common_test_reset();
    party({1, 2, 3});
    disc_catalogue = catalog_param_sheet;
    from = trace_size();
  }
  void TearDown() override {
    if (ruv_ts) DestRUV();
    for (int i = 0; i < 10 && ruv_38_loaders_alive(); ++i) frame();
    catalog_param_sheet = disc_catalogue;
    MsgTest::TearDown();
  }
  static void party(std::initializer_list<s32> ids) { party_of(ids, true); }
  static _RUV_WORK* work() { return ruv_ts ? static_cast<_RUV_WORK*>(ruv_ts->work) : nullptr; }
  // The field menu opened with `page` started on it as its state 3 starts one.
  static _RUV_WORK* open_page(_TsSys* (*init)(_RUV_WORK*), s32 view) {
    StartRUV(0);
    for (int i = 0; i < 5; ++i) frame();
    _RUV_WORK* w = work();
    if (!w) return nullptr;
    w->view_party_no = view;
    w->sub_ctrl_ts = init(w);
    w->flg |= RUV_FLG_PAGE;
    w->proc = 4;
    return w;
  }
  static RUV_38_WORK* page38() {
    _RUV_WORK* w = work();
    return w && w->sub_ctrl_ts ? static_cast<RUV_38_WORK*>(w->sub_ctrl_ts->work) : nullptr;
  }
  std::vector<std::string> lines(const std::string& prefix) { return trace_from(from, prefix); }
  // Trace lines of the books, the message starts and the keys that let a
  // printed message go, in order.
  std::vector<std::string> story() {
    std::vector<std::string> out;
    for (const std::string& l : lines(""))
      if (l.rfind("catalogue ", 0) == 0 || l.rfind("word ", 0) == 0 || l.rfind("msg start ", 0) == 0 ||
          l == "msg ack")
        out.push_back(l);
    return out;
  }
  // A catalogue of one row: work 5, registered by message 480001.
  void one_work_catalogue() {
    static CATALOG_PARAM_SHEET_TAG row;
    static PARAM_SHEET sh;
    row = {};
    row.id = 5;
    row.msg_id = 480001;
    sh.tag = &row;
    sh.tag_max = 1;
    catalog_param_sheet = &sh;
  }
  // The message shown as a script shows it, the window's pages acknowledged
  // until the talk has closed.
  void talk(s32 msg) {
    static s32 m;
    m = msg;
    script([] {
      scp_message(m);
      scp_message_wait();
      scp_message_close();
    });
    for (int i = 0; i < 900 && !done_; ++i) frame(i % 2 ? kBookDecide : 0);
    ASSERT_TRUE(done_);
    ASSERT_TRUE(frames_until([] { return msg_wnd_work == nullptr; }));
  }
};
}  // namespace

// Work 5 registered by its message with characters 1 and 3 in the party:
// each gains one artistic point with message 999106, in slot order, each
// shown once the message before it has printed and its key was pressed (the
// registering message stays on screen until then); the same message again
// changes nothing; character 2 joining later gains alone.
TEST_F(BookRun, CatalogueRegistrationRaisesEachNewCharacterOnce) {
  one_work_catalogue();
  party({1, 3});
  const s32 art1 = scp_pc_param_get(1, kArtistic, 0), art3 = scp_pc_param_get(3, kArtistic, 0);
  talk(480001);
  EXPECT_TRUE(byte_bit(GameEnv.catalog, 5));
  EXPECT_EQ(scp_pc_param_get(1, kArtistic, 0), art1 + 1);
  EXPECT_EQ(scp_pc_param_get(3, kArtistic, 0), art3 + 1);
  EXPECT_EQ(story(), (std::vector<std::string>{"msg start 480001 flg 0", "catalogue register 5", "catalogue artistic 1",
                                               "msg ack", "msg start 999106 flg 0", "catalogue artistic 3",
                                               "msg ack", "msg start 999106 flg 0"}));
  from = trace_size();
  talk(480001);
  EXPECT_EQ(story(), (std::vector<std::string>{"msg start 480001 flg 0"}));
  EXPECT_EQ(scp_pc_param_get(1, kArtistic, 0), art1 + 1);
  party({1, 2, 3});
  const s32 art2 = scp_pc_param_get(2, kArtistic, 0);
  from = trace_size();
  talk(480001);
  EXPECT_EQ(story(),
            (std::vector<std::string>{"msg start 480001 flg 0", "catalogue artistic 2", "msg ack", "msg start 999106 flg 0"}));
  EXPECT_EQ(scp_pc_param_get(2, kArtistic, 0), art2 + 1);
  EXPECT_EQ(scp_pc_param_get(1, kArtistic, 0), art1 + 1);
  // Seen rows 1..3 hold bit 5 of their first byte.
  for (s32 c = 1; c <= 3; ++c) EXPECT_TRUE(byte_bit(GameEnv.catalog + 16 * c, 5)) << c;
}

// Work numbers past the seen rows are not registered (a development line),
// and neither is any row of another message.
TEST_F(BookRun, CatalogueNumbersPastTheSeenRowsAreRefused) {
  static CATALOG_PARAM_SHEET_TAG rows[3];
  static PARAM_SHEET sh;
  for (auto& r : rows) r = {};
  rows[0].id = 128, rows[0].msg_id = 480001;
  rows[1].id = 300, rows[1].msg_id = 480001;
  rows[2].id = 0, rows[2].msg_id = 480002;
  sh.tag = rows;
  sh.tag_max = 3;
  catalog_param_sheet = &sh;
  static u8 before[64];
  std::memcpy(before, GameEnv.catalog, sizeof before);
  in_task([] { check_raisonne_msg_id(480001); });
  EXPECT_EQ(std::memcmp(before, GameEnv.catalog, sizeof before), 0);
  EXPECT_EQ(lines("dev: catalogue entry 128").size(), 1u);
}

// The disc's words: message 400007 marks word 7 once however often it shows.
// The enemy book's card is the only item of its name on the disc: a lookup
// by name (scripts, the friendships' gifts) reaches card 249.
TEST_F(BookRun, TheEnemyBookCardIsFoundByItsName) {
  const ITEM_PARAM_SHEET_TAG* r = find_name_ITEM_PARAM_SHEET("ダークローグブック");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->id, 249);
}

TEST_F(BookRun, WordMessageMarksItsWordOnce) {
  in_task([] {
    check_word_msg_id(400007);
    check_word_msg_id(400007);
    check_word_msg_id(400005);  // no row names it: word 5 is left out of the sheet
  });
  EXPECT_TRUE(byte_bit(GameEnv.word, 7));
  EXPECT_FALSE(byte_bit(GameEnv.word, 5));
  EXPECT_EQ(lines("word register"), (std::vector<std::string>{"word register 7"}));
}

// Page 38 over the disc's works 1 (compressed picture), 2 (plain) and 3
// (none): the first picture shown, then right three times on three frames:
// only the last request builds its picture; work 3 keeps the placeholder.
TEST_F(BookRun, CataloguePictureOnlyTheLastOfQuickStepsIsBuilt) {
  for (s32 n : {1, 2, 3}) byte_bit_set(GameEnv.catalog, u32(n), true);
  ASSERT_NE(open_page(init_menu_38, 1), nullptr);
  ASSERT_TRUE(frames_until([this] { return !lines("catalogue picture 1 loaded").empty(); }, 120));
  ASSERT_TRUE(frames_until([] { return page38() && page38()->proc == 4; }, 60));
  RUV_38_WORK* p = page38();
  ASSERT_NE(p->data, nullptr);
  EXPECT_EQ(p->spr_ctrl[2]->inf.alpha_max, 255.0f);
  from = trace_size();
  for (int i = 0; i < 3; ++i) frame(0, 0, kBookRight);
  EXPECT_EQ(work()->view_party_no, 1);
  ASSERT_TRUE(frames_until([] { return ruv_38_loaders_alive() == 0; }, 120));
  EXPECT_EQ(lines("catalogue picture"),
            (std::vector<std::string>{"catalogue picture 2 cancelled", "catalogue picture 3 cancelled",
                                      "catalogue picture 1 loaded"}));
  EXPECT_EQ(p->spr_ctrl[2]->inf.alpha_max, 255.0f);
  // Right once more and left: work 2 (as read), then work 3 hidden, its
  // placeholder kept.
  frame(0, 0, kBookRight);
  ASSERT_TRUE(frames_until([] { return ruv_38_loaders_alive() == 0; }, 120));
  EXPECT_EQ(lines("catalogue picture 2 ").back(), "catalogue picture 2 loaded");
  frame(0, 0, kBookRight);
  ASSERT_TRUE(frames_until([] { return ruv_38_loaders_alive() == 0; }, 120));
  EXPECT_EQ(lines("catalogue picture 3 ").back(), "catalogue picture 3 missing");
  EXPECT_EQ(p->spr_ctrl[2]->inf.alpha_max, 0.0f);
  EXPECT_EQ(work()->view_party_no, 3);
  // Cancel: back to the catalogue list, its cursor on work 3.
  frame(kBookCancel);
  ASSERT_TRUE(frames_until([this] { return !lines("menu page 34 start").empty(); }, 60));
  ASSERT_TRUE(frames_until([] { return work()->sub_ctrl_ts && work()->sub_ctrl_ts->work &&
                                       static_cast<RUV_BOOK_WORK*>(work()->sub_ctrl_ts->work)->proc >= 2; }, 10));
  const auto* list = static_cast<RUV_BOOK_WORK*>(work()->sub_ctrl_ts->work);
  EXPECT_EQ(list->column * 10 + list->row, 2);
}

// The page left, or the whole menu ended, at each frame of its start while
// the picture is being read: every loader ends, none writes into the ended
// page (the sanitizer build reads freed memory as a fault), nothing is
// shown after.
TEST_F(BookRun, LeavingWhileAReadIsPendingFreesEverythingOnce) {
  byte_bit_set(GameEnv.catalog, 1, true);
  byte_bit_set(GameEnv.catalog, 2, true);
  for (const bool whole_menu : {false, true})
    for (int at = 1; at <= 6; ++at) {
      ASSERT_NE(open_page(init_menu_38, 1), nullptr);
      for (int i = 0; i < at; ++i) frame();
      if (whole_menu) {
        DestRUV();
      } else {
        RUV_38_WORK* p = page38();
        ASSERT_NE(p, nullptr);
        p->proc = 4;  // taking keys at once
        frame(kBookCancel);
      }
      from = trace_size();
      ASSERT_TRUE(frames_until([] { return ruv_38_loaders_alive() == 0; }, 60)) << whole_menu << " " << at;
      EXPECT_TRUE(lines("catalogue picture 1 loaded").empty()) << whole_menu << " " << at;
      if (ruv_ts) DestRUV();
      ASSERT_TRUE(frames_until([] { return ruv_ts == nullptr; }, 60));
      for (int i = 0; i < 3; ++i) frame();
    }
}

// Damaged pictures on the disc: a compressed one whose data does not decode
// and a plain one cut short keep the placeholder, and the page keeps no
// picture data.
TEST_F(BookRun, DamagedPicturesKeepThePlaceholder) {
  const std::filesystem::path pics = std::filesystem::path(g_host_options.disc) / "menu/ruv/catalog";
  {
    std::vector<char> sl(std::filesystem::file_size(pics / "catalog_001.dat"));
    std::ifstream(pics / "catalog_001.dat", std::ios::binary).read(sl.data(), std::streamsize(sl.size()));
    for (size_t i = 16; i < sl.size(); ++i) sl[i] = char(0xA5 ^ i);
    std::ofstream(pics / "catalog_001.dat", std::ios::binary | std::ios::trunc).write(sl.data(), std::streamsize(sl.size()));
    std::filesystem::resize_file(pics / "catalog_002.dat", 40);
  }
  byte_bit_set(GameEnv.catalog, 1, true);
  byte_bit_set(GameEnv.catalog, 2, true);
  ASSERT_NE(open_page(init_menu_38, 1), nullptr);
  ASSERT_TRUE(frames_until([this] { return !lines("catalogue picture 1 ").empty(); }, 120));
  ASSERT_TRUE(frames_until([] { return page38() && page38()->proc == 4 && ruv_38_loaders_alive() == 0; }, 60));
  EXPECT_EQ(lines("catalogue picture 1 "), (std::vector<std::string>{"catalogue picture 1 damaged"}));
  RUV_38_WORK* p = page38();
  EXPECT_EQ(p->data, nullptr);
  ASSERT_NE(p->spr_ctrl[2]->tex_addr, nullptr);  // the placeholder
  frame(0, 0, kBookRight);
  ASSERT_TRUE(frames_until([] { return ruv_38_loaders_alive() == 0; }, 120));
  EXPECT_EQ(lines("catalogue picture 2 ").back(), "catalogue picture 2 damaged");
  EXPECT_EQ(p->data, nullptr);
  EXPECT_NE(p->spr_ctrl[2]->tex_addr, nullptr);
}
