// Motions made by the writer and loaded into heap blocks.
#pragma once
#include "tests/support/last_dev_line.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mot.h"
#include "game/debug_print.h"
#include "tools/lib/mot_writer.h"

namespace mottest {

// Three tracks over frames 0 … 3: track 0 keyed in position, rotation and
// scale with visibility keys, track 1 with base values only, track 2 keyed in
// rotation only; two morph records; name hashes in reverse order; one sound event.
inline MotDesc small_motion(bool big = false) {
  MotDesc d;
  d.end_frame = 3;
  d.big = big;
  MotTrack a;
  a.pos = {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {5, 0, -10}};
  a.rot = {{0, 0, 0, 1}, {0, 0.5f, 0, 0.866f}, {0, 0.866f, 0, 0.5f}, {0, 1, 0, 0}};
  a.scl = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {2, 2, 2}};
  a.vis = {{0, 0}, {4096 * 2, 1}};
  MotTrack b;
  b.base_pos[1] = 7;
  b.flag = ANIM_NO_BASE_ROT;
  MotTrack c;
  c.rot = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  c.vis = {{0, 1}};
  c.flag = ANIM_OPT12;
  d.tracks = {a, b, c};
  d.morphs = {MotMorph{0, 0.25f, {}}, MotMorph{1, 0, {0, 0.5f, 1, 1}}};
  d.name_crc = {{333, 2}, {222, 1}, {111, 0}};
  d.se = {MotSe{2, 1, 77}};
  return d;
}

class MotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_init();
    InitListAll();  // eye programs of the models
    err_print_buf_max = err_print_buf_cur = 0;
  }
  static u8* load(const std::vector<u8>& image) {
    auto* p = static_cast<u8*>(_vq_malloc(u32(image.size())));
    std::memcpy(p, image.data(), image.size());
    return p;
  }
  static _PS2_MOTION* load_mot(const std::vector<u8>& image) { return reinterpret_cast<_PS2_MOTION*>(load(image)); }
};

}  // namespace mottest
