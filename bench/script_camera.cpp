// The script camera's track step with 16 keys (goal: under 2 us), and 8
// script pictures fading: their control pass and the draw pass recording
// them into the window list (goal: under 0.05 ms a frame).
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench/bench_font.h"
#include "engine/s_system.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "script/scp_camera.h"
#include "tools/lib/tpl_writer.h"
#include "ui/n_easy.h"
#include "ui/scp_picture.h"

namespace {
_EVENT_CAM_DATA g_track;

void BM_EventCamCalc16Keys(benchmark::State& state) {
  InitMatrixSystem();
  g_track.end_frame = 600.0f;
  g_track.fov = 0.5f;  // the fov from the value keys
  g_track.key_n = 16;
  for (int k = 0; k < 16; ++k)
    for (int c = 0; c < 4; ++c) {
      g_track.look[k][c] = f32(k * 10 + c);
      g_track.at[k][c] = f32(k * 3 - c);
      g_track.val[k][c] = 20.0f + f32(k);
    }
  scp_event_cam_set(&g_track);
  for (auto _ : state) {
    if (scp_event_cam_calc() == 0) g_track.frame = 0.0f;
    benchmark::DoNotOptimize(scp_cam.look[0]);
  }
  scp_event_camera = nullptr;
}
BENCHMARK(BM_EventCamCalc16Keys);

// 8 pictures of 128 x 128 texels, 256 x 256 pixels on screen (once for all
// runs of the benchmark).
void set_up_pictures() {
  static bool done;
  if (done) return;
  done = true;
  bench_text::set_up();
  bench_setup::machine();
  TplPicture pic{128, 128, std::vector<u8>(128 * 128 * 4, 0x80)};
  const std::vector<u8> tpl = tpl_build({TplImage{pic, 0x5}});
  for (int i = 0; i < 8; ++i) {
    void* data = _vq_malloc(u32(tpl.size()));
    std::memcpy(data, tpl.data(), tpl.size());
    scp_picture_set2(data, 80 + i * 60, 100 + i * 30, 256, 256, 0, 0, 128, 128);
  }
}

void BM_EightPicturesFading(benchmark::State& state) {
  set_up_pictures();
  s32 shown = 0;
  for (_PICTURE_WORK* p = pic_root.next; p != &pic_root; p = p->next) ++shown;
  if (shown != 8) state.SkipWithError("a picture was refused");
  s32 frame = 0;
  for (auto _ : state) {
    if (++frame % 40 == 0)  // fade in again, so that they keep fading
      for (_PICTURE_WORK* p = pic_root.next; p != &pic_root; p = p->next) p->spr_ctrl->inf.alpha_now = 0.0f;
    WorkPkt = WorkPktTop;
    WindowPrim->cur = WindowPrim->top;
    ExecPrgList(&gSystemGrp[PRG_CTRL0 + 1]);
    ExecPrgList(&gSystemGrp[PRG_DRAW0]);
    benchmark::DoNotOptimize(WorkPkt);
  }
  state.counters["alpha"] = pic_root.next->spr_ctrl->inf.alpha_now;
}
BENCHMARK(BM_EightPicturesFading)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
