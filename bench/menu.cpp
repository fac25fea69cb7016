// One frame of the field menu with page 09 open: the menu task and the page
// task run, the easy objects' control pass and the shared draw pass record
// into the window list (goal: under 0.5 ms a frame). No parameter sheets
// are loaded, so the party's columns are hidden; the labels, the money
// and bank figures, the bottom bar and the top menu's objects are all there.
// Then the same for page 11 with ten licences held and page 12 with
// fourteen jobs (sheets made in memory), reached by the menu's own input.
#include <benchmark/benchmark.h>
#include <cstring>
#include <tuple>
#include "bench/bench_font.h"
#include "bench/bench_menu.h"
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "engine/vq_alloc.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "ui/ruv_11.h"
#include "ui/ruv_12.h"
#include "ui/ruv_main.h"

namespace {
using bench_menu::frame;

void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_text::set_up();
  InitListAll();
  InitVqTsCommonGrp();
  std::memset(MPadData, 0, sizeof MPadData);
  GameEnv.money = 999999999;
  GameEnv.bank = 999999999;
  StartRUV(0);
  for (int i = 0; i < 5; ++i) frame();
  frame(0x8);  // "ステータス"
  for (int i = 0; i < 60; ++i) frame();
}

void BM_MenuPage09Frame(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(WorkPkt);
  }
  const _RUV_WORK* w = ruv_ts ? static_cast<const _RUV_WORK*>(ruv_ts->work) : nullptr;
  state.counters["page"] = w && w->sub_ctrl_ts ? 1 : 0;
}
BENCHMARK(BM_MenuPage09Frame)->Unit(benchmark::kMicrosecond);

// Ten licences (ids 1..10, all held) and fourteen jobs on the work list.
void list_sheets() {
  auto* lic = static_cast<LICENSE_PARAM_SHEET_TAG*>(_vq_mallocf(10 * sizeof(LICENSE_PARAM_SHEET_TAG), 0));
  auto* job = static_cast<WORK_PARAM_SHEET_TAG*>(_vq_mallocf(14 * sizeof(WORK_PARAM_SHEET_TAG), 0));
  for (int i = 0; i < 14; ++i) {
    if (i < 10) {
      lic[i].id = u16(i + 1);
      std::memcpy(lic[i].name, "\x83\x89\x83\x43\x83\x5a\x83\x93\x83\x58", 10);
      std::memcpy(lic[i].lv_name, "\x8f\x89\x8b\x89", 4);
      std::memcpy(lic[i].txt, "\x90\xe0\x96\xbe", 4);
      GameEnv.license[(i + 1) >> 3] |= u8(1u << ((i + 1) & 7));
    }
    job[i].id = u16(i + 1);
    std::memcpy(job[i].name, "\x8e\x64\x8e\x96", 4);
    job[i].day_money = 100 + i;
    job[i].money = i & 1 ? 0 : 500;
    GameEnv.work[i][0] = s8(i + 1);
    GameEnv.work[i][1] = s8(i % 5);
  }
  for (auto [sheet, rows, n] : {std::tuple{&license_param_sheet, static_cast<void*>(lic), 10},
                                std::tuple{&work_param_sheet, static_cast<void*>(job), 14}}) {
    auto* sh = static_cast<PARAM_SHEET*>(_vq_mallocf(sizeof(PARAM_SHEET), 0));
    sh->tag = rows;
    sh->tag_max = s16(n);
    *sheet = sh;
  }
}

void frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

// From page 09 (left open by the benchmark before): B back to the top
// menu, right to "仕事と道具", down to "ライセンス", decided.
void set_up_11() {
  static bool done;
  if (done) return;
  done = true;
  set_up();
  list_sheets();
  frame(0x10);
  frames(40);
  frame(0x8800);
  frames(20);
  frame(0x2200);
  frames(20);
  frame(0x8);
  frames(60);
}
// From page 11: B back, down to "仕事リスト", decided.
void set_up_12() {
  static bool done;
  if (done) return;
  done = true;
  set_up_11();
  frame(0x10);
  frames(40);
  frame(0x2200);
  frames(20);
  frame(0x8);
  frames(60);
}

// The page counter: 11 or 12 when that page's task is the one running.
void page_frames(benchmark::State& state) {
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(WorkPkt);
  }
  const _RUV_WORK* w = ruv_ts ? static_cast<const _RUV_WORK*>(ruv_ts->work) : nullptr;
  const _TsSys* page = w ? w->sub_ctrl_ts : nullptr;
  state.counters["page"] = !page ? 0 : page->done_func == dest_menu_11 ? 11 : page->done_func == dest_menu_12 ? 12 : 1;
}
void BM_MenuPage11Frame(benchmark::State& state) {
  set_up_11();
  page_frames(state);
}
BENCHMARK(BM_MenuPage11Frame)->Unit(benchmark::kMicrosecond);
void BM_MenuPage12Frame(benchmark::State& state) {
  set_up_12();
  page_frames(state);
}
BENCHMARK(BM_MenuPage12Frame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
