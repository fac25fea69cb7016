// The art catalogue's detail page 38: a work's picture
// and texts, left and right stepping through the registered works.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "menu/ruv_book_detail.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "script/scp_state.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

namespace {
constexpr u32 kBar = 0xb23495fau, kPanel = 0x66c98b47u, kFrame = 0x66e2cdd4u, kLabel = 0xffccffccu;
constexpr s16 kTexWall = 1;
// The loader in ruv_38_read.cpp has its own constant with this value; both have to match the
// picture's place in spr_tbl_38.
constexpr s32 kSprPicture = 2;
constexpr s32 kCancelMark = 36;

// The sprite stays invisible until the loader's show has bound a new picture and sets both values
// back to 255.
void hide_picture(RUV_38_WORK* p) {
  if (_EASY_SPR* s = p->spr_ctrl[kSprPicture]) s->inf.alpha_max = s->inf.alpha_now = 0.0f;
}
// Pending reads cancelled, the running loader told to stop and let go.
void cancel_loader(RUV_38_WORK* p) {
  _FsAllocWXCansel();
  // The loader is only marked here; it ends by itself when it notices. Forgetting it leaves p->tp
  // free for the next request.
  if (p->tp) static_cast<RUV_38_READ_WORK*>(p->tp->work)->cancel = kCancelMark;
  p->tp = nullptr;
}
}  // namespace

const s32 slide_part_no_38[2] = {0, 1};
const _EASY_SPR_TBL spr_tbl_38[3] = {
    {392, 106, 216, 46, 0, 0, 0, 0, kBar, 178, 0, 50, 0},
    {392, 266, 216, 275, 0, 0, 0, 0, kPanel, 102, 0, 50, 0},
    {213, 245, 335, 275, 0, 0, 335, 275, 0xffffffffu, 255, kTexWall, 60, 0},
};
#define TXT(x, y, s, f, c) {x, y, 18, 18, c, 255, f, 50, s, {}}
#define LINE_K(k) TXT(398, s16(255 + 23 * (k)), "", 0, 0xffffffffu)
const _EASY_FNT_TBL fnt_tbl_38[15] = {
    TXT(568, 68, "詳細", 0, 0xffffffffu),   TXT(394, 94, "Ｎｏ．", 0, 0xffffffffu), TXT(438, 94, "", 4096, 0xffffffffu),
    TXT(398, 117, "", 0, 0xffffffffu),      TXT(398, 163, "作者", 0, kLabel),     TXT(410, 186, "", 0, 0xffffffffu),
    TXT(398, 209, "年代", 0, kLabel),       TXT(440, 209, "", 4096, 0xffffffffu), LINE_K(0), LINE_K(1), LINE_K(2),
    LINE_K(3), LINE_K(4), LINE_K(5), LINE_K(6),
};
#undef LINE_K
#undef TXT
const _EASY_LINE_TBL line_tbl_38[1] = {{392, 128, 607, 128, kFrame, 102, 0, 55, {}}};

void update_ruv_38_info(RUV_38_WORK* p) {
  ruv_fmt_zen(p->fnt_data, sizeof p->fnt_data, "%03d", p->w->view_party_no);
  for (auto& t : p->text) t[0] = 0;
  if (const CATALOG_PARAM_SHEET_TAG* r = find_CATALOG_PARAM_SHEET(p->w->view_party_no)) {
    const char(*const src[12])[32] = {&r->name, &r->author, &r->year, &r->txt,  &r->txt2, &r->txt3,
                                      &r->txt4, &r->txt5,   &r->txt6, &r->txt7, nullptr,  nullptr};
    // The bound is 10, not the array's 12, because the last two slots are null and must not be
    // dereferenced.
    for (s32 k = 0; k < 10; ++k) ruv_sheet_text(p->text[k], *src[k]);
  }
}

