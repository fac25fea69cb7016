// Renderer cost for a frame of 500 display lists holding 20,000 vertices
// (40 lit, textured triangles-strip vertices each, the engine's vertex
// format 3): the processor side of the interpreter (stream walk, vertex
// decode, matrices, lighting) alone, decoded afresh and reused, and the
// whole frame headless on Mesa.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "host/egl_context.h"
#include "host/gl_render.h"
#include "host/gl_state.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "renderer_cpu.h"
#include "sdk/gx_texfmt.h"
#include "sdk/os_arena.h"
#include "bench_main.h"

namespace {
constexpr int kLists = 500, kVerts = 40;

struct Frame {
  u8* fifo;
  std::vector<std::pair<u8*, u32>> lists;
};

// Hands out MEM2 arena memory that is never given back. Sizes are rounded up to 32 bytes, so
// blocks keep the alignment GX asks of textures and display lists as long as the arena start has
// it.
u8* bump(u32 n) {
  static u8* next = static_cast<u8*>(OSGetMEM2ArenaLo());
  u8* p = next;
  next += GH_ALIGN_UP(n, 32u);
  return p;
}

// Builds the lists on the first call and returns the same ones afterwards; a null fifo marks them
// as not built yet.
Frame& frame() {
  static Frame f;
  if (f.fifo) return f;
  f.fifo = bump(1 << 20);
  GXInit(f.fifo, 1 << 20);
  u8* tex = bump(gxtex::level_size(64, 64, GX_TF_RGB565));
  for (u32 i = 0; i < gxtex::level_size(64, 64, GX_TF_RGB565); ++i) tex[i] = u8(i * 31);
  for (int l = 0; l < kLists; ++l) {
    u8* dl = bump(4096);
    // The calls up to GXEndDisplayList are recorded, so each list carries its own matrix, texture
    // and lighting channel. The vertices take 40 * 28 = 1,120 of the 4,096 bytes.
    GXBeginDisplayList(dl, 4096);
    // Lists stand 20 to a row, 1 unit apart, with rows 0.5 apart: list 45 is at x -5, y -5. A
    // strip is 0.95 by 0.4, so neighbours do not overlap.
    Mtx m = {{1, 0, 0, f32(l % 20) - 10}, {0, 1, 0, f32(l / 20) * 0.5f - 6}, {0, 0, 1, -20}};
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXLoadNrmMtxImm(m, GX_PNMTX0);
    GXSetChanCtrl(GX_COLOR0, 1, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0 | GX_LIGHT1, GX_DF_CLAMP, GX_AF_SPOT);
    GXTexObj obj;
    GXInitTexObj(&obj, tex, 64, 64, GX_TF_RGB565, GX_REPEAT, GX_REPEAT, 0);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT3, kVerts);
    for (int v = 0; v < kVerts; ++v) {
      // Even vertices form the lower edge, odd ones the upper. With 12 fraction bits 4096 is 1.0,
      // so s reaches 7800 / 4096, about 1.9, and needs GX_REPEAT.
      GXPosition3f32(f32(v / 2) * 0.05f, f32(v & 1) * 0.4f, 0);
      GXNormal3f32(0, 0, 1);
      GXTexCoord2s16(s16(v * 200), s16((v & 1) * 4096));
    }
    const u32 size = GXEndDisplayList();
    f.lists.emplace_back(dl, size);
  }
  return f;
}

// Sets the state the lists do not carry; they hold raw vertex data that can be decoded only with
// the format given here.
void frame_setup() {
  GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_TEX0, GX_TEX_ST, GX_S16, 12);
  Mtx44 p = {};
  // The last row makes w equal to -z, so at the lists' depth of -20 an x of -10 lands at -13 / 20
  // = -0.65, inside the picture.
  p[0][0] = 1.3f; p[1][1] = 1.7f; p[2][2] = -0.01f; p[2][3] = -1.0f; p[3][2] = -1;
  GXSetProjection(p, GX_PERSPECTIVE);
  GXLightObj lt;
  GXInitLightPos(&lt, 0, 10, 0);
  GXInitLightDir(&lt, 0, -1, 0);
  GXInitLightColor(&lt, GXColor{255, 255, 255, 255});
  GXInitLightSpot(&lt, 40, GX_SP_COS);
  GXInitLightAttnK(&lt, 1, 0.01f, 0);
  // The same light fills both slots, as the lists' channel names both.
  GXLoadLightObjImm(&lt, GX_LIGHT0);
  GXLoadLightObjImm(&lt, GX_LIGHT1);
  GXSetNumTexGens(1);
  GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
  GXSetZMode(1, GX_LEQUAL, 1);
}


// The processor side with every list decoded afresh (reuse 0) and with the
// vertices of unchanged lists reused (reuse 1), side by side.
void BM_InterpreterCpu(benchmark::State& st) {
  Frame& f = frame();
  RendererCpu cpu(st.range(0) != 0);
  GXHostSetRenderer(&cpu);
  for (auto _ : st) {
    frame_setup();
    for (auto& [dl, size] : f.lists) GXCallDisplayList(dl, size);
    GXDrawDone();
  }
  // The renderer is a local object, so its pointer is withdrawn before it goes out of scope.
  GXHostSetRenderer(nullptr);
  st.counters["vertices"] = kLists * kVerts;
  st.counters["reused_draws"] = double(cpu.cache.hits) / double(st.iterations());
}
BENCHMARK(BM_InterpreterCpu)->ArgName("reuse")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WholeFrameHeadless(benchmark::State& st) {
  if (!egl_headless_open(true) || !gl_render_init(640, 480)) {
    st.SkipWithError("no headless GL");
    return;
  }
  Frame& f = frame();
  // Static because bump never frees: later runs use the same buffer.
  static u8* xfb = bump(640 * 480 * 2);
  gl_render_reuse_lists(st.range(0) != 0);
  for (auto _ : st) {
    frame_setup();
    for (auto& [dl, size] : f.lists) GXCallDisplayList(dl, size);
    GXCopyDisp(xfb, 1);  // reads the picture back: waits for the GPU
    GXDrawDone();
  }
  st.counters["draws"] = double(gl_render_stats().draws) / double(st.iterations());
  st.counters["reused_draws"] = double(gl_render_stats().draws_reused) / double(st.iterations());
  gl_render_shutdown();
}
BENCHMARK(BM_WholeFrameHeadless)->ArgName("reuse")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
