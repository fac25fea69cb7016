// Resource fonts: a font from the writer is taken and measured, its thin
// glyphs keep their ink; damaged ones are refused whole and leave the font
// empty.
#include <gtest/gtest.h>
#include <functional>
#include "engine/endian.h"
#include "sdk/gx.h"
#include "sdk/gx_record.h"
#include "sdk/os_arena.h"
#include <algorithm>
#include <cstring>
#include "sdk/gx_texfmt.h"
#include "sdk/res_font.h"
#include "tools/lib/font_writer.h"

namespace {
std::vector<u8> small_font() {
  FontDesc desc;
  desc.pixel_size = 16;
  desc.chars = {u'A', u'B', u'あ', 0x3000};
  return font_build(desc);
}
u32 at32(const std::vector<u8>& f, u32 o) { return load_be32(&f[o]); }
}  // namespace

TEST(ResFont, WriterFontIsTakenAndMeasured) {
  std::vector<u8> f = small_font();
  ResFont font;
  ASSERT_TRUE(font.SetResource(f.data(), f.size()));
  EXPECT_EQ(font.GetWidth(), 16);
  EXPECT_GE(font.GetHeight(), 16);
  EXPECT_EQ(font.GetAlternateChar(), u'?');
  EXPECT_EQ(font.GetCharWidth(u'A'), 8);
  EXPECT_EQ(font.GetCharWidth(u'あ'), 16);
  EXPECT_EQ(font.GetCharWidth(0x3000), 16);
  EXPECT_EQ(font.GetCharWidth(u'Z'), font.GetCharWidth(u'?'));  // missing: the alternate's
  EXPECT_FALSE(font.SetResource(f.data(), f.size()));             // already holds data
  EXPECT_EQ(font.RemoveResource(), f.data());
  EXPECT_FALSE(font.IsValid());
  EXPECT_EQ(font.GetCharWidth(u'A'), 0);
  EXPECT_EQ(font.RemoveResource(), nullptr);
}

TEST(ResFont, DamagedFontsAreRefused) {
  const std::vector<u8> good = small_font();
  const u32 codes = at32(good, 28), glyphs = at32(good, 32), sheets = at32(good, 36);
  const u32 n = load_be16(&good[18]);
  struct Case {
    const char* what;
    std::function<void(std::vector<u8>&, u64&)> damage;
  };
  const Case cases[] = {
      {"truncated by a byte", [](std::vector<u8>&, u64& size) { size -= 1; }},
      {"only the header", [](std::vector<u8>&, u64& size) { size = 40; }},
      {"shorter than a header", [](std::vector<u8>&, u64& size) { size = 12; }},
      {"wrong magic", [](std::vector<u8>& f, u64&) { f[0] = 'X'; }},
      {"file size past the data", [](std::vector<u8>& f, u64&) { store_be32(&f[4], u32(f.size() + 1)); }},
      {"no glyphs", [](std::vector<u8>& f, u64&) { store_be16(&f[18], 0); }},
      {"glyph count past the tables", [](std::vector<u8>& f, u64&) { store_be16(&f[18], 0xFFFF); }},
      {"sheet count past the data", [](std::vector<u8>& f, u64&) { store_be16(&f[20], 200); }},
      {"sheet width not a multiple of 8", [](std::vector<u8>& f, u64&) { store_be16(&f[22], 500); }},
      {"sheet wider than 1024", [](std::vector<u8>& f, u64&) { store_be16(&f[22], 2048); }},
      {"cell of width 0", [](std::vector<u8>& f, u64&) { store_be16(&f[8], 0); }},
      {"cell taller than a sheet", [](std::vector<u8>& f, u64&) { store_be16(&f[10], 1000); }},
      {"code table out of range", [](std::vector<u8>& f, u64&) { store_be32(&f[28], u32(f.size() - 2)); }},
      {"code table offset wraps", [](std::vector<u8>& f, u64&) { store_be32(&f[28], 0xFFFFFFFE); }},
      {"glyph table out of range", [](std::vector<u8>& f, u64&) { store_be32(&f[32], u32(f.size())); }},
      {"sheets not aligned", [=](std::vector<u8>& f, u64&) { store_be32(&f[36], sheets + 8); }},
      {"codes out of order", [=](std::vector<u8>& f, u64&) {
         const u16 a = load_be16(&f[codes + 2]);
         store_be16(&f[codes + 2], load_be16(&f[codes + 4]));
         store_be16(&f[codes + 4], a);
       }},
      {"code repeated", [=](std::vector<u8>& f, u64&) { store_be16(&f[codes + 2], load_be16(&f[codes])); }},
      {"bad sheet index", [=](std::vector<u8>& f, u64&) { store_be16(&f[glyphs + 8 * (n - 1) + 4], 1); }},
      {"bad cell index", [=](std::vector<u8>& f, u64&) { store_be16(&f[glyphs + 6], 0xFFFF); }},
      {"glyph wider than its cell", [=](std::vector<u8>& f, u64&) { f[glyphs + 1] = 17; }},
      {"alternate not in the font", [](std::vector<u8>& f, u64&) { store_be16(&f[16], u'Z'); }},
  };
  for (const Case& c : cases) {
    std::vector<u8> f = good;
    u64 size = f.size();
    c.damage(f, size);
    ResFont font;
    EXPECT_FALSE(font.SetResource(f.data(), size)) << c.what;
    EXPECT_FALSE(font.IsValid()) << c.what;
    EXPECT_EQ(font.GetWidth(), 0) << c.what;
  }
  ResFont font;
  EXPECT_FALSE(font.SetResource(nullptr, 100));
  std::vector<u8> f = good;
  EXPECT_TRUE(font.SetResource(f.data(), f.size()));  // the fixture itself is sound
}

