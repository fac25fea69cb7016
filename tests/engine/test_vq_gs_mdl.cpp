// compiled alone: names at file scope that other tests of this folder use too
// Model data: the writer's packs read back, the name table, damage morphs,
// morph blending, clones, translucency marks and release.
#include <filesystem>
#include "engine/vq_fs.h"
#include "engine/vq_mot.h"
#include "engine/vq_tex.h"
#include "test_vq_gs_mdl_fixture.h"
#include "tools/disc/models.h"
#include "tools/lib/disc_writer.h"

using namespace mdltest;

namespace {
_PS2_OBJ* obj(_PS2_MODEL* m, int i) { return m->root_obj + i; }

// Three rigid boxes with morphs on the first box's vertex 0.
MdlDesc morphing(std::vector<MdlMorph> morphs) {
  MdlDesc d = two_boxes();
  d.morphs = std::move(morphs);
  return d;
}
MdlMorph target(const char* name, f32 weight, f32 x, f32 y, f32 z) {
  return MdlMorph{name, 0, weight, {MdlMorphVertex{0, 0, 0, {x, y, z}, {0, 1, 0}}}};
}
}  // namespace

TEST_F(MdlTest, TheDiscCharacterReadsBackAsDescribed) {
  u8* pack = load(mdl_build(disc_character_model()));
  _PS2_MODEL* m = InitModelData(pack);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->version, 1);
  EXPECT_EQ(m->arc, pack);
  EXPECT_EQ(m->nobj, 6);
  EXPECT_EQ(m->nmtl, 4);
  EXPECT_EQ(m->nmset, 3);
  EXPECT_EQ(m->ntex, 1);
  EXPECT_EQ(m->nmorph, 3);
  EXPECT_STREQ(m->name, "m031");
  EXPECT_EQ(m->flag & (0x68 | MDL_NAME_CRC | MDL_HAS_TRANS), 0x68 | MDL_NAME_CRC | MDL_HAS_TRANS);
  EXPECT_EQ(m->scl[0], 1.0f);
  EXPECT_NE(m->base_mtx, nullptr);
  // The tree: root -> Frame_turn1 -> Frame_turn2 -> head; body and glow beside Frame_turn1.
  EXPECT_EQ(obj(m, 0)->child.get(), obj(m, 1));
  EXPECT_EQ(obj(m, 1)->sibling.get(), obj(m, 3));
  EXPECT_EQ(obj(m, 3)->sibling.get(), obj(m, 5));
  EXPECT_EQ(obj(m, 2)->child.get(), obj(m, 4));
  EXPECT_STREQ(obj(m, 2)->name, "Frame_turn2");
  EXPECT_EQ(obj(m, 2)->pos[1], -50.0f);
  EXPECT_EQ(obj(m, 1)->flag & (OBJ_BASE_MTX | OBJ_MESHSET), OBJ_BASE_MTX);
  EXPECT_EQ(obj(m, 3)->flag & (OBJ_SKIN | OBJ_MESHSET), OBJ_SKIN | OBJ_MESHSET);
  EXPECT_EQ(obj(m, 0)->meshset.get(), nullptr);
  for (const char* n : {"root", "Frame_turn1", "Frame_turn2", "body", "head", "glow"})
    EXPECT_STREQ(obj(m, GetModelObjID(m, n))->name, n);
  EXPECT_EQ(GetModelObjID(m, "Frame_turn3"), -1);
  // Materials: opaque, translucent by opacity, additive (translucent, no fog), textured.
  EXPECT_EQ(m->mtl[0], m->mtl[1]);
  EXPECT_EQ(m->mtl[0][0].flag & MTL_TRANS, 0);
  EXPECT_EQ(m->mtl[0][1].flag & MTL_TRANS, MTL_TRANS);
  EXPECT_EQ(m->mtl[0][2].flag & (MTL_TRANS | MTL_NO_FOG), MTL_TRANS | MTL_NO_FOG);
  ASSERT_NE(m->mtl[0][3].tex.get(), nullptr);
  EXPECT_EQ(m->mtl[0][3].tex.get(), ModelGetTextureAddr(m, 0));
  EXPECT_EQ(TexGetImageNum(m->mtl[0][3].tex), 3);
  EXPECT_EQ(m->mtl[0][0].tex.get(), nullptr);
  // The skinned body's set holds the translucent cloak; the head's does not.
  EXPECT_EQ(obj(m, 3)->meshset->flag & MSET_TRANS, MSET_TRANS);
  EXPECT_EQ(obj(m, 4)->meshset->flag & MSET_TRANS, 0);
  EXPECT_EQ(obj(m, 3)->meshset->nmesh, 2);
  ASSERT_NE(obj(m, 3)->dma_data.get(), nullptr);
  const auto* mesh = reinterpret_cast<const _PS2_MESH*>(obj(m, 3)->meshset.get() + 1);
  EXPECT_EQ(mesh->nweight, 2);
  EXPECT_EQ(mesh->mtx_id[0], 1);
  EXPECT_EQ(mesh->mtx_id[1], 2);
  // Base matrix of Frame_turn2 undoes its pose: its translation is +50 in y.
  EXPECT_FLOAT_EQ(m->base_mtx[2][1][3], 50.0f);
  EXPECT_STREQ(m->morph[0]->name, "d.01");
  EXPECT_STREQ(m->morph[1]->name, "d.02");
  EXPECT_STREQ(m->morph[2]->name, "m.01");
  EXPECT_EQ(m->morph[2]->flag & MORPH_DAMAGE, 0);
  // Its own motion (entry 2): the talk, prepared, keying the mouth morph.
  ASSERT_NE(m->motion, nullptr);
  EXPECT_TRUE(motion_prepared(m->motion)) << last_dev_line();
  EXPECT_EQ(m->motion->nobj, 6);
  EXPECT_EQ(m->motion->flag & MOT_MORPH, MOT_MORPH);
  EXPECT_EQ(m->motion->morph_mot->morph_idx, 2);
  // The header's box holds the head's top (y -120 - 20).
  EXPECT_FLOAT_EQ(m->bbox.min[1], -140.0f);
  EXPECT_EQ(m->bbox_real.min[1], m->bbox.min[1]);
  // The initialised mark, in the file's order.
  u8* s = pack + load_le32(pack + 8);
  EXPECT_EQ(load_be32(s + 8) & HDR_FLAG_INITIALISED, u32(HDR_FLAG_INITIALISED));
  EXPECT_EQ(load_be16(s + 12), 1);
}

