// The battle's hit volumes and the bonbon's flight:
// - BM_FramePass96Bodies12Shots: one frame pass over 96 enemy body spheres
//   (an 8 x 12 grid 20 apart) and 12 attack spheres with the real
//   graze-testing handler and user records, each shot a throw down one
//   column of the grid, 3 a frame, again and again (its repeat lists
//   cleared at each new throw): each body it reaches is struck once, the
//   hit computed and applied (no hit effects; a graze's burst and a hit's
//   damage number are ended outside the timing: in a battle they live
//   their 30 frames and go, here they would pile up frame after frame and
//   the heap's and the 2D list's walks grow with them).
// - BM_FlightFrameAtTheTryBound: one frame of the flight task whose curve
//   search takes all its 100 tries (a speed far beyond the curve's length).
#include <benchmark/benchmark.h>
#include <cstring>
#include "battle/bhit.h"
#include "battle/btl_shot.h"
#include "battle/btl_sys.h"
#include "bench_setup.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "bench_main.h"

namespace {
constexpr s32 kBodies = 96, kShots = 12;

struct Field {
  _BATTLE_OBJECT enemies[kBodies];
  _BHIT_INFO* bodies[kBodies] = {};
  _BHIT_INFO* shots[kShots] = {};
  _BONBON_HIT_USER users[kShots] = {};
  _BHIT_ATTACK at = {0, 0, 1.0f};
  _PS2_MODEL models[kBodies + kShots] = {};
  _BATTLE_OBJECT thrower{};
  _BTL_CHARA_STATE pc{};
  _PC_PARAM_WORK pc_param{};
  u32 frame = 0;
};

Field& field() {
  static Field* f = nullptr;
  if (f) return *f;
  bench_setup::machine();
  InitMatrixSystem();
  f = new Field();
  f->pc_param.now.power = 30;
  f->pc.param = &f->pc_param;
  f->pc.obj = &f->thrower;
  f->thrower.bw = &f->pc;
  for (s32 i = 0; i < kBodies; ++i) {
    _BATTLE_OBJECT& e = f->enemies[i];
    std::memset(&e, 0, sizeof e);
    e.bw = &e._bw;
    e._bw.obj = &e;
    e._bw.stat = btl_stat::ENEMY;
    e._bw.param = &e.ene_param_work;
    e.ene_param_work.lv_up.kasuri = 1.0f;
    _ENE_PARAM& g = e.ene_param_work.now;
    g.f_gurad = g.u_gurad = g.d_gurad = g.l_gurad = g.r_gurad = g.etc_gurad = 1.0f;
    const f32 p[3] = {20.0f * f32(i % 12) - 110.0f, -10.0f, 20.0f * f32(i / 12)};
    std::memcpy(e.obj_pos[1], p, sizeof p);
    _BHIT_INFO* b = f->bodies[i] = bhit_cre(bhit_get_id(), 2, 0, -1, &f->models[i]);
    bhit_set_pos_world(b, p);
    bhit_set_shape_sphere(b, 5.0f);
    b->btl_obj = &e;
    b->btl_state = e.bw;
    b->callback = default_damage_callback;
  }
  for (s32 k = 0; k < kShots; ++k) {
    _BHIT_INFO* s = f->shots[k] = bhit_cre(bhit_get_id(), 0, 0, -1, &f->models[kBodies + k]);
    bhit_set_shape_sphere(s, 4.0f);
    s->flag |= BHIT_ATTACK | BHIT_GUARD;
    s->callback = BHIT_DEF_CALL_BACK;
    s->btl_state = &f->pc;
    s->btl_obj = &f->thrower;
    s->user = &f->users[k];
    s->at = &f->at;
    f->users[k].tgt = &f->enemies[k * 8];
  }
  return *f;
}

void BM_FramePass96Bodies12Shots(benchmark::State& state) {
  Field& f = field();
  for (auto _ : state) {
    ++f.frame;
    for (s32 k = 0; k < kShots; ++k) {
      // Each shot runs down one column of the grid and over again.
      const u32 z = (f.frame * 3 + 17 * u32(k)) % 160;
      const f32 p[3] = {20.0f * f32(k) - 110.0f + 3.0f, -10.0f, f32(z)};
      bhit_set_pos_world(f.shots[k], p);
      if (z < 3) {  // a fresh throw down the column: nothing struck yet
        f.shots[k]->dmg_skip_c = f.shots[k]->hm_skip_c = 0;
        f.shots[k]->flag &= ~BHIT_POS_PREV;
      }
    }
    for (_BATTLE_OBJECT& e : f.enemies) e._bw.hp = e._bw.hp_max = 1 << 30;
    bhit_calc();
    // The grazes' bursts and the hits' numbers are not part of the pass:
    // ended and freed aside.
    state.PauseTiming();
    TsGrpDone(&TsCtrlBGrp2_Dest->child);
    TsGrpDone(&TsCtrlGrp1_Dest->child);
    vq_alloc_sync();
    state.ResumeTiming();
  }
  state.counters["volumes"] = kBodies + kShots;
}
BENCHMARK(BM_FramePass96Bodies12Shots)->Unit(benchmark::kMicrosecond);

void BM_FlightFrameAtTheTryBound(benchmark::State& state) {
  bench_setup::machine();
  InitMatrixSystem();
  ACTION_ENERGY_MAX = 1000;
  static _BATTLE_OBJECT carrier{}, target{};
  static _PS2_MODEL mdl{};
  static _BTL_CHARA_STATE bw{};
  static _BONBON_SHOT_ETC req{};
  target.tgt_pos[2] = 10.0f;
  req = {};
  req.bw = &bw;
  req.tgt = &target;
  req.pow = 1.0f;
  req.speed_scl = 1000.0f;  // one frame's step is far beyond the whole curve
  req.x = 1.0f;
  req.hit_func = 3;
  req.flag = SHOT_ETC_OWN_OBJ;
  req.obj = &carrier;
  req.mdl = &mdl;
  bonbon_shot(&req);
  auto* s = static_cast<_BONBON_SHOT_WORK*>(req.main_work);
  if (!s) {
    state.SkipWithError("no flight");
    return;
  }
  for (auto _ : state) {
    s->posscl = 0.0f;
    s->flag |= shot_flag::CURVE | shot_flag::FLY_ON;
    s->life = 1 << 30;
    TsGrpExec(&TsCtrlGrp1);
  }
  req.end = 1;
  for (s32 i = 0; i < 20; ++i) TsGrpExec(&TsCtrlGrp1);
}
BENCHMARK(BM_FlightFrameAtTheTryBound)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY();
