// Whether the GPS map of the current field may be shown.
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "menu/ruv_if.h"
#include "menu/ruv_pages.h"

namespace {
constexpr s32 kEchoRadar = 216;
}  // namespace

s32 CheckGPSDisplay() {
  const auto* row = CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
  if (!row) return 0;
  // A field whose file name does not begin with 'd' needs neither the item nor a registration.
  if (row->fld_file[0] != 'd') return 1;
  if (check_item_num_all(kEchoRadar) > 0) return 1;
  const s32 no = find_GPS_PARAM_SHEET2(param_util::FieldText<sizeof row->fld_file>(row->fld_file).s);
  // Numbers must be positive: unused entries of gps_dungeon_flag hold 0, which a result of 0 would
  // match below.
  if (no <= 0) return 0;
  for (s16 e : GameEnv.gps_dungeon_flag)
    if (e == no) return 1;
  return 0;
}
