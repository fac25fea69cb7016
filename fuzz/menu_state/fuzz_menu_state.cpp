// Fuzzes what the menu reads of the game state: the input is a list of byte
// patches (offset u16 little-endian modulo the record's size, then the
// value) over the save image of a new game's record with three party
// members, read back through the save-image reader, over sheets made once
// by the sheet writer. Then the party list, the top menu's entries of an
// opening, and the texts of page 09 (each column, money, bank, the map's
// name) and of page 01 (each party slot and the ids around the records,
// the people rank) are built, and the held licences and the work list of
// pages 11 and 12 collected with every row's and job's texts, and the
// force list, the category pages and the equipment lists of pages 02, 02B,
// 03 and 03B built for every party slot; every buffer
// is checked for its terminator and every listed entry for its range. The
// bag is listed in each sort order and its rows' texts built at every
// scroll; each member's slots collected in both forms with their details;
// each member's change record diffed against the base record's; the
// move-pack sheet's row count taken from the input and every page filled
// with the cursor stepped over it. The shop front's choice of shop (both
// modes, the scene shop's id from the input) and its goods, the selling
// list of the bag in each sort order and of each member are built and
// every entry checked for its range; so are page 42's entries over
// shop-point rows whose points come from the input, and page 23's opening
// and moves, which keep the purse and the account inside their range and
// their sum as it was. Page 41's key list is built at every
// scroll offset and cursor row with each key's offers, over the fuzzed key
// counts and code rows whose bytes the input's tail flips. The three
// books' pages are filled, the kill records written for enemy ids from the
// input and both registrations run over catalogue and word rows whose
// numbers and messages come from the input: nothing outside the books'
// records and the party's parameters may change.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>
#include "game/game.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "engine/vq_alloc.h"
#include "engine/vq_msg.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "sdk/os_arena.h"
#include "tests/script/state_sheets.h"
#include "tools/lib/param_writer.h"
#include "ui/ruv_01.h"
#include "ui/ruv_09.h"
#include "ui/ruv_11.h"
#include "ui/ruv_12.h"
#include "ui/ruv_02.h"
#include "ui/ruv_03.h"
#include "ui/ruv_04.h"
#include "ui/ruv_05.h"
#include "ui/ruv_07.h"
#include "ui/ruv_08.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"
#include "menu/ruv_if.h"
#include "menu/ruv_shop.h"
#include "menu/ruv_bank.h"
#include "menu/ruv_41.h"
#include "game/u_pad.h"
#include "ui/n_easy.h"
#include "menu/ruv_books.h"
#include "battle/btl.h"

#include "fuzz/param_stubs.h"
#include "fuzz/btl_param_stubs.h"
#include "fuzz/state_stubs.h"

_FLD_SLOT* CurrentFld;
_OBJECT* Player1;

#include "fuzz/menu_page_stubs.h"
// The use check and the echo radar's check mode, answered by the target
// type's low bit; no sounds here.
s32 ruv_item_force_use_check(_RUV_WORK*, s32 target_type) { return target_type & 1; }
s32 UseEchoRadar(s32) { return 0; }
void PlaySe(s32, s32) {}
ruv_ret_work ruv_ret;
// Page 41's builds run without objects here: the object and input calls of
// the list pages' pieces are never reached.
void easy_cmn_pos_reset(_EASY_CMN*, s32, f32, f32) { __builtin_trap(); }
void ruv_spr_tex_name(_EASY_SPR*, const char*) { __builtin_trap(); }
void easy_spr_ctrl_cmd_set(_EASY_SPR**, s32, u32) { __builtin_trap(); }
s32 ruv_cur_ctrl(s32, s32*, s32*, s32, s32) { __builtin_trap(); }
bool ruv_fade_in(f32*) { __builtin_trap(); }
bool ruv_fade_out(f32*, f32) { __builtin_trap(); }
void ruv_page_faded_in(_EASY_SPR**, const s32*, s32, _EASY_LINE**, s32, f32*) { __builtin_trap(); }
s32 ruv_slide_in_ctrl(_EASY_SPR**, const _EASY_SPR_TBL*, const s32*, s32, _EASY_LINE**, const _EASY_LINE_TBL*,
                      const s32*, s32) {
  __builtin_trap();
}
void ruv_spr_make_all(_EASY_SPR**, const _EASY_SPR_TBL*, s32, f32*) { __builtin_trap(); }
_MPAD_DATA MPadData[4];
// The registrations' message and script calls: the numbers' own bounds as
// the script layer keeps them.
void scp_message(s32) {}
s32 scp_message_wait() { return 0; }
void scp_message_val_int_set(s32, s32) {}
void scp_message_val_str_set(s32, const char*) {}
void scp_pc_param_set(s32, s32, s32, s32) {}
void scp_catalog_set(s32 n) {
  if (n >= 0 && n < s32(sizeof GameEnv.catalog * 8)) byte_bit_set(GameEnv.catalog, u32(n), true);
}
s32 scp_word_set(s32 id) {
  if (id >= 0 && id < s32(sizeof GameEnv.word * 8)) byte_bit_set(GameEnv.word, u32(id), true);
  return id;
}

