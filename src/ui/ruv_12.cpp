// Menu page 12: the job list.
#include "ui/ruv_12.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
constexpr u32 kBack = 0x66c98b47u, kStripe = 0x40ffffffu, kFrame = 0x66e2cdd4u, kHigh = 0x60ffe080u;
constexpr u32 kLabel = 0xffccffccu;
constexpr s32 kTexCursor = 29, kTexBar = 42;
constexpr s32 kListX = 40, kListW = 256, kTop = 114;
constexpr s32 kBottom = kTop + RUV_LIST_PITCH * RUV_12_ROWS;  // 390
constexpr s32 kRailX = 308, kRailTop = 122;
constexpr s32 kPanelX = 330, kPanelW = 270, kBossTop = kTop, kBossBottom = 206, kDescTop = 212;
constexpr s32 kPayY = 340, kBonusY = 366;
constexpr s32 kSprKnob = 4, kSprCursor = 13, kSprHigh = 14, kSprIcon = 15;
constexpr s32 kFntInfo = 4, kFntPay = 14, kFntBonus = 15;
}  // namespace

const s32 slide_part_no_12[10] = {0, 1, 2, 6, 7, 8, 9, 10, 11, 12};

#define STRIPE(i) {kListX, s16(kTop + 12 + 2 * RUV_LIST_PITCH * i), kListW, RUV_LIST_PITCH, 0, 0, 0, 0, kStripe, 64, 0, 41, 0}
#define ICON(r) {kListX + 22, s16(RUV_LIST_Y + 9 + RUV_LIST_PITCH * r), 18, 18, 0, 0, 32, 32, 0xffffffffu, 255, 0, 44, 0}
const _EASY_SPR_TBL spr_tbl_12[27] = {
    {kPanelX, (kBossTop + kBossBottom) / 2, kPanelW, kBossBottom - kBossTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kPanelX, (kDescTop + kBottom) / 2, kPanelW, kBottom - kDescTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kRailX - 6, kRailTop + RUV_12_RAIL / 2, 12, RUV_12_RAIL, 0, 0, 16, 64, 0xffffffffu, 160, kTexBar, 41, 0},
    {kRailX, kRailTop - 6, 12, 12, 0, 64, 16, 16, 0xffffffffu, 255, kTexBar, 42, 0},
    {kRailX, kRailTop, 10, RUV_12_RAIL, 16, 0, 16, RUV_12_RAIL, 0xffffffffu, 255, kTexBar, 43, 0},
    {kRailX, kRailTop + RUV_12_RAIL + 6, 12, 12, 0, 80, 16, 16, 0xffffffffu, 255, kTexBar, 42, 0},
    {kListX, (kTop + kBottom) / 2, kListW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    STRIPE(0), STRIPE(1), STRIPE(2), STRIPE(3), STRIPE(4), STRIPE(5),
    {28, RUV_LIST_Y, 24, 24, 0, 0, 32, 32, 0xffffffffu, 255, kTexCursor, 45, 0},
    {kListX + kListW / 2, RUV_LIST_Y, kListW, RUV_LIST_PITCH - 2, 0, 0, 0, 0, kHigh, 96, 0, 42, 0},
    ICON(0), ICON(1), ICON(2), ICON(3), ICON(4), ICON(5), ICON(6), ICON(7), ICON(8), ICON(9), ICON(10), ICON(11),
};
#undef ICON
#undef STRIPE

#define TXT(x, y, f, s) {s16(x), s16(y), 18, 18, 0xffffffffu, 255, f, 50, s, {}}
const _EASY_FNT_TBL fnt_tbl_12[18] = {
    TXT(540, 82, 0x200, ""), TXT(546, 82, 0, "／"), TXT(600, 82, 0x200, ""),
    {kPanelX + 10, kBossTop + 6, 18, 18, kLabel, 255, 0, 50, "この仕事のボス", {}},
    TXT(kPanelX + 20, kBossTop + 30, 0, ""), TXT(kPanelX + 20, kBossTop + 54, 0, ""), TXT(kPanelX + 20, kBossTop + 76, 0, ""),
    TXT(kPanelX + 10, kDescTop + 8, 0, ""), TXT(kPanelX + 10, kDescTop + 30, 0, ""), TXT(kPanelX + 10, kDescTop + 52, 0, ""),
    TXT(kPanelX + 10, kDescTop + 74, 0, ""), TXT(kPanelX + 10, kDescTop + 96, 0, ""),
    {kPanelX + 10, kPayY, 18, 18, kLabel, 255, 0, 50, "１日", {}},
    {kPanelX + 10, kBonusY, 18, 18, kLabel, 255, 0, 50, "成功手当", {}},
    TXT(548, kPayY, 0x200, ""), TXT(548, kBonusY, 0x200, ""),
    TXT(554, kPayY, 0, "ＭＴ"), TXT(554, kBonusY, 0, "ＭＴ"),
};
#undef TXT
const _EASY_FNT_TBL fnt_tbl_12_list = {kListX + 40, RUV_LIST_Y, 18, 18, 0xffffffffu, 255, 0, 50, "", {}};

#define FRAME(x0, y0, x1, y1) {s16(x0), s16(y0), s16(x1), s16(y1), kFrame, 102, 0, 45, {}}
#define BOX(x0, y0, x1, y1) FRAME(x0, y0, x1, y0), FRAME(x0, y1, x1, y1), FRAME(x0, y0, x0, y1), FRAME(x1, y0, x1, y1)
#define SEP(i) FRAME(kListX, kTop + RUV_LIST_PITCH * (i), kListX + kListW, kTop + RUV_LIST_PITCH * (i))
const _EASY_LINE_TBL line_tbl_12[26] = {
    BOX(kListX, kTop, kListX + kListW, kBottom),
    BOX(kPanelX, kBossTop, kPanelX + kPanelW, kBossBottom),
    BOX(kPanelX, kDescTop, kPanelX + kPanelW, kBottom),
    SEP(1), SEP(2), SEP(3), SEP(4), SEP(5), SEP(6), SEP(7), SEP(8), SEP(9), SEP(10), SEP(11),
    FRAME(kPanelX, kPayY - 8, kPanelX + kPanelW, kPayY - 8),
    FRAME(kPanelX + 10, kBossTop + 28, kPanelX + kPanelW - 10, kBossTop + 28),
    FRAME(kPanelX + 10, kDescTop + 124, kPanelX + kPanelW - 10, kDescTop + 124),
};
#undef SEP
#undef BOX
#undef FRAME

void ruv_12_refresh_list(RUV_12_WORK* p) {
  for (s32 r = 0; r < RUV_12_ROWS; ++r) {
    const s32 k = p->scroll + r;
    p->name[r][0] = 0;
    _EASY_SPR* icon = p->spr_ctrl[kSprIcon + r];
    const char* tex = k < p->num ? ruv_12_icon(p->work_grade[k]) : nullptr;
    if (icon) {
      if (tex) ruv_spr_tex_name(icon, tex);
      icon->inf.alpha_max = tex ? 255.0f : 0.0f;
      if (!tex) icon->inf.alpha_now = 0.0f;
    }
    if (k >= p->num) continue;
    if (const WORK_PARAM_SHEET_TAG* j = find_WORK_PARAM_SHEET(p->work_type[k])) ruv_sheet_text(p->name[r], j->name);
  }
  const s32 len = ruv_list_knob_len(p->num, RUV_12_ROWS, RUV_12_RAIL);
  ruv_list_knob(p->spr_ctrl[kSprKnob], spr_tbl_12[kSprKnob], len,
                ruv_list_knob_step(p->num, RUV_12_ROWS, RUV_12_SPAN, len), p->scroll);
  ruv_list_stripes(p->spr_ctrl, spr_tbl_12, 7, 6, p->scroll);
}

void ruv_12_refresh_info(RUV_12_WORK* p) {
  const s32 k = p->scroll + p->row;
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", p->num);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", p->num ? k + 1 : 0);
  p->fnt_data[2][0] = p->fnt_data[3][0] = 0;
  ruv_list_cursor(p->spr_ctrl[kSprCursor], p->spr_ctrl[kSprHigh], p->num, p->row);
  if (k < p->num) ruv_12_set_active_info(p, p->work_type[k]);
  else
    for (auto& s : p->info) s[0] = 0;
}

