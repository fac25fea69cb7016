// Menu page 09: the party overview.
#include "ui/ruv_09.h"
#include <cstring>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
constexpr s32 kCols = 3, kColX = 120, kColW = 136, kColPitch = 144, kColTop = 104, kColBottom = 320;
constexpr s32 kRowY[7] = {118, 150, 178, 206, 234, 262, 290};  // name, level, HP, FP, fortune, attack, defence
constexpr u32 kCol = 0x66c98b47u, kMoney = 0x663495fau, kFrame = 0x66e2cdd4u, kLabel = 0xffccffccu;
constexpr f32 kQuarter = 1.5708f;
}  // namespace

const s16 font_09_pos_tbl[3] = {0, 144, 288};
const s32 slide_part_no_09[6] = {0, 3, 6, 9, 10, 11};

#define COLUMN(k)                                                                                          \
  {s16(kColX + kColPitch * k), (kColTop + kColBottom) / 2, kColW, kColBottom - kColTop, 0, 0, 0, 0, kCol, 102, 0, 40, 0}, \
      {s16(kColX + kColPitch * k + 18), 210, 174, 32, 0, 0, 128, 32, 0xffffffffu, 255, 40, 41, 0},          \
      {s16(kColX + kColPitch * k + 20), kRowY[0], 16, 16, 0, 0, 64, 64, 0xffffffffu, 255, 13, 42, 0}
const _EASY_SPR_TBL spr_tbl_09[12] = {
    COLUMN(0), COLUMN(1), COLUMN(2),
    {40, 372, 280, 36, 0, 0, 0, 0, kMoney, 102, 0, 40, 0},
    {320, 372, 268, 36, 0, 0, 0, 0, kMoney, 102, 0, 40, 0},
    {588, 372, 12, 47, 0, 0, 0, 0, kMoney, 102, 0, 40, 0},
};
#undef COLUMN

#define LABEL(y, s) {30, s16(y), 18, 18, kLabel, 255, 0, 50, s, {}}
const _EASY_FNT_TBL fnt_tbl_09[15] = {
    {537, 68, 20, 20, 0xffffffffu, 255, 0, 50, "ぜんいん", {}},
    LABEL(kRowY[1], "レベル"), LABEL(kRowY[2], "ＨＰ"), LABEL(kRowY[3], "ＦＰ"),
    LABEL(kRowY[4], "占い"), LABEL(kRowY[5], "攻撃力"), LABEL(kRowY[6], "守備力"),
    {60, 372, 18, 18, 0xffffffffu, 255, 0, 50, "所持金", {}},
    {340, 372, 18, 18, 0xffffffffu, 255, 0, 50, "預金額", {}},
    {270, 372, 18, 18, 0xffffffffu, 255, 0x200, 50, "", {}},
    {550, 372, 18, 18, 0xffffffffu, 255, 0x200, 50, "", {}},
    {276, 372, 18, 18, 0xffffffffu, 255, 0, 50, "ＭＴ", {}},
    {556, 372, 18, 18, 0xffffffffu, 255, 0, 50, "ＭＴ", {}},
    {60, 340, 18, 18, 0xffffffffu, 255, 0, 50, "", {}},
    {300, 340, 18, 18, 0xffffffffu, 255, 0, 50, "", {}},
};
#undef LABEL

// Relative to the column: x = kColX + font_09_pos_tbl[k] + x.
#define VAL(x, y, s, f, a, ...) {s16(x), s16(y), s, s, 0xffffffffu, a, f, 51, "" __VA_ARGS__, {}}
const _EASY_FNT_TBL fnt_tbl2_09[11] = {
    VAL(40, kRowY[0], 18, 0, 255),      VAL(130, kRowY[1], 18, 0x200, 255), VAL(74, kRowY[2], 14, 0x200, 255),
    VAL(134, kRowY[2], 14, 0x200, 255), VAL(74, kRowY[3], 14, 0x200, 255),  VAL(134, kRowY[3], 14, 0x200, 255),
    VAL(130, kRowY[4], 18, 0x200, 255), VAL(130, kRowY[5], 18, 0x200, 255), VAL(130, kRowY[6], 18, 0x200, 255),
    VAL(76, kRowY[2], 14, 0, 0, "／"),   VAL(76, kRowY[3], 14, 0, 0, "／"),
};
#undef VAL

#define FRAME(x0, y0, x1, y1, c) {s16(x0), s16(y0), s16(x1), s16(y1), c, 102, 0, 45, {}}
#define BOX(k)                                                                                                \
  FRAME(kColX + kColPitch * k, kColTop, kColX + kColPitch * k + kColW, kColTop, kFrame),                      \
      FRAME(kColX + kColPitch * k, kColBottom, kColX + kColPitch * k + kColW, kColBottom, kFrame),            \
      FRAME(kColX + kColPitch * k, kColTop, kColX + kColPitch * k, kColBottom, kFrame),                       \
      FRAME(kColX + kColPitch * k + kColW, kColTop, kColX + kColPitch * k + kColW, kColBottom, kFrame)
const _EASY_LINE_TBL line_tbl_09[16] = {
    BOX(0), BOX(1), BOX(2),
    FRAME(40, 354, 600, 354, kMoney), FRAME(40, 390, 600, 390, kMoney),
    FRAME(40, 354, 40, 390, kMoney),  FRAME(600, 354, 600, 390, kMoney),
};
#undef BOX
#undef FRAME

