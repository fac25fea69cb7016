// The banner source file ("nandbanner/Tavrin_banner.bin") read into the
// flash banner record. The source is outside data: its size alone decides
// how much of it is read.
#include <cstddef>
#include <cstring>
#include "engine/sjistoucs2.h"
#include "platform/jx_record.h"

namespace {
// Converts one Shift-JIS text of the banner source (at most 64 bytes, maybe
// unterminated) into a comment of at most 31 units and its terminator.
void banner_comment(be_u16 (&dst)[NAND_BANNER_COMMENT_MAX], const u8* src) {
  char text[65];
  std::memcpy(text, src, 64);
  text[64] = 0;
  char16_t wide[65];
  SJIStoUCS2_fromCode2(wide, text);
  u32 i = 0;
  for (; i + 1 < NAND_BANNER_COMMENT_MAX && wide[i]; ++i) dst[i] = static_cast<u16>(wide[i]);
  for (; i < NAND_BANNER_COMMENT_MAX; ++i) dst[i] = 0;
}
}  // namespace

s32 tRECORD_BannerIcons(s32 size) {
  // The source must hold the banner image and n whole icons before anything
  // is copied; a size between two icon counts gives the smaller.
  if (size < static_cast<s32>(NANDBannerSize(1)) || size > static_cast<s32>(sizeof(NANDBanner))) return 0;
  return (size - static_cast<s32>(NANDBannerSize(0))) / static_cast<s32>(NAND_BANNER_ICON_SIZE);
}

s32 tRECORD_BannerFromSource(NANDBanner& b, const u8* src, s32 size) {
  const s32 n = src ? tRECORD_BannerIcons(size) : 0;
  if (n == 0) return 0;
  constexpr u32 kText = offsetof(NANDBanner, comment);
  banner_comment(b.comment[0], src + kText);
  banner_comment(b.comment[1], src + kText + sizeof b.comment[0]);
  std::memcpy(b.bannerTexture, src + offsetof(NANDBanner, bannerTexture), sizeof b.bannerTexture);
  std::memcpy(b.iconTexture, src + offsetof(NANDBanner, iconTexture), static_cast<size_t>(n) * NAND_BANNER_ICON_SIZE);
  std::memcpy(&b.iconSpeed, src + offsetof(NANDBanner, iconSpeed), sizeof b.iconSpeed);
  return n;
}
