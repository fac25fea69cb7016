// The load page (menu mode 37): where its cursor starts, what it refuses,
// a failed and a completed read; the settings the first scene after a load
// re-applies; hostile slots on both pages.
#include <gtest/gtest.h>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>
#include "engine/vq_alloc.h"
#include "platform/snd_if.h"
#include "tests/ui/save_pages_fixture.h"
#include "ui/ruv_data.h"

namespace {
using LoadPage = SavePages;

// The newest save (the largest counter) takes the cursor, slot 0 when
// there is none.
TEST_F(LoadPage, TheCursorStartsOnTheNewestSave) {
  struct Case {
    std::vector<std::pair<int, u32>> saves;
    s32 cursor;
  } cases[] = {{{{0, 4}, {2, 9}, {5, 7}}, 2}, {{}, 0}};
  for (const Case& c : cases) {
    for (int s = 0; s < 8; ++s) std::filesystem::remove(host(slot_file(s)));
    for (auto [slot, cnt] : c.saves) put_mid(slot, cnt);
    ruv_ret_work* r = StartBattleMenu(37, 0);
    ASSERT_TRUE(until_input());
    EXPECT_EQ(page()->cursor, c.cursor);
    EXPECT_EQ(text(0), "ロード");
    EXPECT_EQ(text(17), "旅のきろくを　えらんでください");
    const size_t at = trace_size();
    key(kCancel);
    // The load page's close is silent and shows nothing again (alpha 0).
    bool shown_again = false;
    for (int i = 0; i < 900 && r->ret == 0; ++i) {
      const auto* w = ruv_ts ? static_cast<const _RUV_WORK*>(ruv_ts->work) : nullptr;
      shown_again |= w && w->proc == 8 && w->alpha_scale > 0.0f;
      pframe();
    }
    ASSERT_EQ(r->ret, 1);
    EXPECT_FALSE(shown_again);
    EXPECT_TRUE(trace_from(at, "se play 86").empty());
    EXPECT_EQ(r->action, 0);
    for (int i = 0; i < 30; ++i) pframe();
  }
}

// A file too short to hold a headline is broken: "破損データです" and
// decide refused (84); a state-0/4 slot reads "謎". A read that fails
// shows 999032 and leaves the page selecting; a completed one reports
// 0x1 | 0x2 | 0x4, keeps the cursor and marks the load for the scene change.
TEST_F(LoadPage, RefusalsAFailedReadAndACompletedLoad) {
  put_mid(0, 4);
  static _GAME_ENV env;
  save_env_mid_game(env);
  auto cut = save_image(env);
  cut.resize(40);
  put(slot_file(3), cut);
  answer({"UA"});  // 999016: keep the broken file
  ruv_ret_work* r = StartBattleMenu(37, 0);
  ASSERT_TRUE(until_input());
  EXPECT_EQ(line(3, 2), "破損データです");
  tRECORD_slot_tbl[6].lv = TRECORD_NOROOM;
  set_save_data_info2(page(), 6);
  EXPECT_EQ(line(6, 2), "謎");
  for (int i = 0; i < 3; ++i) key(0, kDown);
  size_t at = trace_size();
  key(kDecide);
  for (int i = 0; i < 12; ++i) pframe();
  EXPECT_EQ(trace_from(at, "se play 84").size(), 1u);
  EXPECT_TRUE(trace_from(at, "load slot").empty());
  for (int i = 0; i < 3; ++i) key(0, kUp);
  nand_test_inject(NandOp::Read, NAND_RESULT_ECC_CRIT);
  const size_t from = lines().size();
  key(kDecide);
  ASSERT_TRUE(until_input());
  EXPECT_EQ(page()->proc, 4);
  EXPECT_TRUE(shown("msg start 999032 flg 0")) << testing::PrintToString(lines(from));
  EXPECT_EQ(r->action, 0);
  EXPECT_EQ(Loaded_flag, 0);
  key(kDecide);
  ASSERT_TRUE(closes(r));
  EXPECT_EQ(r->action, 1);
  EXPECT_EQ(r->act_type & 7, 7);
  EXPECT_EQ(saveload_cur_pos, 0);
  EXPECT_EQ(Loaded_flag, 1);
  EXPECT_EQ(LoadGameEnv.headline.save_cnt, 4u);
}

// The first scene after a load: volumes and sound mode from the loaded
// options (out-of-range options held to their range), the wallpaper pack
// of opt_bg_type + 1 read unless it is the one loaded, the saved music
// (bgm_no - 1) or silence for none; a second change does nothing.
TEST_F(LoadPage, TheFirstSceneAfterALoadReappliesTheSettings) {
  struct Case {
    s8 bg_type, vol_bgm;
    s32 bgm_no;
    const char* wall;  // the pack read, or null: none
    s32 ret, playing;
  } cases[] = {
      {2, 5, 5, "ruv_wall03.dat", 1, 4},
      {2, 5, 5, nullptr, 1, 4},  // pack 3 already in
      {0, 11, -1, "ruv_wall01.dat", 1, -1},
      {127, -1, 0, "ruv_wall01.dat", 0, -2},  // opt_bg_type out of range: 0
  };
  for (const Case& c : cases) {
    if (!c.wall) ruv_wall_read(3);
    else ruv_wall_read(9);  // another pack in
    GameEnv.opt_bg_type = c.bg_type;
    GameEnv.opt_vol_bgm = c.vol_bgm;
    GameEnv.opt_vol_se = c.vol_bgm;
    GameEnv.bgm_no = c.bgm_no;
    PlayBgm(2);
    Loaded_flag = 1;
    const size_t at = trace_size();
    EXPECT_EQ(LoadedFirstMapChangeFunc(), c.ret) << c.bg_type;
    EXPECT_EQ(Loaded_flag, 0);
    const auto reads = trace_from(at, "ruv wallpaper ");
    if (c.wall) {
      ASSERT_EQ(reads.size(), 1u) << c.bg_type;
      EXPECT_NE(reads[0].find(c.wall), std::string::npos) << reads[0];
      EXPECT_NE(ruv_wall_data, nullptr);
    } else {
      EXPECT_TRUE(reads.empty());
    }
    EXPECT_EQ(GetCurrentBgmNo(), c.playing == -2 ? 2 : c.playing) << c.bg_type;
    EXPECT_EQ(GameEnv.bgm_no, 0);
    EXPECT_EQ(LoadedFirstMapChangeFunc(), 0);
    frame();
    frame();
    frame();
  }
}
}  // namespace

