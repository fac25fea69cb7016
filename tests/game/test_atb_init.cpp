// Installing attribute maps: conversion and relocation, the refusal of damaged
// images, keeping and restoring the heads, common walls.
#include <functional>
#include "engine/endian.h"
#include "test_atb_fixture.h"
#include "tests/platform/fs_fixture.h"

using namespace atbtest;

namespace {
// Offset of the first chunk with the id in a file-order image.
size_t chunk_at(const std::vector<u8>& f, u16 id) {
  // The words are read big-endian because the image is still in file order. Each chunk starts with
  // its own size, so adding it leads to the next chunk, and a zero size word ends the walk. The
  // chain must be whole: a cut one would be read past the vector's end.
  for (size_t off = 0; load_be32(&f[off]) != 0; off += load_be32(&f[off]))
    if (load_be16(&f[off + 4]) == id) return off;
  // A failure recorded here does not stop the caller, which goes on with offset 0, the floor
  // grid's chunk.
  ADD_FAILURE() << "no chunk " << id;
  return 0;
}
}  // namespace

TEST_F(Atb, SampleInstallsInHostOrderWithAddresses) {
  u8* img = install(atb_sample_t01());
  ASSERT_NE(g_atb_hd, nullptr);
  EXPECT_EQ(g_atb_hd->chunk_id, ATB_CHUNK_FLOOR);
  EXPECT_EQ(g_atb_hd->n_pol, 10);
  EXPECT_EQ(g_atb_hd->n_atb, 3);
  // The width is 160 + 30 = 190, which is 9.5 cells of 20 and rounds up to 10. In z, 70 / 20 = 3.5
  // rounds up to 4.
  EXPECT_EQ(g_atb_hd->x_max, 10);  // x -30..160 in cells of 20
  EXPECT_EQ(g_atb_hd->z_max, 4);   // z -30..40
  EXPECT_FLOAT_EQ(g_atb_hd->x_rcp_size, 0.05f);
  // In the file this field is an offset from the chunk's start. After the install it is an address
  // inside the block.
  EXPECT_GT(reinterpret_cast<u8*>(g_atb_hd->p_pol.get()), img);
  ASSERT_NE(g_atb_hd_cam, nullptr);
  ASSERT_NE(g_atb_hd_kab, nullptr);
  EXPECT_EQ(g_atb_hd_kab->next, nullptr);
  EXPECT_EQ(g_atb_hd_kab->id, 0);
  EXPECT_EQ(g_atb_hd_kab->n_kab, 8);
  // Id-carrying walls first, in the order given.
  EXPECT_EQ(g_atb_hd_kab->p_kab[0].atb_id, ATB_KAB_EXIT | 1);
  EXPECT_EQ(g_atb_hd_kab->p_kab[1].atb_id, ATB_KAB_CLOSE | 2);
  EXPECT_EQ(g_atb_hd_kab->p_kab[2].atb_id, 0);
  EXPECT_EQ(g_atb_hd_kab->p_kab[0].angle, 16384);
  EXPECT_EQ(g_atb_hd_kab->p_kab[0].y1, -100);
  ASSERT_NE(g_atb_hd_ckb, nullptr);
  EXPECT_EQ(g_atb_hd_ckb->next, nullptr);
  EXPECT_EQ(g_atb_hd_ckb->n_kab, 4);  // the camera walls on all four sides
  ASSERT_NE(g_atb_hd_ato, nullptr);
  EXPECT_EQ(g_atb_hd_ato->n_tbl, 2);
  ASSERT_NE(g_atb_hd_srf, nullptr);
  EXPECT_EQ(g_atb_hd_srf->n_tbl, 10);
  EXPECT_EQ(err_print_buf_max, 0);
}

// Installing converts the image in place, so a second conversion would swap its numbers back and
// relocate addresses as if they were offsets. The second call must refuse it, yet it still clears
// the head set by the first.
TEST_F(Atb, InstalledImageIsNotPreparedTwice) {
  u8* img = install(atb_sample_t01());
  const std::vector<u8> before(img, img + atb_sample_t01().size());
  atb_init(img);
  EXPECT_EQ(g_atb_hd, nullptr);
  EXPECT_EQ(err_print_buf_max, 1);
  EXPECT_EQ(0, std::memcmp(before.data(), img, before.size()));
}