// The summed intensity of a glyph's image (its width x the cell height).
static u32 glyph_ink(const ResFont& font, u16 code) {
  ResFont::Glyph g;
  if (!font.FindGlyph(code, &g)) return 0;
  const u32 w = font.SheetWidth(), h = font.SheetHeight();
  std::vector<u8> rgba(size_t(w) * h * 4);
  if (!gxtex::decode(font.SheetData(g.sheet), w, h, GX_TF_I4, nullptr, rgba.data())) return 0;
  const u32 x0 = g.cell % font.CellColumns() * u32(font.GetWidth());
  const u32 y0 = g.cell / font.CellColumns() * u32(font.GetHeight());
  u32 ink = 0;
  for (u32 y = y0; y < y0 + u32(font.GetHeight()); ++y)
    for (u32 x = x0; x < x0 + g.width; ++x) ink += rgba[(size_t(y) * w + x) * 4];
  return ink;
}

// Strokes thinner than a pixel at the disc's sizes ("_" is under half a
// pixel at 16) still draw a visible row; the space stays blank.
TEST(ResFont, ThinGlyphsKeepTheirInk) {
  const std::vector<u16> chars = {u'_', u'.', u'-', u'g', u'|', u'A', 0x203E, 0xFFE3, u' '};
  for (u32 pixels : {16u, 26u}) {
    FontDesc desc;
    desc.pixel_size = pixels;
    desc.chars = chars;
    std::vector<u8> f = font_build(desc);
    ResFont font;
    ASSERT_TRUE(font.SetResource(f.data(), f.size()));
    for (u16 c : chars) {
      ResFont::Glyph g;
      ASSERT_TRUE(font.FindGlyph(c, &g));
      if (c == u' ') {
        EXPECT_EQ(glyph_ink(font, c), 0u) << pixels;
        continue;
      }
      // at least one row of the glyph at half intensity or more
      EXPECT_GE(glyph_ink(font, c), g.width * 255u / 2) << "U+" << std::hex << c << " at " << std::dec << pixels;
    }
  }
}

// A glyph's print starts with the load of its sheet, the same bytes
// GXLoadTexObj writes, recorded once and then copied: a changed filter, or
// another font whose sheets lie at the same address with another size,
// loads what GXLoadTexObj would load for them.
namespace {
CharWriter* g_pen;
void print_a() { g_pen->Print(u'A'); }
const ResFont* g_font;
bool g_linear;
void direct_load() {
  GXTexObj obj;
  GXInitTexObj(&obj, g_font->SheetData(0), g_font->SheetWidth(), g_font->SheetHeight(), GX_TF_I4, GX_CLAMP, GX_CLAMP,
               0);
  GXInitTexObjFilter(&obj, g_linear ? GX_LINEAR : GX_NEAR, g_linear ? GX_LINEAR : GX_NEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
}
std::vector<u8> recorded(void (*calls)()) {
  std::vector<u8> out(512);
  out.resize(gx_record(calls, out.data(), u32(out.size())));
  return out;
}
}  // namespace

TEST(ResFont, GlyphPrintLoadsItsSheetAsTheTextureCallWould) {
  FontDesc big;
  big.pixel_size = 26;
  big.chars = {u'A', u'B', u'あ', 0x3000};  // as the small font: its sheets start at the same offset
  const std::vector<u8> small = small_font(), large = font_build(big);
  u8* at = static_cast<u8*>(OSGetMEM2ArenaLo());  // game memory: the sheets' addresses are 32-bit
  ResFont font;
  CharWriter pen;
  g_pen = &pen, g_font = &font;
  const struct {
    const std::vector<u8>* file;
    bool linear;
  } steps[] = {{&small, true}, {&small, true}, {&small, false}, {&large, false}, {&large, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "font of " << s.file->size() << " bytes, linear " << s.linear);
    font.RemoveResource();
    std::memcpy(at, s.file->data(), s.file->size());
    ASSERT_TRUE(font.SetResource(at, s.file->size()));
    pen.SetFont(&font);
    pen.EnableLinearFilter(s.linear, s.linear);
    pen.SetupGX();  // forgets the bound sheet: every print below loads it
    g_linear = s.linear;
    const std::vector<u8> want = recorded(direct_load), got = recorded(print_a);
    ASSERT_GT(want.size(), 0u);
    ASSERT_GE(got.size(), want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin()));
  }
}