namespace {
// A settings change saved through the save page and loaded through the load
// page: the loaded record made the game state (as the scene change does),
// the first scene after it gives back the saved volumes and reads the saved
// wallpaper's pack over the one worn before the load.
TEST_F(LoadPage, SavedSettingsComeBackWithTheFirstSceneAfterTheLoad) {
  GameEnv.opt_vol_bgm = 2;
  GameEnv.opt_vol_se = 7;
  GameEnv.opt_bg_type = 2;
  saveload_cur_pos = 5;
  ruv_ret_work* r = StartBattleMenu(36, 0);
  ASSERT_TRUE(until_input());
  key(kDecide);
  ASSERT_TRUE(until_input());
  key(kCancel);
  ASSERT_TRUE(closes(r));
  for (int i = 0; i < 30; ++i) pframe();
  // Other settings in play when the game is loaded.
  GameEnv.opt_vol_bgm = 9;
  GameEnv.opt_vol_se = 1;
  GameEnv.opt_bg_type = 0;
  ruv_wall_read(1);
  r = StartBattleMenu(37, 0);
  ASSERT_TRUE(until_input());
  EXPECT_EQ(page()->cursor, 5);
  key(kDecide);
  ASSERT_TRUE(closes(r));
  ASSERT_EQ(Loaded_flag, 1);
  for (int i = 0; i < 30; ++i) pframe();
  static _GAME_ENV loaded;
  loaded = LoadGameEnv;
  GameEnv = loaded;
  const size_t at = trace_size();
  LoadedFirstMapChangeFunc();
  const auto applied = trace_from(at, "loaded settings");
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].rfind("loaded settings snd 0 bgm 2 se 7 wall 3 (had 1)", 0), 0u) << applied[0];
  EXPECT_EQ(trace_from(at, "bgm master"), std::vector<std::string>{"bgm master 0.28"});
  EXPECT_EQ(trace_from(at, "se master"), std::vector<std::string>{"se master 0.84"});
  const auto reads = trace_from(at, "ruv wallpaper ");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_NE(reads[0].find("ruv_wall03.dat"), std::string::npos) << reads[0];
  EXPECT_EQ(ruv_wall_number(), 3);
  for (int i = 0; i < 3; ++i) pframe();
}