// The refusals below rest on this lookup: a request of 100 bytes reports its rounded size of 128,
// while a local array, null or a freed block reports 0.
TEST_F(Atb, BlockSizeOfTheHeapUnit) {
  void* p = _vq_malloc(100);
  EXPECT_EQ(vq_block_size(p), 128u);
  u8 local[64] = {};
  EXPECT_EQ(vq_block_size(local), 0u);
  EXPECT_EQ(vq_block_size(nullptr), 0u);
  _vq_free(p);
  EXPECT_EQ(vq_block_size(p), 0u);
}

// Damaged images: refused with a development line, nothing installed and
// nothing converted.
TEST_F(Atb, DamagedImagesAreRefused) {
  const std::vector<u8> good = atb_sample_t01();
  // Taken from the undamaged image; the wall cases capture this offset by value and apply it to
  // their own copies.
  const size_t walls = chunk_at(good, ATB_CHUNK_WALL);
  struct Case {
    const char* what;
    std::function<void(std::vector<u8>&)> damage;
  };
  // The plain offsets below are fields of the floor grid's head: 12 the triangle count, 16 the
  // triangles, 20 the vertices, 24 the normals, 28 the cell starts, 32 the cell lists and 36 the
  // attribute records. That chunk lies at offset 0, so its chunk offsets serve as file offsets
  // too.
  const Case cases[] = {
      {"cut chain",
       [](std::vector<u8>& f) {
         // No closing zero word: the last chunk runs to the block's end.
         f.resize(f.size() - 4);
         // With the zero word gone, the sizes add up to exactly the file's length, so the walk
         // stops there with the last chunk's offset.
         size_t last = 0;
         for (size_t off = 0; off < f.size(); off += load_be32(&f[off])) last = off;
         // The heap rounds the block up, so the last chunk is stretched over the padding.
         // Otherwise the bytes behind the file would decide what follows the chain.
         const size_t pad = GH_ALIGN_UP(f.size(), 32u) - f.size();
         store_be32(&f[last], u32(load_be32(&f[last]) + pad));
         f.resize(f.size() + pad, 0xAA);
       }},
      {"offset past its chunk", [](std::vector<u8>& f) { store_be32(&f[16], load_be32(&f[0])); }},
      {"triangles past the chunk", [](std::vector<u8>& f) { store_be32(&f[12], 100000); }},
      {"negative triangle count", [](std::vector<u8>& f) { store_be32(&f[12], 0xFFFFFFFF); }},
      {"unended cell list",
       [](std::vector<u8>& f) {
         // Both offsets are read before anything is overwritten; the cell lists fill the space
         // between them as 16-bit values, each list closed by 0xFFFF.
         const u32 idx = load_be32(&f[32]), atb = load_be32(&f[36]);
         for (u32 o = idx; o < atb; o += 2)
           if (load_be16(&f[o]) == 0xFFFF) store_be16(&f[o], 0);
         // What follows the lists in the chunk holds no 0xFFFF either.
         for (u32 o = atb; o < load_be32(&f[0]); o += 2) store_be16(&f[o], 1);
       }},
      {"cell start past the chunk", [](std::vector<u8>& f) { store_be16(&f[load_be32(&f[28])], 0xFFFE); }},
      {"index past its array", [](std::vector<u8>& f) { store_be16(&f[load_be32(&f[32])], 10); }},
      {"vertex index past the chunk", [](std::vector<u8>& f) { store_be16(&f[load_be32(&f[16]) + 2], 0xFFF0); }},
      {"normal index past the chunk", [](std::vector<u8>& f) { store_be16(&f[load_be32(&f[16]) + 6], 0xFFF0); }},
      {"arrays overlap", [](std::vector<u8>& f) { store_be32(&f[24], load_be32(&f[20])); }},
      {"misaligned vertices", [](std::vector<u8>& f) { store_be32(&f[20], load_be32(&f[20]) + 2); }},
      {"wall count past the chunk", [walls](std::vector<u8>& f) { store_be16(&f[walls + 6], 0xFFFF); }},
      {"walls over their head", [walls](std::vector<u8>& f) { store_be32(&f[walls + 8], 4); }},
      {"chunk size not a word multiple", [walls](std::vector<u8>& f) { store_be32(&f[walls], load_be32(&f[walls]) + 2); }},
      {"chunk past the image", [walls](std::vector<u8>& f) { store_be32(&f[walls], 0x10000000); }},
      {"floor grid not first", [](std::vector<u8>& f) { store_be16(&f[4], ATB_CHUNK_CAM_GRID); }},
      {"table past its chunk",
       [](std::vector<u8>& f) { store_be16(&f[chunk_at(f, ATB_CHUNK_SURFACE) + 6], 1000); }},
      {"no chunk at all", [](std::vector<u8>& f) { f.assign(32, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a fresh copy, so that a refusal comes from that one damage alone.
    std::vector<u8> f = good;
    c.damage(f);
    EXPECT_NE(atb_check(f.data(), f.size()), nullptr);
    u8* img = heap_copy(f);
    // The line count grows from case to case, so it is compared with its value just before the
    // call.
    const s32 lines = err_print_buf_max;
    atb_init(img);
    EXPECT_EQ(err_print_buf_max, lines + 1);
    EXPECT_EQ(g_atb_hd, nullptr);
    EXPECT_EQ(g_atb_hd_kab, nullptr);
    EXPECT_EQ(g_atb_hd_cam, nullptr);
    EXPECT_EQ(g_atb_hd_srf, nullptr);
    // Equal bytes show that the whole image is checked before the first number is converted.
    EXPECT_EQ(0, std::memcmp(img, f.data(), f.size()));
  }
  EXPECT_EQ(atb_check(good.data(), good.size()), nullptr);
  // Not a heap block: no size to check against.
  alignas(32) static u8 local[16384];
  ASSERT_LE(good.size(), sizeof local);
  std::memcpy(local, good.data(), good.size());
  // The bytes are the good ones accepted just above, so the refusal comes from the block size of
  // 0.
  atb_init(local);
  EXPECT_EQ(g_atb_hd, nullptr);
}

TEST_F(Atb, TermKeepAndInitSetRestoreEveryHead) {
  u8* img = install(atb_sample_t01());
  AtbSource w;
  w.walls.push_back(wall(0, 0, 10, 0, 10, -10, 0));
  const std::vector<u8> src = atb_wall_chunk(w.walls);
  const Mtx44 m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  _ATB_KAB_HD* common = atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(src.data()), 7, m, 0);
  ASSERT_NE(common, nullptr);
  _ATB_KAB_HD* kab = g_atb_hd_kab;
  _ATB_HD* cam = g_atb_hd_cam;
  _ATB_KAB_HD* ckb = g_atb_hd_ckb;
  _ATB_TBL_HD* srf = g_atb_hd_srf;
  _ATB_TBL_HD* ato = g_atb_hd_ato;
  // With 1 the heads are cleared but the common chunks stay allocated, still linked in front of
  // the map's own walls.
  atb_term(1);
  EXPECT_EQ(g_atb_hd, nullptr);
  EXPECT_EQ(g_atb_hd_kab, nullptr);
  EXPECT_EQ(g_atb_hd_cam, nullptr);
  EXPECT_NE(vq_block_size(common), 0u);  // kept, not freed
  install(atb_sample_btl00());
  // The image is already in host order and atb_init would refuse it, so this call finds the heads
  // again without converting. The list must again start at the common chunk, not at the map's own.
  atb_init_set(reinterpret_cast<_ATB_HD*>(img));
  EXPECT_EQ(g_atb_hd, reinterpret_cast<_ATB_HD*>(img));
  EXPECT_EQ(g_atb_hd_kab, kab);
  EXPECT_EQ(g_atb_hd_kab, common);
  EXPECT_EQ(g_atb_hd_cam, cam);
  EXPECT_EQ(g_atb_hd_ckb, ckb);
  EXPECT_EQ(g_atb_hd_srf, srf);
  EXPECT_EQ(g_atb_hd_ato, ato);
}

TEST_F(Atb, TermFreesCommonChunksOnlyAndForgetsTheExit) {
  u8* img = install(atb_sample_t01());
  _ATB_KAB_HD* own = g_atb_hd_kab;
  const std::vector<u8> src = atb_wall_chunk({wall(0, 0, 10, 0, 10, -10, 0)});
  const Mtx44 m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  _ATB_KAB_HD* a = atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(src.data()), 3, m, 0);
  _ATB_KAB_HD* b = atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(src.data()), 4, m, 0);
  ASSERT_TRUE(a && b);
  // A new common chunk goes to the front of the list, giving b, a, own.
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(a->next, own);
  _OBJECT o = at(150, 0, 20);
  obj_exit_stand(&o, 1);
  ASSERT_NE(g_atb_exit, nullptr);
  // The map's own wall chunk lies inside the image's block, so it must not be freed by itself; its
  // first 12 bytes are kept to show that it was left alone.
  const std::vector<u8> before(reinterpret_cast<u8*>(own), reinterpret_cast<u8*>(own) + 12);
  atb_term(0);
  EXPECT_EQ(vq_block_size(a), 0u);
  EXPECT_EQ(vq_block_size(b), 0u);
  EXPECT_NE(vq_block_size(img), 0u);
  EXPECT_EQ(0, std::memcmp(before.data(), own, 12));
  EXPECT_EQ(g_atb_exit, nullptr);
  EXPECT_EQ(g_atb_hd_kab, nullptr);
  // The remembered exit was a wall of the map, so it has to be forgotten before the caller frees
  // the image.
  obj_erase_last_exit(&o);  // reads nothing freed
}

