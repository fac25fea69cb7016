// The story-flag editor of the viewer and print_flags.
#include <cstdint>
#include <cstdio>
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "engine/vq_fs_ext.h"
#include "game/game_env.h"
#include "game/viewer_config.h"

namespace {
// Edits integer flags, bit flags and licence bits in place through nested debug menus, and prints
// the flags that are set. Each editor row but the last opens a page. For a page, numbered
// allocates and labels the items, the page code points them at the live GameEnv arrays, and
// open_owned passes them to the menu, so an edit needs no later store.
constexpr s32 kIntRow = 0, kLicenseRow = kViewerBitPages + 1, kPrintRow = kViewerBitPages + 2;
constexpr s32 kLicenses = 128;
// The longest label, "BitFlag1900", is 11 characters and fills this exactly with its terminator.
constexpr s32 kLabelBytes = 12;  // "BitFlag1900", "%04d"

// The cursor row is the page number, so the order of the editor's rows must match the tests in
// viewer_flag_page_open.
void open_page(_DBG_SELECT* tp) { viewer_flag_page_open(tp, tp->cursor.y); }
void print(_DBG_SELECT*) { print_flags(); }

// n items labelled "%04d" with first + i, of `kind`; the caller sets what
// they edit.
_DBG_ITEM* numbered(s32 n, s32 first, s32 kind) {
  _DBG_ITEM* items = dbg_alloc_select_item(n, kLabelBytes);
  if (!items) return nullptr;
  for (s32 i = 0; i < n; ++i) {
    std::snprintf(items[i].str, kLabelBytes, "%04d", first + i);
    items[i].type = kind;
  }
  return items;
}

// A menu next to `parent` that owns its items (freed here when it cannot
// open).
_DBG_SELECT* open_owned(_DBG_SELECT* parent, _DBG_ITEM* items, s32 n, s32 id) {
  // Takes a failed allocation from the callers, which skip their fill loops on null and pass it
  // on.
  if (!items) return nullptr;
  _DBG_SELECT* tp = dbg_select_create(-1, -1, items, n, parent, id);
  if (!tp) {
    _vq_free(items);
    return nullptr;
  }
  // Set only once the menu exists; until then the items are this function's to free.
  tp->flag |= DBG_SEL_OWN_ITEMS;
  return tp;
}

// n bit items over `bytes`, bits first .. first + n - 1.
_DBG_SELECT* open_bits(_DBG_SELECT* parent, s32 id, void* bytes, s32 n, s32 first) {
  _DBG_ITEM* items = numbered(n, first, DBG_ITEM_BIT);
  for (s32 i = 0; items && i < n; ++i) {
    items[i].data = bytes;
    // For a bit item this is the bit number within the array, not a limit.
    items[i].val_min = first + i;
  }
  return open_owned(parent, items, n, id);
}
}  // namespace

_DBG_SELECT* viewer_flag_edit_open(_DBG_SELECT* parent) {
  _DBG_ITEM* items = dbg_alloc_select_item(kViewerFlagEditItems, kLabelBytes);
  for (s32 r = 0; items && r < kViewerFlagEditItems; ++r) {
    _DBG_ITEM& it = items[r];
    it.type = DBG_ITEM_FUNC;
    it.action.func = r == kPrintRow ? print : open_page;
    if (r == kIntRow) std::snprintf(it.str, kLabelBytes, "IntFlag    ");
    else if (r == kLicenseRow) std::snprintf(it.str, kLabelBytes, "License");
    else if (r == kPrintRow) std::snprintf(it.str, kLabelBytes, "Print      ");
    else std::snprintf(it.str, kLabelBytes, "BitFlag%04d", (r - 1) * kViewerBitPageFlags);
  }
  return open_owned(parent, items, kViewerFlagEditItems, VIEWER_MENU_FLAG_EDIT);
}

_DBG_SELECT* viewer_flag_page_open(_DBG_SELECT* editor, s32 row) {
  if (row == kIntRow) {
    constexpr s32 n = FLAG_INT_NUM;
    _DBG_ITEM* items = numbered(n, 0, DBG_ITEM_S16_LOOP);
    for (s32 i = 0; items && i < n; ++i) {
      items[i].data = &GameEnv.int_flag[i];
      items[i].val_min = INT32_MIN;
      items[i].val_max = INT32_MAX;
    }
    return open_owned(editor, items, n, VIEWER_MENU_INT_FLAGS);
  }
  // Row 3, for example, opens menu id 36 over bits 200 to 299.
  if (row >= 1 && row <= kViewerBitPages)
    return open_bits(editor, VIEWER_MENU_INT_FLAGS + row, GameEnv.bit_flag, kViewerBitPageFlags,
                     (row - 1) * kViewerBitPageFlags);
  if (row == kLicenseRow) return open_bits(editor, VIEWER_MENU_LICENSE, GameEnv.license, kLicenses, 0);
  return nullptr;
}

void print_flags() {
  for (s32 n = 0; n < s32(FLAG_INT_NUM); ++n)
    if (flag_int(u32(n))) fs_report("flag_int(%i)=%d\n", n, flag_int(u32(n)));
  // Runs to FLAG_BIT_NUM, independent of the editor's pages, which end at bit 1999.
  for (s32 n = 0; n < s32(FLAG_BIT_NUM); ++n)
    if (flag_bit(u32(n))) fs_report("flag_bit(%d)=%d\n", n, 1);
}
