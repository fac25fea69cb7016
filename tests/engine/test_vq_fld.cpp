// compiled alone: names at file scope that other tests of this folder use too
// Field set-up: byte order, the chunk arrays, embedded images, clones,
// priorities, hide walls, part walls, the texture table and freeing.
#include <cmath>
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_mtx.h"
#include "engine/vq_tex.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "rot_yxz.h"
#include "test_vq_fld_fixture.h"
#include "tools/lib/tpl_writer.h"
#include "sdk/gx.h"

using namespace fldtest;

namespace {
class Fld : public FldTest {};

// A field using every chunk and track kind.
MapDesc every_chunk() {
  MapDesc d = one_part();
  d.flag = 0x400;
  d.models.push_back(model("m1", MapPack::Sl01));
  d.models[1].ext = _FLD_MDL_EXT{1.5f, 2.5f, 0.25f, 1};
  d.models[1].walls = {_ATB_KAB{-1, 0, 1, 0, 0, -10, 0, 0}};
  d.parts.push_back(part(1));
  d.parts[1].pos[0] = 12.5f;
  d.parts[1].rot[1] = 0.5f;
  d.parts[1].pri = 7;
  d.parts[1].uid = 3;
  d.parts[1].far_clip = 300.0f;
  MapEtc e;
  e.bg_color[0] = 1, e.bg_color[1] = 2, e.bg_color[2] = 3, e.bg_color[3] = 4;
  e.fov = 45;
  e.limit_d = -7;
  d.etc = e;
  d.opt = std::array<f32, 6>{1, 2, 3, 4, 5, 6};
  d.seq = {_FLD_SEQ_OBJ{1, 0, 0, 2, 3, -1, 0}};
  d.seq_data = {{track(8, 3, 1)}};
  d.emv = std::vector<MapTrack>{track(40)};
  d.pmv = std::vector<MapTrack>{track(40, 2, 1)};
  d.lgt = {track(112)};
  d.lgt2 = {track(112)};
  d.fog = {track(32)};
  d.fog2 = {track(32)};
  MapPalette pal;
  pal.keys = {{5, std::vector<s16>(16, 9)}};
  d.pam = {pal};
  d.plp = {_FLD_PLP_DATA{1, 0, 0, 0}};
  d.cross = {_FLD_CROSS_DATA{1, 0, {1, 2, 3, 4, 5, 6}}};
  return d;
}

bool same_track(const _FLD_MOT* a, const _FLD_MOT* b) {
  return std::memcmp(a, b, FLD_MOT_HEAD + static_cast<size_t>(a->nkey) * a->key_size) == 0;
}
}  // namespace

