// The debug select menus open now (program-list head 3), oldest first.
#pragma once
#include <vector>
#include "engine/s_system.h"
#include "engine/vq_dbg.h"

namespace gh_test {
inline std::vector<_DBG_SELECT*> open_dbg_menus() {
  std::vector<_DBG_SELECT*> out;
  for (_PRG_CELL* c = gSystemGrp[3].next; c != reinterpret_cast<_PRG_CELL*>(&gSystemGrp[3]); c = c->next)
    out.push_back(static_cast<_DBG_SELECT*>(c->addr));
  return out;
}
}  // namespace gh_test
