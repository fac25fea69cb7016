// Finders of the parameter sheets: linear scans in row order.
#include <cstdio>
#include <cstring>
#include "game/debug_print.h"
#include "game/p_param.h"
#include "game/p_param_util.h"

using namespace param_util;

// Looks up rows of the loaded parameter sheets by number or by text. Most functions only pair a
// sheet global with the key member of its row type and leave the scan to find_key or find_name, so
// the two must belong together. Results point into the shared sheet, not at copies, so a write
// through one is seen by later lookups. Four lookups differ: encounters may rewrite the row found,
// items can use a direct table, colonies compare converted text, and common objects compute an
// index.
ENEMY_AREA_PARAM_SHEET_TAG* find_ENEMY_AREA_PARAM_SHEET(s32 id) {
  return find_key(enemy_area_param_sheet, id, &ENEMY_AREA_PARAM_SHEET_TAG::id);
}

// Also makes sure the row names a battle map that exists: "btl07" is tested as
// "map/btl/btl07/btl07.map". When the file is absent the row itself is changed to "btl00", so the
// replacement lasts beyond this call.
ENEMY_ENCOUNTER_SHEET_TAG* find_ENEMY_ENCOUNTER_SHEET(s32 id) {
  ENEMY_ENCOUNTER_SHEET_TAG* r = find_key(enemy_encounter_sheet, id, &ENEMY_ENCOUNTER_SHEET_TAG::id);
  if (!r) return nullptr;
  FieldText<sizeof r->map_name> map(r->map_name);
  char path[64];
  std::snprintf(path, sizeof path, "map/btl/%s/%s.map", map.s, map.s);
  if (!param_services.file_exists(path)) {
    debug_print_add("用意されていない戦闘マップです");
    debug_print_add(map.s);
    // The copy below brings five letters and no terminator. Without the clearing, "btl12345" would
    // turn into "btl00345".
    std::memset(r->map_name, 0, sizeof r->map_name);
    std::memcpy(r->map_name, "btl00", 5);
  }
  return r;
}

CODE_PARAM_SHEET_TAG* find_CODE_PARAM_SHEET(s32 id) { return find_key(code_param_sheet, id, &CODE_PARAM_SHEET_TAG::id); }
CODE_PARAM_SHEET_TAG* find_name_CODE_PARAM_SHEET(const char* name) {
  return find_name(code_param_sheet, name, &CODE_PARAM_SHEET_TAG::name);
}
SITUATION_PARAM_SHEET_TAG* find_SITUATION_PARAM_SHEET(s32 id) {
  return find_key(situation_param_sheet, id, &SITUATION_PARAM_SHEET_TAG::id);
}
FORCE_PARAM_SHEET_TAG* find_FORCE_PARAM_SHEET(s32 id) { return find_key(force_param_sheet, id, &FORCE_PARAM_SHEET_TAG::id); }
FORCE_PARAM_SHEET_TAG* find_name_FORCE_PARAM_SHEET(const char* name) {
  return find_name(force_param_sheet, name, &FORCE_PARAM_SHEET_TAG::name);
}

ITEM_PARAM_SHEET_TAG* find_ITEM_PARAM_SHEET(s32 id) {
  if (!item_param_sheet) return nullptr;
  // Keeps the index inside the 256 entries of item_tbl; the scan further down is bound by the same
  // range.
  if (id < 0 || id > 255) {
    debug_print_addf("find_ITEM_PARAM_SHEET(%d) idが不正です", id);
    return nullptr;
  }
  if (item_tbl_fst) return item_tbl[id];
  return find_key(item_param_sheet, id, &ITEM_PARAM_SHEET_TAG::id);
}

// Unlike the other name lookups, an unknown name yields the first row. Null means only that the
// sheet is missing or empty, so callers cannot detect a miss by it.
ITEM_PARAM_SHEET_TAG* find_name_ITEM_PARAM_SHEET(const char* name) {
  if (!item_param_sheet) return nullptr;
  if (ITEM_PARAM_SHEET_TAG* r = find_name(item_param_sheet, name, &ITEM_PARAM_SHEET_TAG::name)) return r;
  debug_print_add("指定されたアイテムが見つかりません");
  debug_print_add(name);
  auto rows = rows_of<ITEM_PARAM_SHEET_TAG>(item_param_sheet);
  return rows.empty() ? nullptr : &rows[0];
}

