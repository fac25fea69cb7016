/*
 * Rasterises a set of characters into equal cells on 4-bit texture sheets and packs them into one
 * big-endian image: header, code table, glyph records, sheets. font_build() settles the sorted
 * character list first, because its length fixes the sheet size and the offsets behind the code
 * table, and only then draws. A character's position in that list is also the index of its glyph
 * record and decides its sheet and cell.
 */
#include "tools/lib/font_writer.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include "tools/lib/cp932.h"
#include "tools/lib/ft_face.h"

namespace {
constexpr u32 kHeaderSize = 40;
constexpr u32 kSheetSide = 512;

void put16(std::vector<u8>& b, size_t at, u32 v) {
  b[at] = u8(v >> 8);
  b[at + 1] = u8(v);
}
void put32(std::vector<u8>& b, size_t at, u32 v) {
  put16(b, at, v >> 16);
  put16(b, at + 2, v);
}

// One 4-bit texel into a tiled I4 sheet (8 x 8 blocks, high nibble first).
void put_texel(u8* sheet, u32 sheet_w, u32 x, u32 y, u32 v) {
  // A block is 64 texels in 32 bytes. Texel (9, 1) is in block 1 with k = 9, so it goes to the low
  // nibble of byte 1 * 32 + 4 = 36.
  const u32 block = (y / 8) * (sheet_w / 8) + x / 8;
  const u32 k = (y % 8) * 8 + x % 8;
  u8& b = sheet[block * 32 + k / 2];
  b = u8((k & 1) ? (b & 0xF0) | v : (b & 0x0F) | v << 4);
}

void add_range(std::vector<u16>& v, u32 a, u32 b) {
  for (u32 c = a; c <= b; ++c) v.push_back(u16(c));
}
void sort_unique(std::vector<u16>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}
}  // namespace

std::vector<u16> font_chars_cp932() {
  std::vector<u16> v = cp932::double_byte_chars();
  add_range(v, 0x20, 0x7E);
  v.push_back(0x3000);
  sort_unique(v);
  return v;
}

std::vector<u16> font_chars_kana_and(const std::string& utf8) {
  std::vector<u16> v;
  add_range(v, 0x20, 0x7E);
  v.push_back(0x3000);
  add_range(v, 0x3041, 0x3096);  // hiragana
  add_range(v, 0x30A1, 0x30FC);  // katakana and the long vowel mark
  for (u32 cp : utf8_codes(utf8))
    if (cp >= 0x20 && cp <= 0xFFFF) v.push_back(u16(cp));
  sort_unique(v);
  return v;
}

