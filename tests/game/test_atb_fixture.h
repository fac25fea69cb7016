// Shared set-up of the attribute-map tests: heaps and the sine table, images
// made by the writer and copied into heap blocks, objects at a point.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/obj.h"
#include "tools/lib/atb_writer.h"

namespace atbtest {

inline u8* heap_copy(const std::vector<u8>& file) {
  auto* mem = static_cast<u8*>(_vq_malloc(u32(file.size())));
  std::memcpy(mem, file.data(), file.size());
  return mem;
}

inline _OBJECT at(f32 x, f32 y, f32 z, f32 r = 2.0f) {
  _OBJECT o{};
  o.pos[0] = x;
  o.pos[1] = y;
  o.pos[2] = z;
  o.r = r;
  o.atb_index = -1;
  return o;
}

inline _ATB_KAB wall(f32 x0, f32 z0, f32 x1, f32 z1, s16 y0, s16 y1, u16 angle, u16 atb_id = 0) {
  return _ATB_KAB{x0, z0, x1, z1, y0, y1, angle, atb_id};
}

// One flat triangle pair over [0, 40] x [0, 40] at height y.
inline void flat(AtbSource& s, f32 y = 0.0f) {
  s.floor.push_back({{{0, y, 0}, {40, y, 0}, {40, y, 40}}, 1});
  s.floor.push_back({{{0, y, 0}, {40, y, 40}, {0, y, 40}}, 1});
}

class Atb : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_init();
    InitMatrixSystem();
  }
  // Installs a written image; expects it accepted.
  u8* install(const std::vector<u8>& file) {
    u8* img = heap_copy(file);
    atb_init(img);
    EXPECT_EQ(g_atb_hd, reinterpret_cast<_ATB_HD*>(img));
    return img;
  }
  u8* install(const AtbSource& s) { return install(atb_build(s)); }
};

}  // namespace atbtest
