// STAND-IN until merged: the map-sheet operations of the scene entry. The
// local-name lookup knows no map-link rows; the others leave a trace line.
#include "game/tmp_scene30.h"
#include "host/trace.h"

s32 get_fld_name_local(char* out, const char*) {
  if (out) out[0] = 0;
  return 0;
}
void curset_MAPFLAG_PARAM_SHEET(MAPFLAG_PARAM_SHEET_TAG* row) { gh_trace("stub curset_MAPFLAG_PARAM_SHEET %s", row ? "row" : "null"); }
void movepack_learning(MAPFLAG_PARAM_SHEET_TAG*) { gh_trace("stub movepack_learning"); }
void gps_map_point_record(MAPFLAG_PARAM_SHEET_TAG*) { gh_trace("stub gps_map_point_record"); }