TEST_F(Fld, ABigEndianImageSetsUpLikeItsLittleEndianTwin) {
  MapDesc le = every_chunk();
  MapDesc be = le;
  be.big_endian = true;
  _FLD_ENV* a = setup(le);
  _FLD_ENV* b = setup(be);
  ASSERT_TRUE(a && b) << last_dev_line();
  EXPECT_EQ(a->flag, 0x400 | FLD_DONE | FLD_HAS_LGT | FLD_HAS_LGT2 | FLD_HAS_FOG | FLD_HAS_FOG2);
  EXPECT_EQ(b->flag, a->flag | FLD_MACHINE_ORDER);
  ASSERT_EQ(a->map->nobj, 2);
  ASSERT_EQ(b->map->nobj, 2);
  for (int i = 0; i < 2; ++i) {
    const _FLD_OBJ& x = a->map->obj[i];
    const _FLD_OBJ& y = b->map->obj[i];
    EXPECT_EQ(std::memcmp(x.pos, y.pos, 64 - 8), 0) << i;  // file form up to the model
    EXPECT_EQ(x.far_clip, y.far_clip);
    EXPECT_EQ(std::memcmp(x.mtx, y.mtx, sizeof x.mtx), 0);
  }
  EXPECT_EQ(a->map->obj[1].far_clip, 300.0f);
  EXPECT_EQ(a->map->obj[1].pri, 7 * 16);
  EXPECT_EQ(a->mdl->data[1].ext->vanish_range, 2.5f);
  EXPECT_EQ(b->mdl->data[1].ext->vanish_alpha, 0.25f);
  EXPECT_STREQ(b->mdl->data[1].name, "m1");
  EXPECT_EQ(a->etc->fov, b->etc->fov);
  EXPECT_EQ(b->etc->limit_d, -7.0f);
  // The colour stays in file order and reads as a big-endian word in both.
  EXPECT_EQ(load_be32(a->etc->bg_color), 0x01020304u);
  EXPECT_EQ(load_be32(b->etc->bg_color), 0x01020304u);
  EXPECT_EQ(b->yobi[4], 5.0f);
  EXPECT_EQ(b->seq->obj[0].repeat_num, -1);
  EXPECT_EQ(b->seq->obj[0].repeat_delay, 3);
  ASSERT_EQ(b->nseq_data, 1);
  EXPECT_TRUE(same_track(a->seq_data[0]->grp[0], b->seq_data[0]->grp[0]));
  EXPECT_EQ(fld_mot_key(b->seq_data[0]->grp[0].get(), 2)[0], 20);
  EXPECT_TRUE(same_track(a->emv->emv_mot[0], b->emv->emv_mot[0]));
  EXPECT_TRUE(same_track(a->pmv->pmv_mot[0], b->pmv->pmv_mot[0]));
  EXPECT_TRUE(same_track(&a->lgt[0][0]->lgt_mot, &b->lgt[0][0]->lgt_mot));
  EXPECT_TRUE(same_track(&a->fog2[0]->fog_mot, &b->fog2[0]->fog_mot));
  EXPECT_EQ(b->pam->data[0]->nclut, 1);
  EXPECT_EQ(b->pam->data[0]->clut[0], 5);
  EXPECT_EQ(b->plp->data[0].obj_id, 1);
  ASSERT_NE(b->cross, nullptr);
  EXPECT_EQ(b->cross->cnk.cnk_id, static_cast<u32>(FLD_CNK_FCRS));
  EXPECT_EQ(a->mdl->data[1].gmo->nobj, b->mdl->data[1].gmo->nobj);
  fld_term(a);
  fld_term(b);
}

// On this little-endian machine the swap into machine order changes no
// byte of a little-endian image: every chunk kind's walk takes the file's
// order (a walk that swapped as for a big-endian file would show here).
TEST_F(Fld, ALittleEndianImageIsNotChangedByTheConversion) {
  const std::vector<u8> img = map_build(every_chunk());
  std::vector<u8> copy = img;
  fld_rev(reinterpret_cast<_FLD_HDR*>(copy.data()));
  EXPECT_EQ(copy, img);
}

TEST_F(Fld, LightTracksFillLightSetZeroFirstAndExtrasAreIgnored) {
  struct Case { int nlgt, nfog, nseq; };
  for (const Case c : {Case{9, 1, 1}, Case{41, 6, 129}}) {
    SCOPED_TRACE(c.nlgt);
    MapDesc d = one_part();
    for (int i = 0; i < c.nlgt; ++i) {
      d.lgt.push_back(track(112));
      d.lgt.back().obj_id = i;  // tells the tracks apart
    }
    for (int i = 0; i < c.nfog; ++i) d.fog2.push_back(track(32));
    for (int i = 0; i < c.nseq; ++i) d.seq_data.push_back({track(8)});
    d.pmv = std::vector<MapTrack>{track(40)};
    _FLD_ENV* f = setup(d);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->flag & FLD_HAS_LGT);
    EXPECT_TRUE(f->flag & FLD_HAS_FOG2);
    EXPECT_EQ(f->lgt[1][0]->lgt_mot.obj_id, 8);
    EXPECT_EQ(f->lgt[0][7]->lgt_mot.obj_id, 7);
    if (c.nlgt > 40) {
      EXPECT_EQ(f->lgt[4][7]->lgt_mot.obj_id, 39);
      EXPECT_NE(f->fog2[4], nullptr);
      EXPECT_EQ(f->nseq_data, 128);
      EXPECT_NE(last_dev_line().find("ignored"), std::string::npos);
    }
    // Nothing behind the arrays was overwritten.
    EXPECT_EQ(f->pmv->npmv, 1);
    EXPECT_EQ(f->yobi, nullptr);
    EXPECT_EQ(f->lgt2[0][0], nullptr);
    fld_term(f);
  }
}

