// Field images made by the map writer, loaded into heap blocks, and the
// places of their chunks for tests that change single fields.
#pragma once
#include "tests/support/last_dev_line.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "game/debug_print.h"
#include "test_vq_tex_record.h"
#include "tools/lib/map_writer.h"

namespace fldtest {

// Offset of the n-th chunk with `id` in a little-endian image, or ~0.
inline size_t chunk(const std::vector<u8>& s, u32 id, int n = 0) {
  for (size_t off = 0; off + 8 <= s.size();) {
    const u32 c = load_le32(&s[off]);
    if (c == 0) break;
    if (c == id && n-- == 0) return off;
    off += 8 + load_le32(&s[off + 4]);
  }
  return ~size_t{0};
}

inline void put32(std::vector<u8>& s, size_t at, u32 v) { store_le32(&s[at], v); }
inline u32 get32(const std::vector<u8>& s, size_t at) { return load_le32(&s[at]); }

// A small box model of one material.
inline MdlDesc box(u32 vtx_format = 3, s16 tex = -1) {
  MdlDesc d;
  MdlObject o;
  o.name = "body";
  const f32 half[3] = {2, 2, 2};
  o.meshes = {mdl_box(half, 0, vtx_format)};
  d.objects = {o};
  MdlMaterial m;
  m.tex_id = tex;
  if (vtx_format == 2) m.flag |= MTL_VTX_COLOR;
  d.materials = {m};
  d.field_textures = tex >= 0;
  return d;
}

inline MapModel model(const std::string& name, MapPack pack = MapPack::Plain) {
  MapModel m;
  m.name = name;
  m.mdl = box();
  m.pack = pack;
  return m;
}

inline MapPart part(s32 mdl, s32 flag = 0) {
  MapPart p;
  p.mdl_id = mdl;
  p.flag = flag;
  return p;
}

// A track of `nkey` keys of `key_size` bytes, frames 0, 10, 20 ...
inline MapTrack track(u32 key_size, int nkey = 2, s32 obj = 0) {
  MapTrack t;
  t.key_size = key_size;
  t.obj_id = obj;
  t.end_frame = 10 * (nkey - 1);
  for (int k = 0; k < nkey; ++k) {
    std::vector<u32> w(key_size / 4, 0);
    w[0] = static_cast<u32>(10 * k);
    for (size_t i = 1; i < w.size(); ++i) w[i] = static_cast<u32>(k * 100 + i);
    t.keys.push_back(w);
  }
  return t;
}

// One model, one part.
inline MapDesc one_part() {
  MapDesc d;
  d.name = "test";
  d.models = {model("m0")};
  d.parts = {part(0)};
  return d;
}

class FldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gxrec::gx_open();
    heap_init();
    FrameCount = 0;
    err_print_buf_max = err_print_buf_cur = 0;
    g_common_mdl = nullptr;
    g_common_mdl_size = 0;
  }
  // A field the test left set up keeps its hide planes in the heap.
  void TearDown() override { ClearHidePlane(); }
  // The image in a heap block of its own.
  static _FLD_HDR* load(const std::vector<u8>& img) {
    auto* p = static_cast<u8*>(_vq_malloc(u32(img.size())));
    std::memcpy(p, img.data(), img.size());
    return reinterpret_cast<_FLD_HDR*>(p);
  }
  static _FLD_ENV* setup(const MapDesc& d, s32 opt = 0) { return fld_init2(load(map_build(d)), opt); }
  // Runs the delayed frees that are due `frames` frames on.
  static void frames(u32 n) {
    FrameCount += n;
    for (_HeapInfo* h : gHeapInfo)
      if (h) vq_exec_delay_free(h, -1);
  }
  struct HeapState {
    u32 free_total[VQ_HEAP_MAX];
    s32 blocks[VQ_HEAP_MAX];
    bool operator==(const HeapState& o) const {
      return std::memcmp(free_total, o.free_total, sizeof free_total) == 0 &&
             std::memcmp(blocks, o.blocks, sizeof blocks) == 0;
    }
  };
  static HeapState heaps() {
    HeapState s{};
    for (int i = 0; i < VQ_HEAP_MAX; ++i)
      if (gHeapInfo[i]) {
        vq_heap_info(gHeapInfo[i]);
        s.free_total[i] = gHeapInfo[i]->free_total;
        s.blocks[i] = gHeapInfo[i]->block_num;
      }
    return s;
  }
};

}  // namespace fldtest
