// Resource fonts (docs/formats/font.md) and the text writer that draws them
// through the GX stand-in: one textured quad per glyph, recorded into the
// open display list. The font reads its data in place.
#pragma once
#include "base/types.h"

class ResFont {
 public:
  struct Glyph {
    s8 left;
    u8 width;
    u8 advance;
    u16 sheet;
    u16 cell;
  };

  // Takes the data after checking every table, index and sheet against
  // `size`; false (and the font stays empty) when anything is out of place
  // or the font already holds data.
  bool SetResource(const void* data, u64 size);
  // Gives the data back (null when there was none); the font is empty after.
  void* RemoveResource();
  bool IsValid() const { return data_ != nullptr; }

  s32 GetWidth() const { return cell_w_; }
  s32 GetHeight() const { return cell_h_; }
  s32 GetAscent() const { return ascent_; }
  s32 GetLineFeed() const { return line_feed_; }
  u16 GetAlternateChar() const { return alt_; }
  // The advance of a character (the alternate's when the font lacks it).
  s32 GetCharWidth(u16 code) const;
  // The glyph of a character, or of the alternate character; null when empty.
  const Glyph* FindGlyph(u16 code, Glyph* out) const;
  // Sheet pixels and layout.
  const u8* SheetData(u32 sheet) const;
  u16 SheetWidth() const { return sheet_w_; }
  u16 SheetHeight() const { return sheet_h_; }
  u32 CellColumns() const { return cols_; }

  // The size a font image gives in its header (0 when the magic is wrong);
  // for data the program itself holds.
  static u32 DeclaredSize(const void* data);

 private:
  s32 find_index(u16 code) const;
  const u8* data_ = nullptr;
  const u8* codes_ = nullptr;
  const u8* glyphs_ = nullptr;
  const u8* sheets_ = nullptr;
  u32 count_ = 0, sheet_count_ = 0, sheet_bytes_ = 0, cols_ = 0;
  u16 cell_w_ = 0, cell_h_ = 0, ascent_ = 0, line_feed_ = 0, alt_ = 0;
  u16 sheet_w_ = 0, sheet_h_ = 0;
  s32 alt_index_ = -1;
  u16 ascii_[128] = {};  // glyph index of each code below 128, found once
  bool ascii_ready_ = false;
};

// Draws single characters of a font: cursor, colour, scale and filtering.
class CharWriter {
 public:
  void SetFont(const ResFont* font) { font_ = font; }
  const ResFont* GetFont() const { return font_; }
  // Records the vertex format, channel, texture stage and blending of text.
  void SetupGX();
  void EnableLinearFilter(bool small, bool large);
  bool LinearFilter() const { return linear_min_; }
  // Character size in pixels: sets the scale to w / cell width, h / cell height.
  void SetFontSize(f32 w, f32 h);
  void SetScale(f32 sx, f32 sy) { sx_ = sx, sy_ = sy; }
  f32 GetScaleH() const { return sx_; }
  f32 GetScaleV() const { return sy_; }
  void SetTextColor(u32 rgba) { color_ = rgba; }
  u32 GetTextColor() const { return color_; }
  void SetCursor(f32 x, f32 y) { x_ = x, y_ = y; }
  void SetCursor(f32 x, f32 y, f32 z) { x_ = x, y_ = y, z_ = z; }
  void MoveCursor(f32 dx, f32 dy) { x_ += dx, y_ += dy; }
  f32 GetCursorX() const { return x_; }
  f32 GetCursorY() const { return y_; }
  f32 GetCursorZ() const { return z_; }
  // Draws one character at the cursor, moves the cursor right by its
  // scaled advance and returns that advance.
  f32 Print(u16 code);

 protected:
  const ResFont* font_ = nullptr;
  f32 x_ = 0, y_ = 0, z_ = 0, sx_ = 1, sy_ = 1;
  u32 color_ = 0xFFFFFFFF;
  bool linear_min_ = true, linear_mag_ = true;
  s32 loaded_sheet_ = -1;  // the sheet bound since SetupGX, -1 none
  s32 loaded_filter_ = 0;

 private:
  void LoadSheet(u16 sheet, s32 filter);
  u8 tex_cmd_[96];  // the recorded load of tex_cmd_sheet_ with tex_cmd_filter_
  u32 tex_cmd_n_ = 0;
  const u8* tex_cmd_sheet_ = nullptr;
  s32 tex_cmd_filter_ = -1;
  u32 tex_cmd_size_ = 0;  // sheet width << 16 | height
};

// Whole strings: a line feed goes back to the start x, one line down.
class TextWriter : public CharWriter {
 public:
  // Draws len units (stopping early at a 0 unit); returns the string's width.
  f32 Print(const char16_t* str, s32 len);
  using CharWriter::Print;
  // The width Print would return, drawing nothing: the widest line.
  f32 CalcStringWidth(const char16_t* str, s32 len) const;
};
