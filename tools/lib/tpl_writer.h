// Writer of texture files: pictures (RGBA8, or PNG through libpng) encoded
// into the texel formats the renderer decodes, in the TPL layout with the
// engine's flags word, and the engine's "TPLE" container of several TPLs.
// Layouts: docs/formats/tpl.md.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "base/types.h"

struct TplPicture {
  u32 w = 0, h = 0;
  std::vector<u8> rgba;  // w * h * 4 bytes r, g, b, a; rows top first
};

// Reads a PNG file as RGBA8; throws std::runtime_error when it cannot.
TplPicture tpl_read_png(const std::string& path);

struct TplImage {
  TplPicture pic;
  u32 format;             // GXTexFmt / GXCITexFmt: I4 I8 IA4 IA8 RGB565 RGB5A3 RGBA8 C4 C8 CMPR
  u32 clut_format = 2;    // GXTlutFmt for C4 / C8 (IA8 0, RGB565 1, RGB5A3 2)
  u32 wrap_s = 0, wrap_t = 0;  // GXTexWrapMode (clamp)
};

// Texel data of one picture in a format. For C4 / C8 `palette` receives the
// entries (at most 16 / 256; colours are merged, coarser step by step, until
// they fit). Throws std::invalid_argument for a format it does not write.
std::vector<u8> tpl_encode(const TplPicture& pic, u32 format, u32 clut_format = 2,
                           std::vector<u16>* palette = nullptr);

// A TPL of the images, one descriptor each. Word 0 holds `flags` (the
// engine's texture flags); without it 0x1 when any texel as decoded is not
// opaque, else 0. Pass TPL_VERSION there for a file of the platform's own form.
std::vector<u8> tpl_build(const std::vector<TplImage>& images, std::optional<u32> flags = std::nullopt);

// A "TPLE": the TPL files as image frames (all padded to the largest, each
// rounded up to 32 bytes) and raw palettes (big-endian entries, all padded
// to the largest), with a name of at most 31 bytes.
std::vector<u8> tple_build(const std::string& name, const std::vector<std::vector<u8>>& tpls,
                           const std::vector<std::vector<u16>>& palettes = {});
