// Model packs made by the writer, loaded into heap blocks, and the places of
// their records for tests that change single fields.
#pragma once
#include "tests/support/last_dev_line.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "game/debug_print.h"
#include "test_vq_tex_record.h"
#include "tools/lib/mdl_writer.h"

namespace mdltest {

// Offset of the first chunk head with `id` in a stream, or ~0.
inline size_t chunk(const std::vector<u8>& s, u32 id) {
  for (size_t off = 0; off + 8 <= s.size();) {
    const u32 c = load_be32(&s[off]);
    if (c == id) return off;
    if (c == 0) break;
    off += 8 + load_be32(&s[off + 4]);
  }
  return ~size_t{0};
}
inline size_t object(const std::vector<u8>& s, u32 i) { return chunk(s, MDL_CNK_OBJ) + 16 + 192 * size_t(i); }
inline size_t material(const std::vector<u8>& s, u32 i) { return chunk(s, MDL_CNK_MTL) + 16 + 272 * size_t(i); }
inline size_t meshset(const std::vector<u8>& s, u32 k) { return load_be32(&s[chunk(s, MDL_CNK_MESHSET) + 16 + 4 * k]); }
inline size_t morph(const std::vector<u8>& s, u32 k) { return load_be32(&s[chunk(s, MDL_CNK_MORPH) + 16 + 4 * k]); }

// A pack around a stream (no textures, no motion).
inline std::vector<u8> pack_of(const std::vector<u8>& stream, const std::vector<u8>& tex = {});

// A small rigid model: root "a" with a box (material 0), child "b" with a box (material 1).
inline MdlDesc two_boxes() {
  MdlDesc d;
  d.name = "boxes";
  d.materials = {MdlMaterial{}, MdlMaterial{}};
  MdlObject a, b;
  a.name = "a";
  b.name = "b";
  b.parent = 0;
  const f32 half[3] = {1, 2, 3};
  a.meshes = {mdl_box(half, 0)};
  b.meshes = {mdl_box(half, 1)};
  d.objects = {a, b};
  return d;
}

class MdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gxrec::gx_open();
    heap_init();
    InitListAll();  // eye programs of the models
    FrameCount = 0;
    err_print_buf_max = err_print_buf_cur = 0;
  }
  // The pack in a heap block of its own.
  static u8* load(const std::vector<u8>& pack) {
    auto* p = static_cast<u8*>(_vq_malloc(u32(pack.size())));
    std::memcpy(p, pack.data(), pack.size());
    return p;
  }
  static _HeapList* block_of(void* p) { return reinterpret_cast<_HeapList*>(static_cast<u8*>(p) - 32); }
};

}  // namespace mdltest

#include "tools/lib/pack_writer.h"
inline std::vector<u8> mdltest::pack_of(const std::vector<u8>& stream, const std::vector<u8>& tex) {
  return pack_build({{"m.mdb", stream}, {"m.tex", tex}, {"m.mot", {}}});
}