TEST_F(Atb, UnknownChunksAreSkippedUntouched) {
  std::vector<u8> f = atb_sample_t01();
  const size_t grid = load_be32(&f[0]);
  // A chunk of id 5 after the floor grid: a head and 8 bytes of its own.
  const u8 odd[16] = {0, 0, 0, 16, 0, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Offsets count from their own chunk's start, so the chunks behind the insertion need no
  // correction.
  f.insert(f.begin() + grid, odd, odd + 16);
  u8* img = install(f);
  // Even the size and id of the unknown chunk stay in file order.
  EXPECT_EQ(0, std::memcmp(img + grid, odd, 16));
  ASSERT_NE(g_atb_hd_kab, nullptr);
  EXPECT_EQ(g_atb_hd_kab->n_kab, 8);
}

TEST(AtbLayout, RecordsMatchTheFileLayout) {
  for (const Layout* l : {&kAtbPolLayout, &kAtbVrtLayout, &kAtbFloorIdLayout, &kAtbHdLayout, &kAtbKabLayout,
                          &kAtbKabHdLayout, &kAtbTblHdLayout}) {
    SCOPED_TRACE(l->name);
    EXPECT_EQ(layout_check(*l), nullptr);
  }
  // The last field, z_base_pos, starts at 52 and takes 4 bytes. The damage cases above write at
  // several of the offsets checked here.
  EXPECT_EQ(kAtbHdLayout.size, 56u);
  struct At {
    const Layout* l;
    const char* field;
    u32 offset;
  } at[] = {{&kAtbHdLayout, "n_atb", 6},      {&kAtbHdLayout, "x_max", 8},       {&kAtbHdLayout, "z_max", 9},
            {&kAtbHdLayout, "n_pol", 12},     {&kAtbHdLayout, "p_pol", 16},      {&kAtbHdLayout, "p_mas", 28},
            {&kAtbHdLayout, "p_atb", 36},     {&kAtbHdLayout, "x_rcp_size", 40}, {&kAtbHdLayout, "z_base_pos", 52},
            {&kAtbKabLayout, "y0", 16},       {&kAtbKabLayout, "angle", 20},     {&kAtbKabLayout, "atb_id", 22},
            {&kAtbKabHdLayout, "n_kab", 6},   {&kAtbKabHdLayout, "p_kab", 8},    {&kAtbTblHdLayout, "n_tbl", 6},
            {&kAtbPolLayout, "n0", 6},        {&kAtbFloorIdLayout, "val", 2}};
  for (const At& a : at) {
    const LayoutField* f = layout_find(*a.l, a.field);
    ASSERT_NE(f, nullptr) << a.field;
    EXPECT_EQ(f->offset, a.offset) << a.field;
  }
}

// A map loaded by the file layer lies in a block rounded up to 2048 bytes;
// the reader is bounded by the file, not by the block. A chunk chain that
// ends past the file's end (inside the block) is refused, read from the disc
// and again from the load cache.
class AtbFromDisc : public FsTest {
 protected:
  void SetUp() override {
    FsTest::SetUp();
    InitMatrixSystem();
  }
};

TEST_F(AtbFromDisc, ChainEndingPastTheFileInsideItsBlockIsRefused) {
  std::vector<u8> f = atb_sample_t01();
  // A file of 2048 + 40 bytes, for example, would shrink to 2032 and fit a smaller block. The
  // chain would then leave the block as well, and the test could not tell the two bounds apart.
  ASSERT_GT(f.size() % 2048, 56u);  // the 56 bytes cut off stay inside the block
  f.resize(f.size() - 56);
  put("map/t.atb", f);
  // The first pass reads the disc and leaves a cached copy for the second, which must hand on the
  // file's length just the same.
  for (const char* from : {"disc", "cache"}) {
    void* img = FsAllocWX("map/t.atb", nullptr);
    ASSERT_NE(img, nullptr) << from;
    atb_init(img);
    EXPECT_EQ(g_atb_hd, nullptr) << from;
    _vq_free(img);
  }
  EXPECT_EQ(fs_cache_count(), 1);
}
