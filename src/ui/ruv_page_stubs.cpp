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
// Started as a sub-page (into sub_ctrl_ts2) it ends as one, leaving the
// page that started it running and the menu work as it was.
void stand_in_ctrl(_TsSys* tp) {
  TsWait(1);
  const _RUV_WORK* w = static_cast<StandIn*>(tp->work)->w;
  if (w->sub_ctrl_ts2 == tp) ruv_sub_page_end(tp);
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

