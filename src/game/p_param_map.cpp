// Finders of the map sheets that work on map paths.
#include <cstring>
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/u_etc.h"

MAPFLAG_PARAM_SHEET_TAG* find_MAPFLAG_PARAM_SHEET(const char* path) {
  // Components are cut into a buffer as long as the longest map path.
  char key[128];
  if (strnlen(path, sizeof key) >= sizeof key) return nullptr;
  for (s32 n = 3; n >= 1; --n) {
    str_bet_get(key, path, n);
    if (key[0] || n == 1) break;
  }
  return param_util::find_name(mapflag_param_sheet, key, &MAPFLAG_PARAM_SHEET_TAG::fld_file);
}
