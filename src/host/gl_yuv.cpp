#include "host/gl_yuv.h"
#include <emmintrin.h>

namespace {
// 8-bit fixed-point forms of the BT.601 studio-range equations; the offset
// 128 << 8 keeps the chroma sums positive before the shift.
inline u8 luma(s32 r, s32 g, s32 b) { return u8(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16); }
inline u8 cb2(s32 r, s32 g, s32 b) { return u8((-38 * r - 74 * g + 112 * b + 256 + (128 << 9)) >> 9); }
inline u8 cr2(s32 r, s32 g, s32 b) { return u8((112 * r - 94 * g - 18 * b + 256 + (128 << 9)) >> 9); }
}  // namespace

void gl_yuv422_encode(const u8* rgba, u32 w, u32 h, u8* dst, u32 stride) {
  const __m128i m8 = _mm_set1_epi32(0xFF), ky_r = _mm_set1_epi16(66), ky_g = _mm_set1_epi16(129),
                ky_b = _mm_set1_epi16(25), ky_o = _mm_set1_epi16(128 + (16 << 8));
  const __m128i cb_r = _mm_set1_epi16(-38), cb_g = _mm_set1_epi16(-74), c_112 = _mm_set1_epi16(112),
                cr_g = _mm_set1_epi16(-94), cr_b = _mm_set1_epi16(-18), c_o = _mm_set1_epi32(256 + (128 << 9));
  for (u32 y = 0; y < h; ++y) {
    const u8* s = rgba + size_t(y) * w * 4;
    u8* d = dst + size_t(y) * stride;
    u32 x = 0;
    for (; x + 8 <= w; x += 8) {  // eight pixels: 16-bit lanes of r, g, b
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4 + 16));
      const __m128i r = _mm_packs_epi32(_mm_and_si128(a, m8), _mm_and_si128(b, m8));
      const __m128i g = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(a, 8), m8), _mm_and_si128(_mm_srli_epi32(b, 8), m8));
      const __m128i bl = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(a, 16), m8), _mm_and_si128(_mm_srli_epi32(b, 16), m8));
      // 66 r + 129 g + 25 b + 4224 stays below 65536: unsigned 16-bit lanes.
      const __m128i yy = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(r, ky_r), _mm_mullo_epi16(g, ky_g)),
                                                      _mm_add_epi16(_mm_mullo_epi16(bl, ky_b), ky_o)), 8);
      // Pair sums times the coefficients, in 32-bit lanes (one per pair).
      const __m128i cb = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(r, cb_r), _mm_madd_epi16(g, cb_g)),
                                                      _mm_add_epi32(_mm_madd_epi16(bl, c_112), c_o)), 9);
      const __m128i cr = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(r, c_112), _mm_madd_epi16(g, cr_g)),
                                                      _mm_add_epi32(_mm_madd_epi16(bl, cr_b), c_o)), 9);
      const __m128i c = _mm_or_si128(cb, _mm_slli_epi32(cr, 16));  // 16-bit lanes: cb0 cr0 cb1 cr1 ...
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 2), _mm_or_si128(yy, _mm_slli_epi16(c, 8)));
    }
    for (; x + 1 < w; x += 2) {  // the rest, one pair at a time
      const u8* p0 = s + size_t(x) * 4;
      const u8* p1 = p0 + 4;
      const s32 r = p0[0] + p1[0], g = p0[1] + p1[1], b = p0[2] + p1[2];
      d[x * 2] = luma(p0[0], p0[1], p0[2]);
      d[x * 2 + 1] = cb2(r, g, b);
      d[x * 2 + 2] = luma(p1[0], p1[1], p1[2]);
      d[x * 2 + 3] = cr2(r, g, b);
    }
  }
}
