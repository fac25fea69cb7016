// The item pages' rules on small sheets in memory and on the disc's: page
// 04's three sort orders, its window fitting, texts and actions; pages 05
// and 05B's slot collection, details and choices; page 07's target types
// and what counts as a change; page 08's pages, learned test, rows and
// cursor; and what hostile game states leave them reading.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/vq_alloc.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_block.h"
#include "game/pc_param.h"
#include "menu/ruv_pages.h"
#include "script/scp_state.h"
#include "tests/game/test_party_fixture.h"
#include "tools/lib/disc_writer.h"
#include "ui/ruv_04.h"
#include "ui/ruv_05.h"
#include "ui/ruv_07.h"
#include "ui/ruv_08.h"
#include "ui/ruv_items.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
using party_test::Sheets;
using party_test::disc_param_bin;

// Eight items: names with both lead-byte ranges, ASCII and a half-width
// kana, a prefix and an equal name; types 0..5 and 8; one without a price.
const char8_t kItems[] = u8R"([item_param.bin]
row
id = 0
name = なし
row
id = 1
name = 蕭
type = 0
sell = 5
row
id = 2
name = 漢字
type = 3
sell = 5
row
id = 3
name = 漢
type = 4
sell = 5
row
id = 4
name = Abc
type = 1
sell = 5
row
id = 5
name = 漢
type = 2
sell = 5
row
id = 6
name = ｱ
type = 5
sell = 5
row
id = 7
name = 箱
type = 8
sell = 5
row
id = 8
name = 石
type = 0
sell = 0
row
id = 9
name = 力の種
sell = 5
use_type = 1
target_type = 1
power_2 = 2
power_3 = 2
row
id = 10
name = 運の実
sell = 5
use_type = 3
target_type = 0
luck_2 = 1
luck_3 = 3
)";

struct ItemSheets : Sheets {
  ItemSheets() : Sheets(param_pack_build(param_test::parse(kItems))) {}
};

std::vector<s32> listed(const RUV_04_WORK& p) { return {p.item_type, p.item_type + p.num}; }

struct Bag {
  RUV_04_WORK p{};
  _RUV_WORK w{};
  Bag() {
    p.w = &w;
    EXPECT_TRUE(ruv_04_alloc(&p));
  }
  ~Bag() {
    for (void* a : {static_cast<void*>(p.item_type), static_cast<void*>(p.item_num), static_cast<void*>(p.item_flg)})
      if (a) _vq_free(a);
  }
};
}  // namespace

struct SortCase {
  const char* what;
  s32 sort;
  std::vector<s32> ids;  // every listed id, or empty
};

TEST(ItemPages, BagSortsByNameTypeAndId) {
  ItemSheets s;
  const SortCase cases[] = {
      {"by name: ASCII, half-width kana, a prefix, equal names in id order, both lead ranges", 0, {4, 6, 3, 5, 2, 8, 7, 1}},
      {"by type: 0, 3, 4, 1, 2, 5, ids ascending, type 8 never", 1, {1, 8, 2, 3, 4, 5, 6}},
      {"by id from 0", 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"an unknown order lists nothing", 3, {}},
      {"a negative order lists nothing", -1, {}},
  };
  for (const SortCase& c : cases) {
    Bag b;
    for (s32 id = 0; id <= 8; ++id) GameEnv.item[id] = s8(id + 1);
    GameEnv.opt_item_sort = s8(c.sort);
    ruv_04_sort(&b.p);
    EXPECT_EQ(listed(b.p), c.ids) << c.what;
    for (s32 i = 0; i < b.p.num; ++i) EXPECT_EQ(b.p.item_num[i], b.p.item_type[i] + 1) << c.what;
  }
}