namespace {
// An 8x8 or larger picture: noise (does not compress) or one colour.
std::vector<u8> tpl(u32 w, bool noise) {
  TplPicture p;
  p.w = p.h = w;
  p.rgba.resize(w * w * 4);
  u32 x = 12345;
  for (u8& b : p.rgba) {
    x = x * 1103515245u + 12345u;
    b = noise ? static_cast<u8>(x >> 16) : 200;
  }
  return tpl_build({TplImage{p, GX_TF_RGBA8}});
}
}  // namespace

TEST_F(Fld, CompressedImagesReuseOnlyTheBytesOfConsumedSources) {
  // A compressed first texture takes a block; a second whose decoded bytes
  // fit in the first one's compressed bytes goes there.
  {
    MapDesc d = one_part();
    d.tex = {MapTexture{tpl(32, true), MapPack::Sl00}, MapTexture{tpl(8, false), MapPack::Sl01}};
    const std::vector<u8> img = map_build(d);
    _FLD_HDR* h = load(img);
    const u32 src0 = get32(img, chunk(img, FLD_CNK_FTEX) + 12);
    _FLD_ENV* f = fld_init2(h, 0);
    ASSERT_TRUE(f);
    EXPECT_TRUE(vq_is_heap(f->tex_data->tex[0]));
    EXPECT_EQ(f->tex_data->tex[1].get(), reinterpret_cast<u8*>(h) + src0);
    // The texels (binding leaves them) came out of the second image.
    const std::vector<u8> want = tpl(8, false);
    EXPECT_EQ(std::memcmp(static_cast<u8*>(f->tex_data->tex[1].get()) + want.size() - 64, &want[want.size() - 64], 64), 0);
    fld_term_free(f);
    frames(2);
  }
  // A plain image between them survives a second image too big for the
  // first one's bytes alone.
  {
    MapDesc d = one_part();
    const std::vector<u8> plain = tpl(32, false);
    d.tex = {MapTexture{tpl(8, true), MapPack::Sl01}, MapTexture{plain, MapPack::Plain},
             MapTexture{tpl(16, false), MapPack::Sl01}};
    d.images_as_listed = true;  // a layout the format's own rule would spoil
    const std::vector<u8> img = map_build(d);
    const size_t t = chunk(img, FLD_CNK_FTEX);
    const u32 src0 = get32(img, t + 12), src1 = get32(img, t + 16), src2 = get32(img, t + 20);
    ASSERT_LT(src1 - src0, 16u * 16u * 4u);  // the original rule would have written over it
    ASSERT_GT(src2 - src0, 16u * 16u * 4u);
    _FLD_HDR* h = load(img);
    _FLD_ENV* f = fld_init2(h, 0);
    ASSERT_TRUE(f);
    EXPECT_TRUE(vq_is_heap(f->tex_data->tex[0]));
    EXPECT_EQ(f->tex_data->tex[1].get(), reinterpret_cast<u8*>(h) + src1);
    EXPECT_EQ(std::memcmp(static_cast<u8*>(f->tex_data->tex[1].get()) + 64, &plain[64], plain.size() - 64), 0);
    EXPECT_TRUE(vq_is_heap(f->tex_data->tex[2]));
    fld_term_free(f);
    frames(2);
  }
  // Models the same way; a model in a block of its own has record flag 0x1000.
  {
    MapDesc d = one_part();
    d.models = {model("big", MapPack::Sl01), model("small", MapPack::Sl00)};
    d.models[0].mdl.textures = {MdlTexture{"noise", tpl(32, true)}};
    const std::vector<u8> img = map_build(d);
    _FLD_HDR* h = load(img);
    const u32 src0 = get32(img, chunk(img, FLD_CNK_FMDL) + 16);
    _FLD_ENV* f = fld_init2(h, 0);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->mdl->data[0].flag & FMDL_OWN_IMAGE);
    EXPECT_TRUE(vq_is_heap(f->mdl->data[0].addr));
    EXPECT_FALSE(f->mdl->data[1].flag & FMDL_OWN_IMAGE);
    EXPECT_EQ(f->mdl->data[1].addr.get(), reinterpret_cast<u8*>(h) + src0);
    EXPECT_EQ(f->mdl->data[0].gmo->ntex, 1);
    EXPECT_EQ(f->mdl->data[1].gmo->nobj, 1);
    fld_term_free(f);
    frames(2);
  }
}

