// Menu page 04's list and texts: built from the bag, the party's records
// and the item sheet alone (no objects), bounded by the page's arrays.
#include <algorithm>
#include <cstring>
#include "engine/vq_alloc.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_if.h"
#include "menu/ruv_pages.h"
#include "script/scp_state.h"
#include "ui/ruv_04.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

// Order of the item types for sort 1: type 3 comes before type 1. A type missing from this table
// would drop its items from that sort.
const s32 sort_tbl[8] = {0, 3, 4, 1, 2, 5, 6, 7};

// On failure the arrays that were obtained stay in the work, and dest_menu_04 frees them.
bool ruv_04_alloc(RUV_04_WORK* p) {
  p->item_type = static_cast<s32*>(_vq_malloc(RUV_ITEM_IDS * sizeof(s32)));
  p->item_num = static_cast<s8*>(_vq_malloc(RUV_ITEM_IDS));
  p->item_flg = static_cast<u8*>(_vq_malloc(RUV_ITEM_IDS));
  return p->item_type && p->item_num && p->item_flg;
}

namespace {
// Ids 1 .. rows - 1 of the sheet are considered (id 0 too by the id sort),
// never past the bag.
s32 last_id() {
  // Without a sheet this gives -1, so the loops up to last_id do not run.
  const s32 rows = item_param_sheet ? item_param_sheet->tag_max : 0;
  return std::min(rows - 1, RUV_ITEM_IDS - 1);
}
// Appends one id. The id indexes item_flg and must lie below RUV_ITEM_IDS, which last_id ensures;
// a repeated id is dropped. The count is kept in a signed byte, whose top is 127.
void put(RUV_04_WORK* p, s32 id) {
  if (p->num >= RUV_ITEM_IDS || p->item_flg[id]) return;
  p->item_flg[id] = 1;
  p->item_type[p->num] = id;
  p->item_num[p->num++] = s8(ruv_bag_count(id));
}
bool listed(s32 id) { return ruv_bag_count(id) > 0 && ruv_item_row(id); }
}  // namespace

// Fills out with the ids that have a sheet row and pass keep, and returns how many. An id is taken
// at most once per sort, so RUV_ITEM_IDS entries suffice. An unknown sort number yields 0.
s32 ruv_item_order(s32 sort, bool (*keep)(s32 id), s32 out[RUV_ITEM_IDS]) {
  s32 n = 0;
  const s32 last = last_id();
  auto take = [&](s32 id) {
    if (ruv_item_row(id) && keep(id)) out[n++] = id;
  };
  switch (sort) {
    case 0:
      // Ascending ids, then a stable sort by name: equal names keep id order.
      for (s32 id = 1; id <= last; ++id) take(id);
      // The rows cannot be null here, as take has already dropped ids without one.
      std::stable_sort(out, out + n, [](s32 a, s32 b) {
        const ITEM_PARAM_SHEET_TAG *ra = ruv_item_row(a), *rb = ruv_item_row(b);
        return ruv_sjis_cmp(ra->name, sizeof ra->name, rb->name, sizeof rb->name) < 0;
      });
      break;
    case 1:
      // One pass over the ids per type, so items of the same type stay in ascending id order.
      for (s32 t : sort_tbl)
        for (s32 id = 1; id <= last; ++id)
          if (ruv_item_row(id) && ruv_item_row(id)->type == t) take(id);
      break;
    case 2:
      for (s32 id = 0; id <= last; ++id) take(id);
      break;
    default:
      break;
  }
  return n;
}

void ruv_04_sort(RUV_04_WORK* p) {
  // Reset ahead of the array check, so missing arrays mean an empty list.
  p->num = 0;
  if (!p->item_type || !p->item_num || !p->item_flg) return;
  std::memset(p->item_type, 0, RUV_ITEM_IDS * sizeof(s32));
  std::memset(p->item_num, 0, RUV_ITEM_IDS);
  // Marks left from the previous sort would make put refuse the same ids.
  std::memset(p->item_flg, 0, RUV_ITEM_IDS);
  s32 ids[RUV_ITEM_IDS];
  const s32 n = ruv_item_order(GameEnv.opt_item_sort, listed, ids);
  for (s32 i = 0; i < n; ++i) put(p, ids[i]);
}

void ruv_list_fit(s32* row, s32* scroll, s32 num, s32 rows) {
  // One step per call suits the loss of a single entry. With 12 rows, 14 entries and scroll 3,
  // only 11 rows are filled and scroll becomes 2. With 5 entries, scroll 0 and row 5, the row
  // becomes 4; an empty list leaves row 0.
  if (num - *scroll < rows) {
    if (*scroll > 0) --*scroll;
    else if (*row >= num && *row > 0) --*row;
  }
}

void ruv_04_fit(RUV_04_WORK* p) { ruv_list_fit(&p->row, &p->scroll, p->num, RUV_04_ROWS); }

s32 ruv_04_current(const RUV_04_WORK* p) {
  const s32 k = p->scroll + p->row;
  return k >= 0 && k < p->num ? p->item_type[k] : -1;
}

void ruv_04_texts(RUV_04_WORK* p) {
  for (s32 r = 0; r < RUV_04_ROWS; ++r) {
    const s32 k = p->scroll + r;
    // Cleared first, so rows past the end or without a sheet row show nothing.
    p->names[r][0] = p->num_str[r][0] = 0;
    const ITEM_PARAM_SHEET_TAG* row = k < p->num ? ruv_item_row(p->item_type[k]) : nullptr;
    if (!row) continue;
    ruv_sheet_text(p->names[r], row->name);
    ruv_fmt_zen(p->num_str[r], sizeof p->num_str[r], "%d", p->item_num[k]);
  }
  const s32 id = ruv_04_current(p);
  ruv_item_text(p->text, ruv_item_row(id));
  set_btl_item_num(p, id);
  // Counted from 1: scroll 3 and row 4 show 8. An empty list shows 0.
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", id < 0 ? 0 : p->scroll + p->row + 1);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", p->num);
}

void ruv_04_actions(const _RUV_WORK* w, s32 id, bool out[3]) {
  out[0] = out[1] = out[2] = false;
  const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(id);
  if (!row) return;
  const s32 use = row->use_type;
  out[0] = use == 1 || use == 3;
  // Use type 3 needs the check regardless of target, type 1 only with a nonzero target type.
  if (out[0] && (use == 3 || row->target_type != 0) &&
      !ruv_item_force_use_check(const_cast<_RUV_WORK*>(w), row->target_type))
    out[0] = false;
  if (id == RUV_ITEM_MOVEPACK && !CurrentFld) out[0] = false;
  if (id == RUV_ITEM_RADAR && !UseEchoRadar(1)) out[0] = false;
  // Use type 1 cannot be handed over, and use type 0 only with item type 1 or 2: use 0 with type 5
  // is refused, use 0 with type 2 allowed.
  out[1] = !(use == 1 || (use == 0 && row->type != 1 && row->type != 2));
  out[2] = row->sell != 0;
}

bool ruv_04_member_open(const _RUV_WORK* w, s32 k) {
  // The range test has to come first, because k indexes party_id.
  return k >= 0 && k < w->party_num && check_btl_item_num(w->party_id[k], 0) > 0;
}