namespace {
const char* plate_icon(s32 id) {
  static const char* const kIcons[4] = {"bon_qx.tpl", "bon_zk.tpl", "bon_po.tpl", "bon_blue.tpl"};
  return kIcons[id >= 1 && id <= 3 ? id - 1 : 3];
}
s32 plate_row(s32 id) { return id >= 1 && id <= 3 ? 32 * (id - 1) : 0; }

void column(RUV_09_WORK* p, s32 k) {
  const s32 id = ruv_09_column_texts(p, k);
  if (!id) {
    for (s32 i = 0; i < 3; ++i)
      if (p->spr_ctrl[3 * k + i]) p->spr_ctrl[3 * k + i]->inf.alpha_max = 0.0f;
    for (s32 i = 0; i < 4; ++i)
      if (p->line_ctrl[4 * k + i]) p->line_ctrl[4 * k + i]->inf.alpha_max = 0.0f;
    return;
  }
  for (s32 i = 9; i <= 10; ++i)
    if (_EASY_FNT* f = p->fnt_ctrl2[k][i]) f->inf.alpha_max = f->inf.alpha_now = 255.0f;
  if (p->fnt_ctrl2[k][0]) p->fnt_ctrl2[k][0]->str = p->name[k];
  // Fonts 1..8 show the figures and the fortune.
  for (s32 i = 1; i <= 8; ++i)
    if (p->fnt_ctrl2[k][i]) p->fnt_ctrl2[k][i]->str = p->fnt_data2[k][i - 1];
  ruv_spr_tex_name(p->spr_ctrl[3 * k + 2], plate_icon(id));
  if (_EASY_SPR* plate = p->spr_ctrl[3 * k + 1]) plate->spr.v = plate_row(id);
}

void build(RUV_09_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_09, 12, as);
  for (s32 k : slide_part_no_09)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      s->spr.org[0] = -1.0f;
    }
  for (s32 k = 0; k < kCols; ++k)
    if (_EASY_SPR* s = p->spr_ctrl[3 * k + 1]) s->spr.rot = kQuarter;
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_09, 15, as);
  for (s32 k = 0; k < kCols; ++k)
    for (s32 i = 0; i < 11; ++i) {
      _EASY_FNT_TBL r = fnt_tbl2_09[i];
      r.x = s16(r.x + kColX + font_09_pos_tbl[k]);
      p->fnt_ctrl2[k][i] = ruv_fnt_make(&r, as);
    }
  ruv_line_make_all(p->line_ctrl, line_tbl_09, 16, nullptr);
  if (p->fnt_ctrl[9]) p->fnt_ctrl[9]->str = p->fnt_data[0];
  if (p->fnt_ctrl[10]) p->fnt_ctrl[10]->str = p->fnt_data[1];
  for (s32 k = 0; k < kCols; ++k) column(p, k);
  if (ruv_09_texts(p))
    for (s32 i = 0; i < 2; ++i)
      if (p->fnt_ctrl[13 + i]) p->fnt_ctrl[13 + i]->str = p->map_name[i];
  ruv_length_scale = 0.0f;
}

void fade_in_done(RUV_09_WORK* p) { ruv_page_faded_in(p->spr_ctrl, slide_part_no_09, 6, p->line_ctrl, 16, &p->alpha_scale); }

}  // namespace

_TsSys* init_menu_09(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_09, dest_menu_09, sizeof(RUV_09_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_09_WORK*>(tp->work);
  w->view_party_no = -1;
  p->jump[0] = w->party_num - 1;
  p->jump[1] = w->party_num > 0 ? 0 : -1;
  p->proc = 1;
  ruv_page_bar(w, p->jump, &p->alpha_scale);
  gh_trace("menu page 09 start");
  return tp;
}

void ctrl_menu_09(_TsSys* tp) {
  auto* p = static_cast<RUV_09_WORK*>(tp->work);
  build(p);
  for (;;) {
    TsWait(1);
    switch (p->proc) {
      case 1:
        p->proc = 2;
        break;
      case 2:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_09, slide_part_no_09, 6, p->line_ctrl, line_tbl_09, nullptr, 16))
          p->proc = 3;
        break;
      case 3:
        if (ruv_fade_in(&p->alpha_scale)) {
          fade_in_done(p);
          p->proc = 4;
        }
        break;
      case 4:
        if (const s32 r = ruv_status_input(); r != RUV_INPUT_NONE) {
          p->result = r;
          p->proc = 5;
        }
        break;
      case 5:
        ruv_page_arrows_out(p->w);
        p->proc = 6;
        break;
      default:
        if (!ruv_fade_out(&p->alpha_scale)) break;
        if (p->result == RUV_INPUT_CANCEL) ruv_page_hand_back(tp, 0);
        const s32 target = p->jump[p->result];
        _RUV_WORK* w = p->w;
        if (target < 0) ruv_page_replace(tp, init_menu_09(w));
        w->view_party_no = target;
        ruv_page_replace(tp, init_menu_01(w));
    }
  }
}

void dest_menu_09(_TsSys* tp) {
  auto* p = static_cast<RUV_09_WORK*>(tp->work);
  if (!p) return;
  ruv_spr_free_all(p->spr_ctrl, 12);
  ruv_fnt_free_all(p->fnt_ctrl, 15);
  for (auto& set : p->fnt_ctrl2) ruv_fnt_free_all(set, 11);
  ruv_line_free_all(p->line_ctrl, 16);
  _vq_free(p);
  tp->work = nullptr;
}
