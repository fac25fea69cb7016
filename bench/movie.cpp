// Movie playback costs: one 640 x 480 frame decoded into the tiled planes
// with the open movie's decompressor (aim: under 2 ms), the mix step on one
// 96-frame block with a ramp running (aim: under 5 us), and the YUV
// drawing's frame time headless on Mesa: a new full-screen picture each
// frame (three I8 textures uploaded, the TEV conversion, the picture read
// back).
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "host/egl_context.h"
#include "host/gl_render.h"
#include "platform/thp_simple.h"
#include "sdk/gx.h"
#include "sdk/mtx.h"
#include "sdk/os_arena.h"
#include "sdk/thp.h"
#include "tools/lib/movie_writer.h"
#include "bench_main.h"

namespace {
void BM_DecodeFullScreenFrame(benchmark::State& st) {
  const MovieDesc d = movie_bars(640, 480, 1, 0);
  const std::vector<u8> jpeg = movie_encode_jpeg(d.frames[0], 640, 480, d.quality);
  std::vector<u8> y(640 * 480), u(640 * 480 / 4), v(640 * 480 / 4);
  ThpDecoder* dec = thp_decoder_create();
  for (auto _ : st) {
    if (!thp_decode_video(dec, jpeg.data(), jpeg.size(), 640, 480, y.data(), u.data(), v.data(), true))
      st.SkipWithError("decode failed");
    benchmark::DoNotOptimize(y.data());
  }
  thp_decoder_destroy(dec);
}
BENCHMARK(BM_DecodeFullScreenFrame)->Unit(benchmark::kMillisecond);

void BM_MixBlock(benchmark::State& st) {
  THPSimpleInit(1);
  static s16 movie[kThpMixFrames * 2 * 1000];
  SimpleControl& c = SimpleControl_;
  c.open = c.audioState = c.audioExist = 1;
  c.curVolume = 0.0f;
  c.targetVolume = 127.0f;
  s16 block[kThpMixFrames * 2] = {};
  for (auto _ : st) {
    c.rampCount = 1 << 30;
    c.deltaVolume = 1e-6f;
    c.audioBuffer[c.audioOutputIndex] = THPAudioBuffer{movie, movie, kThpMixFrames * 1000};
    THPAudioMixCallback(block, kThpMixFrames);
    benchmark::DoNotOptimize(block);
  }
  c = SimpleControl{};
}
BENCHMARK(BM_MixBlock)->Unit(benchmark::kMicrosecond);
u8* bump(u32 n) {
  static u8* next = static_cast<u8*>(OSGetMEM2ArenaLo());
  u8* p = next;
  next += GH_ALIGN_UP(n, 32u);
  return p;
}

// Frames 0 and 20 of the bars, decoded once, copied in turn into the one
// texture set that is drawn (a 460 KB copy, standing for the decode), so
// every frame's planes differ from the last and are uploaded again.
void BM_YuvDrawFrameHeadless(benchmark::State& st) {
  if (!egl_headless_open(true) || !gl_render_init(640, 480)) {
    st.SkipWithError("no headless GL");
    return;
  }
  GXInit(bump(1 << 20), 1 << 20);
  const MovieDesc d = movie_bars(640, 480, 21, 0);
  u8* planes[3][3];
  for (int k = 0; k < 3; ++k) {
    for (int c = 0; c < 3; ++c) planes[k][c] = bump(c == 0 ? 640 * 480 : 640 * 480 / 4);
    if (k == 2) break;  // the set drawn
    const std::vector<u8> jpeg = movie_encode_jpeg(d.frames[k * 20], 640, 480, d.quality);
    if (!thp_decode_video(jpeg.data(), jpeg.size(), 640, 480, planes[k][0], planes[k][1], planes[k][2], true))
      st.SkipWithError("decode failed");
  }
  u8* xfb = bump(640 * 480 * 2);
  Mtx44 p;
  C_MTXOrtho(p, 0, 480, 0, 640, 0, -1);
  Mtx id;
  PSMTXIdentity(id);
  const u64 uploads = gl_render_stats().texture_uploads;
  int k = 0;
  for (auto _ : st) {
    GXInvalidateTexAll();  // as every game frame starts
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    GXLoadPosMtxImm(id, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetViewport(0, 0, 640, 480, 0, 1);
    for (int c = 0; c < 3; ++c) std::memcpy(planes[2][c], planes[k][c], c == 0 ? 640 * 480 : 640 * 480 / 4);
    THPGXYuv2RgbSetup(nullptr);
    THPGXYuv2RgbDraw(planes[2][0], planes[2][1], planes[2][2], 0, 0, 640, 480, 640, 480);
    THPGXRestore();
    GXCopyDisp(xfb, 1);  // reads the picture back: waits for the GPU
    GXDrawDone();
    k ^= 1;
  }
  st.counters["uploads"] = double(gl_render_stats().texture_uploads - uploads) / double(st.iterations());
  gl_render_shutdown();
}
BENCHMARK(BM_YuvDrawFrameHeadless)->Unit(benchmark::kMillisecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
