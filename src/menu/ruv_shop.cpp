// The shop id the menu's shop pages read.
#include "base/trace.h"
#include "menu/ruv_if.h"

s32 ruv_shop_id = 1;

void set_shop_id(s32 id) {
  ruv_shop_id = id;
  gh_trace("shop id %d", id);
}