TEST_F(Fld, FieldLightingClonesEveryLaterPartOfAModelUnlessTheRecordSaysShared) {
  struct Case { s32 opt; s32 rec_flag; bool clone; };
  for (const Case c : {Case{1, 0, true}, Case{1, FMDL_NO_PRELIGHT, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.opt * 100 + c.rec_flag);
    MapDesc d = one_part();
    d.flag = FLD_LIGHTING;
    d.models[0].flag = c.rec_flag;
    d.parts = {part(0), part(0, FOBJ_COMMON), part(0)};
    _FLD_ENV* f = setup(d, c.opt);
    ASSERT_TRUE(f);
    _PS2_MODEL* gmo = f->mdl->data[0].gmo;
    EXPECT_EQ(f->map->obj[0].model.get(), gmo);
    for (int i = 1; i < 3; ++i) {
      _PS2_MODEL* m = f->map->obj[i].model;
      EXPECT_EQ(m != gmo, c.clone) << i;
      EXPECT_EQ((m->flag & MDL_CLONE) != 0, c.clone) << i;
    }
    EXPECT_EQ((f->flag & FLD_LIGHTING) != 0, c.opt == 1);
    if (c.clone) {
      EXPECT_NE(f->map->obj[1].model.get(), f->map->obj[2].model.get());
      EXPECT_TRUE(f->map->obj[1].model->flag & 0x200000);  // a common part keeps its own lighting
      EXPECT_FALSE(f->map->obj[2].model->flag & 0x200000);
    }
    const HeapState before_term = heaps();
    fld_term(f);
    frames(2);
    EXPECT_FALSE(heaps() == before_term);
  }
}

TEST_F(Fld, PrioritiesAndTheFloorTranslucentList) {
  struct Case { s32 pri; s32 want; bool floor; };
  const Case cases[] = {{1000, 0, true}, {5, 80, false}, {1003, 48, true}, {999, 999 * 16, false}, {0, 0, false}};
  MapDesc d = one_part();
  d.parts.clear();
  for (const Case& c : cases) {
    d.parts.push_back(part(0));
    d.parts.back().pri = c.pri;
  }
  _FLD_ENV* f = setup(d);
  ASSERT_TRUE(f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(f->map->obj[i].pri, cases[i].want) << cases[i].pri;
    EXPECT_EQ((f->map->obj[i].flag & FOBJ_FLOOR_TRANS) != 0, cases[i].floor) << cases[i].pri;
    EXPECT_EQ(f->map->obj[i].alpha, 255);
    EXPECT_EQ(f->map->obj[i].scl2[1], 1.0f);
  }
  EXPECT_EQ(f->pri_shift, 999 * 16);
  fld_term(f);
}

TEST_F(Fld, OnlyModelsNamedHWallInSmallLettersHideTheirParts) {
  struct Case { const char* name; bool hides; };
  for (const Case c : {Case{"h_wall01", true}, Case{"h_wall", true}, Case{"H_wall01", false}, Case{"h_wal", false}}) {
    SCOPED_TRACE(c.name);
    ClearHidePlane();
    MapDesc d = one_part();
    d.models[0].name = c.name;
    d.models[0].mdl = box(2);
    _FLD_ENV* f = setup(d);
    ASSERT_TRUE(f);
    EXPECT_EQ((f->map->obj[0].flag & FOBJ_HIDDEN) != 0, c.hides);
    EXPECT_EQ((f->flag & FLD_HIDE_PLANE) != 0, c.hides);
    EXPECT_EQ(g_nhide, c.hides ? 12 : 0);  // a box: six faces of two triangles
    fld_term_free(f);
    EXPECT_EQ(g_nhide, 0);
  }
}

namespace {
// A mesh set of one mesh holding one group, in a buffer of its own.
struct MeshBuf {
  alignas(32) u8 b[512] = {};
  _PS2_MESHSET* set() { return reinterpret_cast<_PS2_MESHSET*>(b); }
  MeshBuf(u8 prim, u16 nprim, u32 nvtx, s32 mesh_size) {
    set()->size = static_cast<s32>(sizeof b);
    set()->nmesh = 1;
    auto* mesh = reinterpret_cast<_PS2_MESH*>(b + 48);
    mesh->mesh_size = mesh_size;
    u8* g = b + 96;  // the first 32-byte boundary after the mesh head
    g[1] = prim;
    store_be16(g + 2, nprim);
    for (u32 i = 0; i < nvtx; ++i) {
      store_bef32(g + 4 + 36 * i, static_cast<f32>(i));
      store_bef32(g + 4 + 36 * i + 4, static_cast<f32>(10 * i));
    }
  }
};
}  // namespace

TEST_F(Fld, HidePlanesFromTriangleAndStripGroupsStopAtTheMeshEnd) {
  struct Case { u8 prim; u16 nprim; u32 nvtx; s32 mesh_size; s32 tris; };
  const Case cases[] = {
      {0x90, 6, 6, 48 + 4 + 6 * 36, 2},    // two triangles
      {0x98, 5, 5, 48 + 4 + 5 * 36, 3},    // a strip of five: three triangles
      {0x90, 900, 6, 48 + 4 + 6 * 36, 2},  // a count past the mesh: only what lies inside
      {0x98, 900, 5, 48 + 4 + 5 * 36, 3},
      {0x90, 7, 7, 48 + 4 + 7 * 36, 2},    // a partial triangle is not made
      {0xA0, 3, 3, 48 + 4 + 3 * 36, 0},    // another kind ends the mesh
  };
  for (const Case& c : cases) {
    ClearHidePlane();
    MeshBuf m(c.prim, c.nprim, c.nvtx, c.mesh_size);
    PushMatrix();
    UnitCurMatrix();
    fld_create_hide_plane(nullptr, m.set());
    PopMatrix();
    EXPECT_EQ(g_nhide, c.tris) << int(c.prim) << " " << c.nprim;
    if (c.prim == 0x98 && c.tris == 3) {
      EXPECT_EQ(g_hide[0].pos[0][0], 0.0f);
      EXPECT_EQ(g_hide[1].pos[0][0], 3.0f);  // the second turned round: 3, 2, 1
      EXPECT_EQ(g_hide[1].pos[2][0], 1.0f);
      EXPECT_EQ(g_hide[2].pos[0][0], 2.0f);
      EXPECT_EQ(g_hide[1].pos[0][1], 30.0f);
    }
  }
  ClearHidePlane();
}

TEST_F(Fld, WallIdsAndAnglesOfParts) {
  struct Case { s32 uid; s32 common; f32 rot_y; s32 id; u16 angle; };
  const f32 nan = std::nanf("");
  const Case cases[] = {
      {7, 0, 0, 0x800C, 0},
      {0, 0, 0, 13, 0},
      {0, 5, 0, 0x800C, 0},
      {0, 0, -1.5707964f, 13, static_cast<u16>(-16384)},
      {0, 0, 1.0e30f, 13, 0xFFFF},  // saturated
      {0, 0, nan, 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rot_y);
    g_atb_hd_kab = nullptr;
    MapDesc d = one_part();
    d.models.push_back(model("walled"));
    d.models[1].common_id = c.common;
    d.models[1].walls = {_ATB_KAB{-5, 0, 5, 0, 0, -10, 0, 0}};
    d.parts.clear();
    for (int i = 0; i < 13; ++i) d.parts.push_back(part(0));
    d.parts[12].mdl_id = 1;
    d.parts[12].uid = c.uid;
    d.parts[12].rot[1] = c.rot_y;
    d.parts[12].pos[0] = 100;
    _FLD_ENV* f = setup(d);
    ASSERT_TRUE(f);
    fld_atb_set(f);
    ASSERT_NE(g_atb_hd_kab, nullptr);
    EXPECT_EQ(g_atb_hd_kab->id, c.id);
    EXPECT_EQ(g_atb_hd_kab->next.get(), nullptr);
    EXPECT_EQ(g_atb_hd_kab->p_kab[0].angle, c.angle);
    if (c.rot_y == -1.5707964f) {
      // (x, z) turns by -90 degrees about y: (-5, 0) -> (100, -5).
      EXPECT_NEAR(g_atb_hd_kab->p_kab[0].x0, 100.0f, 1e-3f);
      EXPECT_NEAR(g_atb_hd_kab->p_kab[0].z0, -5.0f, 1e-3f);
    }
    EXPECT_EQ(fld_get_common_uid(f, c.id), c.uid);
    fld_atb_del(f);
    EXPECT_EQ(g_atb_hd_kab, nullptr);
    fld_term(f);
  }
}

// Walls placed under the field's matrix: the part's placement (here 100
// along x, turned -90 degrees) first, then the field's (1000 along x); by
// default the field's matrix is left out. Hiding a part by name keeps its
// walls; hiding it with its walls takes them away and showing it so puts
// them back.
TEST_F(Fld, WallsUnderTheFieldsMatrixAndHidingWithOrWithoutThem) {
  MapDesc d = one_part();
  d.models.push_back(model("walled"));
  d.models[1].walls = {_ATB_KAB{-5, 0, 5, 0, 0, -10, 0, 0}};
  d.parts[0].mdl_id = 1;
  d.parts[0].rot[1] = -1.5707964f;
  d.parts[0].pos[0] = 100;
  for (s32 under : {0, 1}) {
    SCOPED_TRACE(under);
    g_atb_hd_kab = nullptr;
    _FLD_ENV* f = setup(d);
    ASSERT_TRUE(f);
    f->mtx[0][3] = 1000.0f;
    fld_atb_set2(f, under);
    ASSERT_NE(g_atb_hd_kab, nullptr);
    EXPECT_NEAR(g_atb_hd_kab->p_kab[0].x0, under ? 1100.0f : 100.0f, 1e-3f);
    EXPECT_NEAR(g_atb_hd_kab->p_kab[0].z0, -5.0f, 1e-3f);
    fld_atb_del(f);
    fld_create_common_wall(f, &f->map->obj[0], under);
    ASSERT_NE(g_atb_hd_kab, nullptr);
    EXPECT_NEAR(g_atb_hd_kab->p_kab[0].x0, under ? 1100.0f : 100.0f, 1e-3f);
    fld_atb_del(f);
    fld_term(f);
  }
  g_atb_hd_kab = nullptr;
  _FLD_ENV* f = setup(d);
  fld_atb_set(f);
  fld_obj_disp_by_name(f, "walled", 0);
  EXPECT_TRUE(f->map->obj[0].flag & FOBJ_HIDDEN);
  EXPECT_NE(g_atb_hd_kab, nullptr);
  fld_obj_disp_by_name(f, "walled", 1);
  fld_obj_disp_and_atb_by_name(f, "walled", 0);
  EXPECT_TRUE(f->map->obj[0].flag & FOBJ_HIDDEN);
  EXPECT_EQ(g_atb_hd_kab, nullptr);
  fld_obj_disp_and_atb_by_name(f, "walled", 1);
  EXPECT_FALSE(f->map->obj[0].flag & FOBJ_HIDDEN);
  ASSERT_NE(g_atb_hd_kab, nullptr);
  EXPECT_NEAR(g_atb_hd_kab->p_kab[0].x0, 100.0f, 1e-3f);
  fld_atb_del(f);
  fld_term(f);
}

// Set-up places a part turned about y, then x, then z.
TEST_F(Fld, SetUpTurnsAPartAboutYThenXThenZ) {
  const f32 r[3] = {0.5f, 1.0f, 0.3f};
  MapDesc d = one_part();
  for (int i = 0; i < 3; ++i) d.parts[0].rot[i] = r[i];
  _FLD_ENV* f = setup(d);
  ASSERT_TRUE(f);
  f32 want[3][3];
  rot_yxz(r, want);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(f->map->obj[0].mtx[i][j], want[i][j], 1e-4f) << i << j;
  fld_term(f);
}

TEST_F(Fld, TheTextureTableStopsAtAModelWithTexturesOfItsOwn) {
  MapDesc d = one_part();
  d.models = {model("a"), model("own"), model("b")};
  for (MapModel& m : d.models) m.mdl = box(3, 0);
  d.models[1].mdl.textures = {MdlTexture{"t", tpl(8, false)}};
  d.models[1].mdl.field_textures = false;
  d.tex = {MapTexture{tpl(8, false), MapPack::Plain}};
  d.tex_tbl = {_FLD_TEX_TBL_DATA{0, 0, 0, 0}, _FLD_TEX_TBL_DATA{0, 0, 1, 0}, _FLD_TEX_TBL_DATA{0, 0, 2, 0}};
  _FLD_ENV* f = setup(d);
  ASSERT_TRUE(f);
  _PS2_MODEL* a = f->mdl->data[0].gmo;
  _PS2_MODEL* b = f->mdl->data[2].gmo;
  EXPECT_EQ(a->ntex, 1);  // raised before the stop
  EXPECT_EQ(b->ntex, 0);
  EXPECT_EQ(a->tex_list, nullptr);
  EXPECT_EQ(a->texture, nullptr);
  fld_term(f);
  // Without the model of its own the table binds both.
  d.tex_tbl.erase(d.tex_tbl.begin() + 1);
  f = setup(d);
  ASSERT_TRUE(f);
  for (int i : {0, 2}) {
    _PS2_MODEL* m = f->mdl->data[i].gmo;
    ASSERT_NE(m->tex_list, nullptr) << i;
    EXPECT_NE(m->mtl[0][0].tex.get(), nullptr) << i;
    EXPECT_EQ(m->texture, nullptr) << i;
  }
  EXPECT_NE(f->mdl->data[1].gmo->texture, nullptr);  // its own pack, untouched
  fld_term(f);
}

TEST_F(Fld, CameraTracksKeepTheirRestoreValuesPartMovesRecomputeThem) {
  MapDesc d = one_part();
  MapTrack t = track(40);
  t.start_delay = 5;
  t.repeat_num = 3;
  t.restore_start_delay = 11;
  t.restore_repeat_num = 12;
  d.emv = std::vector<MapTrack>{t};
  t.repeat_num = -2;
  d.pmv = std::vector<MapTrack>{t};
  _FLD_ENV* f = setup(d);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->emv->emv_mot[0]->_start_delay, 11);
  EXPECT_EQ(f->emv->emv_mot[0]->_repeat_num, 12);
  EXPECT_EQ(f->pmv->pmv_mot[0]->_start_delay, 5);
  EXPECT_EQ(f->pmv->pmv_mot[0]->_repeat_num, -2);  // sign-extended
  fld_term(f);
}

