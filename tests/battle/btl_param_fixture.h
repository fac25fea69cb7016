// Shared set-up of the damage calculation tests: fresh battle records, the
// generator at a known seed and a copy of it to foresee its draws, force and
// enemy rows made in memory, and the trace lines of what was applied.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_rand.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "tests/support/btl_fixture.h"
#include "tests/support/fresh_machine.h"

namespace btl_param_test {

// The game's generator, run beside it: the same draws from the same seed.
struct Gen {
  u32 next;
  explicit Gen(u32 seed) : next(seed) {}
  s32 rand() {
    next = next * 1103515245u + 12345u;
    return s32((next >> 16) & 32767);
  }
  f32 frand() { return f32(rand()) / 32767.0f; }
  f32 frand2(f32 lo, f32 hi) { return lo + (hi - lo) * (f32(rand()) / 32767.0f); }
  void skip(int n) {
    while (n-- > 0) rand();
  }
};

// The trace of the calls in between, by line prefix.
struct Trace {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("gh_btl_param_" + std::to_string(::getpid()) + ".txt");
  Trace() { gh_trace_open(path.c_str()); }
  ~Trace() {
    gh_trace_close();
    std::filesystem::remove(path);
  }
  // The lines since the last take (or count) starting with prefix ("" all
  // of them); the others are dropped.
  std::vector<std::string> take(const std::string& prefix = "") {
    gh_trace_close();
    std::vector<std::string> out;
    std::ifstream f(path);
    for (std::string l; std::getline(f, l);)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    gh_trace_open(path.c_str());
    return out;
  }
  size_t count(const std::string& prefix) { return take(prefix).size(); }
};

// Fresh records, heap, program lists and developer messages, no game flags, the generator at
// kSeed; a member in slot 0 (attack 60, defence 10, 100 HP, 50 FP) and
// enemies on slots 0 and 1 (100 HP, defence 20).
struct Scene {
  static constexpr u32 kSeed = 7;
  _PC_PARAM_WORK pc[3]{};
  _BTL_CHARA_STATE* m;
  _BTL_CHARA_STATE *e0, *e1;
  FORCE_PARAM_SHEET_TAG force{};
  Scene() {
    static u64 seen = 0;
    if (first_in_test(seen)) heap_init();  // the miss text's list cells
    InitListAll();
    btl_fixture::reset();
    GameFlag = 0;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    GameEnv.encount_off = 0;
    err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
    m = &btl_fixture::member_with(0, pc[0], 60, 10, 100, 50);
    e0 = btl_fixture::enemy_with(0, 100, 20)->bw;
    e1 = btl_fixture::enemy_with(1, 100, 20)->bw;
    force.id = 60;
    game_srand(kSeed);
  }
  ~Scene() {
    GameFlag = 0;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    btl_fixture::reset();
  }
  // A force work of the member on targets, the force row set.
  _BTL_TGT_WORK& force_work(std::initializer_list<_BTL_CHARA_STATE*> targets, _BTL_CHARA_STATE* by = nullptr) {
    _BTL_TGT_WORK& w = btl_fixture::action(by ? *by : *m, targets);
    w.force = &force;
    return w;
  }
};

inline bool dev_said(const char* text) {
  for (int i = 0; i < err_print_buf_max; ++i)
    if (std::strstr(err_print_buf[i], text)) return true;
  return false;
}

// Sets a sheet range pair to one value.
inline void one(s16& lo, s16& hi, s32 v) { lo = hi = s16(v); }

}  // namespace btl_param_test
