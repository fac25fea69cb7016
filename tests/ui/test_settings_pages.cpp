// The settings page (44), the first-start dialog and the secret key page
// (41) on the real start-up with the disc's menu pack, sheets and
// messages, driven frame by frame: sliders and master volumes, the
// wallpaper row's wrap, wait and loads, the dialog's result and its second
// start, the key list's view, knob and exchanges, and what hostile option
// bytes, key counts and wallpaper packs leave them doing.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "menu/ruv_41.h"
#include "menu/ruv_44.h"
#include "menu/ruv_first_start.h"
#include "platform/snd_if.h"
#include "tests/ui/msg_fixture.h"
#include "tools/disc/menu.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/sl_writer.h"
#include "ui/n_message.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"

namespace {
constexpr u32 kA = 0x8, kB = 0x10, kUp = 0x1100, kDown = 0x2200, kLeft = 0x4400, kRight = 0x8800;

class SettingsPages : public MsgTest {
 public:
  _RUV_WORK w{};
  size_t from = 0;
  void SetUp() override {
    MsgTest::SetUp();
    from = trace_size();
  }
  void TearDown() override {
    close_page();
    MsgTest::TearDown();
  }
  template <class P>
  P* page() {
    return w.sub_ctrl_ts ? static_cast<P*>(w.sub_ctrl_ts->work) : nullptr;
  }
  _SETTING_WORK* p44() { return page<_SETTING_WORK>(); }
  _KEY_EXCHANGE_WORK* p41() { return page<_KEY_EXCHANGE_WORK>(); }
  // The page started as the menu starts it, then frames until it takes
  // input (state `input`).
  template <class P>
  void open(_TsSys* (*init)(_RUV_WORK*), s32 input) {
    w = {};
    w.flg |= RUV_FLG_PAGE;
    w.sub_ctrl_ts = init(&w);
    ASSERT_NE(w.sub_ctrl_ts, nullptr);
    ASSERT_TRUE(frames_until([&] { return page<P>() && page<P>()->proc == input; }));
  }
  void close_page() {
    if (!w.sub_ctrl_ts) return;
    frame(kB);
    frames_until([&] { return w.sub_ctrl_ts == nullptr; }, 120);
    if (w.sub_ctrl_ts) TsDoneOne(w.sub_ctrl_ts);
    w.sub_ctrl_ts = nullptr;
  }
  std::vector<std::string> lines(const std::string& prefix) { return trace_from(from, prefix); }
  // Number of a slider's ten segments showing the full picture.
  static s32 filled(_EASY_SPR* const* seg) {
    s32 n = 0;
    for (s32 k = 0; k < RUV_SLIDER_SEGS; ++k) n += seg[k] && seg[k]->spr.uw == 64;
    return n;
  }
};

TEST_F(SettingsPages, SlidersVolumesOutputModeDecideAndCancel) {
  struct Case {
    const char* what;
    s8 bgm;
    u32 key;
    s32 value, filled;
    const char* master;
  };
  const Case cases[] = {
      {"left from 1: nothing filled, master 0", 1, kLeft, 0, 0, "bgm master 0.00"},
      {"right from 9: all ten filled, master 1", 9, kRight, 10, 10, "bgm master 1.00"},
      {"right on 10 wraps to 0", 10, kRight, 0, 0, "bgm master 0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameEnv.opt_vol_bgm = c.bgm;
    GameEnv.opt_snd_mode = 1;  // surround: any change applies library mode 3
    SndSetOutPutMode(0);
    open<_SETTING_WORK>(init_menu_44, 3);
    from = trace_size();
    frame(kA);  // decide does nothing here
    EXPECT_EQ(p44()->proc, 3);
    EXPECT_EQ(GameEnv.opt_vol_bgm, c.bgm);
    frame(0, 0, c.key);
    EXPECT_EQ(GameEnv.opt_vol_bgm, c.value);
    EXPECT_EQ(filled(p44()->spr_ctrl2), c.filled);
    EXPECT_EQ(lines("bgm master"), std::vector<std::string>{c.master});
    EXPECT_EQ(SndGetOutPutMode(), 3);
    // Another row, then cancel: both changes stay.
    frame(0, 0, kDown), frame(), frame(0, 0, kRight), frame();
    EXPECT_EQ(lines("se master").size(), 2u);  // every change sets both
    const s8 se = GameEnv.opt_vol_se;
    close_page();
    EXPECT_EQ(GameEnv.opt_vol_bgm, c.value);
    EXPECT_EQ(GameEnv.opt_vol_se, se);
  }
}

TEST_F(SettingsPages, WallpaperRowWrapsWaitsAndLoads) {
  GameEnv.item[238] = 1;  // wallpaper 2 from the bag
  GameEnv.item[246] = 1;  // wallpaper 10
  // wallpaper 4 carried by the first member as a battle item
  GameEnv.party_id[0] = 1;
  GameEnv.pc_param_work[1].save.equip.btl_item[5][0] = 240;
  EXPECT_EQ(ruv_44_wall_flags(), 1 | 2 | 8 | 512);
  GameEnv.opt_bg_type = 0;
  open<_SETTING_WORK>(init_menu_44, 3);
  frame(0, 0, kUp), frame();  // row 0 up wraps to the wallpaper row
  ASSERT_EQ(p44()->row, RUV_44_WALL_ROW);
  frame(0, 0, kLeft);  // left on "１" goes to the highest unlocked
  EXPECT_EQ(GameEnv.opt_bg_type, 9);
  frame(0, 0, kRight);  // right on "１０" wraps to "１"
  EXPECT_EQ(GameEnv.opt_bg_type, 0);
  // Held right: 2, 4, 10, 1, 2 ... a new value every frame loads nothing.
  for (s32 i = 0; i < 10; ++i) frame(0, 0, kRight);
  EXPECT_EQ(GameEnv.opt_bg_type, 3);
  EXPECT_TRUE(lines("menu settings wallpaper").empty());
  EXPECT_EQ(p44()->wall_wait, 1);
  // Standing: the 13th frame starts the load.
  for (s32 i = 0; i < 11; ++i) frame();
  EXPECT_EQ(p44()->wall_wait, 12);
  EXPECT_EQ(p44()->draw_wall_no, 0);
  ASSERT_TRUE(frames_until([&] { return p44()->draw_wall_no == 3; }, 60));
  EXPECT_EQ(lines("menu settings wallpaper"), std::vector<std::string>{"menu settings wallpaper 4 loaded"});
  EXPECT_EQ(ruv_wall_number(), 4);
  // Leaving the row loads at once.
  frame(0, 0, kLeft);  // 2
  frame(0, 0, kDown);
  ASSERT_TRUE(frames_until([&] { return p44()->draw_wall_no == 1; }, 60));
  EXPECT_EQ(ruv_wall_number(), 2);
  // Closing loads at once: back to the row, "１", cancel.
  frame(0, 0, kUp), frame(), frame(0, 0, kLeft);
  EXPECT_EQ(GameEnv.opt_bg_type, 0);
  frame(kB);
  ASSERT_TRUE(frames_until([&] { return w.sub_ctrl_ts == nullptr; }, 120));
  EXPECT_EQ(ruv_wall_number(), 1);
  EXPECT_EQ(lines("menu settings wallpaper").size(), 3u);
}

TEST_F(SettingsPages, HostileOptionBytesAreHeldIntoTheirRanges) {
  struct Case {
    s8 v;
    s8 want[RUV_44_ROWS];
  };
  const Case cases[] = {
      {-1, {0, 0, 0, 0, 0, 0, 0}},
      {11, {10, 10, 10, 2, 2, 1, 9}},
      {127, {10, 10, 10, 2, 2, 1, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.v));
    for (s32 r = 0; r < RUV_44_ROWS; ++r) *ruv_44_option(r) = c.v;
    open<_SETTING_WORK>(init_menu_44, 3);
    for (s32 r = 0; r < RUV_44_ROWS; ++r) EXPECT_EQ(*ruv_44_option(r), c.want[r]) << r;
    frame(0, 0, kLeft);  // a step from the held value stays in range
    EXPECT_EQ(GameEnv.opt_vol_bgm, c.want[0] == 0 ? 10 : 9);
    close_page();
    for (s32 r = 0; r < 3; ++r) *ruv_44_option(r) = c.v;
    ASSERT_NE(FarstStartSetting(), nullptr);
    for (s32 r = 0; r < 3; ++r) EXPECT_EQ(*ruv_44_option(r), c.want[r]) << r;
    ASSERT_TRUE(frames_until([] { return FarstStartSettingWork && static_cast<_FARST_SETTING_WORK*>(FarstStartSettingWork->work)->proc == 3; }));
    frame(kB);
    ASSERT_TRUE(frames_until([] { return FarstStartSettingWork == nullptr; }));
  }
}

// ruv_44_change_wall run in a task on a page work holding only the
// preview, over wallpaper files written into the test's disc copy.
TEST_F(SettingsPages, DamagedAndMissingWallpaperPacksKeepTheWallpaper) {
  namespace fs = std::filesystem;
  const fs::path disc = g_host_options.disc;
  const std::vector<u8> good = menu_wall_file(5);
  std::vector<u8> bad_sld = sl01_encode(good);
  for (size_t i = 16; i < bad_sld.size(); ++i) bad_sld[i] ^= 0x5a;
  std::vector<u8> no_tpl = pack_build({{"wallpaper05.tpl", std::vector<u8>(64, 0x11)}});
  struct Case {
    const char* what;
    bool write;
    std::vector<u8> bytes;
    bool loaded;
  };
  const Case cases[] = {
      {"missing", false, {}, false},
      {"empty", true, {}, false},
      {"no pack", true, std::vector<u8>(200, 0x7f), false},
      {"stored pack truncated", true, std::vector<u8>(good.begin(), good.begin() + 40), false},
      {"compressed stream damaged", true, bad_sld, false},
      {"pack without its picture", true, pack_build({{"other.tpl", std::vector<u8>(64, 1)}}), false},
      {"picture no texture", true, no_tpl, false},
      {"compressed and sound", true, sl01_encode(good), true},
  };
  static _SETTING_WORK p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(disc / "menu/ruv/ruv_wall05.dat");
    if (c.write) disc_write_file(disc, "menu/ruv/ruv_wall05.dat", c.bytes);
    in_task([] { ruv_wall_read(1); });
    void* before = ruv_wall_data;
    p = {};
    p.spr_ctrl[3] = ruv_spr_make(&spr_tbl_44[3], nullptr);
    GameEnv.opt_bg_type = 4;
    from = trace_size();
    in_task([] { EXPECT_EQ(ruv_44_change_wall(&p), 4); });
    EXPECT_EQ(lines("menu settings wallpaper"),
              std::vector<std::string>{c.loaded ? "menu settings wallpaper 5 loaded" : "menu settings wallpaper 5 kept"});
    EXPECT_EQ(ruv_wall_number(), c.loaded ? 5 : 1);
    if (!c.loaded) {
      EXPECT_EQ(ruv_wall_data, before);
    }
    EXPECT_EQ(p.spr_ctrl[3]->inf.alpha_max, 0.0f);
    ruv_spr_free_all(p.spr_ctrl, 6);
  }
}

TEST_F(SettingsPages, FirstStartDialogResultsAndSecondStart) {
  GameEnv.opt_vol_bgm = 5;
  GameEnv.opt_vol_se = 5;
  _TsSys* t = FarstStartSetting();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GetFarstStartSettingStat(), 0);
  EXPECT_EQ(FarstStartSetting(), nullptr);  // refused while one runs
  EXPECT_EQ(count_trace("Error!! FarstStartSetting"), 1);
  EXPECT_EQ(FarstStartSettingWork, t);
  auto* d = static_cast<_FARST_SETTING_WORK*>(t->work);
  ASSERT_TRUE(frames_until([&] { return d->proc == 3; }));
  frame(0, 0, kRight), frame(), frame(0, 0, kDown), frame(), frame(0, 0, kLeft), frame();
  EXPECT_EQ(GameEnv.opt_vol_bgm, 6);
  EXPECT_EQ(GameEnv.opt_vol_se, 4);
  frame(kB);
  EXPECT_EQ(GetFarstStartSettingStat(), -1);
  ASSERT_TRUE(frames_until([] { return FarstStartSettingWork == nullptr; }));
  EXPECT_EQ(GetFarstStartSettingStat(), -1);  // kept after the end
  EXPECT_EQ(GameEnv.opt_vol_bgm, 6);          // and so are the volumes
  EXPECT_EQ(GameEnv.opt_vol_se, 4);
  // A new start reads 0 until chosen; decide gives 1, kept after the end.
  t = FarstStartSetting();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GetFarstStartSettingStat(), 0);
  d = static_cast<_FARST_SETTING_WORK*>(t->work);
  ASSERT_TRUE(frames_until([&] { return d->proc == 3; }));
  EXPECT_EQ(GetFarstStartSettingStat(), 0);
  frame(kA);
  ASSERT_TRUE(frames_until([] { return FarstStartSettingWork == nullptr; }));
  EXPECT_EQ(GetFarstStartSettingStat(), 1);
  EXPECT_EQ(lines("first start setting result"),
            (std::vector<std::string>{"first start setting result -1", "first start setting result 1"}));
}

