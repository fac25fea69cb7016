// Pages 03 and 03B: the rank, the statistics, the measure of an item and
// the list and change of a slot's item (see ruv_03.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "ui/ruv_03.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"

namespace {
// Works out what the page shows and puts it into the work's buffers and fonts: the rank, the
// statistics, an item's description and its effect on attack and defence, and the list of items
// for a slot. The effect is measured by putting the item into the live slot, recalculating and
// restoring. ruv_03_collect fills parallel arrays, and the page and ruv_03_change address them by
// the same entry number.
constexpr u32 kWhite = 0xffffff, kPlus = 0x80ffff, kMinus = 0xff8080;

// Keeps the pointer and does not copy, so s must be a literal or a buffer that lives as long as
// the font.
void font(RUV_03_WORK* p, s32 k, const char* s, u32 col) {
  if (_EASY_FNT* f = p->fnt_ctrl[k]) {
    f->str = s;
    f->inf.col = col;
  }
}
// "%d" of v, full-width, leading zeros blanked, within the 9 bytes.
void amount(char (&buf)[9], s32 v) {
  std::snprintf(buf, sizeof buf, "%d", v);
  strnum_han2zen(buf, sizeof buf, 1);
}
constexpr s32 kCarried = 18;
}  // namespace

_PC_PARAM_WORK* ruv_03_record(const RUV_03_WORK* p) {
  // A record without save counts as none, so callers may use save after one null test.
  _PC_PARAM_WORK* pc = pc_param_rec(p->id);
  return pc && pc->save ? pc : nullptr;
}
s32 ruv_03_bag(s32 id) { return id > 0 && id < 256 ? std::max<s32>(GameEnv.item[id], 0) : 0; }

u8* ruv_03_slot(_PC_EQUIP& eq, s32 k) {
  if (k < 0 || k >= RUV_03_SLOTS) return nullptr;
  return k < 2 ? eq.bonbon_coating[k] : eq.bonbon_parts[k - 2];
}

s32 ruv_03_rank(const _PC_PARAM_WORK* pc, const BONBON_RANK_PARAM_SHEET_TAG** row) {
  *row = nullptr;
  if (!pc || !pc->save) return 1;
  const _PC_PARAM_BLOCK& b = pc->now;
  // The four values are summed before the division: level 12 with 30, 25, 18 and 22 gives 12 + 95
  // / 10 = 21.
  const s32 points = pc->save->lv + (s32(b.intelligent) + s32(b.affection) + s32(b.sincerity) + s32(b.artistic)) / 10;
  const s32 n = bonbon_rank_param_sheet ? std::max<s32>(bonbon_rank_param_sheet->tag_max, 0) : 0;
  s32 rank = 1;
  for (s32 id = 1; id <= n; ++id) {
    const BONBON_RANK_PARAM_SHEET_TAG* r = find_BONBON_RANK_PARAM_SHEET(id);
    // The rows need not be sorted by point. With points 0, 10, 20 and 35 for ids 1 to 4, a total
    // of 21 gives rank 3.
    if (r && r->point <= points && (!*row || r->point >= (*row)->point)) *row = r, rank = id;
  }
  if (!*row) *row = find_BONBON_RANK_PARAM_SHEET(1);
  return rank;
}

void menu_03_bonbon_info_update(RUV_03_WORK* p) {
  const _PC_PARAM_WORK* pc = ruv_03_record(p);
  const u16 now[4] = {pc ? pc->now.eb_size : u16(0), pc ? pc->now.eb_hard : u16(0), pc ? pc->now.eb_weight : u16(0),
                      pc ? pc->now.eb_gloss : u16(0)};
  const u16 up[4] = {pc ? pc->equip_up.eb_size : u16(0), pc ? pc->equip_up.eb_hard : u16(0),
                     pc ? pc->equip_up.eb_weight : u16(0), pc ? pc->equip_up.eb_gloss : u16(0)};
  for (s32 i = 0; i < 4; ++i) {
    ruv_fmt_zen(p->fnt_data[i], sizeof p->fnt_data[i], "%d", now[i]);
    amount(p->fnt_data[4 + i], up[i]);
    // A zero share shows a plain white 0 without a sign.
    const bool plus = up[i] > 0;
    font(p, 16 + i, plus ? "＋" : "", plus ? kPlus : kWhite);
    font(p, 20 + i, p->fnt_data[4 + i], plus ? kPlus : kWhite);
  }
}
void menu_03B_bonbon_info_update(RUV_03_WORK* p) { menu_03_bonbon_info_update(p); }