// The pack on the disc is the one a fresh run of the writer makes, byte for byte.
TEST(MdlWriter, DiscFilesAreByteIdenticalAcrossRuns) {
  const std::filesystem::path disc = GH_DISC_DIR;
  EXPECT_EQ(read_whole_file(disc / "map/001/001.mdl"), mdl_build(disc_prop_model()));
  const std::vector<u8> btl = read_whole_file(disc / "btl/1031.btl");
  const std::vector<u8> mdl = mdl_build(disc_character_model());
  ASSERT_GE(btl.size(), 16u);
  const u32 off = load_le32(&btl[8]), size = load_le32(&btl[12]);
  ASSERT_EQ(size, mdl.size());
  EXPECT_TRUE(std::equal(mdl.begin(), mdl.end(), btl.begin() + off));
}

TEST_F(MdlTest, ThePropHasVertexColoursAndLinksItsPost) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(disc_prop_model())));
  ASSERT_EQ(m->version, 1);
  EXPECT_EQ(m->nobj, 2);
  EXPECT_EQ(m->mtl[0][0].flag & MTL_VTX_COLOR, MTL_VTX_COLOR);
  EXPECT_EQ(m->tex_list, nullptr);
  EXPECT_EQ(obj(m, 0)->child.get(), obj(m, 1));
  // A format-2 display list: no-operation, triangles in format 2, 36 vertices.
  const auto* ms = obj(m, 0)->meshset.get();
  const auto* mesh = reinterpret_cast<const _PS2_MESH*>(ms + 1);
  const u8* dl = from_addr32<const u8>(GH_ALIGN_UP(addr32(mesh) + 48, 32u));
  EXPECT_EQ(dl[0], 0x00);
  EXPECT_EQ(dl[1], 0x92);
  EXPECT_EQ(load_be16(dl + 2), 36);
  EXPECT_EQ(mesh->dma_size * 32u, GH_ALIGN_UP(4u + 36u * 36u, 32u));
  EXPECT_EQ(dl[4 + 24], 150);  // the first vertex's red
}