namespace {
// Licences of the low and high ids, one past the 128 the state holds bits
// for, a grade "0" and texts to their fields' last byte.
const std::string kLicences =
    "[license_param.bin]\n"
    "row\nid = 0\nname = a\nlv_name = 0\ntxt = 0\n"
    "row\nid = 127\nname = 0123456789012345678901234567890\n"
    "txt = 012345678901234567890123456789012345678901234567890123456789012\n"
    "row\nid = 128\nname = b\nrow\nid = 255\nname = c\nrow\nid = 65535\nname = d\n"
    "row\nid = 9\nname = e\nrow\nid = 10\nname = f\n";
// Net shops: the level table with equal and out-of-range lv, goods past
// the item ids, texts to their fields' last byte.
const std::string kShops =
    "[net_shop_param.bin]\n"
    "row\nid = 1\ntype = 1\nitem_id = 1 2 0 255 65535\n"
    "row\nid = 2\ntype = 2\nlv = 15\nitem_id = 3 4 5 6 7 8 9 10 11 12 13 14\n"
    "news = 012345678901234567890123456789012345678901234567890123456789012\n"
    "row\nid = 3\ntype = 2\nlv = 15\nrow\nid = 4\ntype = 2\nlv = 100\nitem_id = 256\n"
    "row\nid = 5\ntype = 2\nlv = 0\n";
// The point exchange's rows: 40 of them (8 past the page's 32), names of
// items, of none and to the field's last byte, points negative, 0 and huge;
// the points are patched from the input.
std::string shop_points() {
  std::string s = "[shopp_param.bin]\n";
  const char* names[] = {"potion", "tonic", "nothing", "key120", "0123456789012345678901234567890"};
  for (s32 id = 1; id <= 40; ++id)
    s += "row\nid = " + std::to_string(id) + "\nname = " + names[id % 5] + "\npoint = " +
         std::to_string(id % 7 == 0 ? -id : id % 3 == 0 ? 0 : id * 1000003) + "\n";
  return s;
}
// Forces of every category, two words, none, ids at and past the pages'
// 63, texts to their fields' last byte; bonbon ranks out of order.
const std::string kForces =
    "[force_param.bin]\n"
    "row\nid = 1\nname = a\nsupple = 回復フォース\ntarget_type = 1\n"
    "row\nid = 2\nname = 0123456789012345678901234567890\nsupple = 回復フォース・補助フォース\ntarget_type = 18\n"
    "row\nid = 62\nsupple = ボンボンフォース\ntext6 = 0123456789012345678901234567890\ntarget_type = 21\n"
    "row\nid = 63\nsupple = 攻撃フォース\ntarget_type = -1\n"
    "row\nid = 64\nsupple = 攻撃フォース\nrow\nid = 255\nsupple = 補助フォース\nrow\nid = 7\n"
    "[bonbon_rank_param.bin]\n"
    "row\nid = 2\nname = b\npoint = 10\nrow\nid = 1\nname = 0123456789012345678901234567890\npoint = 10\n"
    "row\nid = 3\npoint = -5\n";
// Code rows: gifts of the sheet and not, prices 0, negative, above 99,
// names to their fields' last byte, ids at and past the 63 keys held.
const std::string kCodes =
    "[code_param.bin]\n"
    "row\nid = 0\nname = 0\ngift1 = a\ngift1_c = 1\n"
    "row\nid = 1\nname = 0123456789012345678901234567890\ngift1 = 0123456789012345678901234567890\ngift1_c = 5\n"
    "gift2 = a\ngift2_c = -3\ngift3 = b\ngift3_c = 100\n"
    "row\nid = 2\nname = k\ngift1 = nothing\ngift1_c = 2147483647\ngift2 = a\ngift2_c = -2147483648\n"
    "row\nid = 63\nname = z\ngift3 = a\ngift3_c = 99\nrow\nid = 64\nname = y\ngift1 = a\ngift1_c = 1\n";
_GAME_ENV g_base;
std::vector<u8> g_code_rows;
_FLD_SLOT g_slot;
MAPFLAG_PARAM_SHEET_TAG g_map;

// Book rows at the edges: entry numbers 0, 127, 128, 300, enemy ids 256 and
// 65535; the catalogue's and words' numbers and messages are patched from
// the input.
const std::string kBooks =
    "[enemy_book_param.bin]\nrow\nid = 1\nenemy_id = 1\nrow\nid = 2\nenemy_id = 256\n"
    "row\nid = 3\nenemy_id = 65535\nrow\nid = 40\nenemy_id = 255\n"
    "[catalog_param.bin]\nrow\nid = 0\nmsg_id = 1\nrow\nid = 127\nmsg_id = 2\nrow\nid = 128\nmsg_id = 3\n"
    "row\nid = 300\nmsg_id = 4\nname = 0123456789012345678901234567890\n"
    "[word_param.bin]\nrow\nid = 0\nmsg_id = 1\nrow\nid = 255\nmsg_id = 2\nrow\nid = 256\nmsg_id = 3\n"
    "row\nid = 65535\nmsg_id = 4\nword = 0123456789012345678901234567890\n";

// Everything of the record but the books' bytes, the kill records and the
// enemy-book licences.
bool same_outside_books(const _GAME_ENV& a, const _GAME_ENV& b) {
  _GAME_ENV x = a, y = b;
  for (_GAME_ENV* e : {&x, &y}) {
    std::memset(e->enemy, 0, sizeof e->enemy);
    std::memset(e->enemy2, 0, sizeof e->enemy2);
    std::memset(e->catalog, 0, sizeof e->catalog);
    std::memset(e->word, 0, sizeof e->word);
    e->license[1] = 0;  // licences 13 and 14
  }
  return std::memcmp(&x, &y, sizeof x) == 0;
}

void terminated(const char* s, size_t n);

void books(const uint8_t* data, size_t size) {
  static _GAME_ENV before;
  before = GameEnv;
  static RUV_BOOK_WORK pb;
  for (s32 book : {RUV_BOOK_ENEMY, RUV_BOOK_CATALOG, RUV_BOOK_WORD}) {
    pb = {};
    pb.book = book;
    pb.count = ruv_book_count(book);
    void (*fill[3])(RUV_BOOK_WORK*, s32) = {update_enemy_page, update_raisonne_page, update_word_page};
    for (s32 page = 0; page <= pb.count / RUV_BOOK_PAGE; ++page) {
      fill[book](&pb, page);
      for (auto& t : pb.name) terminated(t, sizeof t);
    }
  }
  _ENE_PARAM_WORK ene{};
  _BTL_CHARA_STATE target{}, attacker{};
  target.stat = btl_stat::ENEMY;
  target.param = &ene;
  for (size_t i = 0; i + 1 < size && i < 16; i += 2) {
    ene.now.id = data[i] | data[i + 1] << 8;
    SetEnemyKillInfo(&target, &attacker);
  }
  auto* cat = catalog_param_sheet ? param_rows<CATALOG_PARAM_SHEET_TAG>(catalog_param_sheet) : nullptr;
  auto* words = word_param_sheet ? param_rows<WORD_PARAM_SHEET_TAG>(word_param_sheet) : nullptr;
  for (s32 k = 0; k < 4 && size > size_t(8 + 2 * k + 1); ++k) {
    const u16 id = u16(data[8 + 2 * k] | data[9 + 2 * k] << 8);
    if (cat && k < catalog_param_sheet->tag_max) cat[k].id = id;
    if (words && k < word_param_sheet->tag_max) words[k].id = id;
  }
  for (s32 msg = 0; msg <= 5; ++msg) {
    check_raisonne_msg_id(msg);
    check_word_msg_id(msg);
  }
  if (!same_outside_books(before, GameEnv)) __builtin_trap();
}

void load_sheets() {
  OSInitMemory();
  // Twenty-five move-pack destinations (two pages), ids from 20 past the
  // 31 that can be learned.
  std::string packs = "[movepack_param.bin]\n";
  for (s32 i = 0; i < 25; ++i)
    packs += "row\nid = " + std::to_string(i < 20 ? i + 1 : i + 12) + "\nfld_name = p" + std::to_string(i) +
             "\nfld_file = f" + std::to_string(i) + "\nz_exit = 1\n";
  fuzz_sheets_prepare(state_test::sheets() + kLicences + kForces + kShops + shop_points() + packs + kCodes + kBooks);
  if (code_param_sheet) {
    const u8* rows = static_cast<const u8*>(code_param_sheet->tag.get());
    g_code_rows.assign(rows, rows + size_t(std::max<s16>(code_param_sheet->tag_max, 0)) * sizeof(CODE_PARAM_SHEET_TAG));
  }
  std::memset(&GameEnv, 0, sizeof GameEnv);
  for (s32 i = 0; i < 3; ++i) GameEnv.party_id[i] = i + 1;
  party_change_end();
  std::memcpy(&g_base, &GameEnv, sizeof GameEnv);
  std::memcpy(g_map.fld_file, "t01", 4);
  g_slot.map_flag = &g_map;
}

void terminated(const char* s, size_t n) {
  if (!std::memchr(s, 0, n)) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (load_sheets(), true);
  (void)ready;
  fuzz_game_env_patched(g_base, data, size);
  party_change_end();
  // The map's name lines filled to their last byte, no terminator.
  std::memset(g_map.fld_name, size ? data[0] | 0x80 : 'A', sizeof g_map.fld_name);
  std::memset(g_map.fld_name2, 'B', sizeof g_map.fld_name2);
  CurrentFld = size & 1 ? &g_slot : nullptr;

  _RUV_WORK w{};
  w.party_num = ruv_party_list(w.party_id);
  w.view_party_no = size ? s8(data[size - 1]) : 0;
  ruv_top_tables();
  for (auto& cat : ruv_font_main_set)
    for (auto& e : cat)
      if (!e.name || !e.sub_name || !e.explain) __builtin_trap();
  static RUV_09_WORK p09;
  p09 = {};
  p09.w = &w;
  for (s32 k = -1; k <= 3; ++k) ruv_09_column_texts(&p09, k < 0 || k > 2 ? 0 : k);
  ruv_09_texts(&p09);
  for (auto& t : p09.fnt_data) terminated(t, sizeof t);
  for (auto& set : p09.fnt_data2)
    for (auto& t : set) terminated(t, sizeof t);
  for (auto& t : p09.map_name) terminated(t, sizeof t);
  static RUV_01_WORK p01;
  static const s32 ids[] = {INT_MIN, -1, 0, 1, 2, 3, 19, 20, INT_MAX};
  for (s32 id : ids) {
    p01 = {};
    ruv_01_texts(&p01, id);
    ruv_01_rank(&p01);
    for (auto& t : p01.fnt_data) terminated(t, sizeof t);
    terminated(p01.name, sizeof p01.name);
    terminated(p01.rank_name, sizeof p01.rank_name);
  }
  u8* const mark = g_next;
  static RUV_11_WORK p11;
  p11 = {};
  p11.w = &w;
  if (ruv_11_collect(&p11)) {
    if (p11.num > p11.type_num) __builtin_trap();
    for (p11.scroll = 0; p11.scroll <= p11.num; ++p11.scroll) {
      ruv_11_texts(&p11);
      for (auto& t : p11.name) terminated(t, sizeof t);
      for (auto& t : p11.lv_name) terminated(t, sizeof t);
      for (auto& t : p11.txt) terminated(t, sizeof t);
      for (auto& t : p11.fnt_data) terminated(t, sizeof t);
    }
  }
  static RUV_12_WORK p12;
  p12 = {};
  p12.w = &w;
  if (ruv_12_collect(&p12)) {
    if (p12.num > RUV_12_LIST) __builtin_trap();
    for (s32 k = 0; k < p12.num; ++k) {
      if (p12.work_type[k] <= 0) __builtin_trap();
      ruv_12_icon(p12.work_grade[k]);
      ruv_12_set_active_info(&p12, p12.work_type[k]);
      for (auto& t : p12.info) terminated(t, sizeof t);
      for (auto& t : p12.fnt_data) terminated(t, sizeof t);
    }
  }
  static RUV_02_WORK p02;
  static RUV_03_WORK p03;
  static s32 list[RUV_02_LIST + 1];
  for (s32 slot = 0; slot < 3; ++slot) {
    const s32 id = GameEnv.party_id[slot];
    const _PC_PARAM_WORK* pc = pc_param_rec(id);
    if (!pc || !pc->save) continue;
    const u8* bits = pc->save->equip.force;
    s32 start_idx = 0;
    const s32 n = ruv_02_collect(bits, list, id >= 1 && id <= 3 ? GameEnv.use_force_no[id - 1][0] : 0, &start_idx);
    if (n > RUV_02_LIST - 1 || start_idx >= n) __builtin_trap();
    p02 = {};
    for (s32 k = 0; k < n; ++k) {
      if (list[k] < 1 || list[k] > 63) __builtin_trap();
      ruv_02_detail(&p02, list[k]);
      for (auto& t : p02.detail) terminated(t, sizeof t);
    }
    s32 pages[RUV_FORCE_CATS];
    const s32 np = ruv_02b_pages(bits, pages);
    for (s32 k = 0; k < np; ++k)
      if (ruv_02b_collect(bits, list, pages[k]) > RUV_FORCE_IDS - 1) __builtin_trap();
    for (s32 battle = 0; battle < 2; ++battle)
      for (s32 s = 0; s < RUV_03_SLOTS; ++s) {
        p03 = {};
        p03.id = id, p03.battle = battle, p03.slot = s, p03.list_type = s < 2 ? 1 : 2;
        const s32 m = ruv_03_collect(&p03);
        if (m > RUV_03_LIST) __builtin_trap();
        for (s32 e = 0; e < m; ++e)
          if (p03.item_self[e] < RUV_03_BAG || p03.item_self[e] > 17) __builtin_trap();
        const BONBON_RANK_PARAM_SHEET_TAG* row = nullptr;
        ruv_03_rank(ruv_03_record(&p03), &row);
        menu_03_bonbon_info_update(&p03);
        u8* rec = ruv_03_slot(GameEnv.pc_param_work[id].save.equip, s);
        for (s32 e = 0; e < m && e < 4; ++e) menu_03_exp_info_update(&p03, p03.item_type[e], rec, e & 1);
        for (auto& t : p03.fnt_data) terminated(t, sizeof t);
        for (auto& t : p03.desc) terminated(t, sizeof t);
      }
  }
  static RUV_04_WORK p04;
  p04 = {};
  p04.w = &w;
  if (ruv_04_alloc(&p04)) {
    for (s8 sort : {s8(0), s8(1), s8(2), GameEnv.opt_item_sort}) {
      GameEnv.opt_item_sort = sort;
      ruv_04_sort(&p04);
      if (p04.num < 0 || p04.num > RUV_ITEM_IDS) __builtin_trap();
      for (s32 k = 0; k < p04.num; ++k)
        if (p04.item_type[k] < 0 || p04.item_type[k] >= RUV_ITEM_IDS || p04.item_num[k] <= 0) __builtin_trap();
      for (s32 scroll = 0; scroll <= p04.num; ++scroll) {
        p04.scroll = scroll, p04.row = RUV_04_ROWS - 1;
        ruv_04_fit(&p04);
        ruv_04_texts(&p04);
        bool on[3];
        ruv_04_actions(&w, ruv_04_current(&p04), on);
        for (auto& t : p04.names) terminated(t, sizeof t);
        for (auto& t : p04.num_str) terminated(t, sizeof t);
        for (auto& t : p04.text) terminated(t, sizeof t);
        for (auto& t : p04.fnt_data) terminated(t, sizeof t);
      }
    }
  }
  for (s32 k = -1; k <= 3; ++k) {
    s32 slots[RUV_05_SLOTS];
    const _PC_SAVE* save = ruv_05_save(&w, k);
    for (s32 fill : {17, -1}) {
      const s32 n = ruv_05_collect(save, slots, fill);
      if (n < 0 || n > RUV_05_SLOTS) __builtin_trap();
      for (s32 slot : slots) {
        if (slot < -1 || slot >= RUV_05_SLOTS) __builtin_trap();
        const char* use = nullptr;
        char counts[2][7], text[6][33];
        ruv_05_details(&w, k, slot, &use, counts, text);
        if (!use) __builtin_trap();
        for (auto& t : counts) terminated(t, sizeof t);
        for (auto& t : text) terminated(t, sizeof t);
        bool on[3];
        ruv_05_actions(&w, ruv_05_slot_item(save, slot), on);
      }
    }
  }
  for (s32 id = 0; id < PC_PARAM_NUM; ++id) {
    _PC_PARAM_WORK pc{};
    pc.save = &GameEnv.pc_param_work[id].save;
    _PC_PARAM_WORK base{};
    base.save = &g_base.pc_param_work[id].save;
    RUV_07_CHANGE c = ruv_07_record(&base);
    diff_map_status(&pc, &c, 1 + (id & 1), GameEnv.pc_param_work[id].save.equip.btl_item[0][0]);
    s32 out[3];
    for (s32 type = -1; type <= 21; ++type)
      if (ruv_07_targets(&w, ruv_07_type(type), ruv_07_start_col(&w, type), out) > 3) __builtin_trap();
  }
  ruv_shop_id = size > 2 ? s8(data[2]) : 1;
  for (bool shop_mode : {false, true}) {
    static RuvBuyList buy;
    ruv_buy_goods(&buy, ruv_shop_choose(shop_mode), !shop_mode);
    if (buy.num < 0 || buy.num > RUV_SHOP_GOODS || buy.q != 1) __builtin_trap();
    for (s32 k = 0; k < buy.num; ++k)
      if (buy.item_type[k] <= 0 || buy.item_type[k] >= RUV_ITEM_IDS || buy.item_num[k] < 0) __builtin_trap();
  }
  // Page 42's entries over rows whose points come from the input, and the
  // most of each that may be taken; page 23's opening.
  if (shopp_param_sheet) {
    auto* rows = param_rows<SHOPP_PARAM_SHEET_TAG>(shopp_param_sheet);
    for (size_t k = 0; k < 8 && k + 3 < size && s32(k) < shopp_param_sheet->tag_max; ++k)
      rows[k].point = data[3 + k] > 250 ? INT_MAX - (255 - data[3 + k]) : s32(data[3 + k]) - 128;
  }
  static RuvBuyList points;
  ruv_points_goods(&points);
  if (points.num < 0 || points.num > RUV_POINT_GOODS || points.q != 1) __builtin_trap();
  for (s32 k = 0; k < points.num; ++k) {
    if (points.item_type[k] < 0 || points.item_type[k] >= RUV_ITEM_IDS || points.item_num[k] < 0) __builtin_trap();
    const s32 most = ruv_buy_max(GameEnv.coupon, points.item_num[k], ruv_bag_count(points.item_type[k]));
    if (most < 0 || most > RUV_BAG_MAX) __builtin_trap();
  }
  static RuvBank bank;
  ruv_bank_open(&bank);
  if (bank.purse < 0 || bank.purse > RUV_MONEY_MAX || bank.balance < 0 || bank.balance > RUV_MONEY_MAX ||
      bank.digits < 1 || bank.digits > 9 || bank.digit != 0)
    __builtin_trap();
  for (s32 d = 0; d < 12; ++d) {
    ruv_bank_move(&bank, (data[size ? d % size : 0] & 1) ? 1 : -1);
    ruv_bank_digit(&bank, d < 9 ? 1 : -1);
    if (bank.purse < 0 || bank.balance < 0 || s64(bank.purse) + bank.balance != s64(GameEnv.money) + GameEnv.bank ||
        bank.digit < 0 || bank.digit >= bank.digits)
      __builtin_trap();
  }
  ruv_shop_clamp();
  if (GameEnv.money < 0 || GameEnv.bank < 0 || GameEnv.coupon < 0 || GameEnv.coupon > RUV_COUPON_MAX) __builtin_trap();
  static RuvSellList sell;
  for (s8 sort : {s8(0), s8(1), s8(2), GameEnv.opt_item_sort}) {
    GameEnv.opt_item_sort = sort;
    ruv_sell_bag(&sell);
    if (sell.num < 0 || sell.num > RUV_ITEM_IDS) __builtin_trap();
    for (s32 k = 0; k < sell.num; ++k)
      if (sell.item_type[k] < 0 || sell.item_type[k] >= RUV_ITEM_IDS || sell.item_num[k] < 1 ||
          sell.item_num[k] > RUV_BAG_MAX || sell.item_price[k] <= 0)
        __builtin_trap();
  }
  for (s32 k = -1; k <= 3; ++k) {
    ruv_sell_member(&sell, ruv_05_save(&w, k));
    if (sell.num < 0 || sell.num > RUV_05_SLOTS) __builtin_trap();
    for (s32 e = 0; e < sell.num; ++e)
      if (sell.item_slot[e] < 0 || sell.item_slot[e] >= RUV_05_SLOTS || sell.item_num[e] < 1) __builtin_trap();
  }
  if (movepack_param_sheet) {
    const s16 rows = movepack_param_sheet->tag_max;
    // The count from the input, never past the rows the sheet holds.
    const s16 fuzzed = size > 1 ? s16(s8(data[1])) : rows;
    movepack_param_sheet->tag_max = fuzzed < rows ? fuzzed : rows;
    static RUV_08_WORK p08;
    p08 = {};
    for (s32 page = 0; page < ruv_08_pages(); ++page) {
      p08.page = page;
      update_movepack_page(&p08, page);
      for (auto& t : p08.names) terminated(t, sizeof t);
      for (s32 i = 0; i < 24; ++i) {
        ruv_08_step(&p08, i & 1 ? 1 : -1, i & 2);
        if (p08.col < 0 || p08.col > 1 || p08.row < 0 || p08.row > 9) __builtin_trap();
        ruv_08_learned(ruv_08_current(&p08));
      }
    }
    movepack_param_sheet->tag_max = rows;
  }
  if (code_param_sheet && !g_code_rows.empty()) {
    u8* rows = static_cast<u8*>(code_param_sheet->tag.get());
    std::memcpy(rows, g_code_rows.data(), g_code_rows.size());
    for (size_t i = 0; i < size && i < 64; ++i) rows[(i * 37) % g_code_rows.size()] ^= data[size - 1 - i];
    static _KEY_EXCHANGE_WORK p41;
    p41 = {};
    for (p41.offset = 0; p41.offset <= RUV_41_KEYS; ++p41.offset)
      for (p41.row = RUV_41_ROWS - 1; p41.row >= 0; --p41.row) {
        const s32 offset = p41.offset, row = p41.row;
        ruv_41_list_build(&p41);
        if (p41.num < 0 || p41.num > RUV_41_KEYS || p41.row < 0 || p41.row >= RUV_41_ROWS || p41.offset < 0)
          __builtin_trap();
        for (s32 k = 0; k < p41.num; ++k)
          if (GameEnv.secret_key[p41.item_type[k]] <= 0) __builtin_trap();
        ruv_41_detail_build(&p41);
        if (p41.item_num < 0 || p41.item_num > 3) __builtin_trap();
        for (s32 k = 0; k < p41.item_num; ++k)
          if (p41.offer[k].price <= 0 || p41.offer[k].item <= 0 || p41.offer[k].item > 0xffff) __builtin_trap();
        for (auto& t : p41.fnt_data) terminated(t, sizeof t);
        for (auto& t : p41.fnt_price) terminated(t, sizeof t);
        for (auto& t : p41.name) terminated(t, sizeof t);
        for (auto& t : p41.item_name) terminated(t, sizeof t);
        p41.offset = offset, p41.row = row;
      }
  }
  books(data, size);
  g_next = mark;  // the lists' arrays given back to the bump allocator
  return 0;
}