// Hostile headlines from flash: party ids outside 1..19 show no member
// (name, icon and label hidden), a day beyond the counter's range, a
// scene name without its end, a version that is no number and the largest
// counter are shown without harm on both pages.
TEST_F(LoadPage, HostileHeadlinesShowNoMemberAndNothingOutsideTheirBytes) {
  static _GAME_ENV env;
  save_env_mid_game(env);
  _GAME_HEADLINE& h = env.headline;
  h.party_id[0] = -1;
  h.party_id[1] = 20;
  h.party_id[2] = 127;
  game_day_set(h, 1023);
  std::memset(h.fld_fname, 'x', sizeof h.fld_fname);
  h.save_data_ver = std::numeric_limits<float>::quiet_NaN();
  h.save_cnt = 0xffffffffu;
  put(slot_file(4), save_image(env));
  for (s32 mode : {36, 37}) {
    ruv_ret_work* r = StartBattleMenu(mode, 0);
    ASSERT_TRUE(until_input()) << mode;
    RUV_SAVELOAD_WORK* p = page();
    if (mode == 37) {
      EXPECT_EQ(p->cursor, 4);
    }
    while (page()->cursor != 4) key(0, kDown);
    EXPECT_EQ(line(4, 2), "") << mode;  // no first member
    for (s32 k = 0; k < 3; ++k) {
      EXPECT_EQ(text(p->o + 4 + k), "") << mode << " member " << k;
      EXPECT_EQ(p->spr_ctrl[p->o + 8 + k]->inf.alpha_max, 0.0f) << mode;
      EXPECT_EQ(p->fnt_ctrl[p->o + 7 + k]->inf.alpha_max, 0.0f) << mode;
    }
    key(kCancel);
    ASSERT_TRUE(closes(r)) << mode;
    for (int i = 0; i < 30; ++i) pframe();
  }
  // A loaded game's options outside their ranges.
  for (s8 v : {s8(-1), s8(11), s8(127)}) {
    GameEnv.opt_snd_mode = GameEnv.opt_vol_bgm = GameEnv.opt_vol_se = GameEnv.opt_bg_type = v;
    GameEnv.bgm_no = 0;
    Loaded_flag = 1;
    EXPECT_EQ(LoadedFirstMapChangeFunc(), 0) << int(v);
    EXPECT_EQ(ruv_wall_number(), 1) << int(v);
  }
}
}  // namespace

namespace {
// Opened as the top menu's page (mode 0) the page reads the chosen slot
// and fades out whatever the result: no report, no mark, no cursor kept.
TEST_F(LoadPage, FromTheTopMenuItReadsAndFadesOutReportingNothing) {
  put_mid(2, 9);
  ruv_ret_work* r = StartBattleMenu(37, 0);
  ASSERT_TRUE(until_input());
  page()->w->mode = 0;  // as the top menu starts it
  const size_t at = trace_size();
  key(kDecide);
  for (int i = 0; i < 300 && page(); ++i) pframe();
  ASSERT_EQ(page(), nullptr);
  EXPECT_EQ(trace_from(at, "load slot 2: 1").size(), 1u);
  EXPECT_EQ(LoadGameEnv.headline.save_cnt, 9u);
  EXPECT_EQ(r->action, 0);
  EXPECT_EQ(r->act_type, 0);
  EXPECT_EQ(Loaded_flag, 0);
  EXPECT_EQ(saveload_cur_pos, 0);
}
}  // namespace

namespace {
// Every alpha factor the menu's objects and the bottom bar's saved state
// point at.
std::vector<const f32*> menu_scales(const _RUV_WORK* w) {
  std::vector<const f32*> out;
  auto add = [&](const auto* const* objs, size_t n) {
    for (size_t k = 0; k < n; ++k)
      if (objs[k]) out.push_back(objs[k]->inf.alpha_scale);
  };
  add(w->spr_ctrl, std::size(w->spr_ctrl));
  add(w->spr_ctrl2, std::size(w->spr_ctrl2));
  add(w->fnt_ctrl, std::size(w->fnt_ctrl));
  add(w->fnt_ctrl2, std::size(w->fnt_ctrl2));
  add(w->fnt_ctrl5, std::size(w->fnt_ctrl5));
  return out;
}

// A page that ends leaves none of the menu's objects on its own alpha
// factor, which is freed with its work: the save and load pages of the
// direct modes hand the main parts back to the menu's factor, and a page
// that handed them over but ends outside a direct mode (the load page
// turned into the top menu's) has them taken back for it.
TEST_F(LoadPage, AnEndedPageLeavesNoObjectOnItsFreedFactor) {
  struct Case {
    s32 mode;
    bool top;
  } cases[] = {{36, false}, {37, false}, {37, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + 100 * c.top);
    ruv_ret_work* r = StartBattleMenu(c.mode, 0);
    ASSERT_TRUE(until_input());
    RUV_SAVELOAD_WORK* p = page();
    _RUV_WORK* w = p->w;
    ASSERT_EQ(w->spr_ctrl[1]->inf.alpha_scale, &p->alpha_scale) << "the main parts take the page's factor";
    if (c.top) w->mode = 0;
    const auto lo = reinterpret_cast<std::uintptr_t>(p), hi = lo + vq_block_size(p);
    key(kCancel);
    for (int i = 0; i < 60 && page(); ++i) pframe();
    ASSERT_EQ(page(), nullptr);
    for (const f32* s : menu_scales(w)) {
      const auto a = reinterpret_cast<std::uintptr_t>(s);
      EXPECT_FALSE(a >= lo && a < hi) << "an object still reads the ended page's work";
    }
    EXPECT_EQ(w->spr_ctrl[1]->inf.alpha_scale, &w->alpha_scale);
    if (c.top) {  // the top menu comes back: cancel closes it
      for (int i = 0; i < 30; ++i) pframe();
      pframe(kCancel);
    }
    ASSERT_TRUE(closes(r));
    for (int i = 0; i < 30; ++i) pframe();
  }
}
}  // namespace
