// The viewer's configuration menu (display switches, the backdrop colour,
// the cache and the field-part listing) and the story-flag editor it opens.
// All are debug select menus (engine/vq_dbg.h).
#pragma once
#include "base/types.h"

struct _DBG_SELECT;
struct _FLD_ENV;

// Menu ids.
enum : s32 {
  VIEWER_MENU_BACK_COLOR = 4,
  VIEWER_MENU_CONFIG = 8,
  VIEWER_MENU_FLAG_EDIT = 12,
  VIEWER_MENU_INT_FLAGS = 33,  // bit page of editor row r: 33 + r
  VIEWER_MENU_LICENSE = 49,    // the same id as bit page 16: they share a remembered row
};

inline constexpr s32 kViewerConfigItems = 18;
inline constexpr s32 kViewerFlagEditItems = 23;  // IntFlag, 20 bit pages, License, Print
inline constexpr s32 kViewerBitPages = 20;
inline constexpr s32 kViewerBitPageFlags = 100;
inline constexpr f32 kViewerRsdRange = 50.0f;

// Opens the configuration menu at (32, 52): 1 while it is open or was just
// opened; once it has closed, 0 (once), the closed bit taken.
s32 viewer_config_menu();

// The configuration items' actions, called with the menu.
void viewer_reset_all(_DBG_SELECT* tp);   // back to the start scene, viewer state cleared
void viewer_rsd_search(_DBG_SELECT* tp);  // the parts near the player to the debug output

// The backdrop-colour menu (id 4) next to `parent`: R, G, B from the bytes
// of g_back_color, written back (and to the clear colour) every frame.
_DBG_SELECT* viewer_back_color_open(_DBG_SELECT* parent);

// Writes the header line and one line per part of `fld` within 50 units of
// `pos` to the debug output. Without a field or a position only the header.
void viewer_rsd_list(_FLD_ENV* fld, const f32* pos);

// The flag editor (id 12) next to `parent`, and the page of its row `row`
// (0 flag_int, 1..20 flag_bit pages, 21 the licences) next to it; null for
// another row or when memory is out.
_DBG_SELECT* viewer_flag_edit_open(_DBG_SELECT* parent);
_DBG_SELECT* viewer_flag_page_open(_DBG_SELECT* editor, s32 row);

// Every non-zero flag_int, then every set flag_bit, to the debug output.
void print_flags();
