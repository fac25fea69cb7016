/*
 * Checks a big-endian font image, looks glyphs up in it and draws text as textured quads.
 * SetResource proves every offset and index once, so the lookups and Print read the tables in
 * place without further range tests, and the caller's data must outlive its use here. Strings go
 * through the one-character Print, which finds the glyph, binds its sheet when that changes and
 * emits four vertices. SetupGX has to come before drawing, and again once other code has changed
 * the GX state or the font is switched, since the bound sheet is remembered only by number and
 * filter.
 */
#include "sdk/res_font.h"
#include "base/byte_order.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include "sdk/gx.h"
#include "sdk/gx_record.h"
#include "sdk/gx_direct_fmt.h"


namespace {
constexpr u32 kHeaderSize = 40;
constexpr u32 kGlyphSize = 8;
constexpr u32 kMaxSheetSide = 1024;
constexpr GXVtxFmt kFmt = GX_VTXFMT5;  // the 2D routines' format; nothing keeps it between lists

bool magic_ok(const u8* p) { return p[0] == 'G' && p[1] == 'H' && p[2] == 'F' && p[3] == 'N'; }
// Subtracting instead of adding off + len keeps the sum from wrapping: with size 100, off 90 and
// len 20, 20 <= 10 fails.
bool inside(u64 off, u64 len, u64 size) { return off <= size && len <= size - off; }
}  // namespace

// Reads eight bytes with no size to check against, so the caller must know that many are there.
u32 ResFont::DeclaredSize(const void* data) {
  const u8* p = static_cast<const u8*>(data);
  return p && magic_ok(p) ? load_be32(p + 4) : 0;
}

bool ResFont::SetResource(const void* data, u64 size) {
  if (data_ || !data || size < kHeaderSize) return false;
  const u8* p = static_cast<const u8*>(data);
  if (!magic_ok(p)) return false;
  const u64 file_size = load_be32(p + 4);
  // From here the declared size is the bound for the tables; a larger buffer is accepted and its
  // tail ignored.
  if (file_size < kHeaderSize || file_size > size) return false;
  const u32 cell_w = load_be16(p + 8), cell_h = load_be16(p + 10);
  const u32 count = load_be16(p + 18), sheets = load_be16(p + 20);
  const u32 sw = load_be16(p + 22), sh = load_be16(p + 24);
  const u64 code_off = load_be32(p + 28), glyph_off = load_be32(p + 32), sheet_off = load_be32(p + 36);
  if (cell_w == 0 || cell_h == 0 || count == 0 || sheets == 0) return false;
  if (sw == 0 || sh == 0 || sw % 8 || sh % 8 || sw > kMaxSheetSide || sh > kMaxSheetSide) return false;
  // A cell no larger than its sheet makes cols at least 1, which Print relies on when it divides
  // by the column count.
  if (cell_w > sw || cell_h > sh || sheet_off % 32) return false;
  // Four bits a pixel (GX_TF_I4): a 64 x 32 sheet takes 1024 bytes.
  const u64 sheet_bytes = u64(sw) * sh / 2;
  if (!inside(code_off, u64(count) * 2, file_size) || !inside(glyph_off, u64(count) * kGlyphSize, file_size) ||
      !inside(sheet_off, sheet_bytes * sheets, file_size))
    return false;
  // Only whole cells count: a 128-wide sheet with 24-wide cells has 5 columns and 8 spare pixels.
  const u32 cols = sw / cell_w, cells = cols * (sh / cell_h);
  const u16 alt = load_be16(p + 16);
  s32 alt_index = -1;
  for (u32 i = 0; i < count; ++i) {
    const u16 code = load_be16(p + code_off + 2 * i);
    // Codes must rise strictly, which rules out duplicates and is what the binary search in
    // find_index depends on.
    if (i > 0 && code <= load_be16(p + code_off + 2 * (i - 1))) return false;
    if (code == alt) alt_index = s32(i);
    const u8* g = p + glyph_off + u64(i) * kGlyphSize;
    if (g[1] > cell_w || load_be16(g + 4) >= sheets || load_be16(g + 6) >= cells) return false;
  }
  // The alternate character must be in the table itself, so that find_index has a valid index to
  // fall back on.
  if (alt_index < 0) return false;
  data_ = p;
  codes_ = p + code_off;
  glyphs_ = p + glyph_off;
  sheets_ = p + sheet_off;
  count_ = count, sheet_count_ = sheets, sheet_bytes_ = u32(sheet_bytes), cols_ = cols;
  cell_w_ = u16(cell_w), cell_h_ = u16(cell_h), ascent_ = load_be16(p + 12), line_feed_ = load_be16(p + 14);
  alt_ = alt, alt_index_ = alt_index;
  sheet_w_ = u16(sw), sheet_h_ = u16(sh);
  // Runs after codes_, count_ and alt_index_ are set and while ascii_ready_ is still false, so
  // these calls take the binary search rather than reading the unfilled table.
  for (u16 c = 0; c < 128; ++c) ascii_[c] = u16(find_index(c));
  ascii_ready_ = true;
  return true;
}

