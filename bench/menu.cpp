// One frame of the field menu with page 09 open: the menu task and the page
// task run, the easy objects' control pass and the shared draw pass record
// into the window list (goal: under 0.5 ms a frame). No parameter sheets
// are loaded, so the party's columns are hidden; the labels, the money
// and bank figures, the bottom bar and the top menu's objects are all there.
// Then the same for page 11 with ten licences held and page 12 with
// fourteen jobs (sheets made in memory), reached by the menu's own input.
// Then the bag: rebuilding page 04's list of 255 items sorted by name
// (goal: under 1 ms), and the page 04 frame with the top menu (goal: under
// 0.5 ms), the bag reached from page 12 by the menu's own input; and the
// selling page 27's bag list of the same 255 items by name (the same goal).
// Last, the enemy book viewer's frame with a model shown (goal: under 1
// ms): the fixed light, the page's control, the model's motion and its
// drawing under the viewer's camera, the icons and the 2D pass recorded.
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
#include "ui/ruv_04.h"
#include "menu/ruv_shop.h"
#include "ui/ruv_main.h"
#include "bench/bench_setup.h"
#include "engine/vq_file_size.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/obj.h"
#include "menu/ruv_39.h"
#include "ui/ruv_list.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/pack_writer.h"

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

// An item sheet of 256 rows in id order (as the disc's: looked up by id),
// each with a two-code Shift-JIS name, many equal or sharing a prefix; the
// bag holds one of every id from 1.
void bag_sheet() {
  static bool done;
  if (done) return;
  done = true;
  auto* rows = static_cast<ITEM_PARAM_SHEET_TAG*>(_vq_mallocf(256 * sizeof(ITEM_PARAM_SHEET_TAG), 0));
  std::memset(rows, 0, 256 * sizeof(ITEM_PARAM_SHEET_TAG));
  for (int i = 0; i < 256; ++i) {
    rows[i].id = u16(i);
    rows[i].type = u8(i % 9);
    rows[i].sell = 1;
    const char name[5] = {char(0x83), char(0x40 + (i * 37) % 50), char(0x83), char(0x40 + i % 7), 0};
    std::memcpy(rows[i].name, name, sizeof name);
    item_tbl[i] = &rows[i];
    if (i) GameEnv.item[i] = 1;
  }
  item_tbl_fst = 1;
  auto* sh = static_cast<PARAM_SHEET*>(_vq_mallocf(sizeof(PARAM_SHEET), 0));
  sh->tag = rows;
  sh->tag_max = 256;
  item_param_sheet = sh;
}

void BM_BagSortByName255(benchmark::State& state) {
  bench_text::set_up();
  bag_sheet();
  GameEnv.opt_item_sort = 0;
  static _RUV_WORK w{};
  static RUV_04_WORK p{};
  p.w = &w;
  if (!p.item_type) ruv_04_alloc(&p);
  for (auto _ : state) {
    ruv_04_sort(&p);
    benchmark::DoNotOptimize(p.item_type[0]);
  }
  state.counters["items"] = p.num;
}
BENCHMARK(BM_BagSortByName255)->Unit(benchmark::kMicrosecond);

void BM_SellListByName255(benchmark::State& state) {
  bench_text::set_up();
  bag_sheet();
  GameEnv.opt_item_sort = 0;
  auto* l = static_cast<RuvSellList*>(_vq_mallocf(sizeof(RuvSellList), 0));
  std::memset(l, 0, sizeof *l);
  for (auto _ : state) {
    ruv_sell_bag(l);
    benchmark::DoNotOptimize(l->item_type[0]);
  }
  state.counters["items"] = l->num;
  _vq_free(l);
}
BENCHMARK(BM_SellListByName255)->Unit(benchmark::kMicrosecond);

// From page 12: B back, up twice to "アイテム", decided.
void set_up_04() {
  static bool done;
  if (done) return;
  done = true;
  set_up_12();
  bag_sheet();
  GameEnv.opt_item_sort = 0;
  frame(0x10);
  frames(40);
  frame(0x1100);
  frames(20);
  frame(0x1100);
  frames(20);
  frame(0x8);
  frames(60);
}
void BM_MenuPage04Frame(benchmark::State& state) {
  set_up_04();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(WorkPkt);
  }
  const _RUV_WORK* w = ruv_ts ? static_cast<const _RUV_WORK*>(ruv_ts->work) : nullptr;
  const _TsSys* page = w ? w->sub_ctrl_ts : nullptr;
  state.counters["page"] = page && page->done_func == dest_menu_04 ? 4 : 0;
}
BENCHMARK(BM_MenuPage04Frame)->Unit(benchmark::kMicrosecond);

// The viewer's work as its building leaves it, at its input state, with the
// model record of a pack made in memory (the figure and its idle motion,
// under the names of a book entry without a row: enemy 0).
RUV_39_WORK* set_up_39() {
  static RUV_39_WORK* p;
  if (p) return p;
  set_up();
  MdlDesc figure = disc_figure_model();
  disc_party_scale(figure);
  const std::vector<u8> pack = pack_build({{"m000_base.mdl", mdl_build(figure)},
                                           {"m000_idle.mot", mot_build(disc_party_scaled(disc_idle_motion()))}});
  p = static_cast<RUV_39_WORK*>(_vq_mallocf(sizeof(RUV_39_WORK), 0));
  p->w = static_cast<_RUV_WORK*>(ruv_ts->work);
  p->alpha_scale = 1.0f;
  ruv_39_build(p);
  ruv_39_obj_read_cancel_all(p);  // no disc here: the record is made below
  p->data[0] = bench_setup::heap_file(pack);
  p->inf = ruv_39_obj_entry(p->data[0], 1);
  p->obj = p->inf ? p->inf->obj : nullptr;
  p->proc = 4;
  return p;
}
void BM_MenuPage39Frame(benchmark::State& state) {
  RUV_39_WORK* p = set_up_39();
  for (auto _ : state) {
    MPadData[0].trg = MPadData[0].rpt = 0;
    WorkPkt = WorkPktTop;
    WindowPrim->cur = WindowPrim->top;
    FloorPrim->cur = FloorPrim->top;
    NormalPrim->cur = NormalPrim->top;
    ruv_39_light();
    ruv_list_page_step(&p->proc, &p->alpha_scale, p->spr_ctrl, spr_tbl_39, slide_part_no_39, 3, p->line_ctrl,
                       line_tbl_39, 1);
    ruv_39_input(p);
    obj_ctrl_update();
    ExecPrgList(&gSystemGrp[PRG_CTRL0 + 1]);
    camera_calc_matrix(CurrentCamera);
    obj_draw();
    ExecPrgList(&gSystemGrp[PRG_DRAW0]);
    _TsSys t{};
    t.work = p;
    draw_menu_39(&t);
    benchmark::DoNotOptimize(WorkPkt);
  }
  state.counters["model"] = p->obj && p->obj->mot ? 1 : 0;
}
BENCHMARK(BM_MenuPage39Frame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
