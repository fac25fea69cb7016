// Field set-up inside a scene change: a 300-part field of 60 models (half
// of them SL01-compressed, format-2 boxes prelit under field lighting) and
// 30 SL00-compressed textures bound through the texture table. Each
// iteration sets up a fresh copy of the image and frees the field (outside
// the timing).
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "sdk/gx.h"
#include "sdk/os_arena.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
// The counts divide evenly: 300 parts over 60 models place each model 5 times, and 60 models over
// 30 textures give each texture two models.
constexpr int kParts = 300, kModels = 60, kTextures = 30;

std::vector<u8> bench_image() {
  MapDesc d;
  d.name = "bench";
  d.flag = FLD_LIGHTING;
  for (int t = 0; t < kTextures; ++t) {
    TplPicture p;
    p.w = p.h = 32;
    p.rgba.resize(32 * 32 * 4);
    // The left half of each row is 60 + t and the right half 200 + t in all four channels; the
    // largest value, 200 + 29 = 229, still fits a byte.
    for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<u8>((i / 4 % 32 < 16 ? 60 : 200) + t);
    d.tex.push_back(MapTexture{tpl_build({TplImage{p, GX_TF_RGB565}}), MapPack::Sl00});
  }
  for (int m = 0; m < kModels; ++m) {
    MapModel mm;
    mm.name = "bench" + std::to_string(m);
    MdlObject o;
    o.name = "body";
    o.meshset_flag = MSET_PRELIGHT;
    const f32 half[3] = {2.0f + m % 5, 3.0f, 2.0f};
    o.meshes = {mdl_box(half, 0, 2)};
    mm.mdl.objects = {o};
    MdlMaterial mt;
    mt.flag = MTL_VTX_COLOR;
    mt.tex_id = 0;
    mm.mdl.materials = {mt};
    mm.mdl.field_textures = true;
    mm.pack = m % 2 ? MapPack::Sl01 : MapPack::Plain;
    // Models 0, 4 and so on up to 56 get a wall, 15 in all; they are stored plain, since only odd
    // models are compressed.
    if (m % 4 == 0) mm.walls = {_ATB_KAB{-2, 0, 2, 0, 0, -10, 0, 0}};
    d.models.push_back(mm);
    d.tex_tbl.push_back(_FLD_TEX_TBL_DATA{static_cast<s16>(m % kTextures), 0, static_cast<s16>(m), 0});
  }
  for (int i = 0; i < kParts; ++i) {
    MapPart p;
    p.mdl_id = i % kModels;
    // A grid of 20 parts to a row, 10 units apart: part 45 stands at x 50, z 20.
    p.pos[0] = static_cast<f32>(i % 20) * 10;
    p.pos[2] = static_cast<f32>(i / 20) * 10;
    p.rot[1] = 0.1f * static_cast<f32>(i);
    p.pri = i % 7;
    d.parts.push_back(p);
  }
  return map_build(d);
}

void BM_FieldSetup(benchmark::State& st) {
  // The library may call this function several times to settle the iteration count, so the static
  // initialiser does the start-up just once.
  static bool ready = [] {
    OSInitMemory();
    heap_init();
    InitMatrixSystem();
    return true;
  }();
  (void)ready;
  const std::vector<u8> img = bench_image();
  for (auto _ : st) {
    st.PauseTiming();
    auto* h = static_cast<_FLD_HDR*>(_vq_malloc(static_cast<u32>(img.size())));
    std::memcpy(h, img.data(), img.size());
    st.ResumeTiming();
    _FLD_ENV* f = fld_init2(h, 1);
    st.PauseTiming();
    if (!f) {
      st.SkipWithError("field refused");
      break;
    }
    fld_term_free(f);
    // No main loop runs here, so the frame counter is moved on by hand before the delayed frees
    // are run on each heap present.
    FrameCount += 2;
    for (_HeapInfo* hp : gHeapInfo)
      if (hp) vq_exec_delay_free(hp, -1);
    st.ResumeTiming();
  }
  st.counters["image_kb"] = static_cast<double>(img.size()) / 1024.0;
}
BENCHMARK(BM_FieldSetup)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