void* ResFont::RemoveResource() {
  void* d = const_cast<u8*>(data_);
  *this = ResFont();
  return d;
}

s32 ResFont::find_index(u16 code) const {
  if (code < 128 && ascii_ready_) return ascii_[code];
  // Finds the first code not below the wanted one. With codes 32, 65, 66 and code 65, hi drops to
  // 1, then lo rises to 1, and entry 1 matches.
  u32 lo = 0, hi = count_;
  while (lo < hi) {
    const u32 mid = (lo + hi) / 2;
    if (load_be16(codes_ + 2 * mid) < code)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < count_ && load_be16(codes_ + 2 * lo) == code ? s32(lo) : alt_index_;
}

const ResFont::Glyph* ResFont::FindGlyph(u16 code, Glyph* out) const {
  if (!data_) return nullptr;
  const u8* g = glyphs_ + u64(find_index(code)) * kGlyphSize;
  *out = {s8(g[0]), g[1], g[2], load_be16(g + 4), load_be16(g + 6)};
  return out;
}

s32 ResFont::GetCharWidth(u16 code) const {
  Glyph g;
  return FindGlyph(code, &g) ? g.advance : 0;
}

const u8* ResFont::SheetData(u32 sheet) const {
  return data_ && sheet < sheet_count_ ? sheets_ + u64(sheet) * sheet_bytes_ : nullptr;
}

namespace {
void setup_calls() {
  gx_direct_pos_clr_tex(kFmt);
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetNumTexGens(1);
  GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
  GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
  // Colour from the vertex; alpha = coverage x the colour's alpha.
  GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
  GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
  GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
}
}  // namespace

// The set-up is the same commands every time (texts set it up for every
// glyph): recorded once, then copied.
void CharWriter::SetupGX() {
  static u8 recorded[512];
  // The static initialiser records on the first call only; a result of 0 means every call issues
  // the commands directly.
  static const u32 n = gx_record(setup_calls, recorded, sizeof recorded);
  if (n) gx_put_recorded(recorded, n);
  else setup_calls();
  // Forces the next visible glyph to bind its sheet again.
  loaded_sheet_ = -1;
}

void CharWriter::EnableLinearFilter(bool small, bool large) {
  linear_min_ = small;
  linear_mag_ = large;
}

void CharWriter::SetFontSize(f32 w, f32 h) {
  // A valid font has nonzero cell sizes, so the divisions are sound; without one the scale stays
  // as it was.
  if (!font_ || !font_->IsValid()) return;
  sx_ = w / f32(font_->GetWidth());
  sy_ = h / f32(font_->GetHeight());
}

namespace {
// Hands the texture object to load_recording, which takes no arguments. It points at a local of
// LoadSheet, so it is good only during the gx_record call there.
const GXTexObj* g_recording;
void load_recording() { GXLoadTexObj(g_recording, GX_TEXMAP0); }
}  // namespace

// The sheet's texture load, recorded once for a sheet and filter and then
// copied: the same bytes GXLoadTexObj writes.
void CharWriter::LoadSheet(u16 sheet, s32 filter) {
  const u8* data = font_->SheetData(sheet);
  const u32 size = u32(font_->SheetWidth()) << 16 | font_->SheetHeight();
  // The size is part of the key as well as the address, and an empty recording is never reused.
  if (data != tex_cmd_sheet_ || filter != tex_cmd_filter_ || size != tex_cmd_size_ || !tex_cmd_n_) {
    GXTexObj obj;
    GXInitTexObj(&obj, data, font_->SheetWidth(), font_->SheetHeight(), GX_TF_I4, GX_CLAMP, GX_CLAMP, 0);
    GXInitTexObjFilter(&obj, linear_min_ ? GX_LINEAR : GX_NEAR, linear_mag_ ? GX_LINEAR : GX_NEAR);
    g_recording = &obj;
    tex_cmd_n_ = gx_record(load_recording, tex_cmd_, sizeof tex_cmd_);
    tex_cmd_sheet_ = data;
    tex_cmd_filter_ = filter;
    tex_cmd_size_ = size;
    if (!tex_cmd_n_) {
      GXLoadTexObj(&obj, GX_TEXMAP0);
      return;
    }
  }
  gx_put_recorded(tex_cmd_, tex_cmd_n_);
}

f32 CharWriter::Print(u16 code) {
  ResFont::Glyph g;
  if (!font_ || !font_->FindGlyph(code, &g)) return 0;
  const f32 adv = f32(g.advance) * sx_;
  // A glyph without width, such as a blank, draws nothing but still advances the cursor.
  if (g.width > 0) {
    // Bit 0 is the minifying filter and bit 1 the magnifying one, so a change through
    // EnableLinearFilter reloads the sheet at the next glyph.
    const s32 filter = s32(linear_min_) | s32(linear_mag_) << 1;
    if (loaded_sheet_ != s32(g.sheet) || loaded_filter_ != filter) {
      LoadSheet(g.sheet, filter);
      loaded_sheet_ = g.sheet;
      loaded_filter_ = filter;
    }
    const u32 cw = u32(font_->GetWidth()), ch = u32(font_->GetHeight());
    // Cells run row by row: with 5 columns, cell 13 is column 3, row 2.
    const u32 col = g.cell % font_->CellColumns(), row = g.cell / font_->CellColumns();
    const f32 iw = 1.0f / f32(font_->SheetWidth()), ih = 1.0f / f32(font_->SheetHeight());
    const f32 s0 = f32(col * cw) * iw, s1 = f32(col * cw + g.width) * iw;
    const f32 t0 = f32(row * ch) * ih, t1 = f32(row * ch + ch) * ih;
    // left may be negative and shifts only the quad, not the advance.
    const f32 x0 = x_ + f32(g.left) * sx_, x1 = x0 + f32(g.width) * sx_;
    const f32 y0 = y_, y1 = y_ + f32(ch) * sy_;
    // The four vertices (position, colour, texture coordinate) as the
    // vertex writes would put them: each value swapped once, copied at once.
    auto be = [](f32 f) { return be32_to_host(std::bit_cast<u32>(f)); };
    const u32 c = be32_to_host(color_), z = be(z_);
    const u32 bx0 = be(x0), bx1 = be(x1), by0 = be(y0), by1 = be(y1);
    const u32 bs0 = be(s0), bs1 = be(s1), bt0 = be(t0), bt1 = be(t1);
    // Corners go round from top left through top right and bottom right to bottom left, six words
    // each.
    const u32 quad[24] = {bx0, by0, z, c, bs0, bt0, bx1, by0, z, c, bs1, bt0,
                          bx1, by1, z, c, bs1, bt1, bx0, by1, z, c, bs0, bt1};
    GXBegin(GX_QUADS, kFmt, 4);
    gx_put_recorded(reinterpret_cast<const u8*>(quad), sizeof quad);
    GXEnd();
  }
  x_ += adv;
  return adv;
}

f32 TextWriter::Print(const char16_t* str, s32 len) {
  const f32 start_x = x_;
  f32 width = 0;
  for (s32 i = 0; i < len && str[i]; ++i) {
    if (str[i] == u'\n') {
      // Closes the finished line; the last one is compared at the return.
      width = std::max(width, x_ - start_x);
      x_ = start_x;
      y_ += f32(font_ ? font_->GetLineFeed() : 0) * sy_;
      continue;
    }
    CharWriter::Print(u16(str[i]));
  }
  return std::max(width, x_ - start_x);
}

// Follows the same line rules as Print without moving the cursor. Scaled advances 5 and 6, a line
// feed, then 4 give 11.
f32 TextWriter::CalcStringWidth(const char16_t* str, s32 len) const {
  if (!font_) return 0;
  f32 width = 0, line = 0;
  for (s32 i = 0; i < len && str[i]; ++i) {
    if (str[i] == u'\n') {
      width = std::max(width, line);
      line = 0;
      continue;
    }
    line += f32(font_->GetCharWidth(u16(str[i]))) * sx_;
  }
  return std::max(width, line);
}