// The disc's code rows: 7 and 8 "ひらけごま" (薬草 for 3; 石 at no price),
// 9 そらのかぎ (薬草 1), 10 ほしのかぎ (薬草 2), 11 つきのかぎ (薬草 1,
// 壁紙４ 3), 12 たいようのかぎ (薬草 1, 石 99, 壁紙４ 100), 13 なぞのかぎ
// (an unknown item, 薬草 at -5, 石 1). Keys 1..6 have no row.
class KeyPage : public SettingsPages {
 public:
  void keys(std::initializer_list<std::pair<s32, s32>> held) {
    std::memset(GameEnv.secret_key, 0, sizeof GameEnv.secret_key);
    for (auto [id, n] : held) GameEnv.secret_key[id] = s8(n);
  }
  // Frames answering each message (yes to a question) until the window
  // has gone and the page takes keys again.
  void talk_through() {
    for (int i = 0; i < 900; ++i) {
      if (i > 2 && !msg_wnd_work && p41() && (p41()->proc == RUV_41_LIST || p41()->proc == RUV_41_ITEMS)) return;
      const _MSG_WND_WORK* wnd = msg_wnd_work;
      const _MSG_WORK* m = msg_work;
      const bool box = wnd && (wnd->flg & MSG_WND_CHOICE_OPEN) && wnd->proc == 0;
      const bool page_wait = m && (m->wait_mode == 1 || ((m->flg & MSG_PAGE_DONE) && m->msg_stack_num > 0));
      frame(box || page_wait ? kA : 0);
    }
    ADD_FAILURE() << "the page never took keys again";
  }
  static std::string s(const char* p) { return p ? p : ""; }
};

