// The selling pages' lists and sales (no objects): one entry per item id,
// every slot index and count checked.
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "menu/ruv_shop.h"
#include "ui/ruv_items.h"

namespace {
// The filter ruv_sell_bag hands to ruv_item_order; an item whose sell price is 0 stays out of the
// list.
bool sellable(s32 id) { return ruv_bag_count(id) > 0 && ruv_item_row(id)->sell > 0; }

// Row and scroll survive a rebuild, so the cursor keeps its place after a sale; they may then lie
// past the new end, which ruv_sell_current answers with -1.
void clear(RuvSellList* l) {
  const s32 row = l->row, scroll = l->scroll;
  std::memset(l, 0, sizeof *l);
  l->row = row;
  l->scroll = scroll;
}

// Once the arrays are full, further entries are dropped. The slot is -1 for a bag entry, and num
// moves on only with the last field.
void put(RuvSellList* l, s32 id, s32 count, s32 slot) {
  if (l->num >= RUV_ITEM_IDS) return;
  l->item_type[l->num] = id;
  l->item_price[l->num] = ruv_item_row(id)->sell;
  l->item_num[l->num] = count;
  l->item_slot[l->num++] = slot;
}

void earn(s64 t) { GameEnv.money = s32(std::clamp<s64>(s64(GameEnv.money) + t, 0, RUV_MONEY_MAX)); }
}  // namespace

void ruv_sell_bag(RuvSellList* l) {
  clear(l);
  s32 ids[RUV_ITEM_IDS];
  const s32 n = ruv_item_order(GameEnv.opt_item_sort, sellable, ids);
  for (s32 i = 0; i < n; ++i) put(l, ids[i], std::min(ruv_bag_count(ids[i]), RUV_BAG_MAX), -1);
}

void ruv_sell_member(RuvSellList* l, const _PC_SAVE* save) {
  clear(l);
  if (!save) return;
  const auto& items = save->equip.btl_item;
  // Pass 0 lists the slots that are not attached, pass 1 the attached ones, so attached items come
  // last.
  for (s32 pass = 0; pass < 2; ++pass)
    for (s32 k = 0; k < ITEM_BTL_SLOTS; ++k) {
      const s32 id = item_entry_id(items[k]);
      const ITEM_PARAM_SHEET_TAG* row = id ? ruv_item_row(id) : nullptr;
      if (!row || row->sell == 0 || item_entry_attached(items[k]) != (pass == 1)) continue;
      s32 count = 0;
      for (const auto& e : items) count += item_entry_id(e) == id;
      put(l, id, count, k);
    }
}

// With scroll 2 and row 3 the entry is 5, which needs num to be at least 6; an empty list gives
// -1.
s32 ruv_sell_current(const RuvSellList* l) {
  const s32 k = l->scroll + l->row;
  return k >= 0 && k < l->num ? k : -1;
}

// A sum of exactly RUV_MONEY_MAX fits; beyond it earn would cut the money off at the limit.
bool ruv_sell_fits(s64 t) { return s64(GameEnv.money) + t <= RUV_MONEY_MAX; }

void ruv_sell_from_bag(s32 id, s32 q, s64 t) {
  map_item_add(id, 0);  // a count past 99 (a damaged save) is sold from 99
  map_item_add(id, -q);
  earn(t);
  gh_trace("shop sold item %d x%d from the bag for %lld", id, q, static_cast<long long>(t));
}

void ruv_sell_from_member(s32 chara, s32 slot, s32 q, s64 t) {
  _PC_PARAM_WORK* pc = pc_param_rec(chara);
  if (!pc || !pc->save || slot < 0 || slot >= ITEM_BTL_SLOTS) return;
  auto& items = pc->save->equip.btl_item;
  // Read before the first removal, because the slot no longer tells the id afterwards.
  const s32 id = item_entry_id(items[slot]);
  if (id == 0) return;
  // map_chara_item_sub clears a set item's bonbon byte and recomputes the
  // member's equipment values before the slot goes.
  map_chara_item_sub(chara, slot, 0);
  s32 sold = 1;
  for (; sold < q; ++sold) {
    // Each further piece is searched for afresh from slot 0, as the last removal changed the
    // slots: one not attached is preferred, an attached one is taken only when none is left.
    s32 k = -1;
    for (s32 i = 0; i < ITEM_BTL_SLOTS && k < 0; ++i)
      if (item_entry_id(items[i]) == id && !item_entry_attached(items[i])) k = i;
    for (s32 i = 0; i < ITEM_BTL_SLOTS && k < 0; ++i)
      if (item_entry_id(items[i]) == id) k = i;
    if (k < 0) break;
    map_chara_item_sub(chara, k, 0);
  }
  earn(t);
  gh_trace("shop sold item %d x%d from member %d for %lld", id, sold, chara, static_cast<long long>(t));
}
