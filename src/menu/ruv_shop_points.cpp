// The point exchange's goods from the shop-point sheet and the exchange.
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_shop.h"
#include "ui/ruv_items.h"

// Builds the exchange's list from the shop-point sheet and settles an exchange against the points
// held. Rows that are absent, cost negative points or name nothing the bag can hold take no entry,
// so the entries stay packed in id order; item_num holds the points per item.
void ruv_points_goods(RuvBuyList* l) {
  std::memset(l, 0, sizeof *l);
  l->q = 1;
  const s32 rows = shopp_param_sheet ? shopp_param_sheet->tag_max : 0;
  for (s32 id = 1; id <= rows; ++id) {
    const SHOPP_PARAM_SHEET_TAG* row = find_SHOPP_PARAM_SHEET(id);
    if (!row) continue;
    if (row->point < 0) {
      debug_print_addf("shop-point row %d: negative points %d, not offered", id, row->point);
      continue;
    }
    if (l->num == RUV_POINT_GOODS) {
      debug_print_addf("shop-point rows past %d ignored (from row %d)", RUV_POINT_GOODS, id);
      break;
    }
    // A sheet name may fill its whole field with no terminator; the extra zero byte ends it for
    // the lookup.
    char name[sizeof row->name + 1] = {};
    std::memcpy(name, row->name, sizeof row->name);
    const ITEM_PARAM_SHEET_TAG* item = find_name_ITEM_PARAM_SHEET(name);
    // Past the bag's ids the exchange could not be given.
    if (!item || !ruv_item_row(item->id)) {
      debug_print_addf("shop-point row %d: no item the bag can hold", id);
      continue;
    }
    l->item_type[l->num] = item->id;
    l->item_num[l->num++] = row->point;
  }
}

void ruv_points_pay(s32 id, s32 q, s64 total) {
  map_item_add(id, q);
  // Worked out in 64 bits and floored at 0: 50 points less a total of 80 leave 0, not -30.
  GameEnv.coupon = s32(std::max<s64>(s64(GameEnv.coupon) - total, 0));
  gh_trace("points exchanged item %d x%d for %lld: points %d", id, q, static_cast<long long>(total), GameEnv.coupon);
}