std::vector<u8> font_build(const FontDesc& desc) {
  FtFace f(desc.ttf, desc.pixel_size);
  FT_Face face = f.face;
  std::vector<u16> chars;
  // Index 0 means that the font has no glyph for the code. The space is kept even then.
  for (u16 c : desc.chars)
    if (c == 0x20 || FT_Get_Char_Index(face, c) != 0) chars.push_back(c);
  // Added after the filter, so the list has at least one entry and the sheet sizes below cannot
  // come out as zero.
  chars.push_back(desc.alternate);
  sort_unique(chars);
  if (chars.size() > 0xFFFF) throw std::runtime_error("too many characters");

  // The metrics are in 1/64 pixel and are rounded up, so a part of a pixel still gets a row: 1409
  // becomes (1409 + 63) >> 6 = 23.
  const s32 ascent = s32((face->size->metrics.ascender + 63) >> 6);
  const s32 descent = s32((-face->size->metrics.descender + 63) >> 6);
  const u32 cell_w = desc.pixel_size;
  const u32 cell_h = u32(ascent + descent);
  const u32 line_feed = std::max<u32>(cell_h, u32((face->size->metrics.height + 63) >> 6));
  // A glyph's width is a byte and at most the cell's; a cell fits a sheet.
  if (cell_w == 0 || cell_w > 255 || cell_h == 0 || cell_h > kSheetSide)
    throw std::runtime_error("font: a cell of " + std::to_string(cell_w) + " x " + std::to_string(cell_h) +
                             " does not fit the format");
  const u32 cols = kSheetSide / cell_w, rows_max = kSheetSide / cell_h;
  const u32 n = u32(chars.size());
  const u32 rows_needed = (n + cols - 1) / cols;
  // A set that does not fill a sheet gets a lower one, in whole 8-texel blocks. With 26 x 26 cells
  // there are 19 columns; 100 characters need 6 rows, so 156 is rounded up to 160.
  const u32 sheet_h = rows_needed >= rows_max ? kSheetSide : GH_ALIGN_UP(rows_needed * cell_h, 8u);
  const u32 per_sheet = cols * (sheet_h / cell_h);
  const u32 sheets = (n + per_sheet - 1) / per_sheet;
  const u32 sheet_bytes = kSheetSide * sheet_h / 2;

  const u32 code_off = kHeaderSize;
  const u32 glyph_off = code_off + GH_ALIGN_UP(2 * n, 8u);
  const u32 sheet_off = GH_ALIGN_UP(glyph_off + 8 * n, 32u);
  // Zero-filled, so unused cells and glyphs that fail to load stay blank.
  std::vector<u8> out(sheet_off + size_t(sheet_bytes) * sheets, 0);
  std::memcpy(out.data(), "GHFN", 4);
  put32(out, 4, u32(out.size()));
  put16(out, 8, cell_w);
  put16(out, 10, cell_h);
  put16(out, 12, u32(ascent));
  put16(out, 14, line_feed);
  put16(out, 16, desc.alternate);
  put16(out, 18, n);
  put16(out, 20, sheets);
  put16(out, 22, kSheetSide);
  put16(out, 24, sheet_h);
  put32(out, 28, code_off);
  put32(out, 32, glyph_off);
  put32(out, 36, sheet_off);

  for (u32 i = 0; i < n; ++i) {
    const u16 code = chars[i];
    put16(out, code_off + 2 * i, code);
    const u32 sheet = i / per_sheet, cell = i % per_sheet;
    const u32 cx = (cell % cols) * cell_w, cy = (cell / cols) * cell_h;
    s32 left = 0, width = 0, advance = 0;
    if (ft_load_glyph(face, code)) {
      const FT_GlyphSlot g = face->glyph;
      advance = s32((g->advance.x + 32) >> 6);
      left = std::clamp(g->bitmap_left, -128, 127);
      // Cut to the cell, as a wider bitmap would run into the neighbour on the right.
      width = std::min<s32>(s32(g->bitmap.width), s32(cell_w));
      u8* px = out.data() + sheet_off + size_t(sheet) * sheet_bytes;
      for (u32 y = 0; y < g->bitmap.rows; ++y) {
        // bitmap_top counts up from the baseline, which lies ascent rows below the cell's top.
        // Rows that fall outside the cell are dropped.
        const s32 ty = ascent - g->bitmap_top + s32(y);
        if (ty < 0 || ty >= s32(cell_h)) continue;
        const u8* row = g->bitmap.buffer + s64(y) * g->bitmap.pitch;
        // Coverage 0 to 255 is rounded to 0 to 15: 128 gives (1920 + 127) / 255 = 8.
        for (s32 x = 0; x < width; ++x)
          put_texel(px, kSheetSide, cx + u32(x), cy + u32(ty), (row[x] * 15u + 127u) / 255u);
      }
    }
    u8* e = out.data() + glyph_off + 8 * i;
    e[0] = u8(s8(left));
    e[1] = u8(width);
    e[2] = u8(std::clamp(advance, 0, 255));
    put16(out, glyph_off + 8 * i + 4, sheet);
    put16(out, glyph_off + 8 * i + 6, cell);
  }
  return out;
}
