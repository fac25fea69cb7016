// The map-link sheet: which exit of which map leads where. Map rows are
// chained through `next`; each is followed by its link rows, which are read
// only up to the end of the rows the load accepted.
#include <cstdio>
#include <cstring>
#include "game/debug_print.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/u_etc.h"

using namespace param_util;

namespace {
using World = MAPLINK_PARAM_SHEET_WORLD_TAG;
using Link = MAPLINK_PARAM_SHEET_LINK_TAG;
constexpr u16 kLinkRow = 1;
constexpr size_t kPath = kMapPathMax;  // every path buffer of these lookups

const char* const kLinkError = "マップつながりに問題があります";

// The link row at p when one lies there inside the accepted rows.
Link* link_at(u8* p) {
  if (!maplink_rows_end || p > maplink_rows_end ||
      static_cast<size_t>(maplink_rows_end - p) < sizeof(Link))
    return nullptr;
  auto* l = reinterpret_cast<Link*>(p);
  return l->id == kLinkRow ? l : nullptr;
}
Link* first_link(World* m) { return link_at(reinterpret_cast<u8*>(m) + sizeof(World)); }
Link* next_link(Link* l) { return link_at(reinterpret_cast<u8*>(l) + sizeof(Link)); }
World* next_map(World* m) { return static_cast<World*>(m->next.get()); }
World* first_map() { return maplink_param_sheet ? param_rows<World>(maplink_param_sheet) : nullptr; }

// The first link row of map m with exit `exit`.
Link* link_of(World* m, s32 exit) {
  Link* l = first_link(m);
  while (l && l->exit != exit) l = next_link(l);
  return l;
}

// out = prefix, the map row's folders ("world" or "world/area") and the
// local name: at most 4 + 24 + 1 + 24 + 1 + 48 bytes.
void write_path(char* out, const char* prefix, const World* m, const char* local) {
  FieldText<sizeof m->name> a(m->name);
  FieldText<sizeof m->name2> b(m->name2);
  if (b.s[0])
    std::snprintf(out, kPath, "%.4s%.24s/%.24s/%.48s", prefix, a.s, b.s, local);
  else
    std::snprintf(out, kPath, "%.4s%.24s/%.48s", prefix, a.s, local);
}

Link* tag_pair(MAPLINK_PAIR* out, World* first, Link* link, bool report) {
  if (out) *out = {};
  if (!maplink_param_sheet || !link) return nullptr;
  s32 want = link->exit;
  if (link->exit >= 200) want = leading_digits(link->name2, sizeof link->name2);  // 200..255: a byte
  for (World* m = first; m; m = next_map(m)) {
    Link* l = link_of(m, want);
    if (l && l != link) {
      if (out) *out = {m, l};
      return l;
    }
  }
  if (report) {
    debug_print_add("マップつながりに問題があります(特殊移動)");
    debug_print_addf("EXIT_ID %d→%d", link->exit, want);
  }
  return nullptr;
}

// The lookup of find_maplink; `report` adds the developer lines. The
// destination texts are at most 48 bytes, so "map/" and the folders always
// fit a path buffer.
Link* lookup(char* path_out, char* name_out, s32 exit_id, bool report) {
  if (!maplink_param_sheet || !CurrentFld) return nullptr;
  const char* cur = CurrentFld->name;
  if (strnlen(cur, kPath) >= kPath) return nullptr;
  char c1[kPath], c2[kPath], c3[kPath];
  str_bet_get(c1, cur, 1);
  str_bet_get(c2, cur, 2);
  str_bet_get(c3, cur, 3);
  const s32 group = exit_id / 100;
  for (World* m = first_map(); m; m = next_map(m)) {
    if (!text_eq(m->name, c1)) continue;
    const char* sel = !m->name2[0] ? c2 : text_eq(m->name2, c2) ? c3 : nullptr;
    if (!sel) continue;
    Link* l = link_of(m, exit_id);
    if (!l) {
      if (report) {
        debug_print_add(kLinkError);
        debug_print_addf("EXIT_ID %d の設定がありません", exit_id);
      }
      continue;
    }
    FieldText<sizeof l->name> name(l->name);
    FieldText<sizeof l->name2> name2(l->name2);
    const World* dst_map = m;
    const char* dst = nullptr;
    MAPLINK_PAIR pair;
    if (group == 1 || group == 2) {
      if (tag_pair(&pair, first_map(), l, report)) {
        dst_map = pair.map;
        std::memcpy(name.s, pair.link->name, sizeof name.s - 1);  // same width, still terminated
        dst = name.s;
      }
    } else if (text_eq(name.s, sizeof name.s, sel)) {
      dst = name2.s;
    } else if (text_eq(name2.s, sizeof name2.s, sel)) {
      dst = name.s;
    } else if (report) {
      debug_print_add(kLinkError);
      debug_print_addf("%s←→%s", name.s, name2.s);
      debug_print_addf("MAP %s", sel);
    }
    if (!dst) continue;
    if (path_out) write_path(path_out, "map/", dst_map, dst);
    if (name_out) std::snprintf(name_out, kPath, "%.48s", dst);
    return l;
  }
  if (report) {
    debug_print_add(kLinkError);
    debug_print_add(cur);
    debug_print_addf("EXIT_ID %d", exit_id);
  }
  return nullptr;
}
}  // namespace