TEST_F(KeyPage, ListsKnobOffersAndRefusals) {
  struct Case {
    const char* what;
    std::vector<std::pair<s32, s32>> held;
    s32 downs;
    s32 num, knob, offers;
    const char* count0;
  };
  const Case cases[] = {
      {"no keys: no arrow, no highlight", {}, 0, 0, 167, 0, ""},
      {"nine kinds: a knob shorter than the rail", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {9, 1}, {10, 1}, {11, 1}}, 0, 9, 148, 0, "１"},
      {"three offers, a price above 99 shown whole", {{12, 5}}, 0, 1, 167, 3, "５"},
      {"an unknown item and a negative price left out", {{13, 1}}, 0, 1, 167, 1, "１"},
      {"hostile counts: -1 not held, 100 and 127 shown whole", {{9, -1}, {10, 100}, {11, 127}}, 0, 2, 167, 1, "１００"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(GameEnv.secret_key, 0, sizeof GameEnv.secret_key);
    for (auto [id, n] : c.held) GameEnv.secret_key[id] = s8(n);
    open<_KEY_EXCHANGE_WORK>(init_menu_41, RUV_41_LIST);
    _KEY_EXCHANGE_WORK* p = p41();
    EXPECT_EQ(p->num, c.num);
    EXPECT_EQ(s32(p->spr_ctrl[4]->spr.size[1] * 2.0f), c.knob);
    EXPECT_EQ(p->item_num, c.offers);
    EXPECT_EQ(s(p->fnt_data[0]), c.count0);
    EXPECT_EQ(p->spr_ctrl[11]->inf.alpha_max, c.num ? 255.0f : 0.0f);
    EXPECT_EQ(p->spr_ctrl[12]->inf.alpha_max, c.num ? 255.0f : 0.0f);
    frame(kA);  // nothing to choose (no key, or a key offering nothing)
    EXPECT_EQ(p41()->proc, c.offers ? RUV_41_ITEMS : RUV_41_LIST);
    if (c.offers) frame(kB), frame();
    close_page();
  }
  // The three offers of たいようのかぎ: 薬草 1, 石 99, 壁紙４ 100.
  keys({{12, 5}});
  open<_KEY_EXCHANGE_WORK>(init_menu_41, RUV_41_LIST);
  EXPECT_EQ(s(p41()->item_name[0]), "薬草");
  EXPECT_EQ(s(p41()->fnt_price[1]), "９９");
  EXPECT_EQ(s(p41()->fnt_price[2]), "１００");
  EXPECT_EQ(p41()->offer[2].item, 240);
}