void ruv_12_build(RUV_12_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_list_sprites(p->spr_ctrl, spr_tbl_12, 27, slide_part_no_12, 10, kSprKnob, kSprCursor, as);
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_12, 18, as);
  ruv_line_make_all(p->line_ctrl, line_tbl_12, 26, nullptr);
  if (!ruv_12_collect(p)) gh_trace("menu page 12 no memory for the list");
  for (s32 r = 0; r < RUV_12_ROWS && r < p->num; ++r) {
    _EASY_FNT_TBL row = fnt_tbl_12_list;
    row.y = s16(RUV_LIST_Y + RUV_LIST_PITCH * r);
    if ((p->fnt_list_ctrl[r] = ruv_fnt_make(&row, as))) p->fnt_list_ctrl[r]->str = p->name[r];
  }
  // Fonts 0 and 2 the position and the count; 14 and 15 the pay and bonus.
  if (p->fnt_ctrl[0]) p->fnt_ctrl[0]->str = p->fnt_data[1];
  if (p->fnt_ctrl[2]) p->fnt_ctrl[2]->str = p->fnt_data[0];
  if (p->fnt_ctrl[kFntPay]) p->fnt_ctrl[kFntPay]->str = p->fnt_data[2];
  if (p->fnt_ctrl[kFntBonus]) p->fnt_ctrl[kFntBonus]->str = p->fnt_data[3];
  for (s32 i = 0; i < 8; ++i)
    if (p->fnt_ctrl[kFntInfo + i]) p->fnt_ctrl[kFntInfo + i]->str = p->info[i];
  ruv_12_refresh_list(p);
  ruv_12_refresh_info(p);
  ruv_length_scale = 0.0f;
}

