// The save page (menu mode 36): the opening's chord and purge, the slot
// lines, the overwrite question, what a save writes and reports, and saves
// the flash memory interrupts.
#include <gtest/gtest.h>
#include <cmath>
#include "game/debug_menu.h"
#include "script/scp_shop.h"
#include "sdk/pad.h"
#include "tests/ui/save_pages_fixture.h"

namespace {
using SavePage = SavePages;

// The opening: L + R held deletes every save only under the developer
// switch; a slot of version 0.13 asks 999304, yes deletes all and checks
// again, no keeps it (999308).
TEST_F(SavePage, TheChordAndTheOldVersionPurge) {
  struct Case {
    const char* name;
    bool chord, wipe_switch;
    float ver;
    const char* answer;  // to 999304, or null: not asked
    bool kept;
  } cases[] = {
      {"chord, switch off", true, false, GAME_SAVE_DATA_VER, nullptr, true},
      {"chord, switch on", true, true, GAME_SAVE_DATA_VER, nullptr, false},
      {"0.13, yes", false, false, 0.13f, "A", false},
      {"0.13, no", false, false, 0.13f, "UA", true},
  };
  for (const Case& c : cases) {
    put_mid(1, 4, c.ver);
    if (c.wipe_switch) flag_bit_set(DSW_SAVE_WIPE);
    else flag_bit_clr(DSW_SAVE_WIPE);
    PadPortState lr{};
    lr.connected = true;
    lr.status.button = c.chord ? PAD_TRIGGER_L | PAD_TRIGGER_R : 0;
    pad_host_set(0, lr);
    if (c.answer) answer({c.answer});
    const size_t from = lines().size(), at = trace_size();
    ruv_ret_work* r = StartBattleMenu(36, 0);
    ASSERT_TRUE(until_input()) << c.name;
    pad_test_reset_ports();
    const auto l = lines(from);
    EXPECT_EQ(std::count(l.begin(), l.end(), "msg start 999304 flg 0"), c.answer ? 1 : 0) << c.name;
    if (c.answer) {
      EXPECT_EQ(std::count(l.begin(), l.end(), c.kept ? "msg start 999308 flg 0" : "msg start 999306 flg 0"), 1)
          << c.name;
    }
    EXPECT_EQ(trace_from(at, "menu page 45 check").size(), c.answer && !c.kept ? 2u : 1u) << c.name;
    EXPECT_EQ(exists(slot_file(1)), c.kept) << c.name;
    EXPECT_EQ(line(1, 2), c.kept ? ruv_sl_member_name(1) : "データはありません") << c.name;
    key(kCancel);
    ASSERT_TRUE(closes(r)) << c.name;
    for (int i = 0; i < 30; ++i) pframe();
  }
  flag_bit_clr(DSW_SAVE_WIPE);
}

// With every slot empty the cursor starts on saveload_cur_pos and decide
// writes at once: the headline packs the party {0, 3, 1} into {3, 1, 0}
// with levels, names the field's file, counts one above the service's
// counter; a second save in the same opening asks first and counts one
// more. Mode 36 clears the event bit of the saved stats and reports the
// save (act_type 0x2 | 0x4); the cursor is kept for the next opening.
TEST_F(SavePage, AnEmptySlotIsWrittenAtOnceAndASavedOneAfterTheQuestion) {
  party({0, 3, 1});
  Player1 = obj_create(1);
  Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY | OBJ_STAT_EVENT;
  saveload_cur_pos = 3;
  const size_t at = trace_size();
  ruv_ret_work* r = StartBattleMenu(36, 0);
  ASSERT_TRUE(until_input());
  EXPECT_EQ(page()->cursor, 3);
  EXPECT_EQ(line(3, 2), "データはありません");
  key(kDecide);
  ASSERT_TRUE(until_input());
  EXPECT_TRUE(trace_from(at, "menu page 45 overwrite").empty());
  _GAME_HEADLINE h = headline(3);
  EXPECT_EQ(h.save_cnt, 1u);
  EXPECT_EQ(h.save_data_ver, GAME_SAVE_DATA_VER);
  EXPECT_EQ((std::vector<s32>{h.party_id[0], h.party_id[1], h.party_id[2]}), (std::vector<s32>{3, 1, 0}));
  EXPECT_EQ((std::vector<s32>{h.party_lv[0], h.party_lv[1], h.party_lv[2]}), (std::vector<s32>{7, 5, 0}));
  EXPECT_STREQ(h.fld_fname, "tst01");
  EXPECT_EQ(r->act_type & 6, 6);
  EXPECT_EQ(line(3, 2), ruv_sl_member_name(3));
  static _GAME_ENV env;
  game_env_from_image(get(slot_file(3)).data(), env);
  EXPECT_EQ(env.player_obj[0].stat, OBJ_STAT_LEADER | OBJ_STAT_PARTY);
  // The slot now holds data: the question starts on "やめる".
  key(kDecide);
  EXPECT_EQ(page()->proc, 5);
  EXPECT_EQ(page()->choice, 1);
  EXPECT_EQ(page()->w->alpha_scale5, 1.0f);
  key(0, kUp);
  key(kDecide);
  ASSERT_TRUE(until_input());
  EXPECT_EQ(headline(3).save_cnt, 2u);
  EXPECT_EQ(trace_from(at, "save write slot 3").size(), 2u);
  key(kCancel);
  ASSERT_TRUE(closes(r));
  EXPECT_EQ(saveload_cur_pos, 3);
}

// A slot holding a save is kept by "やめる" and by cancel; slots of no
// file, broken or without room take decide with 78 and nothing more;
// cancelling leaves the menu's record as it started.
TEST_F(SavePage, TheQuestionsRefusalsAndCancelKeepTheSlots) {
  put_mid(0, 4);
  static _GAME_ENV cut;
  save_env_mid_game(cut);
  put(slot_file(1), save_image_corrupt(cut));  // listed with its headline
  std::filesystem::create_directory(host(slot_file(2)));  // broken
  answer({"UA"});  // 999016: keep the broken files
  ruv_ret_work* r = StartBattleMenu(36, 0);
  ASSERT_TRUE(until_input()) << testing::PrintToString(lines());
  const auto before = get(slot_file(0));
  for (u32 second : {kDecide, kCancel}) {
    key(kDecide);
    ASSERT_EQ(page()->proc, 5);
    key(second);
    EXPECT_EQ(page()->proc, 4);
    EXPECT_EQ(page()->w->alpha_scale5, 0.0f);
  }
  EXPECT_EQ(get(slot_file(0)), before);
  key(0, kDown);
  key(0, kDown);
  EXPECT_EQ(page()->cursor, 2);
  EXPECT_EQ(line(2, 2), "破損データです");
  const size_t at = trace_size();
  key(kDecide);
  for (int i = 0; i < 10; ++i) pframe();
  EXPECT_EQ(page()->proc, 4);
  EXPECT_EQ(trace_from(at, "se play 78").size(), 1u);
  EXPECT_TRUE(trace_from(at, "save fill").empty());
  // Page 45 tells a state-0/4 slot as "セーブ出来ません".
  tRECORD_slot_tbl[5].lv = TRECORD_NOROOM;
  set_save_data_info(page(), 5);
  EXPECT_EQ(line(5, 2), "セーブ出来ません");
  key(kCancel);
  ASSERT_TRUE(closes(r));
  EXPECT_EQ(r->act_type, 0);
  EXPECT_EQ(r->action, 0);
}

// Saving switched off: no check and no purge offer, every line reads
// "セーブ出来ません", the details stay empty and decide is refused (84).
TEST_F(SavePage, SavingImpossibleRefusesEverySlot) {
  startup();
  put_mid(0, 4, 0.13f);
  tRECORD_save_enable_flg = 0;
  const size_t at = trace_size(), from = lines().size();
  ruv_ret_work* r = StartBattleMenu(36, 0);
  ASSERT_TRUE(until_input());
  EXPECT_TRUE(trace_from(at, "menu page 45 check").empty());
  EXPECT_TRUE(lines(from).empty());
  for (s32 s = 0; s < 8; ++s) EXPECT_EQ(line(s, 2), "セーブ出来ません") << s;
  EXPECT_EQ(text(4), "");
  key(kDecide);
  EXPECT_EQ(trace_from(at, "se play 84").size(), 1u);
  key(kCancel);
  ASSERT_TRUE(closes(r));
}

// A field without a map-flag row saves "NO DATA"; the counter stays at
// its maximum.
TEST_F(SavePage, NoFieldRowSavesNoDataAndTheCounterStaysAtItsMaximum) {
  slot_.map_flag = nullptr;
  ruv_ret_work* r = StartBattleMenu(36, 0);
  ASSERT_TRUE(until_input());
  save_count = 0xffffffffu;
  key(kDecide);
  ASSERT_TRUE(until_input());
  EXPECT_STREQ(headline(0).fld_fname, "NO DATA");
  EXPECT_EQ(headline(0).save_cnt, 0xffffffffu);
  key(kCancel);
  ASSERT_TRUE(closes(r));
}

// Interrupted writes: the slot's write failing, a short write and its
// close failing each show 999028 with the old image whole; "no" at 999022
// writes again and the new image loads; "yes" gives up and the script's
// save call answers 0.
class InterruptedSave : public SavePages, public testing::WithParamInterface<std::pair<NandOp, s32>> {};
INSTANTIATE_TEST_SUITE_P(Faults, InterruptedSave,
                         testing::Values(std::pair{NandOp::Write, NAND_RESULT_ECC_CRIT}, std::pair{NandOp::Write, 4096},
                                         std::pair{NandOp::Close, NAND_RESULT_ECC_CRIT}));

TEST_P(InterruptedSave, KeepsTheOldImageUntilAWriteSucceeds) {
  put_mid(0, 4);
  const auto before = get(slot_file(0));
  for (bool give_up : {false, true}) {
    static s32 ret;
    ret = -1;
    script([] { ret = scp_start_save(); });
    ASSERT_TRUE(until_input()) << give_up;
    key(kDecide);
    key(0, kUp);
    nand_test_inject(GetParam().first, GetParam().second);
    answer({give_up ? "A" : "UA"});
    key(kDecide);
    ASSERT_TRUE(until_input()) << give_up;
    key(kCancel);
    ASSERT_TRUE(frames_until([] { return done_; }, 900)) << give_up;
    if (give_up) {
      EXPECT_EQ(ret, 0);
      EXPECT_EQ(get(slot_file(0)), before);
      EXPECT_EQ(load(0), 1);
      EXPECT_EQ(LoadGameEnv.headline.save_cnt, 4u);
      continue;
    }
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(headline(0).save_cnt, 5u);
    EXPECT_EQ(load(0), 1);
    EXPECT_EQ(LoadGameEnv.headline.save_cnt, 5u);
    for (int i = 0; i < 30; ++i) pframe();
    // The next attempt overwrites the new image; keep the old one to compare.
    put(slot_file(0), before);
  }
}
}  // namespace
