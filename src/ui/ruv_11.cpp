// Menu page 11: the held licences.
#include "ui/ruv_11.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
constexpr u32 kBack = 0x66c98b47u, kStripe = 0x40ffffffu, kFrame = 0x66e2cdd4u, kHigh = 0x60ffe080u;
constexpr s32 kTexCursor = 29, kTexBar = 42;
constexpr s32 kNameX = 60, kNameW = 236, kGradeX = 300, kGradeW = 160, kTop = 114;
constexpr s32 kBottom = kTop + RUV_LIST_PITCH * RUV_11_ROWS;  // 298
constexpr s32 kRailX = 476, kRailTop = 122;
constexpr s32 kDescTop = 324, kDescBottom = 388;
constexpr s32 kSprCursor = 10, kSprHigh = 11, kSprKnob = 14;
}  // namespace

const s32 slide_part_no_11[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16};

#define STRIPE(x, w, i) {s16(x), s16(kTop + 12 + 2 * RUV_LIST_PITCH * i), w, RUV_LIST_PITCH, 0, 0, 0, 0, kStripe, 64, 0, 41, 0}
const _EASY_SPR_TBL spr_tbl_11[17] = {
    {kNameX, (kTop + kBottom) / 2, kNameW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kGradeX, (kTop + kBottom) / 2, kGradeW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    STRIPE(kNameX, kNameW, 0), STRIPE(kNameX, kNameW, 1), STRIPE(kNameX, kNameW, 2), STRIPE(kNameX, kNameW, 3),
    STRIPE(kGradeX, kGradeW, 0), STRIPE(kGradeX, kGradeW, 1), STRIPE(kGradeX, kGradeW, 2), STRIPE(kGradeX, kGradeW, 3),
    {46, RUV_LIST_Y, 24, 24, 0, 0, 32, 32, 0xffffffffu, 255, kTexCursor, 45, 0},
    {(kNameX + kGradeX + kGradeW) / 2, RUV_LIST_Y, kGradeX + kGradeW - kNameX, RUV_LIST_PITCH - 2, 0, 0, 0, 0, kHigh, 96, 0, 42, 0},
    {kRailX - 6, kRailTop + RUV_11_RAIL / 2, 12, RUV_11_RAIL, 0, 0, 16, 64, 0xffffffffu, 160, kTexBar, 41, 0},
    {kRailX, kRailTop - 6, 12, 12, 0, 64, 16, 16, 0xffffffffu, 255, kTexBar, 42, 0},
    {kRailX, kRailTop, 10, RUV_11_RAIL, 16, 0, 16, RUV_11_RAIL, 0xffffffffu, 255, kTexBar, 43, 0},
    {kRailX, kRailTop + RUV_11_RAIL + 6, 12, 12, 0, 80, 16, 16, 0xffffffffu, 255, kTexBar, 42, 0},
    {kNameX, (kDescTop + kDescBottom) / 2, kGradeX + kGradeW - kNameX, kDescBottom - kDescTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
};
#undef STRIPE

const _EASY_FNT_TBL fnt_tbl_11[5] = {
    {540, 82, 18, 18, 0xffffffffu, 255, 0x200, 50, "", {}},
    {546, 82, 18, 18, 0xffffffffu, 255, 0, 50, "／", {}},
    {600, 82, 18, 18, 0xffffffffu, 255, 0x200, 50, "", {}},
    {kNameX + 12, kDescTop + 8, 18, 18, 0xffffffffu, 255, 0, 50, "", {}},
    {kNameX + 12, kDescTop + 34, 18, 18, 0xffffffffu, 255, 0, 50, "", {}},
};
const _EASY_FNT_TBL fnt_tbl_11_list = {73, RUV_LIST_Y, 18, 18, 0xffffffffu, 255, 0, 50, "", {}};
const _EASY_FNT_TBL fnt_tbl_11_list2 = {312, RUV_LIST_Y, 18, 18, 0xffffffffu, 255, 0, 50, "", {}};

#define FRAME(x0, y0, x1, y1) {s16(x0), s16(y0), s16(x1), s16(y1), kFrame, 102, 0, 45, {}}
#define BOX(x0, y0, x1, y1) FRAME(x0, y0, x1, y0), FRAME(x0, y1, x1, y1), FRAME(x0, y0, x0, y1), FRAME(x1, y0, x1, y1)
#define SEP(i) FRAME(kNameX, kTop + RUV_LIST_PITCH * (i), kGradeX + kGradeW, kTop + RUV_LIST_PITCH * (i))
const _EASY_LINE_TBL line_tbl_11[19] = {
    BOX(kNameX, kTop, kNameX + kNameW, kBottom), BOX(kGradeX, kTop, kGradeX + kGradeW, kBottom),
    BOX(kNameX, kDescTop, kGradeX + kGradeW, kDescBottom),
    SEP(1), SEP(2), SEP(3), SEP(4), SEP(5), SEP(6), SEP(7),
};
#undef SEP
#undef BOX
#undef FRAME

void ruv_11_refresh(RUV_11_WORK* p) {
  ruv_11_texts(p);
  const s32 len = ruv_list_knob_len(p->num, RUV_11_ROWS, RUV_11_RAIL);
  ruv_list_knob(p->spr_ctrl[kSprKnob], spr_tbl_11[kSprKnob], len,
                ruv_list_knob_step(p->num, RUV_11_ROWS, RUV_11_RAIL, len), p->scroll);
  ruv_list_stripes(p->spr_ctrl, spr_tbl_11, 2, 8, p->scroll);
  ruv_list_cursor(p->spr_ctrl[kSprCursor], p->spr_ctrl[kSprHigh], p->num, p->row);
}

void ruv_11_build(RUV_11_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_list_sprites(p->spr_ctrl, spr_tbl_11, 17, slide_part_no_11, 12, kSprKnob, kSprCursor, as);
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_11, 5, as);
  ruv_line_make_all(p->line_ctrl, line_tbl_11, 19, nullptr);
  if (!ruv_11_collect(p)) gh_trace("menu page 11 no memory for the list");
  for (s32 r = 0; r < RUV_11_ROWS && r < p->num; ++r) {
    _EASY_FNT_TBL row = fnt_tbl_11_list, row2 = fnt_tbl_11_list2;
    row.y = row2.y = s16(RUV_LIST_Y + RUV_LIST_PITCH * r);
    if ((p->fnt_list_ctrl[r] = ruv_fnt_make(&row, as))) p->fnt_list_ctrl[r]->str = p->name[r];
    if ((p->fnt_list_ctrl2[r] = ruv_fnt_make(&row2, as))) p->fnt_list_ctrl2[r]->str = p->lv_name[r];
  }
  for (s32 i = 0; i < 2; ++i) {
    if (p->fnt_ctrl[i * 2]) p->fnt_ctrl[i * 2]->str = p->fnt_data[i];
    if (p->fnt_ctrl[3 + i]) p->fnt_ctrl[3 + i]->str = p->txt[i];
  }
  ruv_11_refresh(p);
  ruv_length_scale = 0.0f;
}

bool ruv_11_input(RUV_11_WORK* p) {
  const s32 r = ruv_list_input(&p->row, &p->scroll, RUV_11_ROWS, p->num);
  if (r == RUV_LIST_MOVED) ruv_11_refresh(p);
  return r == RUV_LIST_CANCEL;
}

void ruv_11_free(RUV_11_WORK* p) {
  if (p->cur_tp) TsDoneOne(p->cur_tp);
  p->cur_tp = nullptr;
  ruv_spr_free_all(p->spr_ctrl, 17);
  ruv_fnt_free_all(p->fnt_ctrl, 5);
  ruv_fnt_free_all(p->fnt_list_ctrl, RUV_11_ROWS);
  ruv_fnt_free_all(p->fnt_list_ctrl2, RUV_11_ROWS);
  ruv_line_free_all(p->line_ctrl, 19);
  if (p->license_type) _vq_free(p->license_type);
  p->license_type = nullptr;
  p->type_num = p->num = 0;
}

_TsSys* init_menu_11(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_11, dest_menu_11, sizeof(RUV_11_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_11_WORK*>(tp->work);
  p->proc = 1;
  ruv_list_page_bar(w, &p->alpha_scale, true);
  gh_trace("menu page 11 start");
  return tp;
}

void ctrl_menu_11(_TsSys* tp) {
  auto* p = static_cast<RUV_11_WORK*>(tp->work);
  ruv_11_build(p);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
  for (;;) {
    TsWait(1);
    const s32 step = ruv_list_page_step(&p->proc, &p->alpha_scale, p->spr_ctrl, spr_tbl_11, slide_part_no_11, 12,
                                        p->line_ctrl, line_tbl_11, 19);
    if (step == RUV_LIST_INPUT && ruv_11_input(p)) p->proc = RUV_LIST_FADE_OUT;
    if (step == RUV_LIST_DONE) ruv_page_hand_back(tp, 0);
  }
}

void dest_menu_11(_TsSys* tp) {
  auto* p = static_cast<RUV_11_WORK*>(tp->work);
  if (!p) return;
  ruv_11_free(p);
  _vq_free(p);
  tp->work = nullptr;
}
