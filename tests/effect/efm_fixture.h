// The particle effect manager over small sets written by the particle
// writer: a registered "test" set in slot 0 and updates run by hand.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "effect/effect_bref.h"
#include "effect/wm_efm.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "tools/lib/ptcl_writer.h"

namespace efmtest {

inline void* heap_copy(const std::vector<u8>& b) {
  void* p = _vq_malloc(u32(b.size()));
  std::memcpy(p, b.data(), b.size());
  vq_set_file_size(p, u32(b.size()));
  return p;
}

// A burst of `n` particles living `life` updates.
inline PtclEmitter shot(u32 n, s32 life) {
  PtclEmitter e;
  e.frames = 1, e.burst = n, e.life_min = e.life_max = life;
  return e;
}
inline PtclEmitter endless(s32 life) {
  PtclEmitter e;
  e.frames = -1, e.rate = 1, e.life_min = e.life_max = life;
  return e;
}
// A still root (80 frames) and a child from x = -60 travelling +2 a frame
// from frame 2 for 30 frames.
inline std::vector<PtclEmitter> wave() {
  PtclEmitter root = shot(1, 40);
  root.frames = 80, root.offset[1] = 5;
  PtclEmitter run = endless(10);
  run.start = 2, run.frames = 30, run.offset[0] = -60, run.velocity[0] = 2;
  return {root, run};
}

inline PtclSet test_set(const std::string& prefix = "") {
  return {{"spot"},
          {{prefix + "one_shot", 1, {shot(4, 5)}},
           {prefix + "endless", 2, {endless(5)}},
           {prefix + "wave", 3, wave()}}};
}
inline std::vector<u8> test_tex() { return ptcl_tex_build({{"spot", ptcl_soft_spot(8)}}); }

struct Pair {
  void* breff;
  void* breft;
  u32 breft_size;
};
inline Pair heap_pair(const std::vector<u8>& set, const std::vector<u8>& tex) {
  return {heap_copy(set), heap_copy(tex), u32(tex.size())};
}

inline s32 entry(const Pair& p, s32 slot) { return CC_EFM_BrefEntry(p.breff, p.breft, p.breft_size, slot); }

inline void updates(int n) {
  for (int i = 0; i < n; ++i) CC_EFM_UpdateAll();
}

class Heaps : public ::testing::Test {
 protected:
  void SetUp() override { heap_init(); }
  void TearDown() override { bref_test_reset(); }
};

class Efm : public Heaps {
 protected:
  Pair set0{};
  void SetUp() override {
    Heaps::SetUp();
    set0 = heap_pair(ptcl_set_build(test_set()), test_tex());
    ASSERT_EQ(entry(set0, 0), 1);
  }
};

}  // namespace efmtest