TEST_F(MdlTest, WithoutANameTableEveryNameIsMinusOne) {
  std::vector<u8> s = mdl_build_stream(two_boxes());
  store_be32(&s[chunk(s, MDL_CNK_NAME_CRC)], 0x5A5A5A5A);  // an unknown chunk, skipped
  _PS2_MODEL* m = InitModelData(load(pack_of(s)));
  ASSERT_EQ(m->version, 1);
  EXPECT_EQ(m->flag & MDL_NAME_CRC, 0);
  EXPECT_EQ(GetModelObjID(m, "a"), -1);
  EXPECT_EQ(GetModelObjID(m, "b"), -1);
}

// Header flags join the model's, but not the marks of what a model owns or
// has: a file cannot make its model a clone or claim a name table it lacks.
TEST_F(MdlTest, TheHeaderCannotClaimOwnershipMarks) {
  MdlDesc d = two_boxes();
  d.header_flag = MDL_NAME_CRC | MDL_CLONE | MDL_OWN_TEX | MDL_SHADOW | MDL_OWN_MESHSET | MDL_NO_AMBIENT;
  std::vector<u8> s = mdl_build_stream(d);
  store_be32(&s[chunk(s, MDL_CNK_NAME_CRC)], 0x5A5A5A5A);  // no name table
  u8* pack = load(pack_of(s));
  _PS2_MODEL* m = InitModelData(pack);
  ASSERT_EQ(m->version, 1);
  EXPECT_EQ(m->flag & (MDL_NAME_CRC | MDL_CLONE | MDL_OWN_TEX | MDL_SHADOW | MDL_OWN_MESHSET), 0);
  EXPECT_EQ(m->flag & MDL_NO_AMBIENT, MDL_NO_AMBIENT);
  EXPECT_EQ(GetModelObjID(m, "a"), -1);
  FreeModelData(m);  // not a clone: the pack goes too
  EXPECT_EQ(block_of(pack)->attr & VQ_ATTR_DELAY, u32(VQ_ATTR_DELAY));
}

// The halving search over pairs sorted by signed hash: the table -5, 3, 9 with
// ids 2, 0, 1, shifted so that the name looked up hashes to 3 (found: 0) or
// to 10 (not found: -1).
TEST_F(MdlTest, NameTableSearch) {
  MdlDesc d = two_boxes();
  d.objects.push_back(d.objects[1]);
  d.objects[2].name = "c";
  _PS2_MODEL* m = InitModelData(load(mdl_build(d)));
  ASSERT_EQ(m->nobj, 3);
  const s32 ids[3] = {2, 0, 1}, crcs[3] = {-5, 3, 9};
  struct Case {
    const char* name;
    s32 hash_as;  // the table value the name's hash stands for
    s32 want;
  } cases[] = {{"a", 3, 0}, {"b", 10, -1}, {"c", -5, 2}, {"a", 9, 1}, {"b", -6, -1}};
  for (const Case& c : cases) {
    const u32 shift = calc_crc_code(c.name) - u32(c.hash_as);
    for (int i = 0; i < 3; ++i) m->name_crc[i] = {s32(u32(crcs[i]) + shift), ids[i]};
    EXPECT_EQ(GetModelObjID(m, c.name), c.want) << c.name << " as " << c.hash_as;
  }
}

TEST_F(MdlTest, DamageMorphsSelectOneAndClear) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(morphing(
      {target("d.01", 0, 1, 1, 1), target("d.02", 0, 2, 2, 2), target("d.03", 0.25f, 3, 3, 3)}))));
  ASSERT_EQ(m->nmorph, 3);
  SetDamageModel(m, 3);
  EXPECT_EQ(m->morph[0]->weight, 0.0f);
  EXPECT_EQ(m->morph[1]->weight, 0.0f);
  EXPECT_EQ(m->morph[2]->weight, 1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m->morph[i]->flag & MORPH_DAMAGE, MORPH_DAMAGE);
  EXPECT_EQ(m->flag & MDL_DAMAGE, MDL_DAMAGE);
  SetDamageModel(m, 0);
  EXPECT_EQ(m->flag & MDL_DAMAGE, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m->morph[i]->weight, 0.0f);
  SetDamageModel(m, 9);
  EXPECT_EQ(m->flag & MDL_DAMAGE, 0);
}

