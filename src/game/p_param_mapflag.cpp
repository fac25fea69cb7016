// The map-flag, GPS and move-pack sheets: the current map's flags, what
// entering a map teaches, and move-pack travel.
#include <cstring>
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "platform/snd_if.h"
#include "script/scp_if.h"

using namespace param_util;

MAPFLAG_PARAM_SHEET_TAG cur_mapflag;

namespace {
// Story flags: GPS map points from 3648, GPS rows' availability from 3584.
constexpr u32 kGpsPointFlag = 3647;
constexpr s32 kGpsPointMax = 128;  // 3776 and up are system and developer switches
constexpr u32 kGpsRowFlag = 3583;

const ParamBits& f_movepack2() { return MAPFLAG_BITS[4]; }

void learn(const MAPFLAG_PARAM_SHEET_TAG* row) {
  s32 n = param_bits_get(row, f_movepack2());
  if (n > 0) GameEnv.movepack_flag |= 1u << n;
}

// Index of the first available GPS row of the map name, -1 when none.
s32 gps_index(const char* name) {
  auto rows = rows_of<GPS_PARAM_SHEET_TAG>(gps_param_sheet);
  for (size_t i = 0; i < rows.size(); ++i) {
    const GPS_PARAM_SHEET_TAG& r = rows[i];
    if (text_eq(r.id, name) && (r.flag_no == 0 || flag_bit(kGpsRowFlag + r.flag_no))) return static_cast<s32>(i);
  }
  return -1;
}
}  // namespace

MAPFLAG_PARAM_SHEET_TAG* find2_MAPFLAG_PARAM_SHEET(const char* name) {
  return find_name(mapflag_param_sheet, name, &MAPFLAG_PARAM_SHEET_TAG::fld_file);
}

void curset_MAPFLAG_PARAM_SHEET(const MAPFLAG_PARAM_SHEET_TAG* row) {
  if (row) std::memcpy(&cur_mapflag, row, sizeof cur_mapflag);
}

void movepack_learning(const MAPFLAG_PARAM_SHEET_TAG* row) {
  if (!row) return;
  for (const char* skip : {"scene007", "scene145", "scene008"})
    if (text_eq(row->fld_file, skip)) return;
  learn(row);
}

void movepack_learning2(const MAPFLAG_PARAM_SHEET_TAG* row) {
  if (row) learn(row);
}

void gps_map_point_record(const MAPFLAG_PARAM_SHEET_TAG* row) {
  if (!row || row->gps_flag_no <= 0) return;
  if (row->gps_flag_no > kGpsPointMax) {
    debug_print_addf("map_flag_param %s: gps_flag_no %d is not 1..%d", FieldText<sizeof row->fld_file>(row->fld_file).s,
                     row->gps_flag_no, kGpsPointMax);
    return;
  }
  flag_bit_set(kGpsPointFlag + static_cast<u32>(row->gps_flag_no));
}

GPS_PARAM_SHEET_TAG* find_GPS_PARAM_SHEET(const char* name) {
  s32 i = gps_index(name);
  return i < 0 ? nullptr : &param_rows<GPS_PARAM_SHEET_TAG>(gps_param_sheet)[i];
}

s32 find_GPS_PARAM_SHEET2(const char* name) { return gps_index(name) + 1; }

void movepack_func(s32 id) {
  MOVEPACK_PARAM_SHEET_TAG* row = find_MOVEPACK_PARAM_SHEET(id);
  scp_fade_set(10, 30, 0);
  TsWait(30);
  PlaySe(0, 92);
  TsWait(30);
  if (row) scp_map_jump2(FieldText<sizeof row->fld_file>(row->fld_file).s, row->z_exit, 0, 50);
}
