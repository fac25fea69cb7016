// The steps the two book detail pages (37, 38) share: the opening with its
// key guides, the per-frame run of the page and its end.
#pragma once
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "menu/ruv_books.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"

// The page task of a detail page on `book`; its key guides by the number of
// known entries (up to two), text 8 `back`; the trace "menu page NAME start
// ENTRY".
_TsSys* ruv_detail_open(_RUV_WORK* w, s32 book, void (*ctrl)(_TsSys*), void (*dest)(_TsSys*), u32 size,
                        const char* back, const char* name);

// A file of the books read through the file layer's cache (cancellable)
// and SLD-decoded when compressed, its size in *bytes (the decoded block's
// file size recorded); null when missing, damaged, or when stopped(ctx)
// turned true after the read or the decode. *why: "missing", "damaged" or
// "cancelled".
void* ruv_book_read(const char* name, bool (*stopped)(const void*), const void* ctx, const char** why,
                    u32* bytes = nullptr);

// The page's frames after its building: wipe-in, fade-in, input (`input`
// true on cancel), leave and fade-out, then the list page `list` started in
// its place. P begins with the menu work and the page's fade.
template <class P>
[[noreturn]] void ruv_detail_run(_TsSys* tp, P* p, const _EASY_SPR_TBL* spr, const s32* parts, s32 n,
                                 const _EASY_LINE_TBL* line, s32 m, bool (*input)(P*), _TsSys* (*list)(_RUV_WORK*)) {
  for (;;) {
    TsWait(1);
    const s32 step = ruv_list_page_step(&p->proc, &p->alpha_scale, p->spr_ctrl, spr, parts, n, p->line_ctrl, line, m);
    if (step == RUV_LIST_INPUT && input(p)) {
      ruv_page_arrows_out(p->w);
      p->proc = RUV_LIST_FADE_OUT;
    }
    if (step == RUV_LIST_DONE) {
      _RUV_WORK* w = p->w;
      ruv_page_replace(tp, list(w));
    }
  }
}

// The done function's work: the page's objects freed, then the work.
template <class P>
void ruv_detail_dest(_TsSys* tp, void (*free_objects)(P*)) {
  auto* p = static_cast<P*>(tp->work);
  if (!p) return;
  free_objects(p);
  _vq_free(p);
  tp->work = nullptr;
}
