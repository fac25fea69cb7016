// Shared by the fuzz targets that make their sheets from the input as text
// for the sheet writer: the input read byte by byte, and the written pack
// placed and prepared as the game prepares its parameter pack. Include after
// fuzz/param_stubs.h (its allocator).
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <vector>
#include "fuzz/gh_fuzz_image.h"
#include "game/p_param.h"
#include "tools/lib/param_writer.h"

// The input's bytes in turn, 0 past its end.
struct GhFuzzBytes {
  const uint8_t* p;
  size_t n, at = 0;
  int next() { return at < n ? p[at++] : 0; }
  int in(int lo, int hi) { return lo + next() % (hi - lo + 1); }
  int32_t word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | uint32_t(next());
    return int32_t(v);
  }
  // Mostly small values, now and then any 32-bit one.
  int32_t val(int lo, int hi) { return next() == 0xff ? word() : in(lo, hi); }
};

// False when the writer refuses the text (it breaks the format's rules) or
// the pack is too large to place.
inline bool gh_fuzz_sheets_from_text(const std::string& text) {
  std::vector<u8> pack;
  try {
    pack = param_pack_build(param_parse(text, "fuzz"));
  } catch (const std::exception&) {
    return false;
  }
  u8* image = gh_fuzz_place_image(pack.data(), pack.size());
  if (!image) return false;
  fuzz_param_alloc_reset();
  param_data_reset();
  param_data_prepare(image, static_cast<u32>(pack.size()));
  return true;
}
