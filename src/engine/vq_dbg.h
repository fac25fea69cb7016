// Developer services of the engine: the fatal stop (error, error2), the
// on-screen debug print, and the debug select menus: scrolling lists of
// labelled items that run an action, toggle a flag bit or step a number,
// driven by the first GameCube controller (CnData[0]). Main thread only.
#pragma once
#include <cstdint>
#include "engine/s_system.h"
#include "base/types.h"

// ---- fatal stop ----
// Formats the message (255 characters kept), writes it and "\n" to the
// debug output (standard error and the trace) and ends gamehost with the
// fatal exit code (70). error2 writes "file:line\t" first.
[[noreturn]] void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void error2(const char* file, s32 line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// ---- debug print: one formatted line (255 characters kept) in the debug
// font, white or the given RGBA colour ----
void db_printf(s32 x, s32 y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void dbg_printf(s32 x, s32 y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void dbg_printf2(s32 x, s32 y, u32 color, const char* fmt, ...) __attribute__((format(printf, 4, 5)));

// ---- debug select menus ----
struct _DBG_SELECT;
using DbgMenuFunc = void (*)(_DBG_SELECT* tp);

// Cursor: position, last move and auto-repeat state.
struct _DBG_CURSOR {
  s32 mode;       // 0x1 repeat moves x, 0x2 repeat moves y, 0x4 x wraps, 0x8 y wraps, 0x20 moved
  s32 delay;      // frames to the next auto-repeat step
  s32 disp_time;  // blink counter of the marker
  s16 x, y;
  s16 xb, yb;     // position at the last move
  s16 dx, dy;     // last movement (previous minus new)
  s16 xmax, ymax;
};
static_assert(sizeof(_DBG_CURSOR) == 28);

enum : u32 { DBG_CUR_REPEAT_X = 0x1, DBG_CUR_REPEAT_Y = 0x2, DBG_CUR_WRAP_X = 0x4, DBG_CUR_WRAP_Y = 0x8,
             DBG_CUR_MOVED = 0x20 };

// Item kinds.
enum : s32 {
  DBG_ITEM_LABEL = 0,   // label only
  DBG_ITEM_FUNC = 1,    // A calls action.func
  DBG_ITEM_BIT = 2,     // "ON" while bit val_min of data is set
  DBG_ITEM_NBIT = 3,    // "OFF" while it is set
  DBG_ITEM_S16 = 4,     // 16-bit value, clamped
  DBG_ITEM_S16_LOOP = 5,  // 16-bit value, wrapping
  DBG_ITEM_S32 = 6,
  DBG_ITEM_S32_LOOP = 7,
  DBG_ITEM_FLOAT = 8,   // float stepped by action.step thousandths
  DBG_ITEM_ANY = 9,     // any newly pressed button calls action.func
};

// What an item's `action` holds, by kind: the function (1, 9), the value
// names indexed by the value (4..7, may be null), the step in thousandths (8).
union DbgItemAction {
  DbgMenuFunc func;
  const char* const* names;
  intptr_t step;
};

// Menu item. Item tables are compiled into the program, so the pointers are
// native (the block of dbg_alloc_select_item is laid out from sizeof).
struct _DBG_ITEM {
  s32 type;
  char* str;  // label (Shift-JIS)
  void* data;  // byte array (bit kinds), s16, s32 or float
  DbgItemAction action;
  s32 val_min;  // lowest value; the bit number for kinds 2 and 3
  s32 val_max;
};

// Menu flag bits.
enum : u32 {
  DBG_SEL_STARTED = 0x10000,
  DBG_SEL_SUSPEND = 0x20000,     // input suspended, items not drawn
  DBG_SEL_CHILD = 0x40000,       // a child menu is open: this one waits
  DBG_SEL_OWN_ITEMS = 0x80000,   // the item array is freed with the menu
  DBG_SEL_NO_INPUT = 0x100000,   // no input, no cursor marker
  DBG_SEL_NO_HILITE = 0x200000,  // the current item is not highlighted
  DBG_SEL_CLOSE = 0x400000,      // close request
  DBG_SEL_KEEP_OPEN = 0x800000,  // START and B do not close the menu
  DBG_SEL_SJIS = 0x1000000,      // labels in the current font, measured in pixels
  DBG_SEL_PAGE = 0x2000000,      // Left/Right page by h rows
};

// A menu: a program cell of head 3 (draw: head 18) and its state.
struct _DBG_SELECT {
  _PRG_ENTRY cell;
  s32 id;  // 0..82, keys the remembered row
  u32 flag;
  _DBG_CURSOR cursor;
  _DBG_ITEM* item;  // nx x ny, row-major
  s32 nx, ny;
  s32 xofs, yofs;
  s32 xtop, ytop;
  s32 xbtm, ybtm;
  s32 dx, dy;  // column step 0, row step 18
  s32 w, h;    // visible columns and rows
  s32 wofs, hofs;  // first visible column and row
  void* work;  // freed with the menu
  s32 etc;
  s32 timer;
  char opt_str[2][128];
  s32 opt_val[8];
  DbgMenuFunc func;  // every frame after the input
  DbgMenuFunc done;  // when the menu ends
  _DBG_SELECT* parent;
};

// Controller bits of CnData[0] the menus read.
enum : u32 { DBG_PAD_LEFT = 0x1, DBG_PAD_RIGHT = 0x2, DBG_PAD_DOWN = 0x4, DBG_PAD_UP = 0x8, DBG_PAD_A = 0x100,
             DBG_PAD_B = 0x200, DBG_PAD_START = 0x1000 };

inline constexpr s32 kDbgMenuIds = 83;
extern u16 g_dbg_menu_pos[kDbgMenuIds];  // remembered cursor row per menu id
extern s32 g_dbg_close_all;               // 1 closes every menu

// Opens a menu at (x, y); x -1 places it right of the parent, y -1 at the
// parent's top (0 without a parent). The id is clamped to 0..82.
_DBG_SELECT* dbg_select_create(s32 x, s32 y, _DBG_ITEM* item, s32 nitem, _DBG_SELECT* parent, s32 id);
// One zeroed block of n items and n label buffers of str_w bytes (item i's
// str points at buffer i); null when the size does not fit or memory is out.
_DBG_ITEM* dbg_alloc_select_item(s32 n, s32 str_w);
void dbg_set_wh(_DBG_SELECT* tp, s32 w, s32 h);
s32 get_item_width(_DBG_SELECT* tp, _DBG_ITEM* item);  // pixels
s32 dbg_move_cursor(_DBG_CURSOR* cur);  // 1 when the cursor moved
void dbg_close_all();
s32 dbg_menu_num();  // 1 while a menu is open
// The menu's program (head 3), draw (head 18) and done functions.
void dbg_select_thread(void* tp, _PRG_CELL* node);
void dbg_select_draw(void* tp, _PRG_CELL* node);
void dbg_select_done(void* tp);

// The text calls the menus draw and measure with; the defaults are the
// font layer's (dbg_font_puts, font_puts_sjis, strdot_sjis). Tests may
// replace them to read what a menu shows.
struct DbgTextServices {
  void (*debug_puts)(s32 x, s32 y, u32 color, const char* str);
  s32 (*font_puts)(s32 x, s32 y, s32 z, u32 color, const char* str);
  s32 (*width)(const char* str);
};
extern DbgTextServices dbg_text_services;
extern const DbgTextServices dbg_text_services_default;
