// The list pages' texts and lists, from the game state and the sheets
// alone (no objects made): the held licences and the work list collected,
// the rows' and details' texts copied within their buffers.
#include <cstring>
#include "engine/vq_alloc.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "ui/n_easy.h"
#include "ui/ruv_11.h"
#include "ui/ruv_12.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"

// Collects the licence and work lists from GameEnv and fills the pages' text buffers from the
// sheets. ruv_11_collect has to run before ruv_11_texts, because it sets the num and license_type
// that listed uses to turn scroll plus screen row into a sheet row. ruv_12_set_active_info works
// from a work number alone. Sheet texts pass through ruv_sheet_text, which bounds and terminates
// them.
const char* const icon_no_table_12[5] = {"w_icon5.tpl", "w_icon4.tpl", "w_icon3.tpl", "w_icon2.tpl", "w_icon1.tpl"};

void ruv_sheet_text(char* dst, size_t cap, const char* src, size_t width) {
  if (!dst || cap == 0) return;
  // A full field has no terminator, so the scan stops at width, and at cap - 1 to leave room for
  // the final 0. A null source counts as empty.
  const size_t n = src ? strnlen(src, width < cap - 1 ? width : cap - 1) : 0;
  if (n == 1 && src[0] == '0') {
    dst[0] = 0;
    return;
  }
  if (n) std::memcpy(dst, src, n);
  dst[n] = 0;
}

bool ruv_license_held(s32 id) {
  if (id < 0 || id >= 8 * s32(sizeof GameEnv.license)) return false;
  // Eight licences share a byte, lowest bit first: id 10 is bit 2 of byte 1.
  return (GameEnv.license[id >> 3] >> (id & 7)) & 1;
}

bool ruv_11_collect(RUV_11_WORK* p) {
  p->num = 0;
  const auto rows = param_util::rows_of<LICENSE_PARAM_SHEET_TAG>(license_param_sheet);
  // Without sheet rows nothing is allocated; num stays 0, so listed never reads license_type.
  if (rows.empty()) return true;
  p->license_type = static_cast<s32*>(_vq_malloc(u32(rows.size() * sizeof(s32))));
  if (!p->license_type) return false;
  p->type_num = s32(rows.size());
  for (s32 i = 0; i < p->type_num; ++i) p->license_type[i] = 0;
  for (const LICENSE_PARAM_SHEET_TAG& r : rows)
    if (ruv_license_held(r.id)) p->license_type[p->num++] = r.id;
  return true;
}

namespace {
const LICENSE_PARAM_SHEET_TAG* listed(const RUV_11_WORK* p, s32 k) {
  return k >= 0 && k < p->num ? find_LICENSE_PARAM_SHEET(p->license_type[k]) : nullptr;
}
}  // namespace

void ruv_11_texts(RUV_11_WORK* p) {
  for (s32 r = 0; r < RUV_11_ROWS; ++r) {
    const LICENSE_PARAM_SHEET_TAG* l = listed(p, p->scroll + r);
    // Cleared first, so a screen row past the list's end does not keep the text from an earlier
    // scroll position.
    p->name[r][0] = p->lv_name[r][0] = 0;
    if (l) {
      ruv_sheet_text(p->name[r], l->name);
      ruv_sheet_text(p->lv_name[r], l->lv_name);
    }
  }
  const LICENSE_PARAM_SHEET_TAG* cur = listed(p, p->scroll + p->row);
  // The position counts from 1, and 0 stands for an empty list: scroll 5 with row 2 shows 8.
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", p->num ? p->row + p->scroll + 1 : 0);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", p->num);
  p->txt[0][0] = p->txt[1][0] = 0;
  if (cur) {
    ruv_sheet_text(p->txt[0], cur->txt);
    ruv_sheet_text(p->txt[1], cur->txt2);
  }
}

// The table runs backwards: value 0 gives w_icon5.tpl and value 4 gives w_icon1.tpl.
const char* ruv_12_icon(s32 value) { return value >= 0 && value <= 4 ? icon_no_table_12[value] : nullptr; }

bool ruv_12_collect(RUV_12_WORK* p) {
  p->num = 0;
  // One entry per work-list entry, so a list longer than the sheet still
  // fits.
  p->work_type = static_cast<s32*>(_vq_malloc(RUV_12_LIST * sizeof(s32)));
  p->work_grade = static_cast<s32*>(_vq_malloc(RUV_12_LIST * sizeof(s32)));
  if (!p->work_type || !p->work_grade) return false;
  for (s32 i = 0; i < RUV_12_LIST; ++i) p->work_type[i] = p->work_grade[i] = 0;
  // Walks from the last entry down, so with entries 0 and 3 filled, 3 is listed first. Entries
  // whose first byte is 0 or negative are skipped, leaving no gaps.
  for (s32 i = RUV_12_LIST - 1; i >= 0; --i) {
    const s8* e = GameEnv.work[i];
    if (e[0] <= 0) continue;
    p->work_type[p->num] = e[0];
    p->work_grade[p->num++] = e[1];
  }
  return true;
}

namespace {
void set_alpha(_EASY_FNT* f, f32 a) {
  // Setting both values shows or hides the text at once, without a fade.
  if (f) f->inf.alpha_max = f->inf.alpha_now = a;
}
}  // namespace

void ruv_12_set_active_info(RUV_12_WORK* p, s32 work_no) {
  const WORK_PARAM_SHEET_TAG* j = work_no > 0 ? find_WORK_PARAM_SHEET(work_no) : nullptr;
  // Cleared before the row check, so a work number without a row leaves no earlier texts behind.
  for (auto& s : p->info) s[0] = 0;
  if (!j) return;
  ruv_fmt_zen(p->fnt_data[2], sizeof p->fnt_data[2], "%d", j->day_money);
  ruv_fmt_zen(p->fnt_data[3], sizeof p->fnt_data[3], "%d", j->money);
  for (s32 k : {13, 15, 17}) set_alpha(p->fnt_ctrl[k], j->money ? 255.0f : 0.0f);
  ruv_sheet_text(p->info[0], j->client);
  ruv_sheet_text(p->info[1], j->c_text);
  ruv_sheet_text(p->info[2], j->c_text2);
  ruv_sheet_text(p->info[3], j->text);
  ruv_sheet_text(p->info[4], j->text2);
  ruv_sheet_text(p->info[5], j->text3);
  ruv_sheet_text(p->info[6], j->text4);
  ruv_sheet_text(p->info[7], j->text5);
}