void init_work_maplink() {
  if (!maplink_param_sheet || !maplink_rows_end) return;
  // The accepted rows are all of kind 0 or 1 and end exactly at the end.
  u8* p = reinterpret_cast<u8*>(maplink_param_sheet) + sizeof(PARAM_SHEET);
  while (p < maplink_rows_end) {
    if (Link* l = link_at(p)) {
      l->flag = 0;
      p += sizeof(Link);
    } else {
      p += sizeof(World);
    }
  }
}

MAPLINK_PARAM_SHEET_LINK_TAG* find_maplink(char* path_out, char* name_out, s32 exit_id) {
  return lookup(path_out, name_out, exit_id, true);
}

MAPLINK_PARAM_SHEET_LINK_TAG* maplink_exit_row(s32 exit_id) { return lookup(nullptr, nullptr, exit_id, false); }

MAPLINK_PARAM_SHEET_LINK_TAG* find_tag_pair(MAPLINK_PAIR* pair_out, MAPLINK_PARAM_SHEET_WORLD_TAG* first_map_row,
                                            MAPLINK_PARAM_SHEET_LINK_TAG* link) {
  return tag_pair(pair_out, first_map_row, link, true);
}

s32 get_fld_name_local(char* out, const char* name) {
  if (!name || strnlen(name, kPath) >= kPath) return 0;
  char c1[kPath];
  str_bet_get(c1, name, 1);
  // A bare name has no component 1; blank link names must not match it.
  if (!c1[0]) return 0;
  for (World* m = first_map(); m; m = next_map(m)) {
    for (Link* l = first_link(m); l; l = next_link(l)) {
      if (!text_eq(l->name, c1) && !text_eq(l->name2, c1)) continue;
      if (out) write_path(out, "", m, c1);  // c1 is the matched name, 48 bytes at most
      return 1;
    }
  }
  return 0;
}

MAPFLAG_PARAM_SHEET_TAG* find_MAPFLAG_PARAM_SHEET(const char* path) {
  // Components are cut into a buffer as long as the longest map path.
  char key[kPath];
  if (strnlen(path, sizeof key) >= sizeof key) return nullptr;
  for (s32 n = 3; n >= 1; --n) {
    str_bet_get(key, path, n);
    if (key[0] || n == 1) break;
  }
  return find_name(mapflag_param_sheet, key, &MAPFLAG_PARAM_SHEET_TAG::fld_file);
}
