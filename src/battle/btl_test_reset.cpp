// The battle's reset between tests: every battle record back to its
// start-up state.
#include <cstring>
#include "battle/bhit.h"
#include "battle/btl_bonbon_parts.h"
#include "battle/btl_cmd.h"
#include "battle/btl_if.h"
#include "battle/btl_line.h"
#include "battle/btl_sys.h"
#include "game/map_data.h"

void btl_test_reset() {
  std::memset(&bsys, 0, sizeof bsys);
  std::memset(&battle_obj_tbl, 0, sizeof battle_obj_tbl);
  btl_obj_ring_reset();
  std::memset(&def_btl_entry, 0, sizeof def_btl_entry);
  ACTION_ENERGY_MAX = 1000;
  btl_obj_enum_c = pc_stat_enum_c = 0;
  // The hit volumes lay in the old memory.
  bhit_root.next = bhit_root.prev = &bhit_root;
  bhit_root.wait = 0.0f;
  currenct_fld_tmp = nullptr;
  bmap_unique = 0;
  btl_line_test_reset();
  btl_hud_test_reset();
  btl_input_test_reset();
  btl_cmd_test_reset();
  bon_item_eff_test_reset();
}
