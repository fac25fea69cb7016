// The disc's sample field set up with the disc's common model pack: door
// parts, part walls, hide walls and freeing.
#include <cmath>
#include "engine/vq_cmp.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs_fld.h"
#include "engine/vqfa.h"
#include "game/fy_atb.h"
#include "test_vq_fld_fixture.h"
#include "tools/lib/disc_writer.h"

using namespace fldtest;

namespace {
class FldDisc : public FldTest {
 protected:
  // A disc file in a heap block of its own, decoded when compressed.
  static void* disc_file(const char* rel, u32* size) {
    const std::vector<u8> f = read_whole_file(std::string(GH_DISC_DIR) + "/" + rel);
    if (isSldFile(f.data())) {
      *size = sld_decode_size(f.data());
      void* p = _vq_malloc(*size);
      EXPECT_EQ(sld_decode_mem(f.data(), f.size(), static_cast<u8*>(p), *size), SldStatus::Ok);
      return p;
    }
    *size = static_cast<u32>(f.size());
    void* p = _vq_malloc(*size);
    std::memcpy(p, f.data(), f.size());
    return p;
  }
  static int walls_with_id(u16 id) {
    int n = 0;
    for (_ATB_KAB_HD* h = g_atb_hd_kab; h; h = h->next) n += h->id == id;
    return n;
  }
};
}  // namespace

TEST_F(FldDisc, TheSampleFieldSetsUpWithDoorsWallsAndAHideWall) {
  g_common_mdl = disc_file("common/common.mdl", &g_common_mdl_size);
  ASSERT_EQ(vqfa_nfile(g_common_mdl), kCommonEntries);
  EXPECT_STREQ(vqfa_name(g_common_mdl, kCommonDoorL - 1), "ytobira01b");
  EXPECT_STREQ(vqfa_name(g_common_mdl, 149), "ydoor_anim9");
  g_atb_hd_kab = nullptr;
  ClearHidePlane();
  const HeapState before = heaps();
  u32 size = 0;
  auto* h = static_cast<_FLD_HDR*>(disc_file("map/test/t01/t01.map", &size));
  _FLD_ENV* f = fld_init2(h, 1);
  ASSERT_NE(f, nullptr) << last_dev_line();
  EXPECT_EQ(err_print_buf_max, 0) << last_dev_line();
  // Eleven, the five parts that play (turning, palette, far clip, near
  // fade, hidden), and the eight of the ground (ramp, platform, gate and
  // five outer wall faces).
  ASSERT_EQ(f->map->nobj, 24);
  const _FLD_OBJ* o = f->map->obj;
  EXPECT_EQ(o[3].common_id, kCommonDoorL);
  EXPECT_EQ(o[4].common_id, kCommonDoorR);
  EXPECT_EQ(o[5].common_id, 148);  // door kinds 9 and 10, one uid
  EXPECT_EQ(o[6].common_id, 149);
  EXPECT_EQ(o[5].uid, o[6].uid);
  EXPECT_EQ(o[0].common_id, 0);
  EXPECT_TRUE(o[7].flag & FOBJ_HIDDEN);  // "h_wall01"
  EXPECT_TRUE(f->flag & FLD_HIDE_PLANE);
  EXPECT_GT(g_nhide, 0);
  EXPECT_TRUE(o[9].flag & FOBJ_FLOOR_TRANS);
  EXPECT_EQ(o[9].pri, 80);
  EXPECT_NE(f->mdl->data[0].gmo->tex_list, nullptr);  // the floor's texture from the table
  EXPECT_TRUE(f->mdl->data[1].flag & FMDL_OWN_IMAGE);  // the compressed house came first
  ASSERT_EQ(f->nseq_data, 1);
  EXPECT_EQ(f->seq->obj[0].obj_id, 10);

  fld_atb_set(f);
  // Houses (plain: index + 1), both door pairs (common: index | 0x8000);
  // the hidden hide wall and the parts without walls give none.
  for (u16 id : {2, 3, 0x8003, 0x8004, 0x8005, 0x8006}) EXPECT_EQ(walls_with_id(id), 1) << id;
  int n = 0;
  for (_ATB_KAB_HD* w = g_atb_hd_kab; w; w = w->next) ++n;
  EXPECT_EQ(n, 6);
  // The first house at (25, 0, 6): its south wall from (10, -8) to
  // (-10, -8) lies from (35, -2) to (15, -2).
  for (_ATB_KAB_HD* w = g_atb_hd_kab; w; w = w->next) {
    if (w->id != 2) continue;
    EXPECT_NEAR(w->p_kab[0].x0, 35.0f, 1e-3f);
    EXPECT_NEAR(w->p_kab[0].z0, -2.0f, 1e-3f);
    EXPECT_NEAR(w->p_kab[0].x1, 15.0f, 1e-3f);
    EXPECT_EQ(w->p_kab[0].y1, -30);
  }
  EXPECT_EQ(fld_get_common_id(f, 0x8003), kCommonDoorL);
  EXPECT_EQ(fld_get_common_uid(f, 0x8005), o[5].uid);
  fld_atb_del(f);
  EXPECT_EQ(g_atb_hd_kab, nullptr);

  fld_term_free(f);
  EXPECT_EQ(g_nhide, 0);
  frames(1);
  EXPECT_FALSE(heaps() == before);
  frames(1);
  EXPECT_TRUE(heaps() == before);
}

TEST_F(FldDisc, TheCommonPackEntriesAreFieldsThatSetUp) {
  u32 size = 0;
  void* pack = disc_file("common/common.mdl", &size);
  ASSERT_TRUE(vqfa_check(pack, size));
  for (s32 k : {0, kCommonDoorL - 1, 147, 149, 150}) {
    const s32 n = vqfa_size(pack, k);
    auto* copy = static_cast<_FLD_HDR*>(_vq_malloc(static_cast<u32>(n)));
    std::memcpy(copy, vqfa_data(pack, k), static_cast<size_t>(n));
    _FLD_ENV* f = fld_init2(copy, 0);
    ASSERT_NE(f, nullptr) << k;
    EXPECT_EQ(f->pmv != nullptr, k >= 149) << k;  // the animated doors
    fld_term_free(f);
  }
}