TEST_F(Fld, CommonModelsAreLookedUpByNameInThePack) {
  MapDesc d = one_part();
  d.models = {model("ytobira01c"), model("nowhere")};
  d.parts = {part(0, FOBJ_COMMON), part(1, FOBJ_COMMON), part(0)};
  // No pack: common id 0.
  _FLD_ENV* f = setup(d);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->map->obj[0].common_id, 0);
  fld_term(f);
  const std::vector<u8> pack = common_pack_sample();
  g_common_mdl = _vq_malloc(static_cast<u32>(pack.size()));
  std::memcpy(g_common_mdl, pack.data(), pack.size());
  g_common_mdl_size = static_cast<u32>(pack.size());
  f = setup(d);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->map->obj[0].common_id, kCommonDoorR);
  EXPECT_EQ(f->mdl->data[0].common_id, kCommonDoorR);
  EXPECT_EQ(f->map->obj[1].common_id, 0);
  EXPECT_EQ(f->map->obj[2].common_id, 0);  // not a common part
  EXPECT_EQ(fld_get_common_id(f, 0x8000), kCommonDoorR);
  EXPECT_EQ(fld_get_common_id(f, 3), 0);  // past the parts
  EXPECT_EQ(fld_get_common_uid(f, 0x7FFF), 0);
  fld_term(f);
}