void ruv_38_build(RUV_38_WORK* p) {
  f32* as = &p->alpha_scale;
  // Set before the loader starts, since its prefetch reads p->count to find the neighbouring
  // works.
  p->count = ruv_book_count(RUV_BOOK_CATALOG);
  ruv_38_obj_read_start(p, p->w->view_party_no);
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_38, 3, as);
  for (s32 k : slide_part_no_38)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      s->spr.org[0] = -1.0f;
    }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_38, 15, as);
  if (p->fnt_ctrl[2]) p->fnt_ctrl[2]->str = p->fnt_data;
  // Texts 3, 5, 7 and 8..14: name, author, year and the seven lines.
  const s32 at[10] = {3, 5, 7, 8, 9, 10, 11, 12, 13, 14};
  // The labels at 4 and 6 keep their fixed strings, hence the index list: k = 2, the year, goes to
  // text 7.
  for (s32 k = 0; k < 10; ++k)
    if (p->fnt_ctrl[at[k]]) p->fnt_ctrl[at[k]]->str = p->text[k];
  update_ruv_38_info(p);
  ruv_line_make_all(p->line_ctrl, line_tbl_38, 1, nullptr);
  ruv_length_scale = 0.0f;
  p->proc = 2;
}

bool ruv_38_input(RUV_38_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    // The order matters. The loader is stopped first so that it puts up no further picture, then
    // the sprite lets go of the texture made from p->data, and only then is that block freed. The
    // null pointer keeps ruv_38_free from freeing it again.
    cancel_loader(p);
    if (_EASY_SPR* s = p->spr_ctrl[kSprPicture]) easy_spr_tex_free(s);
    hide_picture(p);
    if (p->data) _vq_free(p->data);
    p->data = nullptr;
    return true;
  }
  s32 dir = 0;
  if (rpt & RUV_KEY_LEFT) dir = -1;
  else if (rpt & RUV_KEY_RIGHT) dir = 1;
  if (!dir) return false;
  const s32 n = ruv_book_step(RUV_BOOK_CATALOG, p->w->view_party_no, dir, p->count, 1);
  // With no other registered work to go to, the step gives the same number back; the picture stays
  // and no sound is played.
  if (n == p->w->view_party_no) return false;
  p->w->view_party_no = n;
  update_ruv_38_info(p);
  PlaySe(0, RUV_SE_MOVE);
  // Has to come before the new start: it cancels pending reads and marks whatever loader p->tp
  // names, which afterwards could be the new one.
  cancel_loader(p);
  ruv_38_obj_read_start(p, n);
  // Only hides the old picture. Its block stays in p->data until show has bound the next one and
  // frees it, or the page ends.
  hide_picture(p);
  return false;
}

void ruv_38_free(RUV_38_WORK* p) {
  // Loaders write to the page's sprite and p->data, so they are cut loose before either is freed.
  ruv_38_obj_read_cancel_all(p);
  ruv_spr_free_all(p->spr_ctrl, 3);
  ruv_fnt_free_all(p->fnt_ctrl, 15);
  ruv_line_free_all(p->line_ctrl, 1);
  // Still set when the page ends by another way than the cancel key, which has already freed it.
  if (p->data) _vq_free(p->data);
  p->data = nullptr;
}

_TsSys* init_menu_38(_RUV_WORK* w) {
  return ruv_detail_open(w, RUV_BOOK_CATALOG, ctrl_menu_38, dest_menu_38, sizeof(RUV_38_WORK), "レゾネメイン", "38");
}

void ctrl_menu_38(_TsSys* tp) {
  auto* p = static_cast<RUV_38_WORK*>(tp->work);
  ruv_38_build(p);
  // Hands over the build's tables, the key handler and init_menu_34 as the page to go to
  // afterwards.
  ruv_detail_run(tp, p, spr_tbl_38, slide_part_no_38, 2, line_tbl_38, 1, ruv_38_input, init_menu_34);
}

void dest_menu_38(_TsSys* tp) { ruv_detail_dest(tp, ruv_38_free); }
