// The art catalogue page's picture loader: a task of control group 1 per
// request that reads the work's picture (SLD-compressed or plain TPL),
// hands it to the page's picture sprite and reads the neighbouring
// registered works' pictures ahead into the file cache. A loader that was
// cancelled, or whose page has gone, touches nothing of the page: the page
// cancels and cuts loose every loader when it ends.
#include <cstdio>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "menu/ruv_book_detail.h"
#include "menu/ruv_book_loader.h"
#include "menu/ruv_books.h"
#include "engine/vq_tex.h"
#include "ui/ruv_common.h"

namespace {
constexpr s32 kSprPicture = 2;
using Loaders = RuvBookLoaders<RUV_38_READ_WORK>;

bool stopped(const RUV_38_READ_WORK* r) { return Loaders::stopped(r); }
bool stopped_ctx(const void* r) { return stopped(static_cast<const RUV_38_READ_WORK*>(r)); }

// The picture of entry no, decoded; null when missing, damaged or stopped.
// *why names the outcome for the trace.
void* read_picture(RUV_38_READ_WORK* r, s32 no, const char** why, u32* bytes = nullptr) {
  char name[64];
  std::snprintf(name, sizeof name, "menu/ruv/catalog/catalog_%03d.dat", no);
  return ruv_book_read(name, stopped_ctx, r, why, bytes);
}

// Whether `size` bytes at d make a texture, checked within those bytes.
bool texture_ok(void* d, u32 size) {
  _PSI_TEX* probe = PsiCreateTex(d, size);
  const bool ok = probe && probe->ntex > 0;
  PsiTexFree(probe);
  return ok;
}

// Entry no shown: its picture on sprite 2 when it binds as a texture, else
// the placeholder stays.
void show(RUV_38_READ_WORK* r, s32 no) {
  const char* why = nullptr;
  u32 size = 0;
  void* d = read_picture(r, no, &why, &size);
  if (!d) {
    gh_trace("catalogue picture %d %s", no, why);
    return;
  }
  if (!texture_ok(d, size)) {
    _vq_free(d);
    gh_trace("catalogue picture %d damaged", no);
    return;
  }
  RUV_38_WORK* p = r->w;
  if (_EASY_SPR* s = p->spr_ctrl[kSprPicture]) {
    easy_spr_tex_set(s, d, 1);
    s->inf.alpha_max = s->inf.alpha_now = 255.0f;
  }
  if (p->data) _vq_free(p->data);
  p->data = d;
  gh_trace("catalogue picture %d loaded", no);
}

void prefetch(RUV_38_READ_WORK* r, s32 no) {
  const s32 count = r->w ? r->w->count : 0;
  const s32 next = ruv_book_step(RUV_BOOK_CATALOG, no, 1, count, 1);
  const char* why = nullptr;
  if (void* d = read_picture(r, next, &why)) _vq_free(d);
  if (stopped(r)) return;
  const s32 prev = ruv_book_step(RUV_BOOK_CATALOG, no, -1, count, 1);
  if (prev != no)
    if (void* d = read_picture(r, prev, &why)) _vq_free(d);
}
}  // namespace

void ruv_38_obj_read_start(RUV_38_WORK* p, s32 no) {
  if (!Loaders::start(p, no, ruv_38_obj_read_ctrl)) gh_trace("catalogue picture %d no loader", no);
}

void ruv_38_obj_read_ctrl(_TsSys* tp) {
  RUV_38_READ_WORK* r = Loaders::work_of(tp);
  if (Loaders::wait_turn(r)) {
    show(r, r->no);
    if (!stopped(r)) prefetch(r, r->no);
  } else {
    gh_trace("catalogue picture %d cancelled", r->no);
  }
  Loaders::end(tp);
}

void ruv_38_obj_read_cancel_all(RUV_38_WORK* p) { Loaders::cancel_all(p); }

s32 ruv_38_loaders_alive() { return Loaders::alive(); }