TEST(ItemPages, NamesCompareWithinTheirFields) {
  struct Case {
    const char *a, *b;
    size_t na, nb;
    s32 sign;
  } cases[] = {
      {"漢", "漢字", 31, 31, -1},    // a prefix first
      {"漢", "漢", 31, 31, 0},       // equal
      {"Z", "ｱ", 31, 31, -1},        // single bytes by value
      {"ｱ", "漢", 31, 31, -1},       // 0xb1 before the code 0x8abf
      {"蕭", "漢", 31, 31, 1},       // 0xe54a after 0x8abf
      {"漢字", "漢字", 2, 4, -1},    // the field ends the first
      {"AB", "AC", 1, 1, 0},         // only the fields' bytes count
      {"\x8a", "\x8a\xbf", 1, 2, -1},  // a lead byte at the field's end is a code of its own
  };
  for (const Case& c : cases) {
    const s32 r = ruv_sjis_cmp(c.a, c.na, c.b, c.nb);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
  }
  // Two full fields without a terminator compare within them.
  char x[31], y[31];
  std::memset(x, 'a', sizeof x), std::memset(y, 'a', sizeof y);
  EXPECT_EQ(ruv_sjis_cmp(x, sizeof x, y, sizeof y), 0);
  y[30] = 'b';
  EXPECT_LT(ruv_sjis_cmp(x, sizeof x, y, sizeof y), 0);
}

