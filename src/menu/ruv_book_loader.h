// The loader tasks of a book detail page (control group 1): the table of
// the live ones, their start, their wait for their turn, their end and
// their cut-loose when the page ends. R is a loader's work: no, cancel,
// cnt and w, the page (null once it has gone), whose tp, cnt and smf the
// loaders keep. Only the newest request (matching the page's cnt) goes on,
// and only once the older loaders have ended (smf 1).
#pragma once
#include <type_traits>
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "ui/ruv_common.h"

template <class R>
struct RuvBookLoaders {
  using Page = std::remove_pointer_t<decltype(R::w)>;
  static constexpr s32 kMax = 16;
  static constexpr s32 kCancelMark = 36;
  inline static _TsSys* live[kMax];

  static R* work_of(_TsSys* t) { return static_cast<R*>(t->work); }
  static bool stopped(const R* r) { return r->cancel != 0 || !r->w; }

  // A loader for entry no, the page's newest request; false when no task
  // or work could be had.
  static bool start(Page* p, s32 no, void (*ctrl)(_TsSys*)) {
    s32 slot = 0;
    while (slot < kMax && live[slot]) ++slot;
    auto* r = slot < kMax ? static_cast<R*>(_vq_malloc(sizeof(R))) : nullptr;
    _TsSys* tp = r ? _TsCreate(&TsCtrlGrp1, ctrl, RUV_PAGE_BLOCK) : nullptr;
    if (!tp) {
      if (r) _vq_free(r);
      return false;
    }
    ++p->smf;
    *r = {no, 0, ++p->cnt, p};
    tp->work = r;
    tp->done_func = done;
    live[slot] = tp;
    p->tp = tp;
    return true;
  }
  // Frames waited until the loader's turn: false when it was cancelled or
  // a newer request came first.
  static bool wait_turn(R* r) {
    for (;;) {
      TsWait(1);
      if (stopped(r) || r->cnt != r->w->cnt) return false;
      if (r->w->smf == 1) return true;
    }
  }
  // The calling loader ended (done: smf and the work).
  static void end(_TsSys* tp) {
    R* r = work_of(tp);
    if (r->w && !r->cancel && r->w->tp == tp) r->w->tp = nullptr;
    TsDoneOne(tp);
  }
  // Pending reads cancelled; every loader of the page told to stop and let go.
  static void cancel_all(Page* p) {
    _FsAllocWXCansel();
    for (_TsSys* t : live)
      if (t && work_of(t) && work_of(t)->w == p) {
        work_of(t)->cancel = kCancelMark;
        work_of(t)->w = nullptr;
      }
    p->tp = nullptr;
    p->smf = 0;
  }
  static s32 alive() {
    s32 n = 0;
    for (_TsSys* t : live) n += t != nullptr;
    return n;
  }

 private:
  static void done(_TsSys* tp) {
    for (_TsSys*& t : live)
      if (t == tp) t = nullptr;
    if (R* r = work_of(tp)) {
      if (r->w) {
        if (r->w->tp == tp) r->w->tp = nullptr;
        --r->w->smf;
      }
      _vq_free(r);
    }
    tp->work = nullptr;
  }
};
