// Field objects: one control pass over 64 objects (motions advancing, floor
// heights on the disc's sample attribute map, floor effects looked up while
// the pad moves them; then on a floor of kind 1 where those effects play),
// and each motion setter on one object.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench_setup.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "sdk/os_arena.h"
#include "tools/disc/motions.h"
#include "tools/lib/atb_writer.h"

namespace {
constexpr int kObjects = 64;

using bench_setup::heap_copy;

// The disc's walk as motions 101 and 102, its stand as 103.
_PS2_MOTION_LIST* motion_list() {
  std::vector<std::vector<u8>> entries(104);
  entries[0] = entries[101] = entries[102] = mot_build(disc_walk_motion());
  entries[103] = mot_build(disc_idle_motion());
  const std::vector<u8> image = mot_list_build(entries);
  return InitMotionListSize(static_cast<_PS2_MOTION_LIST*>(heap_copy(image)), image.size());
}

_PS2_MOTION_LIST* set_up() {
  static _PS2_MOTION_LIST* mol = nullptr;
  if (mol) return mol;
  OSInitMemory();
  heap_init();
  InitMatrixSystem();
  atb_init(heap_copy(atb_sample_t01()));
  MainFuncInitFlag = 1;
  mol = motion_list();
  return mol;
}

// The sample field's floor, or one ground of floor kind 1 with effects.
void install_floor(bool effects) {
  atb_term(0);
  if (!effects) {
    atb_init(heap_copy(atb_sample_t01()));
    return;
  }
  AtbSource s;
  s.floor.push_back({{{0, 0, 0}, {160, 0, 0}, {160, 0, 40}}, 0x2001});
  s.floor.push_back({{{0, 0, 0}, {160, 0, 40}, {0, 0, 40}}, 0x2001});
  atb_init(heap_copy(atb_build(s)));
}

void BM_ControlPass(benchmark::State& state) {
  _PS2_MOTION_LIST* mol = set_up();
  install_floor(state.range(0) != 0);
  for (int i = 0; i < kObjects; ++i) {
    _OBJECT* o = obj_create(i);
    o->stat = OBJ_STAT_VISIBLE | OBJ_STAT_FLOOR | OBJ_STAT_UV_SCROLL;
    o->pos[0] = 2.0f + f32(i % 16) * 9.8f;
    o->pos[1] = -5.0f;
    o->pos[2] = 4.0f + f32(i / 16) * 9.0f;
    o->uv_spd[0] = 0.01f;
    o->mol = mol;
    obj_motion_set(o, 101 + i % 3);
  }
  u32 frame = 0;
  for (auto _ : state) {
    ++frame;
    for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) o->pad_move[0] = (frame & 8) ? 0.5f : 0.0f;
    obj_ctrl_update();
    if (frame % 40 == 0) obj_motion_link(ObjectRoot.next, 101 + frame / 40 % 3);
  }
  obj_all_release();
}
BENCHMARK(BM_ControlPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Each setter alternating between two numbers, so that every call changes
// the motion; a fade in progress is advanced away every call.
template <void (*Set)(_OBJECT*, s32)>
void BM_Setter(benchmark::State& state) {
  _PS2_MOTION_LIST* mol = set_up();
  _OBJECT* o = obj_create(1);
  o->stat = OBJ_STAT_VISIBLE;
  o->mol = mol;
  obj_motion_set(o, 101);
  s32 n = 0;
  for (auto _ : state) {
    Set(o, 101 + (n ^= 1));
    o->motlnk.p = nullptr;
  }
  obj_all_release();
}
void set(_OBJECT* o, s32 n) { obj_motion_set(o, n); }
void set2(_OBJECT* o, s32 n) { obj_motion_set2(o, n); }
void link(_OBJECT* o, s32 n) { obj_motion_link(o, n); }
void linkf(_OBJECT* o, s32 n) { obj_motion_linkf(o, n, 3.0f); }
void linkf2(_OBJECT* o, s32 n) { obj_motion_linkf2(o, n, 3.0f); }
void linkf_spd(_OBJECT* o, s32 n) { obj_motion_linkf_spd(o, n, 3.0f, 0.5f); }
void linkf_spd2(_OBJECT* o, s32 n) { obj_motion_linkf_spd2(o, n, 3.0f, 0.5f); }
BENCHMARK(BM_Setter<set>)->Name("BM_obj_motion_set");
BENCHMARK(BM_Setter<set2>)->Name("BM_obj_motion_set2");
BENCHMARK(BM_Setter<link>)->Name("BM_obj_motion_link");
BENCHMARK(BM_Setter<linkf>)->Name("BM_obj_motion_linkf");
BENCHMARK(BM_Setter<linkf2>)->Name("BM_obj_motion_linkf2");
BENCHMARK(BM_Setter<linkf_spd>)->Name("BM_obj_motion_linkf_spd");
BENCHMARK(BM_Setter<linkf_spd2>)->Name("BM_obj_motion_linkf_spd2");
}  // namespace

BENCHMARK_MAIN();