void menu_03_exp_info_update(RUV_03_WORK* p, s32 item_no, u8* equip_rec, s32 mode) {
  for (auto& d : p->desc) d[0] = 0;
  if (const ITEM_PARAM_SHEET_TAG* r = item_no > 0 ? find_ITEM_PARAM_SHEET(item_no) : nullptr) {
    const char* const lines[6] = {r->text, r->text2, r->text3, r->text4, r->text5, r->text6};
    for (s32 i = 0; i < 6; ++i) ruv_sheet_text(p->desc[i], sizeof p->desc[i], lines[i], 32);
  }
  s32 change[2] = {0, 0};
  _PC_PARAM_WORK* pc = ruv_03_record(p);
  if (pc && equip_rec) {
    // Page 03 puts the whole save record back after measuring; 03B puts back just the slot's item.
    if (!p->battle) p->save_copy = *pc->save;
    const u8 prev = equip_rec[0];
    auto measure = [&](s32 with, s32 out[2]) {
      equip_rec[0] = u8(with);
      pc_equip_update(p->id);
      out[0] = pc_param_attack(&pc->now);
      out[1] = pc_param_defense(&pc->now);
    };
    s32 a[2], b[2];
    // Mode 1 compares the item with an empty slot, mode 0 with the item now in it. If attack is 40
    // with the slot empty, 47 with the present item and 44 with a candidate, mode 1 shows +7 for
    // the present item and mode 0 shows -3 for the candidate.
    measure(mode == 1 ? 0 : prev, a);
    measure(item_no > 0 ? item_no : 0, b);
    change[0] = b[0] - a[0];
    change[1] = b[1] - a[1];
    equip_rec[0] = prev;
    if (!p->battle) *pc->save = p->save_copy;
    // The computed values still belong to the candidate here. Mode 1 is called with the slot's own
    // item, so its second measurement already left them right.
    if (mode == 0) pc_equip_update(p->id);
  }
  for (s32 i = 0; i < 2; ++i) {
    const s32 c = change[i];
    amount(p->fnt_data[8 + i], std::abs(c));
    const u32 col = c > 0 ? kPlus : c < 0 ? kMinus : kWhite;
    font(p, 34 + i, c > 0 ? "＋" : c < 0 ? "－" : "", col);
    font(p, 38 + i, p->fnt_data[8 + i], col);
  }
  for (s32 k : {32, 33, 36, 37}) font(p, k, "", kWhite);
  p->fnt_data[10][0] = p->fnt_data[11][0] = 0;
}
void menu_03B_exp_info_update(RUV_03_WORK* p, s32 item_no, u8* equip_rec, s32 mode) {
  menu_03_exp_info_update(p, item_no, equip_rec, mode);
}

s32 ruv_03_collect(RUV_03_WORK* p) {
  s32 n = 0;
  std::fill(std::begin(p->item_type), std::end(p->item_type), 0);
  std::fill(std::begin(p->item_num), std::end(p->item_num), 0);
  std::fill(std::begin(p->item_self), std::end(p->item_self), 0);
  _PC_PARAM_WORK* pc = ruv_03_record(p);
  if (!pc) return p->count = 0;
  _PC_EQUIP& eq = pc->save->equip;
  const s32 e = ruv_03_slot(eq, p->slot)[0];
  auto fits = [&](s32 id) {
    const ITEM_PARAM_SHEET_TAG* r = find_ITEM_PARAM_SHEET(id);
    return r && r->type == p->list_type;
  };
  // The removal entry, type 0, comes first and exists only when the slot is filled.
  if (e) p->item_type[n] = 0, p->item_num[n] = 0, p->item_self[n++] = RUV_03_BAG;
  if (!p->battle)
    for (s32 id = 1; id < 256 && n < RUV_03_LIST; ++id)  // id 0 is no item
      if (id != e && ruv_03_bag(id) > 0 && fits(id)) p->item_type[n] = id, p->item_num[n] = ruv_03_bag(id), p->item_self[n++] = RUV_03_BAG;
  for (s32 k = 0; k < kCarried; ++k) {
    const s32 id = eq.btl_item[k][0];
    if (!id || id == e || (eq.btl_item[k][1] & ITEM_ENTRY_ATTACHED) || !fits(id)) continue;
    s32* hit = std::find(p->item_type + (e ? 1 : 0), p->item_type + n, id);
    if (hit != p->item_type + n) {
      const s32 i = s32(hit - p->item_type);
      // Carried copies join the bag's entry: 3 in the bag and 2 carried show as 5. item_self then
      // names a carried record, so ruv_03_change uses that copy and does not ask about the bag.
      ++p->item_num[i];
      p->item_self[i] = k;
    } else if (n < RUV_03_LIST) {
      p->item_type[n] = id, p->item_num[n] = 1, p->item_self[n++] = k;
    }
  }
  return p->count = n;
}