TEST_F(Fld, EveryOperationAcceptsANullField) {
  EXPECT_EQ(fld_init2(nullptr, 1), nullptr);
  fld_term(nullptr);
  fld_term_free(nullptr);
  fld_atb_set(nullptr);
  fld_atb_set2(nullptr, 1);
  fld_atb_del(nullptr);
  fld_delete_atb(nullptr);
  fld_create_common_wall(nullptr, nullptr, 0);
  fld_create_hide_plane(nullptr, nullptr);
  EXPECT_EQ(fld_get_common_id(nullptr, 1), 0);
  EXPECT_EQ(fld_get_common_uid(nullptr, 1), 0);
}

TEST_F(Fld, FreeingGivesEveryBlockBackTwoFramesLater) {
  const HeapState before = heaps();
  MapDesc d = every_chunk();
  d.flag |= FLD_LIGHTING | FLD_HIDE_PLANE;
  d.parts.push_back(part(1));
  d.tex = {MapTexture{tpl(8, true), MapPack::Sl00}, MapTexture{tpl(8, false), MapPack::Plain}};
  _FLD_ENV* f = setup(d, 1);
  ASSERT_TRUE(f);
  fld_term_free(f);
  frames(1);
  EXPECT_FALSE(heaps() == before);
  frames(1);
  EXPECT_TRUE(heaps() == before);
}

