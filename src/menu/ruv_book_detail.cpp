// What the two book detail pages (37 words, 38 art catalogue) share: the
// key guides and the step to the next known entry.
#include "base/trace.h"
#include "menu/ruv_book_detail.h"
#include "menu/ruv_books.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

s32 ruv_book_step(s32 book, s32 from, s32 dir, s32 count, s32 wrap) {
  s32 n = from;
  for (s32 k = 0; k < count; ++k) {
    n += dir;
    if (n < 0) n = count;
    if (n > count) n = wrap;
    if (ruv_book_known(book, n)) return n;
  }
  return from;
}

void ruv_detail_bar(_RUV_WORK* w, const char* back, bool several, f32* alpha_scale) {
  easy_fnt_ctrl_cmd_unset(w->fnt_ctrl, 8, EASY_FADE_OUT);
  if (!several) {
    for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
    ruv_bar_label(w, 8, back, alpha_scale);
    for (s32 k : {7, 9})
      if (w->fnt_ctrl[k]) w->fnt_ctrl[k]->str = nullptr;
    return;
  }
  ruv_page_bar_arrows(w);
  ruv_bar_label(w, 7, "前へ", alpha_scale);
  ruv_bar_label(w, 8, back, alpha_scale);
  ruv_bar_label(w, 9, "次へ", alpha_scale);
}

_TsSys* ruv_detail_open(_RUV_WORK* w, s32 book, void (*ctrl)(_TsSys*), void (*dest)(_TsSys*), u32 size,
                        const char* back, const char* name) {
  s32 known = 0;
  const s32 count = ruv_book_count(book);
  for (s32 n = 1; n <= count && known < 2; ++n) known += ruv_book_known(book, n);
  _TsSys* tp = ruv_page_create(w, ctrl, dest, size);
  if (!tp) return nullptr;
  // Both works begin with the menu work and the page's fade.
  auto* head = static_cast<RUV_37_WORK*>(tp->work);
  ruv_detail_bar(w, back, known >= 2, &head->alpha_scale);
  gh_trace("menu page %s start %d", name, w->view_party_no);
  return tp;
}
