// Text layer of the engine core: the current font slot, the font options and
// the text drawing calls. Every drawing call wraps its glyphs in a display
// list ended onto WindowPrim (dbg_font_puts: DbgFontPrim) and returns the
// advance width in pixels. Colours are RGBA with red in the top byte.
#pragma once
#include "base/types.h"

struct _PRIM_LIST;

struct FONT_OPT {
  s32 font_height_add;
  s32 font_width_add;
  s32 font_shift1;
  s32 font_shift2;
  s32 font_shadow;  // drop-shadow offset in 1/16 pixel; 32 after a reset
};
static_assert(sizeof(FONT_OPT) == 20);

struct FONT_WORK {
  s32 font_type;  // the current slot, 0..3
  s32 font_w;     // the current slot's font width and height
  s32 font_h;
};

extern FONT_WORK gFontWork;
extern FONT_OPT font_opt;
extern u32 gIDX4Alpha_CLUT[16];

// Start-up. InitFont reads the disc's font files of slots 0..2, in this
// order; a disc without one cannot start.
inline constexpr const char* kDiscFontFiles[3] = {"font/TTL4JTCS4_U16_26.brfnt", "font/TTL4JTCS4_U16_16.brfnt",
                                                  "font/MSGothic_u16_16_2.brfnt"};
void font_init();
void InitFont(s32 mode);

// Font state.
s32 font_select(s32 type);  // returns the previous slot
s32 font_type_get();
FONT_OPT* font_opt_reset();
void font_opt_set(const FONT_OPT* opt);
void font_opt_get(FONT_OPT* out);

// Drawing.
s32 font_puts(s32 x, s32 y, s32 z, u32 color, const char16_t* str);
s32 font_puts_sjis(s32 x, s32 y, s32 z, u32 color, const char* str);
s32 font_puts_sjis_wh(s32 x, s32 y, s32 z, s32 w, s32 h, u32 color, const char* str);
s32 font_puts_sjisL(s32 x, s32 y, s32 z, u32 color, const char* str, s32 shift);
s32 _font_puts_sjis(s32 x, s32 y, s32 z, u32 color, const char* str, s32 shift);
s32 font_puts_sjis_whL(s32 x, s32 y, s32 z, s32 w, s32 h, u32 color, const char* str, s32 shift);
void dbg_font_puts(s32 x, s32 y, u32 color, const char* str);
s32 strdot_sjis(const char* str);
// List functions of the font lists (WindowPrim, DbgFontPrim, SysErrFontPrim).
// FontDrawStart records the 2D set-up as the list's first entry at the frame
// start, so the 2D routines need no set-up of their own in these lists;
// FontDrawEnd loads the 3D projection (ViewScreenMatrix) again.
void FontDrawStart(_PRIM_LIST* plist);
void FontDrawEnd(_PRIM_LIST* plist);