TEST_F(Fld, AHeapTooSmallGivesNoFieldAndKeepsNothing) {
  const std::vector<u8> img = map_build(every_chunk());
  // Room for the image and then growing amounts: each set-up gives a field
  // or null, and a null leaves the heaps as they were once the delayed
  // frees have run.
  int refused = 0, made = 0;
  for (u32 room = 0; room <= 1024 * 1024; room = room * 3 / 2 + 1024) {
    auto* h = static_cast<_FLD_HDR*>(_vq_malloc(static_cast<u32>(img.size())));
    ASSERT_NE(h, nullptr);
    std::memcpy(h, img.data(), img.size());
    vq_heap_info(gCurHeap);
    void* filler = gCurHeap->free_max > room ? _vq_malloc(gCurHeap->free_max - room) : nullptr;
    const HeapState before = heaps();
    _FLD_ENV* f = fld_init2(h, 0);
    (f ? made : refused) += 1;
    if (f) fld_term(f);
    frames(2);
    EXPECT_TRUE(heaps() == before) << room;
    if (filler) _vq_free(filler);
    _vq_free(h);
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(made, 0);
}

// The sample field's follow-camera values and spare values as the disc has
// them; setting the follow camera on it frees the turning (spare value 3 is
// 0) and keeps the rest.
TEST_F(Fld, TheSampleFieldCarriesItsCameraAndSpareValues) {
  _FLD_ENV* f = setup(map_sample_t01());
  ASSERT_NE(f, nullptr) << last_dev_line();
  ASSERT_NE(f->etc, nullptr);
  EXPECT_EQ(f->etc->fov, 35.0f);
  EXPECT_EQ(f->etc->height, 70.0f);
  EXPECT_EQ(f->etc->dist, 90.0f);
  EXPECT_EQ(f->etc->limit_l, 90.0f);
  EXPECT_EQ(f->etc->limit_r, 90.0f);
  EXPECT_EQ(f->etc->limit_u, 40.0f);
  EXPECT_EQ(fld_get_yobi(f, 1), 2.5f);
  EXPECT_EQ(fld_get_yobi(f, 3), 0.0f);
  EXPECT_EQ(fld_get_yobi(f, 4), 300.0f);
  _FLD_SLOT slot{};
  slot.fld = f;
  slot.proc = 2;
  CurrentFld = &slot;
  _OBJECT obj{};
  trace_camera_set(&obj);
  EXPECT_EQ(f->etc->limit_l, 0.0f);
  EXPECT_EQ(f->etc->limit_r, 0.0f);
  EXPECT_EQ(f->etc->dist, 90.0f);
  EXPECT_EQ(CurrentCamera->fov, 35.0f);
  CurrentFld = nullptr;
  CurrentCamera = nullptr;
}
