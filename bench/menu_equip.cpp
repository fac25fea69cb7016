// The equipment page's costs on the disc's sheets (data/param, read from
// the working directory, or GH_PARAM_DIR): a list cursor move's measure of
// an item (three equipment recomputations; goal under 50 µs), and one frame
// of the field menu with page 03 open (goal under 0.5 ms), control and
// draw passes recorded into the window list.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include "bench/bench_font.h"
#include "bench/bench_menu.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "sdk/os_arena.h"
#include "tools/lib/param_writer.h"
#include "ui/ruv_03.h"
#include "ui/ruv_main.h"

namespace {
using bench_menu::frame;

bool sheets() {
  static const bool ok = [] {
    const char* dir = std::getenv("GH_PARAM_DIR");
    std::vector<u8> pack = param_pack_build(param_parse_dir(dir ? dir : "data/param"));
    if (pack.empty()) return false;
    void* image = _vq_malloc(u32(pack.size()));
    if (!image) return false;
    std::memcpy(image, pack.data(), pack.size());
    param_data_prepare(image, u32(pack.size()));
    std::memset(&GameEnv, 0, sizeof GameEnv);
    for (s32 i = 0; i < 3; ++i) GameEnv.party_id[i] = i + 1;
    party_change_end();
    return pc_param_rec(1) != nullptr;
  }();
  return ok;
}

void BM_MenuEquipCursorMove(benchmark::State& state) {
  bench_text::set_up();
  if (!sheets()) return state.SkipWithError("no sheets (run from the repository or set GH_PARAM_DIR)");
  static RUV_03_WORK p;
  p = {};
  p.id = 1;
  u8* slot = ruv_03_slot(GameEnv.pc_param_work[1].save.equip, 0);
  s32 item = 40;
  for (auto _ : state) {
    menu_03_exp_info_update(&p, item, slot, 0);
    item ^= 40 ^ 41;
    benchmark::DoNotOptimize(p.fnt_data);
  }
}
BENCHMARK(BM_MenuEquipCursorMove)->Unit(benchmark::kMicrosecond);

void BM_MenuPage03Frame(benchmark::State& state) {
  bench_text::set_up();
  if (!sheets()) return state.SkipWithError("no sheets (run from the repository or set GH_PARAM_DIR)");
  static bool opened;
  if (!opened) {
    opened = true;
    InitListAll();
    InitVqTsCommonGrp();
    std::memset(MPadData, 0, sizeof MPadData);
    StartRUV(0);
    for (int i = 0; i < 5; ++i) frame();
    frame(0x2200);  // "ボンボン"
    frame();
    frame(0x8);
    for (int i = 0; i < 60; ++i) frame();
  }
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(WorkPkt);
  }
  const _RUV_WORK* w = ruv_ts ? static_cast<const _RUV_WORK*>(ruv_ts->work) : nullptr;
  state.counters["page"] = w && w->sub_ctrl_ts ? 1 : 0;
}
BENCHMARK(BM_MenuPage03Frame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
