// The restore of the common objects at a map's set-up: 1024 parts of a
// field, a quarter chests, keys, ore deposits and rubbish each, every other
// one opened, without the open models (the walk and the marks only).
#include <benchmark/benchmark.h>
#include <cstring>
#include "bench/bench_setup.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "script/scp_common.h"

namespace {
constexpr s32 kParts = 1024;

_FLD_ENV g_env;
_FLD_SLOT g_slot;

void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_setup::machine();
  auto* map = static_cast<_FLD_MAP*>(_vq_malloc(u32(sizeof(_FLD_MAP) + (kParts - 1) * sizeof(_FLD_OBJ))));
  std::memset(map, 0, sizeof(_FLD_MAP) + (kParts - 1) * sizeof(_FLD_OBJ));
  map->nobj = kParts;
  constexpr s32 kKinds[] = {kCommonChest, kCommonKey, kCommonOre, kCommonRubbish};
  for (s32 i = 0; i < kParts; ++i) {
    map->obj[i].id = s16(i);
    map->obj[i].uid = kCommonUidFirst + i;
    map->obj[i].common_id = kKinds[i % 4];
  }
  g_env.map = map;
  g_slot.fld = &g_env;
  CurrentFld = &g_slot;
  for (u32& w : GameEnv.common_open) w = 0x55555555u;
  flag_bit_set(kFlagKeysFindable);
}

void BM_CommonObjRestore1024(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    common_obj_restore();
    for (s32 i = 0; i < kParts; ++i) g_env.map->obj[i].flag = 0;
  }
  state.counters["parts"] = kParts;
}
BENCHMARK(BM_CommonObjRestore1024)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
