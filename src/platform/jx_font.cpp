#include "platform/jx_font.h"
#include <algorithm>
#include "engine/sjistoucs2.h"
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_fs.h"
#include "sdk/db.h"
#include "sdk/gx.h"

tFONT_CTL tFONT_ctl[4];

namespace {
#define FONT_PANIC(msg) db_panic("jx_font", __LINE__, msg)

bool slot_ok(s32 t) { return t >= 0 && t < 4; }

// The current slot when it holds a font, else null (nothing is drawn).
tFONT_CTL* current() {
  const s32 t = font_type_get();
  return slot_ok(t) && tFONT_ctl[t].own >= 0 ? &tFONT_ctl[t] : nullptr;
}

// Drawing and measuring see U+3000 as a space.
u16 visible(u16 c) { return c == 0x3000 ? 0x20 : c; }

// The shadow offset in pixels (0: none) and the shadow colour: black with
// the text's alpha, at most 0x50.
s32 shadow_offset() {
  FONT_OPT o;
  font_opt_get(&o);
  return o.font_shadow >> 4;
}
u32 shadow_color(u32 color) { return std::min<u32>(color & 0xFF, 0x50); }

// The text-coloured print of one character, after its shadow.
f32 print_with_shadow(TextWriter& pen, u16 code, u32 color, s32 s, f32 z) {
  if (s > 0) {
    const f32 x = pen.GetCursorX(), y = pen.GetCursorY();
    pen.MoveCursor(f32(s), f32(s));
    pen.SetTextColor(shadow_color(color));
    pen.Print(code);
    pen.SetCursor(x, y, z);
    pen.SetTextColor(color);
  }
  return pen.Print(code);
}

bool create(s32 font_type, void* data, u64 size, bool heap) {
  tFONT_CTL& c = tFONT_ctl[font_type];
  c.buf = data;
  c.heap = heap;
  if (!c.res.SetResource(data, size)) FONT_PANIC("NW4R:Failed assertion bSuccess");
  c.pen.SetFont(&c.res);
  c.dup = -1;
  c.own = s16(font_type);
  return true;
}

void check_new_slot(s32 font_type) {
  if (!slot_ok(font_type)) FONT_PANIC("Font Create Type is wrong.");
  if (tFONT_ctl[font_type].own >= 0) FONT_PANIC("SameFont Creates Twice");
}

s32 put_sjis(tFONT_CTL& c, s32 x, s32 y, s32 z, u32 color, const char* str) {
  TextWriter& pen = c.pen;
  pen.SetCursor(f32(x), f32(y), f32(z));
  pen.SetTextColor(color);
  const s32 s = shadow_offset();
  f32 total = 0;
  while (const u16 code = sjis_next(str)) total += print_with_shadow(pen, visible(code), color, s, f32(z));
  return s32(total);
}

s32 put_c(tFONT_CTL& c, s32 x, s32 y, s32 z, u32 color, u16 code) {
  TextWriter& pen = c.pen;
  pen.SetCursor(f32(x), f32(y), f32(z));
  pen.SetTextColor(color);
  return s32(print_with_shadow(pen, visible(code), color, shadow_offset(), f32(z)));
}
// Draws at size w x h, then back at the font's own size.
template <class F>
s32 sized(tFONT_CTL& c, s32 w, s32 h, F&& draw) {
  c.pen.SetFontSize(f32(w), f32(h));
  const s32 width = draw();
  c.pen.SetScale(1.0f, 1.0f);
  return width;
}
}  // namespace

void tFONT_Init() {
  for (tFONT_CTL& c : tFONT_ctl) {
    // A slot left holding a font (a start-up made again) lets go of it, or
    // its reader would refuse the next font. Its data is not freed: the
    // heaps are made again with the start-up.
    c.res.RemoveResource();
    c.own = -1;
    c.dup = -1;
    c.buf = nullptr;
    c.heap = false;
  }
}

bool tFONT_Create(s32 font_type, const char* file_name) {
  check_new_slot(font_type);
  s32 size = 0;
  void* data = FsAllocWX(file_name, &size);
  if (!data) FONT_PANIC("Font Load failed.");
  return create(font_type, data, u64(u32(size)), true);
}

bool tFONT_CreateWait(s32 font_type, const void* data) {
  check_new_slot(font_type);
  // Data the program holds: the size is the one its header gives.
  return create(font_type, const_cast<void*>(data), ResFont::DeclaredSize(data), false);
}