TEST(ItemPages, BagWindowKeepsItselfFull) {
  ItemSheets s;
  struct Case {
    const char* what;
    s32 num, row, scroll;
    s32 want_row, want_scroll;
  } cases[] = {
      {"the last entry used up: the cursor up one", 4, 4, 0, 3, 0},
      {"a scrolled list no longer full: back by one", 13, 11, 2, 11, 1},
      {"a full window stays", 14, 5, 2, 5, 2},
      {"an empty list: the cursor stays at 0", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Bag b;
    b.p.num = c.num, b.p.row = c.row, b.p.scroll = c.scroll;
    ruv_04_fit(&b.p);
    EXPECT_EQ(b.p.row, c.want_row) << c.what;
    EXPECT_EQ(b.p.scroll, c.want_scroll) << c.what;
  }
}

TEST(ItemPages, EmptyBagShowsNothingAndZeroOfZero) {
  ItemSheets s;
  Bag b;
  ruv_04_sort(&b.p);
  ruv_04_texts(&b.p);
  EXPECT_EQ(b.p.num, 0);
  EXPECT_EQ(ruv_04_current(&b.p), -1);
  EXPECT_STREQ(b.p.fnt_data[0], "０");
  EXPECT_STREQ(b.p.fnt_data[1], "０");
  for (s32 i = 2; i < 5; ++i) EXPECT_STREQ(b.p.fnt_data[i], "") << i;
  for (s32 r = 0; r < RUV_04_ROWS; ++r) EXPECT_STREQ(b.p.names[r], "") << r;
}

TEST(ItemPages, ActionsOfAnItem) {
  ItemSheets s;
  _RUV_WORK w{};
  struct Case {
    const char* what;
    s32 id;
    bool use, give, drop;
  } cases[] = {
      {"type 3, not usable: no hand-over (type neither 1 nor 2)", 2, false, false, true},
      {"type 1, not usable: handed over", 4, false, true, true},
      {"type 2: handed over", 5, false, true, true},
      {"no sale price: never thrown away", 8, false, false, false},
      {"used on the map with a target type the field menu allows", 9, true, false, true},
      {"usable in both with target type 0: the field menu refuses it", 10, false, true, true},
  };
  for (const auto& c : cases) {
    bool on[3];
    ruv_04_actions(&w, c.id, on);
    EXPECT_EQ(on[0], c.use) << c.what;
    EXPECT_EQ(on[1], c.give) << c.what;
    EXPECT_EQ(on[2], c.drop) << c.what;
  }
}

namespace {
// The disc's sheets: records of characters 1 to 3 in a party of three.
struct ItemPagesParty : Sheets {
  _RUV_WORK w{};
  explicit ItemPagesParty(s32 n = 3) : Sheets(disc_param_bin()) {
    for (s32 i = 0; i < n; ++i) GameEnv.party_id[i] = w.party_id[i] = i + 1;
    w.party_num = n;
    for (s32 i = 1; i <= 3; ++i) pc_param_update(i);
  }
  static _PC_SAVE& save(s32 id) { return GameEnv.pc_param_work[id].save; }
  static void carry(s32 id, s32 slot, u8 item, u8 flag = 0) {
    save(id).equip.btl_item[slot][0] = item;
    save(id).equip.btl_item[slot][1] = flag;
  }
};
}  // namespace

// The member window takes an item only to a member inside the party with
// fewer than 18 carried items.
TEST(ItemPages, AMemberCarrying18ItemsTakesNoMore) {
  ItemPagesParty party(2);
  for (s32 slot = 0; slot < 18; ++slot) party.carry(1, slot, 52);
  for (s32 slot = 0; slot < 17; ++slot) party.carry(2, slot, 52);
  EXPECT_FALSE(ruv_04_member_open(&party.w, 0));
  EXPECT_TRUE(ruv_04_member_open(&party.w, 1));
  EXPECT_FALSE(ruv_04_member_open(&party.w, 2));  // beyond the party
  EXPECT_FALSE(ruv_04_member_open(&party.w, -1));
  party.carry(1, 9, 0);  // a slot freed
  EXPECT_TRUE(ruv_04_member_open(&party.w, 0));
}

TEST(ItemPages, CarriedCountsPerPartyPosition) {
  ItemPagesParty party(2);
  party.carry(1, 0, 52), party.carry(1, 4, 52), party.carry(2, 17, 52);
  GameEnv.item[52] = 7;
  RUV_04_WORK p{};
  p.w = &party.w;
  set_btl_item_num(&p, 52);
  EXPECT_STREQ(p.fnt_data[2], "２");
  EXPECT_STREQ(p.fnt_data[3], "１");
  EXPECT_STREQ(p.fnt_data[4], "０");  // beyond the party
  EXPECT_EQ(check_item_num_all(52), 10);
  GameEnv.item[52] = -5;  // a damaged save: the bag holds none
  EXPECT_EQ(check_item_num_all(52), 3);
  set_btl_item_num(&p, -1);
  for (s32 i = 2; i < 5; ++i) EXPECT_STREQ(p.fnt_data[i], "") << i;
}

TEST(ItemPages, PersonalSlotsUnattachedFirstThenAttached) {
  ItemPagesParty party;
  party.carry(1, 0, 41, 0x81), party.carry(1, 3, 52), party.carry(1, 5, 0, 0x80), party.carry(1, 9, 60);
  s32 slots[RUV_05_SLOTS];
  EXPECT_EQ(ruv_05_collect(&ItemPagesParty::save(1), slots, 17), 3);
  EXPECT_EQ(std::vector<s32>(slots, slots + 4), (std::vector<s32>{3, 9, 0, 17}));
  EXPECT_EQ(ruv_05_collect(&ItemPagesParty::save(2), slots, -1), 0);  // nothing carried
  EXPECT_EQ(slots[0], -1);
  EXPECT_EQ(slots[17], -1);
  EXPECT_EQ(ruv_05_collect(nullptr, slots, 17), 0);
  for (auto [n, pages] : {std::pair{0, 1}, {1, 1}, {9, 1}, {10, 2}, {18, 2}}) EXPECT_EQ(ruv_05b_pages(n), pages) << n;
  // Details of slot 3 for member 0: the others' counts, the use words.
  party.carry(3, 0, 52);
  const char* use = nullptr;
  char counts[2][7], text[6][33];
  ruv_05_details(&party.w, 0, 3, &use, counts, text);
  EXPECT_STREQ(use, "マップ＆戦闘");
  EXPECT_STREQ(counts[0], "０");
  EXPECT_STREQ(counts[1], "１");
  EXPECT_STREQ(text[0], "ＨＰを　回復する");
  ruv_05_details(&party.w, 0, 7, &use, counts, text);  // an empty slot
  EXPECT_STREQ(use, "");
  EXPECT_STREQ(counts[0], "");
  EXPECT_STREQ(text[0], "");
  // Icons: ids 1..3 their own, any other the last entry.
  EXPECT_STREQ(ruv_05_equip_icon(2), "bon_zk_e.tpl");
  EXPECT_STREQ(ruv_05_equip_icon(7), "bon_blue.tpl");
  EXPECT_STREQ(ruv_item_icon(0), "ruv_item03.tpl");
  EXPECT_STREQ(ruv_item_icon(8), "ruv_item03.tpl");
  EXPECT_STREQ(ruv_item_icon(7), "ruv_item07.tpl");
}

TEST(ItemPages, PersonalChoicesReturnAndThrowAway) {
  ItemPagesParty party;
  bool on[3];
  GameEnv.item[52] = 99;
  ruv_05_actions(&party.w, 52, on);
  EXPECT_TRUE(on[0]);
  EXPECT_FALSE(on[1]);  // the bag holds 99
  EXPECT_TRUE(on[2]);
  GameEnv.item[52] = 98;
  ruv_05_actions(&party.w, 52, on);
  EXPECT_TRUE(on[1]);
  ruv_05_actions(&party.w, 55, on);  // no sale price, not usable
  EXPECT_FALSE(on[0]);
  EXPECT_FALSE(on[2]);
  ruv_05_actions(&party.w, 0, on);
  EXPECT_FALSE(on[0] || on[1] || on[2]);
}

struct TargetCase {
  const char* what;
  s32 mode;  // use_act_mode
  s32 party, owner, col;
  std::vector<s32> targets;
  s32 start;
};

TEST(ItemPages, TargetTypesChooseTheTargets) {
  const TargetCase cases[] = {
      {"1: the member under the cursor", 1, 3, 1, 2, {2}, 1},
      {"19 is read as 1", 19, 3, 1, 0, {0}, 1},
      {"3: everyone", 3, 3, -1, 0, {0, 1, 2}, 0},
      {"3 on a party of one: that member", 3, 1, -1, 0, {0}, 0},
      {"4: the owner's column", 4, 3, 2, 2, {2}, 2},
      {"5: everyone but the owner", 5, 3, 1, 0, {0, 2}, 0},
      {"5 from the bag: column 0 is the owner's", 5, 3, -1, 0, {1, 2}, 0},
      {"7: character 2's column", 7, 3, -1, 1, {1}, 1},
      {"8 without character 3: column 0", 8, 2, -1, 0, {0}, 0},
      {"0: none", 0, 3, -1, 0, {}, 0},
      {"9: none", 9, 3, -1, 0, {}, 0},
      {"20: none", 20, 3, -1, 0, {}, 0},
  };
  for (const TargetCase& c : cases) {
    _RUV_WORK w{};
    w.party_num = c.party;
    for (s32 i = 0; i < c.party; ++i) w.party_id[i] = i + 1;
    w.view_party_no = c.owner;
    const s32 type = ruv_07_type(c.mode);
    EXPECT_EQ(ruv_07_start_col(&w, type), c.start) << c.what;
    s32 out[3];
    const s32 n = ruv_07_targets(&w, type, c.col, out);
    EXPECT_EQ(std::vector<s32>(out, out + n), c.targets) << c.what;
  }
}

struct ChangeCase {
  const char* what;
  s32 type;  // 1 a force, 2 an item
  s32 item;
  void (*use)(_PC_SAVE&);
  bool changed;
};

TEST(ItemPages, WhatCountsAsAChange) {
  ItemSheets s;
  const ChangeCase cases[] = {
      {"nothing", 2, 9, [](_PC_SAVE&) {}, false},
      {"hp", 2, 9, [](_PC_SAVE& v) { v.hp += 5; }, true},
      {"fp of an item", 2, 9, [](_PC_SAVE& v) { v.fp += 1; }, true},
      {"fp of a force is not compared", 1, 0, [](_PC_SAVE& v) { v.fp -= 3; }, false},
      {"level", 1, 0, [](_PC_SAVE& v) { v.lv += 2; }, true},
      {"state", 2, 9, [](_PC_SAVE& v) { v.state = 4; }, true},
      {"a force's block", 1, 0, [](_PC_SAVE& v) { v.etc_up.eb_size += 1; }, true},
      {"an item's single-value parameter", 2, 9, [](_PC_SAVE& v) { v.etc_up.power += 2; }, true},
      {"an item's parameter of a range", 2, 10, [](_PC_SAVE& v) { v.etc_up.luck += 2; }, false},
      {"an item's other block field", 2, 9, [](_PC_SAVE& v) { v.etc_up.eb_size += 1; }, false},
  };
  for (const ChangeCase& c : cases) {
    _PC_SAVE save{};
    save.lv = 3, save.hp = 10, save.fp = 8, save.etc_up.power = 5, save.etc_up.luck = 1;
    _PC_PARAM_WORK pc{};
    pc.save = &save;
    RUV_07_CHANGE before = ruv_07_record(&pc);
    c.use(save);
    EXPECT_EQ(diff_map_status(&pc, &before, c.type, c.item) != 0, c.changed) << c.what;
  }
  // The record becomes the change: after minus before, 16-bit fields.
  _PC_SAVE save{};
  save.hp = 10, save.etc_up.sincerity = 2, save.etc_up.power = 5;
  _PC_PARAM_WORK pc{};
  pc.save = &save;
  RUV_07_CHANGE d = ruv_07_record(&pc);
  save.hp = 4, save.etc_up.sincerity = -1, save.etc_up.power = 7;
  diff_map_status(&pc, &d, 2, 9);
  EXPECT_EQ(d.hp, -6);
  EXPECT_EQ(s16(d.etc_up.sincerity), -3);
  EXPECT_EQ(d.etc_up.power, 2);
}

// An item whose only effect is experience banks it apart from the record
// page 07 compares (exp2, paid at the next battle's end): the use counts as
// no change, and its undo takes the banked experience back with the rest,
// so the item, kept, cannot bank it again and again.
TEST(ItemPages, AnItemUseUndoneKeepsNoBankedExperience) {
  ItemPagesParty party(1);
  ITEM_PARAM_SHEET_TAG* row = find_ITEM_PARAM_SHEET(52);
  ASSERT_NE(row, nullptr);
  row->experience_2 = row->experience_3 = 100;
  _PC_PARAM_WORK* pc = pc_param_rec(1);
  _PC_SAVE& save = ItemPagesParty::save(1);
  save.exp2 = 7;
  const _PC_SAVE kept = save;
  const RUV_07_CHANGE before = ruv_07_record(pc);
  RUV_07_CHANGE d = before;
  map_item_calc(1, 52);
  EXPECT_EQ(save.exp2, 107);
  EXPECT_EQ(diff_map_status(pc, &d, 2, 52), 0);
  ruv_07_undo(1, before, kept.exp2);
  EXPECT_EQ(save.exp2, 7);
  EXPECT_EQ(std::memcmp(&save, &kept, sizeof save), 0) << "the record as it was";
}

namespace {
struct MovePacks {
  // The rows in game memory: the sheet holds a 32-bit address.
  MOVEPACK_PARAM_SHEET_TAG* rows = nullptr;
  PARAM_SHEET* sheet = nullptr;
  explicit MovePacks(s32 n, s32 count) {
    rows = static_cast<MOVEPACK_PARAM_SHEET_TAG*>(_vq_mallocf(u32((n + 1) * sizeof(MOVEPACK_PARAM_SHEET_TAG)), 0));
    std::memset(rows, 0, (n + 1) * sizeof(MOVEPACK_PARAM_SHEET_TAG));
    for (s32 i = 0; i < n; ++i) {
      rows[i].id = i + 1;
      std::snprintf(rows[i].fld_name, sizeof rows[i].fld_name, "P%d", i + 1);
      std::snprintf(rows[i].fld_file, sizeof rows[i].fld_file, "f%d", i + 1);
    }
    sheet = static_cast<PARAM_SHEET*>(_vq_mallocf(sizeof(PARAM_SHEET), 0));
    std::memset(sheet, 0, sizeof *sheet);
    sheet->tag_max = s16(count);
    sheet->tag = rows;
    movepack_param_sheet = sheet;
  }
  ~MovePacks() {
    movepack_param_sheet = nullptr;
    _vq_free(sheet);
    _vq_free(rows);
  }
};
}  // namespace

TEST(ItemPages, MovePackPagesRowsAndCursor) {
  ItemSheets s;  // the heap the sheets below are made in
  struct Case {
    const char* what;
    s32 rows, count, pages;
  } cases[] = {
      {"no sheet rows", 0, 0, 1}, {"a negative count", 0, -5, 1}, {"twenty", 20, 20, 1},
      {"twenty-one", 21, 21, 2},  {"forty", 40, 40, 2},
  };
  for (const auto& c : cases) {
    MovePacks mp(c.rows, c.count);
    EXPECT_EQ(ruv_08_pages(), c.pages) << c.what;
    EXPECT_EQ(ruv_08_count(), c.count > 0 ? c.count : 0) << c.what;
  }
  GameEnv.movepack_flag = 0xffffffffu;  // every bit
  for (auto [id, on] : {std::pair{0, false}, {1, true}, {31, true}, {32, false}, {33, false}, {-1, false}})
    EXPECT_EQ(ruv_08_learned(id), on) << id;
  {
    MovePacks mp(40, 40);
    RUV_08_WORK p{};
    update_movepack_page(&p, 0);
    EXPECT_STREQ(p.names[0], "P1");
    update_movepack_page(&p, 1);
    EXPECT_STREQ(p.names[10], "P31");  // id 31
    EXPECT_STREQ(p.names[11], "？？？");  // id 32 is never learned
    GameEnv.movepack_flag = 1u << 2;
    update_movepack_page(&p, 0);
    EXPECT_STREQ(p.names[0], "？？？");
    EXPECT_STREQ(p.names[1], "P2");
  }
  {
    MovePacks mp(12, 12);
    RUV_08_WORK p{};
    _EASY_SPR stars[2] = {};  // the icons of a row on and one past the rows
    for (s32 k = 0; k < 2; ++k) {
      stars[k].inf.alpha_max = stars[k].inf.alpha_now = 255.0f;
      p.spr_list_ctrl[11 + 4 * k] = &stars[k];
    }
    update_movepack_page(&p, 0);
    for (const _EASY_SPR& s : stars) EXPECT_EQ(s.inf.alpha_max + s.inf.alpha_now, 0.0f);
    p.spr_list_ctrl[11] = p.spr_list_ctrl[15] = nullptr;
    EXPECT_STREQ(p.names[12], "");  // past the rows
    ruv_08_step(&p, -1, true);      // up from 0 on a new press: the last, 11
    EXPECT_EQ(10 * p.col + p.row, 11);
    ruv_08_step(&p, 1, false);  // down on repeat stays
    EXPECT_EQ(10 * p.col + p.row, 11);
    ruv_08_step(&p, 1, true);  // a new press wraps
    EXPECT_EQ(10 * p.col + p.row, 0);
    ruv_08_step(&p, -1, false);
    EXPECT_EQ(10 * p.col + p.row, 0);
    p.col = 1, p.row = 1;
    EXPECT_EQ(ruv_08_current(&p), 4);  // 2 x row + column + 1
  }
  {
    MovePacks mp(0, 0);
    RUV_08_WORK p{};
    ruv_08_step(&p, 1, true);
    EXPECT_EQ(10 * p.col + p.row, 0);
  }
}

// A decide warps to a learned destination with a row; one on the current
// map is refused (sound 84), one not learned or past the rows does nothing.
TEST(ItemPages, MovePackDecideRefusesTheCurrentMapsDestination) {
  ItemSheets s;
  MovePacks mp(12, 12);
  GameEnv.movepack_flag = (1u << 3) | (1u << 4) | (1u << 13);
  MAPFLAG_PARAM_SHEET_TAG here{};
  std::snprintf(here.fld_file, sizeof here.fld_file, "%s", "f3");
  _FLD_SLOT slot{};
  slot.map_flag = &here;
  struct Case {
    s32 col, row;  // destination 2 x row + col + 1
    bool field;
    s32 want;
  } cases[] = {{0, 1, true, -1}, {0, 1, false, 3}, {1, 1, true, 4}, {1, 0, true, 0}, {0, 6, true, 0}};
  for (const Case& c : cases) {
    CurrentFld = c.field ? &slot : nullptr;
    RUV_08_WORK p{};
    p.col = c.col, p.row = c.row;
    EXPECT_EQ(ruv_08_choice(&p), c.want) << ruv_08_current(&p) << " " << c.field;
  }
  CurrentFld = nullptr;
}

// The move pack's conditions, in their order: flag 398; a map with its
// move-pack bit (none without a field); flag 31, job 30 mastered without
// flag 1238, flag 42.
TEST(ItemPages, MovePackRefusalsInTheirOrder) {
  ItemSheets s;
  u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)] = {};
  _FLD_SLOT slot{};
  slot.map_flag = row;
  struct Case {
    bool field, pack_bit;
    std::vector<u32> flags;
    s32 job30, want;
  } cases[] = {
      {true, true, {}, 0, 0},
      {false, true, {}, 0, RUV_MSG_PACK_MAP},
      {true, false, {}, 0, RUV_MSG_PACK_MAP},
      {false, false, {398}, 0, RUV_MSG_PACK_STORY},
      {true, true, {31}, 0, RUV_MSG_PACK_REFUSED},
      {true, true, {42}, 0, RUV_MSG_PACK_REFUSED},
      {true, true, {}, 3, RUV_MSG_PACK_REFUSED},
      {true, true, {1238}, 3, 0},
      {true, true, {}, 2, 0},
      {true, false, {31}, 3, RUV_MSG_PACK_MAP},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    for (u32 f : c.flags) flag_bit_set(f);
    scp_work_info_set(30, c.job30);
    param_bits_set(row, MAPFLAG_BITS[3], c.pack_bit ? 1 : 0);
    CurrentFld = c.field ? &slot : nullptr;
    EXPECT_EQ(ruv_04_move_pack_refusal(), c.want)
        << c.field << c.pack_bit << " flags " << (c.flags.empty() ? 0 : c.flags[0]) << " job " << c.job30;
  }
  CurrentFld = nullptr;
}

