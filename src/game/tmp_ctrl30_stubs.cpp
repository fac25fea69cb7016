// STAND-IN until merged: the map-link lookup (answers from a list tests set;
// none by default) and the leader's pad movement (the stick of virtual pad 0
// moves the leader straight, walking below 80, with no walls, floors or
// camera). Each call of the lookup leaves a trace line.
#include "game/tmp_ctrl30.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "host/trace.h"

namespace {
constexpr s32 kLinksMax = 8;
struct Link {
  MAPLINK_PARAM_SHEET_LINK_TAG row;
  char path[128];
  char name[128];
};
Link g_links[kLinksMax];
s32 g_link_n;
}  // namespace

void tmp_ctrl30_links_set(const TmpCtrl30Link* links, s32 n) {
  g_link_n = n < kLinksMax ? n : kLinksMax;
  for (s32 i = 0; i < g_link_n; ++i) {
    Link& l = g_links[i];
    std::memset(&l, 0, sizeof l);
    l.row.id = 1;
    l.row.exit = static_cast<u8>(links[i].exit_id);
    std::snprintf(l.path, sizeof l.path, "%s", links[i].path);
    std::snprintf(l.name, sizeof l.name, "%s", links[i].name);
  }
}

MAPLINK_PARAM_SHEET_LINK_TAG* find_maplink(char* path_out, char* name_out, s32 exit_id) {
  gh_trace("stub find_maplink %d", exit_id);
  for (s32 i = 0; i < g_link_n; ++i) {
    if (exit_id > 255 || g_links[i].row.exit != exit_id) continue;
    if (path_out) std::snprintf(path_out, 128, "%s", g_links[i].path);
    if (name_out) std::snprintf(name_out, 128, "%s", g_links[i].name);
    return &g_links[i].row;
  }
  return nullptr;
}

void init_work_maplink() {
  for (s32 i = 0; i < g_link_n; ++i) g_links[i].row.flag = 0;
}

s32 obj_pad_move_get(_OBJECT* obj, f32 dst[4]) {
  if (!obj || !(obj->stat & OBJ_STAT_LEADER) || (flag_bit(11) && flag_bit(13))) return 0;
  const f32 x = MPadData[0].stick[1][0], y = MPadData[0].stick[1][1];
  dst[0] = std::atan2(y, x);
  dst[1] = std::sqrt(x * x + y * y);
  return 1;
}

s32 obj_pad_move(_OBJECT* obj, s32) {
  f32 st[4];
  if (flag_bit(31) || !obj_pad_move_get(obj, st) || st[1] == 0.0f) return 0;
  const bool walking = st[1] < 80.0f;
  const f32 speed = walking ? 2.7f : 3.24f;
  obj->pad_move[0] = speed * std::cos(st[0]);
  obj->pad_move[1] = 0.0f;
  obj->pad_move[2] = speed * std::sin(st[0]);
  obj->pad_move[3] = walking ? 1.0f : 0.0f;
  for (int i = 0; i < 3; ++i) obj->pos[i] += obj->pad_move[i];
  return 1;
}
