// The save and load pages on the real start-up, message window and save
// layer: the menu opened in mode 36 or 37 on a field whose map-flag row
// names "tst01", flash memory of the test's own. The window's questions
// are answered as the save layer's tests answer them; the page's own keys
// go in on frames when no window wants the pad.
#pragma once
#include <cstring>
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "menu/ruv_if.h"
#include "menu/ruv_saveload.h"
#include "sdk/pad.h"
#include "tests/platform/test_record_fixture.h"
#include "ui/ruv_main.h"

class SavePages : public RecordTest {
 public:
  void SetUp() override {
    RecordTest::SetUp();
    ruv_main_test_reset();
    std::memset(row_, 0, sizeof row_);
    auto* r = reinterpret_cast<MAPFLAG_PARAM_SHEET_TAG*>(row_);
    std::strcpy(r->fld_file, "tst01");
    std::strcpy(r->fld_name, "ためしの");
    std::strcpy(r->fld_name2, "むら");
    slot_.map_flag = row_;
    CurrentFld = &slot_;
    party({1, 2, 3});
    save_count = 0;
    saveload_cur_pos = 0;
    Loaded_flag = 0;
  }
  void TearDown() override {
    if (ruv_ts) DestRUV();
    frame();
    CurrentFld = nullptr;
    Player1 = nullptr;
    pad_test_reset_ports();
    RecordTest::TearDown();
  }
  static void party(std::initializer_list<s32> ids) {
    s32 k = 0;
    for (s32& p : GameEnv.party_id) p = 0;
    for (s32 id : ids) GameEnv.party_id[k++] = id;
    for (s32 id = 1; id <= 3; ++id) {
      GameEnv.pc_param_work[id].save.lv = 4 + id;
      pc_param_update(id);
    }
    GameEnv.headline.playtime = 900;
  }
  // One frame: the window's answer when it asks or waits, else the keys.
  static void pframe(u32 trg = 0, u32 rpt = 0) {
    u32 t, r;
    next_input(t, r);
    if (msg_wnd_work || t || r) trg = t, rpt = r;
    frame(trg, 0, rpt);
    if (each_frame_) each_frame_();
    while (tNAND_ThreadStep()) {
    }
    fs_yield_frame();
  }
  static RUV_SAVELOAD_WORK* page() {
    auto* w = ruv_ts ? static_cast<_RUV_WORK*>(ruv_ts->work) : nullptr;
    return w && w->sub_ctrl_ts ? static_cast<RUV_SAVELOAD_WORK*>(w->sub_ctrl_ts->work) : nullptr;
  }
  // Frames until the page takes keys (select or the overwrite question)
  // with no window open.
  static bool until_input(int max = 900) {
    for (int i = 0; i < max; ++i) {
      const RUV_SAVELOAD_WORK* p = page();
      if (p && (p->proc == 4 || p->proc == 5) && !msg_wnd_work) return true;
      pframe();
    }
    return false;
  }
  // The page's next keys, once it takes them.
  static void key(u32 trg, u32 rpt = 0) {
    ASSERT_TRUE(until_input());
    pframe(trg, rpt);
  }
  static bool closes(ruv_ret_work* r, int max = 900) {
    for (int i = 0; i < max && r->ret == 0; ++i) pframe();
    return r->ret == 1;
  }
  // The text of slot line s's text k, or of page text k (page numbering).
  static std::string line(s32 s, s32 k) {
    const _EASY_FNT* f = page()->fnt_ctrl2[4 * s + k];
    return f && f->str ? f->str : "";
  }
  static std::string text(s32 k) {
    const _EASY_FNT* f = page()->fnt_ctrl[k];
    return f && f->str ? f->str : "";
  }
  // A slot file of the mid game with this counter, version and party.
  void put_mid(int slot, u32 save_cnt, float ver = GAME_SAVE_DATA_VER) {
    static _GAME_ENV env;
    save_env_mid_game(env);
    env.headline.save_cnt = save_cnt;
    env.headline.save_data_ver = ver;
    put(slot_file(slot), save_image(env));
  }
  // The headline of slot s as written.
  _GAME_HEADLINE headline(int slot) {
    static _GAME_ENV env;
    const auto bytes = get(slot_file(slot));
    if (bytes.size() != GAME_ENV_SIZE) return {};
    game_env_from_image(bytes.data(), env);
    return env.headline;
  }
  static constexpr u32 kDecide = 0x8, kCancel = 0x10, kUp = 0x1100, kDown = 0x2200;
  u8 row_[sizeof(MAPFLAG_PARAM_SHEET_TAG)];
  _FLD_SLOT slot_{};
};
