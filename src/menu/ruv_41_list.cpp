// Page 41's list and detail builds and the pieces its control shares with
// them (see ruv_41.h).
#include <algorithm>
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_41.h"
#include "ui/ruv_common.h"
#include "ui/ruv_items.h"
#include "ui/ruv_list.h"

namespace {
// Turns the held key counts and the code sheet into the rows and offers on screen.
// ruv_41_list_build settles item_type, num, offset and row; ruv_41_detail_build then reads them
// through ruv_41_key, so it has to run second. offset + row is the cursor's index into item_type,
// while row alone gives its place on screen.
constexpr s32 kSprKnob = 4, kSprStripe = 7, kSprArrow = 11, kSprHigh = 12, kSprIcon = 13;
constexpr s32 kListX = 80;
}  // namespace

const CODE_PARAM_SHEET_TAG* ruv_41_key_row(s32 id) { return id >= 0 ? find_CODE_PARAM_SHEET(id) : nullptr; }

void ruv_41_arrow_to(_KEY_EXCHANGE_WORK* p, f32 x, f32 y, s32 flags) {
  if (_EASY_SPR* a = p->spr_ctrl[kSprArrow]) easy_cmn_pos_reset(&a->inf, flags, x, y);
}
f32 ruv_41_row_y(s32 row) { return f32(RUV_LIST_Y + RUV_LIST_PITCH * row); }

// r is a screen row, not a list entry; a row past the last key keeps its old text.
void ruv_41_count_text(_KEY_EXCHANGE_WORK* p, s32 r) {
  const s32 k = p->offset + r;
  if (k < p->num) ruv_fmt_zen(p->fnt_data[r], sizeof p->fnt_data[r], "%d", GameEnv.secret_key[p->item_type[k]]);
}

void ruv_41_highlight(_KEY_EXCHANGE_WORK* p, bool follow) {
  _EASY_SPR* h = p->spr_ctrl[kSprHigh];
  _EASY_SPR* a = p->spr_ctrl[kSprArrow];
  if (!h) return;
  if (follow && a) {
    // ppos points into the arrow sprite, so the bar tracks later arrow moves without another call.
    h->inf.ppos = a->inf.pos;
    h->inf.flg |= EASY_PARENT_OWN_X;
  } else {
    h->inf.ppos = nullptr;
    h->inf.flg &= ~EASY_PARENT_OWN_X;
    // Position and destination are set together, so the bar has no move left to finish and stays
    // on the row.
    h->inf.pos[1] = h->inf.destination[1] = ruv_41_row_y(p->row);
  }
}

s32 ruv_41_key(const _KEY_EXCHANGE_WORK* p) {
  const s32 k = p->offset + p->row;
  return k >= 0 && k < p->num ? p->item_type[k] : -1;
}

void ruv_41_list_build(_KEY_EXCHANGE_WORK* p) {
  p->num = 0;
  for (s32 id = 0; id < RUV_41_KEYS; ++id)
    if (GameEnv.secret_key[id] > 0) p->item_type[p->num++] = id;
  const s32 n = p->num;
  // An exchange removes at most one entry, so one step back is enough. With 10 keys and offset 2,
  // losing one gives 9 < 2 + 8, and offset becomes 1 with the rows full again.
  if (n < p->offset + RUV_41_ROWS && p->offset > 0) {
    --p->offset;
  } else if (p->offset + p->row >= n && p->row > 0) {  // the cursor's row went with its key
    // With offset 0 and the cursor on row 3 of 4 keys, losing one gives n = 3 and row = 3 - 1 - 0
    // = 2. The lower bound of 0 covers an emptied list.
    p->row = std::max(n - 1 - p->offset, 0);
    ruv_41_arrow_to(p, f32(kListX), ruv_41_row_y(p->row), 2);
  }
  const s32 len = ruv_list_knob_len(n, RUV_41_ROWS, RUV_41_RAIL);
  ruv_list_knob(p->spr_ctrl[kSprKnob], spr_tbl_41[kSprKnob], len, ruv_list_knob_step(n, RUV_41_ROWS, RUV_41_RAIL, len),
                p->offset);
  for (s32 r = 0; r < RUV_41_ROWS; ++r) {
    const s32 k = p->offset + r;
    const bool shown = k < n;
    p->name[r][0] = 0;
    p->fnt_data[r][0] = 0;
    if (shown) {
      if (const CODE_PARAM_SHEET_TAG* row = ruv_41_key_row(p->item_type[k])) ruv_sheet_text(p->name[r], row->name);
      ruv_41_count_text(p, r);
    }
    // Rows past the last key keep their text objects and are hidden by a maximum alpha of 0.
    for (_EASY_FNT* f : {p->fnt_list_ctrl[r], p->fnt_list_ctrl2[r]})
      if (f) f->inf.alpha_max = shown ? 255.0f : 0.0f;
  }
  ruv_list_stripes(p->spr_ctrl, spr_tbl_41, kSprStripe, 4, p->offset);
}

void ruv_41_detail_build(_KEY_EXCHANGE_WORK* p) {
  p->item_num = 0;
  for (s32 i = 0; i < 3; ++i) {
    if (_EASY_SPR* s = p->spr_ctrl[kSprIcon + i]) s->inf.alpha_max = s->inf.alpha_now = 0.0f;
    p->item_name[i][0] = 0;
    p->fnt_price[i][0] = 0;
  }
  const s32 key = ruv_41_key(p);
  // Neither -1, from an empty list, nor id 0 is looked up here, so both end with no offers.
  const CODE_PARAM_SHEET_TAG* row = key > 0 ? ruv_41_key_row(key) : nullptr;
  if (row) {
    const char* const gift[3] = {row->gift1, row->gift2, row->gift3};
    const s32 price[3] = {row->gift1_c, row->gift2_c, row->gift3_c};
    for (s32 i = 0; i < 3; ++i) {
      // A negative price would raise the key count: no such offer.
      if (price[i] <= 0) continue;
      char name[33];
      // gift[i] is a bare pointer and carries no length, so the size of the gift1 field is passed
      // for all three.
      ruv_sheet_text(name, sizeof name, gift[i], sizeof row->gift1);
      const ITEM_PARAM_SHEET_TAG* item = find_name_ITEM_PARAM_SHEET(name);
      if (!item || item->id == 0) continue;
      // Valid offers are packed from slot 0: if gift1 is skipped and gift2 is good, gift2 takes
      // slot 0. Icon, name, price and offer share k, so the chosen line matches what is bought.
      const s32 k = p->item_num++;
      if (_EASY_SPR* s = p->spr_ctrl[kSprIcon + k]) {
        ruv_spr_tex_name(s, ruv_item_icon(item->icon_no));
        s->inf.alpha_max = 255.0f;
      }
      ruv_sheet_text(p->item_name[k], item->name);
      ruv_fmt_zen(p->fnt_price[k], sizeof p->fnt_price[k], "%d", price[i]);
      p->offer[k] = {item->id, price[i]};
    }
  }
  ruv_list_cursor(p->spr_ctrl[kSprArrow], p->spr_ctrl[kSprHigh], p->num, p->row);
  if (p->num > 0 && p->proc != RUV_41_ITEMS) ruv_41_highlight(p, true);
}

