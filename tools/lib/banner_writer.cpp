/*
 * Fills a zeroed buffer with the banner's fields, so text ends and untouched fields stay 0.
 */
#include "tools/lib/banner_writer.h"
#include <algorithm>
#include <cstring>
#include "base/byte_order.h"
#include "sdk/nand.h"

std::vector<u8> banner_source_build(const char* title, const char* subtitle, u32 icons, u16 icon_speed) {
  std::vector<u8> out(NANDBannerSize(icons), 0);
  store_be16(&out[offsetof(NANDBanner, iconSpeed)], icon_speed);
  const char* texts[2] = {title, subtitle};
  for (int k = 0; k < 2; ++k) {
    size_t n = std::min<size_t>(std::strlen(texts[k]), 63);
    std::memcpy(&out[offsetof(NANDBanner, comment) + 64 * k], texts[k], n);
  }
  for (u32 i = 0; i < NAND_BANNER_TEXTURE_SIZE; ++i)
    out[offsetof(NANDBanner, bannerTexture) + i] = static_cast<u8>(i * 3 + (i >> 9));
  // The size of a banner with k icons is also where icon k starts. Byte 0 of icon 2 is 2 * 17 + 1
  // = 35.
  for (u32 k = 0; k < icons; ++k)
    for (u32 i = 0; i < NAND_BANNER_ICON_SIZE; ++i)
      out[NANDBannerSize(k) + i] = static_cast<u8>(i + k * 17 + 1);
  return out;
}
