// Shared inside the developer menu's units.
#pragma once
#include "base/types.h"

inline constexpr s32 kMenuLabelBytes = 64;

// One list of a menu page: its cursor and whether its entry is entered.
struct DebugMenuList {
  s32 cursor;
  s32 entered;
};

// One list of a page in either pass, as `menu_list_calc`, while `held` (its
// entry is open, or a value under it is being edited) only drawn: a held
// list keeps its cursor and records nothing in the control pass, so a frame
// never shows the control pass's picture of it beside the drawing pass's.
s32 menu_list_step(char* const* labels, s32 cursor, s32 count, s32 x, s32 y, s32 dim, bool held, s32 mode);
// A line in the debug font (w x h cells) on the debug text list.
void debug_puts(const char* str, s32 x, s32 y, s32 w, s32 h, u32 color);
// A translucent black box (alpha 96) behind the debug text.
void debug_box(s32 x1, s32 y1, s32 x2, s32 y2);
// A wire box of the given size standing on the world point (reaching up,
// toward -y, by its y size).
void debug_standing_box(const f32 pos[4], const f32 size[4], u32 color);
// The switch list's control (mode 0) or drawing (1); 1 when B left it.
s32 debug_switch_list(s32 mode, s32 x, s32 y);
// Both font switches, after the menu's entry handling.
void debug_font_switches();
// Power-on state of every page's lists.
void debug_menu_pages_reset();
void debug_param_pages_reset();
void debug_edit_pages_reset();
void debug_friend_page_reset();

// The parameter menu's editors. A starts editing, left and right (repeat)
// change the value under the cursor, A or B ends editing; B outside editing
// leaves (false).
extern s32 debug_editing;
bool debug_edit_keys(s32 mode);
s32 debug_edit_dir();  // -1, 0 or 1 while editing
// A step of v by step, wrapping below 0 to max and above max to 0.
s32 debug_wrap_step(s32 v, s32 step, s32 max);
// Draws or steers an editor's list of n formatted lines (at most
// kEditLinesMax); the cursor stays while editing. Answers the cursor.
inline constexpr s32 kEditLinesMax = 32;
s32 debug_edit_lines(char (*text)[kMenuLabelBytes], s32 n, DebugMenuList& list, s32 mode);
bool debug_edit_recover(s32 mode);
bool debug_edit_money(s32 mode);
bool debug_edit_items(s32 mode);
bool debug_edit_party(s32 mode);
bool debug_edit_level(s32 mode);
bool debug_edit_encounter(s32 mode);
bool debug_edit_friends(s32 mode);
// A friends editor line: " " and the friend's name right-aligned in 12 bytes
// (cut at a whole Shift-JIS character; empty without a sheet row), then
// "[point + 1]".
void debug_friend_line(char (&out)[kMenuLabelBytes], s32 id);
// The developer drawing steps 2..12 (GameDebugDraw).
void debug_overlays();
// Resident data loaded (the third global-data stage is done).
bool debug_resident_loaded();

// Viewer openers of the menu: 0 once the viewer has returned.
s32 debug_viewer_script(s32 mode);
s32 debug_viewer_map(s32 mode);
s32 debug_viewer_chara(s32 mode);
s32 debug_viewer_effect(s32 mode);
s32 debug_viewer_config(s32 mode);