TEST(ItemPages, HostileStatesReadNothingOutside) {
  ItemSheets s;
  for (s8 bad : {s8(-1), s8(120), s8(-128), s8(127)}) {
    Bag b;
    std::memset(GameEnv.item, bad, sizeof GameEnv.item);
    for (s8 sort : {s8(0), s8(1), s8(2), s8(-128)}) {
      GameEnv.opt_item_sort = sort;
      ruv_04_sort(&b.p);
      EXPECT_LE(b.p.num, RUV_ITEM_IDS);
      EXPECT_EQ(b.p.num, bad > 0 && sort == 2 ? 11 : b.p.num);
      for (s32 i = 0; i < b.p.num; ++i) EXPECT_EQ(b.p.item_num[i], bad) << i;
      b.p.scroll = b.p.num, b.p.row = 11;
      ruv_04_fit(&b.p);
      ruv_04_texts(&b.p);
    }
  }
  // Attached bits on empty records are no items; every slot index outside
  // 0..17 reads as empty.
  _PC_SAVE save{};
  for (auto& e : save.equip.btl_item) e[0] = 0, e[1] = 0xff;
  s32 slots[RUV_05_SLOTS];
  EXPECT_EQ(ruv_05_collect(&save, slots, 17), 0);
  for (s32 slot : {-1, 18, 1000, -2147483647}) EXPECT_EQ(ruv_05_slot_item(&save, slot), 0) << slot;
  EXPECT_EQ(ruv_bag_count(-1), 0);
  EXPECT_EQ(ruv_bag_count(256), 0);
  EXPECT_EQ(ruv_item_row(256), nullptr);
}

