// The follow camera's step on the sample field's attribute map (camera
// surface and camera walls): the player walking a circle that meets the
// camera walls, the camera turning on the right stick. One step each
// iteration (the mark is under 5 µs).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "sdk/os_arena.h"
#include "tests/game/cam_field.h"
#include "tools/lib/atb_writer.h"

namespace {
void BM_TraceCameraStep(benchmark::State& state) {
  static const bool ready = [] {
    OSInitMemory();
    heap_init();
    InitMatrixSystem();
    const std::vector<u8> file = atb_sample_t01();
    auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
    std::memcpy(img, file.data(), file.size());
    atb_init(img);
    return true;
  }();
  (void)ready;
  static CamField f;
  f.reset();
  f.etc.fov = 45.0f;  // the sample's
  CurrentFld = &f.slot;
  _OBJECT& obj = f.obj;
  obj.pos[0] = 80.0f;
  obj.pos[2] = 20.0f;
  const f32 shift[4] = {};
  trace_camera_init(&trace_cam, &obj, 0x7FFF, 90.0f, 30.0f, shift);
  MPadData[0] = _MPAD_DATA{};
  MPadData[0].stick[1][2] = 60;
  MPadData[0].stick[1][3] = -50;
  s64 n = 0;
  for (auto _ : state) {
    const f32 a = f32(n % 720) * (6.2831853f / 720.0f);
    obj.pos[0] = 80.0f + 70.0f * std::cos(a);
    obj.pos[2] = 20.0f + 18.0f * std::sin(a);
    obj.move_frame = s32(FrameCtrlCount);
    ++FrameCtrlCount;
    ++n;
    trace_camera2_calc(&trace_cam);
    benchmark::DoNotOptimize(trace_cam.cam.view);
  }
  CurrentFld = nullptr;
}
BENCHMARK(BM_TraceCameraStep);
}  // namespace

BENCHMARK_MAIN();
