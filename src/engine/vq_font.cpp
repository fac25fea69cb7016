// The text layer: the current slot, the font options and the drawing calls,
// each wrapped in a display list on WindowPrim.
#include "engine/vq_font.h"
#include <cstring>
#include "engine/dev.h"
#include "engine/sjistoucs2.h"
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "engine/vq_pkt.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "platform/jx_font.h"

// The built-in 26-pixel font, written at build time by tools/gen/mkfont.
extern const u8 system_font_26[];
extern const u32 system_font_26_size;

FONT_WORK gFontWork;
FONT_OPT font_opt;
u32 gIDX4Alpha_CLUT[16] = {
    0x00FFFFFF, 0x08FFFFFF, 0x10FFFFFF, 0x18FFFFFF, 0x20FFFFFF, 0x28FFFFFF, 0x30FFFFFF, 0x38FFFFFF,
    0x40FFFFFF, 0x48FFFFFF, 0x50FFFFFF, 0x58FFFFFF, 0x60FFFFFF, 0x68FFFFFF, 0x70FFFFFF, 0x78FFFFFF,
};

namespace {
constexpr u32 kOptionLock = 3853;  // developer switch: the options stay as set
bool options_locked() { return flag_bit(kOptionLock); }

// Draws one call's glyphs in a display list of their own onto WindowPrim.
template <class F>
s32 in_list(F&& draw) {
  BeginDisplayList2();
  tFONT_StartWrite();
  const s32 w = draw();
  EndDisplayList2(WindowPrim, 0);
  return w;
}
}  // namespace

void font_init() {
  std::memset(&gFontWork, 0, sizeof gFontWork);
  tFONT_Init();
  // The graphics processor reads glyph sheets from game memory only, and
  // the program image lies outside it: the slot takes a copy in the small
  // heap, kept for the life of the program (slot 3 is never deleted).
  void* copy = _vq_xmalloc(system_font_26_size, 1, gSmallHeap);
  if (!copy) error("font_init: no room for the built-in font (%u bytes)", system_font_26_size);
  std::memcpy(copy, system_font_26, system_font_26_size);
  tFONT_CreateWait(3, copy);
}

void InitFont(s32) {
  tFONT_Create(0, kDiscFontFiles[0]);
  GameInitFlag |= 1;
  tFONT_Create(1, kDiscFontFiles[1]);
  tFONT_Create(2, kDiscFontFiles[2]);
  font_select(0);
}

s32 font_select(s32 type) {
  const s32 old = gFontWork.font_type;
  gFontWork.font_type = type;
  // Any number is taken; a slot outside 0..3 has no size (and draws nothing).
  const bool ok = type >= 0 && type < 4;
  gFontWork.font_w = ok ? tFONT_GetWidth(type) : 0;
  gFontWork.font_h = ok ? tFONT_GetHeight(type) : 0;
  if (!options_locked()) font_opt_reset();
  tFONT_StartWrite();
  return old;
}

s32 font_type_get() { return gFontWork.font_type; }

FONT_OPT* font_opt_reset() {
  font_opt = FONT_OPT{0, 0, 0, 0, 32};
  return &font_opt;
}

void font_opt_set(const FONT_OPT* opt) {
  if (!options_locked()) font_opt = *opt;
}

void font_opt_get(FONT_OPT* out) { *out = font_opt; }

s32 font_puts(s32 x, s32 y, s32 z, u32 color, const char16_t* str) {
  return in_list([&] { return tFONT_Puts(x, y, z, color, str); });
}

s32 font_puts_sjis(s32 x, s32 y, s32 z, u32 color, const char* str) {
  return in_list([&] { return tFONT_PutsSjis(x, y, z, color, str); });
}

s32 font_puts_sjis_wh(s32 x, s32 y, s32 z, s32 w, s32 h, u32 color, const char* str) {
  return in_list([&] { return tFONT_PrintSjis(x, y, z, w, h, color, str); });
}

s32 _font_puts_sjis(s32 x, s32 y, s32 z, u32 color, const char* str, s32 shift) {
  // Filtering stays on only while the options are locked and the developer
  // value 5 asks for it; afterwards it is on again in any case.
  tFONT_SetLinearFilter(options_locked() && debug_val[5] >= 1.0f);
  s32 pen = x;
  // Bytes that are not lead bytes are drawn as their own code.
  while (const u16 code = sjis_next(str)) {
    const s32 adv = in_list([&] { return tFONT_PutC(pen, y, z, color, code); });
    pen += adv + shift;
  }
  tFONT_SetLinearFilter(1);
  return pen - x;
}

s32 font_puts_sjisL(s32 x, s32 y, s32 z, u32 color, const char* str, s32 shift) {
  return _font_puts_sjis(x, y, z, color, str, shift);
}

s32 font_puts_sjis_whL(s32 x, s32 y, s32 z, s32 w, s32 h, u32 color, const char* str, s32 shift) {
  if (z < 0) z = 0;
  s32 pen = x;
  while (const u16 code = sjis_next(str)) {
    const s32 adv = in_list([&] { return tFONT_PutCwh(pen, y, z, w, h, color, code); });
    pen += adv + shift;
  }
  return pen - x;
}

void dbg_font_puts(s32 x, s32 y, u32 color, const char* str) {
  _PRIM_LIST* saved_prim = WindowPrim;
  const s32 saved_type = gFontWork.font_type;
  WindowPrim = DbgFontPrim;
  font_select(2);
  in_list([&] { return tFONT_PutsSjis(x, y, 0, color, str); });
  font_select(saved_type);
  WindowPrim = saved_prim;
}

s32 strdot_sjis(const char* str) { return tFONT_GetStrDotSjis(str); }

// The font lists' first entry of a frame: the 640 x 480 screen set-up.
void FontDrawStart(_PRIM_LIST* plist) {
  BeginDisplayList2();
  DEMOInitCaption(0, 640, 480);
  EndDisplayList2(plist, 0);
}

// After the font lists: the camera's projection again.
void FontDrawEnd(_PRIM_LIST*) { EndDisplay2D(); }