bool ruv_12_input(RUV_12_WORK* p) {
  const s32 scroll = p->scroll;
  const s32 r = ruv_list_input(&p->row, &p->scroll, RUV_12_ROWS, p->num);
  if (r != RUV_LIST_MOVED) return r == RUV_LIST_CANCEL;
  ruv_12_refresh_info(p);
  if (p->scroll != scroll) ruv_12_refresh_list(p);
  return false;
}

void ruv_12_free(RUV_12_WORK* p) {
  if (p->cur_tp) TsDoneOne(p->cur_tp);
  p->cur_tp = nullptr;
  ruv_spr_free_all(p->spr_ctrl, 27);
  ruv_fnt_free_all(p->fnt_ctrl, 18);
  ruv_fnt_free_all(p->fnt_list_ctrl, RUV_12_ROWS);
  ruv_line_free_all(p->line_ctrl, 26);
  if (p->work_grade) _vq_free(p->work_grade);
  if (p->work_type) _vq_free(p->work_type);
  p->work_grade = p->work_type = nullptr;
  p->num = 0;
}

_TsSys* init_menu_12(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_12, dest_menu_12, sizeof(RUV_12_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_12_WORK*>(tp->work);
  p->proc = 1;
  ruv_list_page_bar(w, &p->alpha_scale, false);
  gh_trace("menu page 12 start");
  return tp;
}

void ctrl_menu_12(_TsSys* tp) {
  auto* p = static_cast<RUV_12_WORK*>(tp->work);
  ruv_12_build(p);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
  for (;;) {
    TsWait(1);
    const s32 step = ruv_list_page_step(&p->proc, &p->alpha_scale, p->spr_ctrl, spr_tbl_12, slide_part_no_12, 10,
                                        p->line_ctrl, line_tbl_12, 26);
    if (step == RUV_LIST_INPUT && ruv_12_input(p)) p->proc = RUV_LIST_FADE_OUT;
    if (step == RUV_LIST_DONE) ruv_page_hand_back(tp, 0);
  }
}

void dest_menu_12(_TsSys* tp) {
  auto* p = static_cast<RUV_12_WORK*>(tp->work);
  if (!p) return;
  ruv_12_free(p);
  _vq_free(p);
  tp->work = nullptr;
}
