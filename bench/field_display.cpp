// The field's display pieces, a frame each: the room name and the status
// display (10 sprites, 24 texts; control, the status draw callback and the
// draw pass recording; goal under 0.1 ms), 8 sub-fields of 20 parts with a
// part-move track each (control and draw recording; goal under 0.4 ms), and
// three riders' board control and draw (goal under 0.15 ms).
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench/bench_font.h"
#include "effect/eff_if.h"
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_resource.h"
#include "script/scp_hover.h"
#include "script/scp_subfld.h"
#include "tools/disc/effect_pack.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/pack_writer.h"
#include "ui/n_easy.h"
#include "ui/n_field.h"

namespace {
void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_text::set_up();
  InitMatrixSystem();
  InitListAll();
  InitVqTsCommonGrp();
}

void frame_lists() {
  WorkPkt = WorkPktTop;
  WindowPrim->cur = WindowPrim->top;
}

void BM_RoomNameAndStatus(benchmark::State& state) {
  set_up();
  GameEnv.opt_stat_draw = 0;
  GameEnv.money = 123456;
  CenterStrListAdd("\x8E\x8E\x8C\xB1\x82\xCC\x91\xBA", 0);
  CenterStrListAdd("\x82\x50\x82\x51\x82\x52", 0);
  StartStatus();
  for (auto _ : state) {
    frame_lists();
    TsGrpExec(&TsCtrlGrp1);
    TsGrpExecDraw(&TsCtrlGrp0);
    ExecPrgList(&gSystemGrp[PRG_CTRL0 + 1]);
    ExecPrgList(&gSystemGrp[PRG_DRAW0]);
    benchmark::DoNotOptimize(WorkPkt);
  }
  CenterStrListEnd();
  EndStatus();
  ExecPrgList(&gSystemGrp[PRG_CTRL0 + 1]);
}
BENCHMARK(BM_RoomNameAndStatus)->Unit(benchmark::kMicrosecond);

// 20 parts of 4 box models, each part on a looping up-and-down track.
std::vector<u8> sub_image() {
  MapDesc d;
  d.name = "bench_sub";
  for (int m = 0; m < 4; ++m) {
    MdlDesc b;
    MdlObject o;
    o.name = "body";
    const f32 half[3] = {1.0f + m, 1.0f + m, 1.0f + m};
    o.meshes = {mdl_box(half, 0)};
    b.objects = {o};
    b.materials = {MdlMaterial{}};
    d.models.push_back(MapModel{"sub_box" + std::to_string(m), b});
  }
  std::vector<MapTrack> moves;
  for (int i = 0; i < 20; ++i) {
    MapPart p;
    p.mdl_id = i % 4;
    p.pos[0] = f32(i % 5) * 8;
    p.pos[2] = f32(i / 5) * 8 + 30;
    p.uid = i;
    d.parts.push_back(p);
    MapTrack t;
    t.key_size = sizeof(_FLD_PMV_KEY);
    t.end_frame = 60;
    t.obj_id = i;
    for (s32 f : {0, 30, 60}) t.keys.push_back(map_key(_FLD_PMV_KEY{f, {p.pos[0], f == 30 ? -5.0f : 0.0f, p.pos[2]}, {0, 0, 0}, {1, 1, 1}}));
    moves.push_back(t);
  }
  d.pmv = moves;
  return map_build(d);
}

void BM_SubFields8x20(benchmark::State& state) {
  set_up();
  static _CAMERA cam;
  CurrentCamera = &cam;
  const std::vector<u8> img = sub_image();
  _SCP_SUBFLD* subs[8] = {};
  for (int k = 0; k < 8; ++k) {
    void* block = _vq_malloc(u32(img.size()));
    std::memcpy(block, img.data(), img.size());
    subs[k] = scp_subfld_entry_mem(block, &gSystemGrp[SUBFLD_CTRL_LIST], 0);
    const f32 pos[3] = {f32(k) * 50 - 200, 0, 0};
    scp_subfld_pos(subs[k], pos);
    scp_subfld_flag(subs[k], 1, 1);
  }
  for (auto _ : state) {
    PktSwap(0);
    ClearScene();
    ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    ExecPrgList(&gSystemGrp[SUBFLD_MEM_DRAW_LIST]);
    benchmark::DoNotOptimize(WorkPkt);
  }
  for (_SCP_SUBFLD* s : subs) scp_subfld_free(s);
  ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  CurrentCamera = nullptr;
}
BENCHMARK(BM_SubFields8x20)->Unit(benchmark::kMicrosecond);

// Three riders on their boards (the pack's board model), the leader moving
// half the time: the boards' control and the riders' draw. The riders have
// no model of their own here, so the draw ends before the board's model:
// what is timed is the control and the draw's checks.
void BM_HoverRiders3(benchmark::State& state) {
  set_up();
  static _OBJECT riders[3];
  static _RESOURCE_WORK pack;
  const std::vector<u8> img = pack_build(effect_pack_entries());
  pack.file = _vq_malloc(u32(img.size()));
  std::memcpy(pack.file, img.data(), img.size());
  std::strcpy(pack.fname, "system/effect.bin");
  effect_pac = &pack;
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  for (int k = 0; k < 3; ++k) {
    riders[k] = _OBJECT{};
    riders[k].stat = OBJ_STAT_PARTY | OBJ_STAT_VISIBLE | (k ? 0u : u32(OBJ_STAT_LEADER));
    riders[k].prev = k < 2 ? &riders[k + 1] : &ObjectRoot;
    riders[k].near_alpha = 1.0f;
  }
  Player1 = &riders[0];
  _scp_hover_sys(0, 1, 0);
  s32 boards = 0;
  for (const _OBJECT& r : riders) boards += r.drawfunc_work != nullptr;
  state.counters["boards"] = boards;
  s32 n = 0;
  for (auto _ : state) {
    riders[0].pad_move[2] = (++n & 64) ? 1.0f : 0.0f;
    for (_OBJECT& r : riders) {
      if (auto* e = static_cast<_EFFECT_PLAY_WORK*>(r.drawfunc_work)) hover_ctrl(e);
      hover_draw(&r);
    }
    benchmark::DoNotOptimize(riders[0].draw_shift[1]);
  }
  scp_hover_off();
  Player1 = nullptr;
}
BENCHMARK(BM_HoverRiders3)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
