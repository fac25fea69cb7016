/*
 * Draws single lines of Shift-JIS text, either sized text that prefers a font of exactly that
 * size, or debug text on its own primitive list. Both functions work by swapping global state (the
 * selected font, and WindowPrim for debug text), so whatever was swapped goes back before the
 * return.
 */
#include "ui/wfnt.h"
#include "engine/vq_font.h"
#include "engine/vq_pkt.h"

namespace {
constexpr s32 kDebugFont = 2;

// The slot whose own size is the cell, or -1.
s32 sized_font(s32 w, s32 h) {
  if (w == 18 && h == 18) return 1;
  if (w == 22 && h == 22) return 0;
  return -1;
}
}  // namespace

void wfnt_puts_wh_sjis(const char* str, s32 x, s32 y, s32 z, s32 w, s32 h, s32 kerning, u32 color) {
  // Only the colour's low byte, its alpha, is tested.
  if (!str || (color & 0xFF) == 0) return;
  if (z < 0) z = 0;
  const s32 slot = sized_font(w, h);
  if (slot < 0) {
    font_puts_sjis_whL(x, y, z, w, h, color, str, kerning);
    return;
  }
  const s32 saved = font_select(slot);
  font_puts_sjisL(x, y, z, color, str, kerning);
  font_select(saved);
}

void wfnt_puts_wh_sjis2(const char* str, s32 x, s32 y, s32 z, s32 w, s32 h, u32 color, s32 level) {
  if (level < 0) level = 256;
  if (!str || level < 1 || !DbgFontPrim) return;
  _PRIM_LIST* saved_prim = WindowPrim;
  WindowPrim = DbgFontPrim;
  const s32 saved = font_select(kDebugFont);
  font_puts_sjis_wh(x, y, z < 0 ? 0 : z, w, h, color, str);
  font_select(saved);
  WindowPrim = saved_prim;
}
