/*
 * Saves the shown picture as a 24-bit BMP. BMPCapture starts a task that waits, reads the display
 * buffer, converts it from YUV 4:2:2 through 4:4:4 and RGB to a BMP image in memory, and passes
 * that to a save dialog. GAME_FLAG_CAPTURE stays set from the start of the task until the dialog
 * has returned.
 */
#include "engine/capture.h"
#include <algorithm>
#include "engine/dev.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "base/trace.h"
#include "sdk/gx_stream.h"

namespace {
// Writes the low byte first whatever the host's byte order, as BMP requires.
void put16(u8* p, u32 v) {
  p[0] = u8(v);
  p[1] = u8(v >> 8);
}
void put32(u8* p, u32 v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}
u8 clamp255(s32 v) { return u8(std::clamp(v, 0, 255)); }
}  // namespace

void YUV422To444(const u8* src, u8* dst, u32 w, u32 h) {
  for (u32 y = 0; y < h; ++y) {
    const u8* s = src + size_t(y) * w * 2;
    u8* d = dst + size_t(y) * w * 3;
    for (u32 x = 0; x + 1 < w; x += 2) {
      const u8* q = s + size_t(x) * 2;
      const bool last = x + 2 >= w;
      const u8 cb = q[1], cr = q[3];
      // The second pixel of a pair has no chroma of its own, so it takes the mean with the next
      // pair: 100 and 110 give 105. The last pair repeats its own value, as reading on would leave
      // the row.
      const u8 cb1 = last ? cb : u8((cb + q[5]) >> 1), cr1 = last ? cr : u8((cr + q[7]) >> 1);
      u8* o = d + size_t(x) * 3;
      o[0] = q[0], o[1] = cb, o[2] = cr;
      o[3] = q[2], o[4] = cb1, o[5] = cr1;
    }
  }
}

void YUV444ToRGB(const u8* src, u8* dst, u32 w, u32 h) {
  const size_t n = size_t(w) * h;
  for (size_t i = 0; i < n; ++i) {
    const u8* p = src + i * 3;
    // Video-range YUV in thousandths, with 500 added to round. Neutral luma 235 gives (219 * 1164
    // + 500) / 1000 = 255, while 255 gives 278 and needs the clamp.
    const s32 c = (p[0] - 16) * 1164, d = p[1] - 128, e = p[2] - 128;
    u8* o = dst + i * 3;
    o[0] = clamp255((c + 1596 * e + 500) / 1000);
    o[1] = clamp255((c - 813 * e - 391 * d + 500) / 1000);
    o[2] = clamp255((c + 2018 * d + 500) / 1000);
  }
}

void RGBToBMP(const u8* rgb, u8* bmp, u32 w, u32 h) {
  std::fill(bmp, bmp + 54, u8{0});
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(bmp + 2, w * h * 3 + 54);
  put32(bmp + 10, 54);
  put32(bmp + 14, 40);
  put32(bmp + 18, w);
  put32(bmp + 22, h);
  put16(bmp + 26, 1);
  put16(bmp + 28, 24);
  u8* out = bmp + 54;
  // BMP stores the bottom row first and each pixel as blue, green, red. No row padding is written,
  // so w * 3 must be a multiple of 4.
  for (u32 y = h; y-- > 0;) {
    const u8* row = rgb + size_t(y) * w * 3;
    for (u32 x = 0; x < w; ++x, out += 3) {
      out[0] = row[x * 3 + 2];
      out[1] = row[x * 3 + 1];
      out[2] = row[x * 3];
    }
  }
}

u8* BMPCaptureImg() {
  const auto* frame = static_cast<const u8*>(DEMOGetCurrentBuffer());
  if (!frame) return nullptr;
  GXHostReadBack(frame, CAPTURE_W * CAPTURE_H * 2);  // the shown picture into its display buffer
  auto* yuv = static_cast<u8*>(_vq_mallocf(CAPTURE_IMG_SIZE, 0));
  if (!yuv) return nullptr;
  YUV422To444(frame, yuv, CAPTURE_W, CAPTURE_H);
  auto* rgb = static_cast<u8*>(_vq_mallocf(CAPTURE_IMG_SIZE, 0));
  if (rgb) YUV444ToRGB(yuv, rgb, CAPTURE_W, CAPTURE_H);
  // Freed before the BMP is allocated, so at most two of the three buffers exist at once. The
  // caller owns the returned image and releases it with _vq_free.
  _vq_free(yuv);
  if (!rgb) return nullptr;
  auto* bmp = static_cast<u8*>(_vq_mallocf(CAPTURE_BMP_SIZE, 0));
  if (bmp) RGBToBMP(rgb, bmp, CAPTURE_W, CAPTURE_H);
  _vq_free(rgb);
  return bmp;
}

void capture_ctrl(_TsSys*) {
  GameFlag |= GAME_FLAG_CAPTURE;
  gh_trace("capture: start");
  TsWait(4);
  u8* bmp = BMPCaptureImg();
  if (bmp) {
    const s32 n = FsWriteFileDlg("c:\\", "BMP files (*.bmp)|*.bmp|All files (*.*)|*.*", nullptr, bmp,
                                 static_cast<s32>(CAPTURE_BMP_SIZE));
    gh_trace("capture: saved %d", n);
    _vq_free(bmp);
  } else {
    gh_trace("capture: no image");
  }
  // Reached with or without an image, so a failed capture cannot leave the flag set.
  GameFlag &= ~GAME_FLAG_CAPTURE;
  gh_trace("capture: end");
  TsDoneOne(TsCurID);
}

void BMPCapture() { _TsCreate(&TsDrawGrp2, capture_ctrl, 4096); }