// Two targets at 0.5 on one vertex blend one after the other, and every
// vertex sharing the base position and normal follows.
TEST_F(MdlTest, TwoHalfTargetsComposeExactly) {
  const f32 v1[3] = {4.5f, -3.25f, 7.0f}, v2[3] = {-1.0f, 9.0f, 0.125f};
  _PS2_MODEL* m = InitModelData(load(mdl_build(morphing(
      {target("m1", 0.5f, v1[0], v1[1], v1[2]), target("m2", 0.5f, v2[0], v2[1], v2[2])}))));
  ASSERT_EQ(m->nmorph_ref, 1);
  _PS2_MORPH_REF* r = m->morph_ref;
  ASSERT_GE(r->nref, 2);  // the corner is in both triangles of its face
  const f32 p[3] = {r->vx, r->vy, r->vz};
  m->flag |= MDL_MORPH_CHANGED;
  ResetMorph(m);
  CalcMorphWeight(m);
  for (u32 k = 0; k < r->nref; ++k)
    for (int i = 0; i < 3; ++i) {
      const f32 t = p[i] + 0.5f * (v1[i] - p[i]);
      EXPECT_EQ(load_bef32(morph_ref_targets(r)[k] + 4 * i), t + 0.5f * (v2[i] - t)) << k << "," << i;
    }
  // Without a change mark nothing is applied: the base comes back.
  m->flag &= ~MDL_MORPH_CHANGED;
  ResetMorph(m);
  CalcMorphWeight(m);
  for (u32 k = 0; k < r->nref; ++k) EXPECT_EQ(load_bef32(morph_ref_targets(r)[k]), p[0]);
}

TEST_F(MdlTest, AClonesCloneHasTheFirstModelAsSourceAndOwnsItsWeights) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(disc_character_model())));
  const s32 ref0 = m->tex_list->ref;
  _PS2_MODEL* c1 = CreateCloneModel(m, 0x3);
  _PS2_MODEL* c2 = CreateCloneModel(c1, 0);
  ASSERT_NE(c1, nullptr);
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c1->org_mdl, m);
  EXPECT_EQ(c2->org_mdl, m);
  EXPECT_EQ(c1->flag & (MDL_CLONE | MDL_OWN_MESHSET), MDL_CLONE | MDL_OWN_MESHSET);
  EXPECT_EQ(c2->flag & (MDL_CLONE | MDL_OWN_MESHSET), MDL_CLONE);
  EXPECT_EQ(m->tex_list->ref, ref0 + 2);
  EXPECT_NE(c1->root_obj, m->root_obj);
  EXPECT_EQ(c1->root_obj[0].child.get(), c1->root_obj + 1);
  EXPECT_NE(c1->root_obj[3].meshset.get(), m->root_obj[3].meshset.get());
  EXPECT_EQ(c2->root_obj[3].meshset.get(), m->root_obj[3].meshset.get());
  EXPECT_NE(c1->mtl[0], c1->mtl[1]);
  EXPECT_NE(c1->mtl[0], m->mtl[0]);
  EXPECT_EQ(c1->mtl[0][1].flag, m->mtl[0][1].flag);
  SetDamageModel(c2, 2);
  EXPECT_EQ(c2->morph[1]->weight, 1.0f);
  EXPECT_EQ(m->morph[1]->weight, 0.0f);
  EXPECT_EQ(c2->morph[1]->vtx.get(), m->morph[1]->vtx.get());
  EXPECT_EQ(FreeModelWork(c2), 1);
  DeleteCloneModel(c1);
  EXPECT_EQ(FreeModelWork(m), 0);
}

// A clone copies no shadow model, so releasing it leaves its source's alone.
TEST_F(MdlTest, ReleasingACloneLeavesItsSourcesShadowModel) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  _PS2_MODEL* shadow = CreateCloneModel(InitModelData(load(mdl_build(two_boxes()))), 0);
  ASSERT_TRUE(m && shadow);
  m->shadow_mdl = shadow;
  m->flag |= MDL_SHADOW;
  DeleteCloneModel(CreateCloneModel(m, 0));
  EXPECT_EQ(shadow->flag & MDL_CLONE, MDL_CLONE) << "the source's shadow model was released with the clone";
  EXPECT_EQ(FreeModelWork(m), 0);
  EXPECT_EQ(shadow->flag, 0) << "the source releases its own shadow model";
}

