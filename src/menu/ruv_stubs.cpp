// STAND-INS for the menu pages until they are built.
#include "menu/ruv_if.h"
#include "base/trace.h"
#include "game/game_env.h"
#include "ui/ruv_pages.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "menu/ruv_books.h"
#include "ui/ruv_common.h"


// The enemy book's 3D viewer: a page that leaves its trace line and, on its
// second frame, gives the enemy list back (view_party_no still the entry).
namespace {
struct Viewer39 {
  _RUV_WORK* w;
};
void viewer_39_ctrl(_TsSys* tp) {
  TsWait(1);
  ruv_page_replace(tp, init_menu_33(static_cast<Viewer39*>(tp->work)->w));
}
void viewer_39_done(_TsSys* tp) {
  _vq_free(tp->work);
  tp->work = nullptr;
}
}  // namespace
_TsSys* init_menu_39(_RUV_WORK* w) {
  gh_trace("menu page 39 stand-in");
  return ruv_page_create(w, viewer_39_ctrl, viewer_39_done, sizeof(Viewer39));
}