void tFONT_Delete(s32 font_type) {
  if (!slot_ok(font_type)) FONT_PANIC("Font Delete Type is wrong.");
  tFONT_CTL& c = tFONT_ctl[font_type];
  if (c.own < 0) return;
  void* data = c.res.RemoveResource();
  if (c.dup < 0)
    for (s32 i = 0; i < 4; ++i)
      if (i != font_type && tFONT_ctl[i].own >= 0 && tFONT_ctl[i].dup == font_type) tFONT_Delete(i);
  // Only the owner frees, and only a block it loaded: a sharing slot's data
  // is its owner's, the built-in font's is the program's.
  if (data && c.dup < 0 && c.heap) _vq_free(data);
  c.own = -1;
  c.dup = -1;
  c.buf = nullptr;
  c.heap = false;
}

s32 tFONT_GetWidth(s32 font_type) {
  if (!slot_ok(font_type)) FONT_PANIC("Font Type is wrong.");
  return tFONT_ctl[font_type].own >= 0 ? tFONT_ctl[font_type].res.GetWidth() : 0;
}

s32 tFONT_GetHeight(s32 font_type) {
  if (!slot_ok(font_type)) FONT_PANIC("Font Type is wrong.");
  return tFONT_ctl[font_type].own >= 0 ? tFONT_ctl[font_type].res.GetHeight() : 0;
}

void tFONT_StartWrite() {
  tFONT_CTL* c = current();
  if (!c) return;
  c->pen.SetupGX();
  GXSetCullMode(GX_CULL_BACK);
}

void tFONT_SetLinearFilter(s32 in_sw) {
  if (tFONT_CTL* c = current()) c->pen.EnableLinearFilter(in_sw != 0, in_sw != 0);
}

s32 tFONT_Puts(s32 pos_x, s32 pos_y, s32 pos_z, u32 color, const char16_t* str) {
  tFONT_CTL* c = current();
  if (!c) return 0;
  // At most 255 units are drawn; the rest of a longer string is cut.
  char16_t buf[256];
  s32 len = 0;
  while (len < 255 && str[len]) {
    buf[len] = char16_t(visible(u16(str[len])));
    ++len;
  }
  buf[len] = 0;
  TextWriter& pen = c->pen;
  const s32 s = shadow_offset();
  if (s > 0) {
    pen.SetCursor(f32(pos_x + s), f32(pos_y + s), f32(pos_z));
    pen.SetTextColor(shadow_color(color));
    pen.Print(buf, len);
  }
  pen.SetCursor(f32(pos_x), f32(pos_y), f32(pos_z));
  pen.SetTextColor(color);
  pen.Print(buf, len);
  return s32(pen.CalcStringWidth(buf, len));
}

s32 tFONT_PutsSjis(s32 pos_x, s32 pos_y, s32 pos_z, u32 color, const char* str) {
  tFONT_CTL* c = current();
  return c ? put_sjis(*c, pos_x, pos_y, pos_z, color, str) : 0;
}

s32 tFONT_PrintSjis(s32 pos_x, s32 pos_y, s32 pos_z, s32 size_w, s32 size_h, u32 color, const char* str) {
  tFONT_CTL* c = current();
  return c ? sized(*c, size_w, size_h, [&] { return put_sjis(*c, pos_x, pos_y, pos_z, color, str); }) : 0;
}

s32 tFONT_GetStrDotSjis(const char* str) {
  tFONT_CTL* c = current();
  if (!c) return 0;
  s32 total = 0;
  while (const u16 code = sjis_next(str)) total += c->res.GetCharWidth(visible(code));
  return total;
}

s32 tFONT_PutC(s32 pos_x, s32 pos_y, s32 pos_z, u32 color, u16 code) {
  tFONT_CTL* c = current();
  return c ? put_c(*c, pos_x, pos_y, pos_z, color, code) : 0;
}

s32 tFONT_PutCwh(s32 pos_x, s32 pos_y, s32 pos_z, s32 size_w, s32 size_h, u32 color, u16 code) {
  tFONT_CTL* c = current();
  return c ? sized(*c, size_w, size_h, [&] { return put_c(*c, pos_x, pos_y, pos_z, color, code); }) : 0;
}