TEST_F(KeyPage, ExchangesShortBagFullAndTheLastKey) {
  // Short: 壁紙４ costs 3 of one key: message 720037, nothing changes.
  keys({{11, 1}});
  GameEnv.item[240] = 0;
  open<_KEY_EXCHANGE_WORK>(init_menu_41, RUV_41_LIST);
  frame(kA), frame(), frame(0, 0, kDown), frame();
  EXPECT_EQ(p41()->item, 1);
  from = trace_size();
  frame(kA);
  talk_through();
  EXPECT_EQ(lines("msg start 720037").size(), 1u);
  EXPECT_EQ(GameEnv.secret_key[11], 1);
  EXPECT_EQ(GameEnv.item[240], 0);
  EXPECT_EQ(p41()->proc, RUV_41_ITEMS);
  close_page();
  // 99 in the bag: refused without a message.
  keys({{10, 5}});
  GameEnv.item[1] = 99;
  open<_KEY_EXCHANGE_WORK>(init_menu_41, RUV_41_LIST);
  frame(kA), frame();
  from = trace_size();
  frame(kA), frame(), frame();
  EXPECT_TRUE(lines("msg start").empty());
  EXPECT_EQ(GameEnv.secret_key[10], 5);
  EXPECT_EQ(GameEnv.item[1], 99);
  close_page();
  // The last key of the last row of a scrolled list: a price equal to the
  // count empties it and the view scrolls back by one.
  keys({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {9, 3}, {10, 1}, {12, 1}});
  GameEnv.item[1] = 0;
  open<_KEY_EXCHANGE_WORK>(init_menu_41, RUV_41_LIST);
  for (s32 i = 0; i < 8; ++i) frame(0, 0, kDown), frame();
  ASSERT_EQ(p41()->offset, 1);
  ASSERT_EQ(p41()->row, 7);
  ASSERT_EQ(ruv_41_key(p41()), 12);
  from = trace_size();
  frame(kA), frame();
  frame(kA);
  talk_through();
  EXPECT_EQ(lines("menu page 41 exchange"),
            std::vector<std::string>{"menu page 41 exchange key 12 item 1 price 1: keys 0 bag 1"});
  EXPECT_EQ(lines("msg start 720034").size(), 1u);
  EXPECT_EQ(p41()->num, 8);
  EXPECT_EQ(p41()->offset, 0);
  EXPECT_EQ(p41()->row, 7);
  EXPECT_EQ(p41()->proc, RUV_41_LIST);
  // An unscrolled list: the cursor moves up from the spent last row.
  close_page();
  keys({{9, 1}, {10, 2}});
  open<_KEY_EXCHANGE_WORK>(init_menu_41, RUV_41_LIST);
  frame(0, 0, kDown), frame();
  frame(kA), frame(), frame(kA);
  talk_through();
  EXPECT_EQ(GameEnv.secret_key[10], 0);
  EXPECT_EQ(GameEnv.item[1], 2);
  EXPECT_EQ(p41()->num, 1);
  EXPECT_EQ(p41()->row, 0);
}
}  // namespace
