// Shops, the save menu and the revival point.
#include "script/scp_shop.h"
#include <cmath>
#include "base/trace.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"
#include "menu/ruv_if.h"
#include "script/scp_place.h"
#include "ui/ruv_main.h"

namespace {
// Runs the shop and save menus for scripts, moves the player to a save stand and raises the tent
// request. Both menus go through menu_wait, which holds the calling task until the page reports a
// result and hands back its act_type, from whose bits each caller forms its own answer. The
// revival placement uses the saved player position to choose the stand and then scp_obj_posi to
// move the live player.
constexpr s32 kModeShop = 33, kModeSave = 36;
constexpr u32 kFlagSaveAsked = 38;
constexpr s32 kStandMax = 10;
constexpr f32 kStandFront = 15.0f;

// The page's act_type once it has closed (0 when it never opened).
s32 menu_wait(s32 mode) {
  ruv_ret_work* r = StartBattleMenu(mode, 0);
  if (!r) return 0;
  while (r->ret == 0) TsWait(1);
  return r->act_type;
}
}  // namespace

s32 scp_start_shop(s32 id) {
  set_shop_id(id);
  const s32 act = menu_wait(kModeShop);
  // Bit 4 counts in both terms: act 4 or 5 gives 3, act 1 gives 2, and act 2 gives 0.
  const s32 ret = ((act & 4) ? 1 : 0) + ((act & 5) ? 2 : 0);
  gh_trace("shop %d: %d", id, ret);
  return ret;
}

s32 scp_start_save() {
  const bool was = flag_bit(kFlagSaveAsked);
  flag_bit_set(kFlagSaveAsked);
  const s32 ret = (menu_wait(kModeSave) & 6) ? 1 : 0;
  // The flag stays set while the menu is open. It is taken back only if this call set it and
  // neither result bit came back, so a flag set earlier survives a cancelled menu.
  if (!was && !ret) flag_bit_clr(kFlagSaveAsked);
  gh_trace("save: %d", ret);
  return ret;
}

const char* scp_revival_map_get() { return GameEnv.headline.fld_fname; }

void scp_revival_pos_set() {
  _FLD_ENV* fld = CurrentFld ? CurrentFld->fld : nullptr;
  if (!Player1 || !fld) return;
  _FLD_OBJ* stands[kStandMax];
  const s32 n = fld_enum_obj_name(fld, "save_post001", stands, kStandMax);
  if (n <= 0) return;
  // Distances are measured from the saved position, not from where Player1 stands now.
  const _SAVE_OBJ_POS& ref = GameEnv.player_obj[0];
  _FLD_OBJ* best = nullptr;
  f32 best_d = 0.0f;
  for (s32 i = 0; i < n; ++i) {
    const f32 dx = stands[i]->pos[0] - ref.x, dy = stands[i]->pos[1] - ref.y, dz = stands[i]->pos[2] - ref.z;
    const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The strict comparison keeps the first of two equally near stands.
    if (!best || d < best_d) best = stands[i], best_d = d;
  }
  // Converts radians to 65536 units a turn: 1.5708 becomes 16384.
  const s32 rot = f2i_sat(best->rot[1] * 65536.0f / 6.28319f);
  f32 at[4];
  move_posi_calc(at, best->pos, rot, kStandFront);
  // The player is put 15 units out along the stand's own facing, at the stand's height, and turned
  // the same way.
  scp_obj_posi(Player1, rot, at[0], best->pos[1], at[2]);
  gh_trace("revival at %.1f %.1f %.1f rot %d", double(at[0]), double(best->pos[1]), double(at[2]), rot);
}

s32 scp_tent_check() {
  const void* row = CurrentFld ? CurrentFld->map_flag : nullptr;
  return row && param_bits_get(row, MAPFLAG_BITS[3]) ? 1 : 0;
}

void scp_tent_event(_OBJECT*) {
  // Only a request bit is raised; the call returns without waiting for the tent.
  GameFlag |= GAME_FLAG_TENT_REQ;
  gh_trace("tent requested");
}
