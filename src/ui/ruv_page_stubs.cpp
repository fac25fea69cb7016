// STAND-INS for the menu pages not built yet (see ruv_pages.h).
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
struct StandIn {
  _RUV_WORK* w;
};
// A stand-in started as a sub-page (into sub_ctrl_ts2) hands back to the
// page that started it, not to the menu.
void stand_in_ctrl(_TsSys* tp) {
  TsWait(1);
  _RUV_WORK* w = static_cast<StandIn*>(tp->work)->w;
  if (w->sub_ctrl_ts2 == tp) {
    w->sub_ctrl_ts2 = nullptr;
    TsDoneOne(tp);
    for (;;) TsWait(1);
  }
  ruv_page_hand_back(tp, 0);
}
void stand_in_done(_TsSys* tp) {
  _vq_free(tp->work);
  tp->work = nullptr;
}
}  // namespace

_TsSys* ruv_stand_in_page(_RUV_WORK* w, const char* name) {
  gh_trace("menu page %s stand-in", name);
  return ruv_page_create(w, stand_in_ctrl, stand_in_done, sizeof(StandIn));
}

_TsSys* init_menu_04(_RUV_WORK* w) { return ruv_stand_in_page(w, "04"); }
_TsSys* init_menu_05(_RUV_WORK* w) { return ruv_stand_in_page(w, "05"); }
_TsSys* init_menu_05b(_RUV_WORK* w) { return ruv_stand_in_page(w, "05b"); }
_TsSys* init_menu_07(_RUV_WORK* w) { return ruv_stand_in_page(w, "07"); }
_TsSys* init_menu_08(_RUV_WORK* w) { return ruv_stand_in_page(w, "08"); }
