// Page 08's rules without objects: the move-pack sheet's pages, the learned
// test, the rows' texts and the cursor's index, every count and id checked.
#include <cstring>
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "ui/ruv_08.h"
#include "ui/ruv_list.h"

// Turns the move-pack sheet into pages of 20 and the cursor position into a destination id. Ids
// start at 1 and follow the sheet's order, so page, row and column are enough to compute one. An
// id must pass the count and the learned test before ruv_08_choice looks up its row.
s32 ruv_08_count() {
  const s32 n = movepack_param_sheet ? movepack_param_sheet->tag_max : 0;
  return n > 0 ? n : 0;
}

s32 ruv_08_pages() {
  const s32 n = ruv_08_count();
  // Rounds up: 21 rows give 40 / 20 = 2 pages.
  return n <= RUV_08_ROWS ? 1 : (n + RUV_08_ROWS - 1) / RUV_08_ROWS;
}

// The id is the bit number itself, so id 3 tests bit 3 and bit 0 is unused here.
bool ruv_08_learned(s32 id) { return id >= 1 && id <= 31 && (GameEnv.movepack_flag >> id) & 1u; }

s32 ruv_08_on_page(s32 page) {
  const s32 left = ruv_08_count() - RUV_08_ROWS * page;
  return left < 0 ? 0 : left > RUV_08_ROWS ? RUV_08_ROWS : left;
}

void update_movepack_page(RUV_08_WORK* p, s32 page) {
  const s32 n = ruv_08_count();
  for (s32 i = 0; i < RUV_08_ROWS; ++i) {
    // The first entry of page 1 is id 21.
    const s32 id = RUV_08_ROWS * page + 1 + i;
    p->names[i][0] = 0;
    if (p->spr_list_ctrl[i]) p->spr_list_ctrl[i]->inf.alpha_max = p->spr_list_ctrl[i]->inf.alpha_now = 0.0f;
    if (id > n) continue;
    const MOVEPACK_PARAM_SHEET_TAG* row = ruv_08_learned(id) ? find_MOVEPACK_PARAM_SHEET(id) : nullptr;
    if (row) ruv_sheet_text(p->names[i], row->fld_name);
    else ruv_sheet_text(p->names[i], "？？？");
  }
}

void ruv_08_step(RUV_08_WORK* p, s32 d, bool press) {
  const s32 last = ruv_08_on_page(p->page) - 1;
  s32 k = 10 * p->col + p->row + d;
  if (last < 0) k = 0;
  else if (k < 0) k = press ? last : 0;
  else if (k > last) k = press ? 0 : last;
  p->col = k / 10;
  p->row = k % 10;
}

// Row 2, column 1 on page 0 is id 6.
s32 ruv_08_current(const RUV_08_WORK* p) { return RUV_08_ROWS * p->page + 2 * p->row + p->col + 1; }

s32 ruv_08_choice(const RUV_08_WORK* p) {
  const s32 id = ruv_08_current(p);
  if (id > ruv_08_count() || !ruv_08_learned(id)) return 0;
  const MOVEPACK_PARAM_SHEET_TAG* row = find_MOVEPACK_PARAM_SHEET(id);
  if (!row) return 0;
  const auto* map = CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
  // The length limit keeps the comparison inside the row's fixed-size field.
  if (map && std::strncmp(map->fld_file, row->fld_file, sizeof row->fld_file) == 0) return -1;
  return id;
}
