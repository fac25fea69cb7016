// The word list's detail page 37: a word and up to ten
// lines of explanation, left and right stepping through the known words.
#include <cstring>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "menu/ruv_book_detail.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "script/scp_state.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

namespace {
constexpr u32 kBar = 0xb23495fau, kPanel = 0x66c98b47u, kFrame = 0x66e2cdd4u;
constexpr s16 kTexWall = 1, kTexBg = 41;
}  // namespace

const s32 slide_part_no_37[3] = {0, 1, 2};
const _EASY_SPR_TBL spr_tbl_37[4] = {
    {56, 250, 320, 240, 0, 0, 320, 240, 0xffffffffu, 0, kTexBg, 50, 0},
    {31, 106, 576, 46, 0, 0, 216, 46, kBar, 178, 0, 50, 0},
    {392, 266, 216, 275, 0, 0, 0, 0, kPanel, 0, 0, 50, 0},
    {213, 245, 256, 160, 0, 0, 256, 160, 0xffffffffu, 0, kTexWall, 60, 0},
};
#define TXT(x, y, s, f) {x, y, 18, 18, 0xffffffffu, 255, f, 50, s, {}}
#define LINE_K(k) TXT(98, s16(163 + 23 * (k)), "", 0)
// ruv_37_build finds the texts by their place here: 2 takes the number, 3 the word and 4 to 13 the
// ten lines, so a text put in between shifts its indices.
const _EASY_FNT_TBL fnt_tbl_37[14] = {
    TXT(504, 68, "ことばの説明", 0), TXT(40, 94, "Ｎｏ．", 0), TXT(80, 94, "", 4096), TXT(40, 117, "", 0),
    LINE_K(0), LINE_K(1), LINE_K(2), LINE_K(3), LINE_K(4), LINE_K(5), LINE_K(6), LINE_K(7), LINE_K(8), LINE_K(9),
};
#undef LINE_K
#undef TXT
const _EASY_LINE_TBL line_tbl_37[1] = {{32, 128, 607, 128, kFrame, 102, 0, 55, {}}};

// Rewrites only the buffers that the text objects were pointed at in ruv_37_build, so the objects
// need no update. The texts are emptied first; a number without a sheet row then shows blank lines
// and not the previous word's.
void update_ruv_37_info(RUV_37_WORK* p) {
  ruv_fmt_zen(p->fnt_data, sizeof p->fnt_data, "%03d", p->w->view_party_no);
  for (auto& t : p->text) t[0] = 0;
  if (const WORD_PARAM_SHEET_TAG* r = find_WORD_PARAM_SHEET(p->w->view_party_no)) {
    ruv_sheet_text(p->text[0], r->word);
    ruv_sheet_text(p->text[1], r->text1);
    // Pointers to whole arrays keep the 64-byte length in the type. The word and text1 are already
    // in text[0] and text[1], so k = 0 puts text2 into text[2].
    const char(*const lines[9])[64] = {&r->text2, &r->text3, &r->text4, &r->text5, &r->text6,
                                       &r->text7, &r->text8, &r->text9, &r->text10};
    for (s32 k = 0; k < 9; ++k) ruv_sheet_text(p->text[2 + k], *lines[k]);
  }
}

void ruv_37_build(RUV_37_WORK* p) {
  f32* as = &p->alpha_scale;
  p->count = ruv_book_count(RUV_BOOK_WORD);
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_37, 4, as);
  // The sliding parts are taken off the page's shared alpha_scale again, which has to come after
  // ruv_spr_make_all has created them.
  for (s32 k : slide_part_no_37)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      s->spr.org[0] = -1.0f;
    }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_37, 14, as);
  if (p->fnt_ctrl[2]) p->fnt_ctrl[2]->str = p->fnt_data;
  // Texts 3 to 13 take text[0] to text[10]; k = 10 gives text 13, the tenth line.
  for (s32 k = 0; k < 11; ++k)
    if (p->fnt_ctrl[3 + k]) p->fnt_ctrl[3 + k]->str = p->text[k];
  update_ruv_37_info(p);
  ruv_line_make_all(p->line_ctrl, line_tbl_37, 1, nullptr);
  ruv_length_scale = 0.0f;
  p->proc = 2;
}

bool ruv_37_input(RUV_37_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  // Cancel is tested first, so a direction pressed in the same frame is dropped. True is returned
  // for cancel alone.
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    return true;
  }
  s32 dir = 0;
  if (rpt & RUV_KEY_LEFT) dir = -1;
  else if (rpt & RUV_KEY_RIGHT) dir = 1;
  if (!dir) return false;
  // Sounds before the step is worked out, so it is heard even if the entry stays the same; pages
  // 38 and 39 sound only after a change.
  PlaySe(0, RUV_SE_MOVE);
  const s32 n = ruv_book_step(RUV_BOOK_WORD, p->w->view_party_no, dir, p->count, 0);
  // A different number is taken as it is. If the step came back to the same number, the texts are
  // refreshed only when that word is known.
  if (n != p->w->view_party_no || ruv_book_known(RUV_BOOK_WORD, n)) {
    p->w->view_party_no = n;
    update_ruv_37_info(p);
  }
  return false;
}

void ruv_37_free(RUV_37_WORK* p) {
  ruv_spr_free_all(p->spr_ctrl, 4);
  ruv_fnt_free_all(p->fnt_ctrl, 14);
  ruv_line_free_all(p->line_ctrl, 1);
}

_TsSys* init_menu_37(_RUV_WORK* w) {
  return ruv_detail_open(w, RUV_BOOK_WORD, ctrl_menu_37, dest_menu_37, sizeof(RUV_37_WORK), "もくじへ", "37");
}

// The size given in init_menu_37 is what makes this cast of the task's work valid. The build has
// to come before ruv_detail_run, which is handed the objects' tables.
void ctrl_menu_37(_TsSys* tp) {
  auto* p = static_cast<RUV_37_WORK*>(tp->work);
  ruv_37_build(p);
  ruv_detail_run(tp, p, spr_tbl_37, slide_part_no_37, 3, line_tbl_37, 1, ruv_37_input, init_menu_35);
}

void dest_menu_37(_TsSys* tp) { ruv_detail_dest(tp, ruv_37_free); }