TEST_F(MdlTest, OpacityHalfMarksMaterialMeshSetAndModel) {
  MdlDesc d = two_boxes();
  d.materials[1].ambient[3] = 0.5f;
  _PS2_MODEL* m = InitModelData(load(mdl_build(d)));
  EXPECT_EQ(m->mtl[0][1].flag & MTL_TRANS, MTL_TRANS);
  EXPECT_EQ(m->mtl[0][0].flag & MTL_TRANS, 0);
  EXPECT_EQ(obj(m, 1)->meshset->flag & MSET_TRANS, MSET_TRANS);
  EXPECT_EQ(obj(m, 0)->meshset->flag & MSET_TRANS, 0);
  EXPECT_EQ(m->flag & MDL_HAS_TRANS, MDL_HAS_TRANS);
  // An opaque material whose file flags claim translucency is opaque.
  MdlDesc o = two_boxes();
  o.materials[1].flag = MTL_TRANS;
  _PS2_MODEL* m2 = InitModelData(load(mdl_build(o)));
  EXPECT_EQ(m2->mtl[0][1].flag & MTL_TRANS, 0);
  EXPECT_EQ(obj(m2, 1)->meshset->flag & MSET_TRANS, 0);
  EXPECT_EQ(m2->flag & MDL_HAS_TRANS, 0);
}

TEST_F(MdlTest, ATextureIndexOutsideTheTableGivesNoTexture) {
  MdlDesc d = disc_character_model();
  std::vector<u8> pack = mdl_build(d);
  u8* s = pack.data() + load_le32(&pack[8]);
  const std::vector<u8> stream(s, s + load_le32(&pack[12]));
  store_be16(s + material(stream, 3) + 260, 1);  // the table holds texture 0 only
  store_be16(s + material(stream, 0) + 260, u16(-7));
  _PS2_MODEL* m = InitModelData(load(pack));
  ASSERT_EQ(m->version, 1);
  EXPECT_EQ(m->mtl[0][3].tex.get(), nullptr);
  EXPECT_EQ(m->mtl[0][0].tex.get(), nullptr);
  EXPECT_EQ(ModelGetTextureAddr(m, 1), nullptr);
  EXPECT_EQ(ModelGetTextureAddr(m, -1), nullptr);
  ASSERT_NE(ModelGetTextureAddr(m, 0), nullptr);
  FreeModelTexture(m);
  EXPECT_EQ(m->tex_list, nullptr);
  EXPECT_EQ(ModelGetTextureAddr(m, 0), nullptr);
}

TEST(MdlLayout, DescriptionsAreSound) {
  for (const Layout* l : {&kMdlObjLayout, &kMdlMeshsetLayout, &kMdlMeshLayout, &kMdlMaterialLayout,
                          &kMdlMorphLayout, &kMdlMorphVtxLayout, &kMdlMorphRefLayout})
    EXPECT_EQ(layout_check(*l), nullptr) << l->name;
  EXPECT_EQ(kMdlObjLayout.size, 192u);
  EXPECT_EQ(kMdlMaterialLayout.size, 272u);
  EXPECT_EQ(kMdlMeshsetLayout.size, 48u);
  EXPECT_EQ(kMdlMeshLayout.size, 48u);
  EXPECT_EQ(kMdlMorphLayout.size, 16u);
  EXPECT_EQ(kMdlMorphVtxLayout.size, 32u);
  EXPECT_EQ(kMdlMorphRefLayout.size, 28u);
  EXPECT_EQ(layout_find(kMdlMaterialLayout, "tex_id")->offset, 260u);
  EXPECT_EQ(layout_find(kMdlObjLayout, "sibling")->offset, 164u);
  EXPECT_EQ(morph_ref_bytes(1), 32u);
  EXPECT_EQ(morph_ref_bytes(5), 48u);
}

// A pack prepared once is refused the second time: the empty model owns only
// its heap, so freeing it leaves the pack and the first model alone.
TEST_F(MdlTest, ASecondInitGivesAnEmptyModelThatFreesOnlyItsHeap) {
  u8* pack = load(mdl_build(disc_character_model()));
  _PS2_MODEL* first = InitModelData(pack);
  _PS2_MODEL* again = InitModelData(pack);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(last_dev_line().find("model data init again"), std::string::npos);
  EXPECT_EQ(again->version, 1);
  EXPECT_EQ(again->nobj, 0);
  EXPECT_EQ(again->root_obj, nullptr);
  EXPECT_EQ(again->arc, nullptr);
  const s32 waiting = vq_get_delay_free_count();
  FreeModelData(again);
  EXPECT_EQ(vq_get_delay_free_count(), waiting + 1);  // its heap only
  EXPECT_EQ(block_of(pack)->attr, 0u);
  EXPECT_EQ(GetModelObjID(first, "head"), 4);
  FreeModelData(first);
  EXPECT_EQ(block_of(pack)->attr & VQ_ATTR_DELAY, u32(VQ_ATTR_DELAY));
}
