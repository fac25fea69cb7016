// GPS registration: the echo radar records the current dungeon's GPS row in
// the save's list of registered dungeons. And whether the GPS key may open
// the map at all.
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "menu/ruv_if.h"
#include "ui/ruv_main.h"

namespace {
// The current field's map-flag row, or null without a field.
const MAPFLAG_PARAM_SHEET_TAG* current_map_flag() {
  return CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
}
}  // namespace

s32 UseEchoRadar(s32 opt) {
  const MAPFLAG_PARAM_SHEET_TAG* row = current_map_flag();
  if (!row || row->fld_file[0] != 'd') return 0;
  const s32 no = find_GPS_PARAM_SHEET2(param_util::FieldText<sizeof row->fld_file>(row->fld_file).s);
  if (no <= 0) return 0;
  s16* free_entry = nullptr;
  for (s16& e : GameEnv.gps_dungeon_flag) {
    if (e == no) return 0;
    if (e == 0 && !free_entry) free_entry = &e;
  }
  if (!free_entry) {
    debug_print_add("GPS 登録先不足！");
    return 0;
  }
  if (opt == 0) *free_entry = static_cast<s16>(no);
  return 1;
}

s32 check_ruv_gps_open() {
  const s32 card = card_item_no[0];
  return Player1 && card != 0 && ruv_party_holds(card) ? 1 : 0;
}