// Page 07's item from a saved use: a personal slot index outside 0..17, a
// bag id outside the 256, or an owner outside the party or without a
// record is no item (nothing to spend), read from nothing outside the
// owner's 18 slots.
TEST(ItemPages, Page07ItemFromHostileSlotIndexes) {
  ItemPagesParty party(2);
  party.carry(2, 0, 52), party.carry(2, 17, 53);
  // What lies either side of the slots: the learned forces and a coating.
  std::memset(ItemPagesParty::save(2).equip.force, 54, sizeof ItemPagesParty::save(2).equip.force);
  ItemPagesParty::save(2).equip.bonbon_coating[0][0] = 55;
  struct Case {
    s32 type, no, owner;
    s32 item;
  } cases[] = {
      {2, 0, 1, 52},  {2, 17, 1, 53}, {2, 18, 1, 0}, {2, -1, 1, 0}, {2, 1000, 1, 0}, {2, INT32_MIN, 1, 0},
      {2, INT32_MAX, 1, 0}, {2, 0, -1, 0}, {2, 0, 2, 0}, {2, 0, 3, 0}, {2, 0, INT32_MIN, 0},
      {3, 52, -1, 52}, {3, 255, -1, 255}, {3, 256, -1, 0}, {3, -1, -1, 0}, {0, INT32_MIN, -1, 0},
  };
  for (const auto& c : cases) {
    party.w.use_act_type = c.type, party.w.use_act_no = c.no, party.w.view_party_no = c.owner;
    EXPECT_EQ(ruv_07_item(&party.w), c.item) << c.type << " " << c.no << " owner " << c.owner;
  }
}