LICENSE_PARAM_SHEET_TAG* find_LICENSE_PARAM_SHEET(s32 id) {
  return find_key(license_param_sheet, id, &LICENSE_PARAM_SHEET_TAG::id);
}
BONBON_RANK_PARAM_SHEET_TAG* find_BONBON_RANK_PARAM_SHEET(s32 id) {
  return find_key(bonbon_rank_param_sheet, id, &BONBON_RANK_PARAM_SHEET_TAG::id);
}
TV_PARAM_SHEET_TAG* find_TV_PARAM_SHEET(s32 id) { return find_key(tv_param_sheet, id, &TV_PARAM_SHEET_TAG::id); }
ENEMY_BOOK_PARAM_SHEET_TAG* find_ENEMY_BOOK_PARAM_SHEET(s32 id) {
  return find_key(enemy_book_param_sheet, id, &ENEMY_BOOK_PARAM_SHEET_TAG::id);
}
CATALOG_PARAM_SHEET_TAG* find_CATALOG_PARAM_SHEET(s32 id) {
  return find_key(catalog_param_sheet, id, &CATALOG_PARAM_SHEET_TAG::id);
}
WORK_PARAM_SHEET_TAG* find_WORK_PARAM_SHEET(s32 id) { return find_key(work_param_sheet, id, &WORK_PARAM_SHEET_TAG::id); }
COLONY_PARAM_SHEET_TAG* find_COLONY_PARAM_SHEET(s32 id) {
  return find_key(colony_param_sheet, id, &COLONY_PARAM_SHEET_TAG::id);
}

// Converts row names one by one until a match, on each call. `name16` must not be null.
COLONY_PARAM_SHEET_TAG* find_name_COLONY_PARAM_SHEET_uni(const char16_t* name16) {
  for (COLONY_PARAM_SHEET_TAG& r : rows_of<COLONY_PARAM_SHEET_TAG>(colony_param_sheet)) {
    // A 32-byte Shift-JIS name is at most 32 characters: room for 32 units
    // and the terminator.
    char16_t buf[sizeof r.name + 1] = {};
    param_services.sjis_to_utf16(buf, sizeof r.name + 1, FieldText<sizeof r.name>(r.name).s);
    const char16_t* a = buf;
    const char16_t* b = name16;
    while (*a && *a == *b) ++a, ++b;
    // The loop stops at the first difference or at the end of `buf`, so equal units here mean both
    // texts ended together: "ab" against "abc" stops at 0 and 'c' and fails.
    if (*a == *b) return &r;
  }
  return nullptr;
}

PEOPLE_RANK_PARAM_SHEET_TAG* find_PEOPLE_RANK_PARAM_SHEET(s32 id) {
  return find_key(people_rank_param_sheet, id, &PEOPLE_RANK_PARAM_SHEET_TAG::id);
}
SHOPP_PARAM_SHEET_TAG* find_SHOPP_PARAM_SHEET(s32 id) { return find_key(shopp_param_sheet, id, &SHOPP_PARAM_SHEET_TAG::id); }
NETSHOP_PARAM_SHEET_TAG* find_NETSHOP_PARAM_SHEET(s32 id) {
  return find_key(netshop_param_sheet, id, &NETSHOP_PARAM_SHEET_TAG::id);
}
SINGLE_PARAM_SHEET_TAG* find_SINGLE_PARAM_SHEET(s32 id) {
  return find_key(single_param_sheet, id, &SINGLE_PARAM_SHEET_TAG::id);
}
MSG_SE_PARAM_SHEET_TAG* find_MSG_SE_PARAM_SHEET(s32 id) {
  return find_key(msg_se_param_sheet, id, &MSG_SE_PARAM_SHEET_TAG::id);
}
MOVEPACK_PARAM_SHEET_TAG* find_MOVEPACK_PARAM_SHEET(s32 id) {
  return find_key(movepack_param_sheet, id, &MOVEPACK_PARAM_SHEET_TAG::id);
}
WORD_PARAM_SHEET_TAG* find_WORD_PARAM_SHEET(s32 id) { return find_key(word_param_sheet, id, &WORD_PARAM_SHEET_TAG::id); }
SWEEPER_PARAM_SHEET_TAG* find_SWEEPER_PARAM_SHEET(s32 id) {
  return find_key(sweeper_param_sheet, id, &SWEEPER_PARAM_SHEET_TAG::id);
}
ENEMY_PARAM_SHEET_TAG* find_ENEMY_PARAM_SHEET(s32 id) { return find_key(enemy_param_sheet, id, &ENEMY_PARAM_SHEET_TAG::id); }

// Relies on consecutive ids within each sheet, as the id of the row returned is not compared. With
// a first id of 100 and 20 rows, 105 gives index 5, while 120 moves on to the next sheet. If
// ranges overlap, the earlier sheet wins.
CMN_PARAM_SHEET_TAG* find_CMN_PARAM_SHEET(s32 id) {
  for (PARAM_SHEET* sh : cmn_param_sheet) {
    auto rows = rows_of<CMN_PARAM_SHEET_TAG>(sh);
    if (rows.empty()) continue;
    // Taken in 64 bits because a very low `id` minus a positive first id would overflow 32.
    s64 at = static_cast<s64>(id) - rows[0].id;
    if (at >= 0 && at < static_cast<s64>(rows.size())) return &rows[static_cast<size_t>(at)];
  }
  return nullptr;
}

// The first character alone decides: "500" gives 500, and a name that starts with a digit counts
// as money too.
s32 money_check_CMN_PARAM_SHEET_TAG(const CMN_PARAM_SHEET_TAG* row) {
  const char* s = row->item_name;
  if (s[0] < '0' || s[0] > '9') return -1;
  // Up to 32 digits do not fit an int: the amount saturates.
  return leading_digits(s, sizeof row->item_name);
}
