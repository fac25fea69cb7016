// What the two book detail pages (37 words, 38 art catalogue) share: the
// key guides and the step to the next known entry.
#include "base/trace.h"
#include "engine/vq_cmp.h"
#include "engine/vq_file_size.h"
#include "engine/vq_fs.h"
#include "menu/ruv_book_detail.h"
#include "menu/ruv_books.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

// Helps the book detail pages to open, to step between entries and to read their files.
// ruv_detail_open creates the page and sets the key guide by whether there is another known entry
// to step to. ruv_book_step looks at no more than count numbers, wrapping below 0 to count and
// above count to wrap, and returns the start when it finds none known.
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
    // With one entry there is nowhere to step, so the texts beside the back label are emptied.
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
  // Counting stops at the second known entry, as the guide needs to know just whether there are
  // several.
  for (s32 n = 1; n <= count && known < 2; ++n) known += ruv_book_known(book, n);
  _TsSys* tp = ruv_page_create(w, ctrl, dest, size);
  if (!tp) return nullptr;
  // Both works begin with the menu work and the page's fade.
  auto* head = static_cast<RUV_37_WORK*>(tp->work);
  ruv_detail_bar(w, back, known >= 2, &head->alpha_scale);
  gh_trace("menu page %s start %d", name, w->view_party_no);
  return tp;
}

// The caller owns the returned buffer. A null return comes with its reason in why; after a success
// why still holds one of the texts and means nothing.
void* ruv_book_read(const char* name, bool (*stopped)(const void*), const void* ctx, const char** why, u32* bytes) {
  s32 size = 0;
  void* d = _FsAllocWX(name, &size, 0, FS_WX_CANCELLABLE);
  *why = "missing";
  if (!d) return nullptr;
  // Asked after the read and again after the decoding, the two long steps, and the buffer is freed
  // before giving up.
  if (stopped(ctx)) {
    _vq_free(d);
    *why = "cancelled";
    return nullptr;
  }
  if (size >= 4 && isSldFile(d)) {
    void* out = sld_size_ok(d, name) ? sld_decode_WX(d) : nullptr;
    // The decoded size is taken from the packed data, so it must be read before that is freed.
    size = s32(sld_decode_size(d));
    _vq_free(d);
    d = out;
    *why = "damaged";
    if (!d) return nullptr;
    if (stopped(ctx)) {
      _vq_free(d);
      *why = "cancelled";
      return nullptr;
    }
    vq_set_file_size(d, u32(size));
  }
  if (bytes) *bytes = u32(size);
  return d;
}
