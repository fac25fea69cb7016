// The field draw pass on the recorded lists: far-clip and near-camera fades,
// culling, order, priorities and lists; field and player lights and fog.
#include <cmath>
#include "engine/vq_disp.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_lgt.h"
#include "fld_run_fixture.h"
#include "rot_yxz.h"

using namespace fldtest;

namespace {
// One box of half size 1 about the origin.
std::vector<u8> box_model() {
  MdlDesc d;
  d.name = "box";
  d.materials = {MdlMaterial{}};
  MdlObject a;
  a.name = "a";
  const f32 half[3] = {1, 1, 1};
  a.meshes = {mdl_box(half, 0)};
  d.objects = {a};
  return mdl_build(d);
}

// The cur pointer is one past the last entry written, so an unused tail of the list is not
// searched.
bool in_list(_PRIM_LIST* l, u32 z) {
  for (_PRIM_ENTRY* e = l->top; e < l->cur; ++e)
    if (e->z == z) return true;
  return false;
}

// Each entry holds a 32-bit address, so the packet pointer is narrowed before comparing. A null
// packet never matches, even if an entry's address is 0.
bool light_listed(_PRIM_LIST* l) {
  for (_PRIM_ENTRY* e = l->top; e < l->cur; ++e)
    if (gLightPacketData && e->addr == addr32(gLightPacketData)) return true;
  return false;
}

class FldDraw : public FldRun {
 protected:
  // The base set-up has to come first, because loading the model takes a heap block. The box
  // reaching exactly 1 from its origin is checked here since the fade distances below depend on
  // it.
  void SetUp() override {
    FldRun::SetUp();
    model = InitModelData(load(box_model()));
    ASSERT_EQ(model->bbox.max[0], 1.0f);
  }
  // A field of n parts of the box, placed at the given x (z 0).
  _FLD_ENV* parts(std::vector<f32> x) {
    // Each part gets the same loaded model directly, so the tests control placement alone.
    _FLD_ENV* f = field(s32(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      f->map->obj[i].model = model;
      f->map->obj[i].pos[0] = x[i];
    }
    return f;
  }
  // The record hangs on model entry 0 and not on a part, so one call sets the fade limits for the
  // parts that use that model.
  _FLD_MDL_EXT* ext(_FLD_ENV* f, f32 max, f32 range, f32 alpha) {
    auto* e = zalloc<_FLD_MDL_EXT>(sizeof(_FLD_MDL_EXT));
    *e = _FLD_MDL_EXT{max, range, alpha, 0};
    f->mdl->data[0].ext = e;
    return e;
  }
  _PS2_MODEL* model = nullptr;
};
}  // namespace

TEST_F(FldDraw, FarClipFadesTheLastThirtyUnitsAndCullsBeyond) {
  _FLD_ENV* f = parts({80, 101, 60});
  // The fade is measured to the part's position. At 80 it is (100 - 80) / 30 of 255, which is 170;
  // at 60 the remaining 40 exceeds 30, so the part stays at 255. The part at 101 is culled before
  // its alpha or matrix is written, so the 7 survives.
  for (s32 i = 0; i < 3; ++i) f->map->obj[i].far_clip = 100.0f, f->map->obj[i].alpha = 7;
  const f32 untouched = f->map->obj[1].mtx[0][3];
  fld_draw(f);
  EXPECT_EQ(f->map->obj[0].alpha, 170);
  EXPECT_EQ(f->map->obj[1].alpha, 7);
  EXPECT_EQ(f->map->obj[1].mtx[0][3], untouched);
  EXPECT_EQ(f->map->obj[2].alpha, 255);
  EXPECT_NEAR(f->map->obj[2].mtx[0][3], 60.0f, 1e-4f);
  // The translucent part goes to the second translucent list, the other to the floor list.
  EXPECT_GT(count(TransPrim2), 0);
  EXPECT_GT(count(FloorPrim), 0);
  EXPECT_EQ(gPktPrimPri, 160);
}

TEST_F(FldDraw, NearCameraFadeBetweenVanishMaxAndRange) {
  // Distances from the camera to the box: 20, 5, 30 (a hair beyond, so the
  // placement's 1.00001 scale does not bring them under).
  _FLD_ENV* f = parts({21.001f, 6.001f, 31.01f});
  // Between 10 and 30 the alpha rises from 0.2 to 1. At 20 it is 0.2 + 0.8 * 10 / 20 = 0.6, or 153
  // of 255; at 5 it stays at the floor of 0.2, or 51; past 30 it is 255.
  ext(f, 10, 30, 0.2f);
  // The middle part carries the other fade flag, so both flags have to lead to the fade.
  for (s32 i = 0; i < 3; ++i) f->map->obj[i].flag |= (i == 1 ? FOBJ_FADE2 : FOBJ_FADE);
  fld_draw(f);
  EXPECT_EQ(f->map->obj[0].alpha, 153);
  EXPECT_EQ(f->map->obj[1].alpha, 51);
  EXPECT_EQ(f->map->obj[2].alpha, 255);
}

TEST_F(FldDraw, NearFadeOfAModelWithoutExtStaysOpaque) {
  _FLD_ENV* f = parts({5});
  f->map->obj[0].flag |= FOBJ_FADE;
  // The starting 100 shows that the fade step overwrites alpha even when the model has no limits
  // to fade by.
  f->map->obj[0].alpha = 100;
  fld_draw(f);
  EXPECT_EQ(f->map->obj[0].alpha, 255);
}

TEST_F(FldDraw, AlphaZeroIsNotDrawnAndKeepsItsMatrix) {
  _FLD_ENV* f = parts({50});
  // The call returns the alpha held before it, and limits the new one: -0.5 becomes 0 and 1.2
  // becomes 255. A half gives 127, as 127.5 is cut and not rounded.
  EXPECT_EQ(fld_obj_alpha2(&f->map->obj[0], -0.5f), 255);
  EXPECT_EQ(f->map->obj[0].alpha, 0);
  fld_draw(f);
  EXPECT_EQ(count(FloorPrim) + count(TransPrim2), 0);
  // A part of alpha 0 is skipped before its matrix is built, so the x of 50 never arrives there.
  EXPECT_EQ(f->map->obj[0].mtx[0][3], 0.0f);
  EXPECT_EQ(fld_obj_alpha2(&f->map->obj[0], 1.2f), 0);
  EXPECT_EQ(f->map->obj[0].alpha, 255);
  fld_obj_alpha_all(f, 0.5f);
  EXPECT_EQ(f->map->obj[0].alpha, 127);
  // A null field is accepted and does nothing.
  fld_obj_alpha_all(nullptr, 0.5f);
}

TEST_F(FldDraw, EqualPriorityDrawsTheFartherFirst) {
  _FLD_ENV* f = parts({0, 0, 0});
  f->map->obj[0].pos[2] = 100;
  f->map->obj[1].pos[2] = 300;
  f->map->obj[2].pos[2] = 200;
  f->map->obj[2].pri = -16;  // a lower priority goes before either
  fld_draw(f);
  std::vector<u32> order;
  // One part may record several entries of the same depth, so runs of equal z are folded into one.
  // The part at 200 comes first by its priority; of the other two, 301 precedes 101.
  for (_PRIM_ENTRY* e = FloorPrim->top; e < FloorPrim->cur; ++e)
    if (order.empty() || order.back() != e->z) order.push_back(e->z);
  EXPECT_EQ(order, (std::vector<u32>{201, 301, 101}));
}

TEST_F(FldDraw, DepthBehindTheCameraBecomesZero) {
  _FLD_ENV* f = parts({0});
  // The depth is recorded unsigned, so a part behind the camera is held at 0 instead of wrapping
  // to a huge value.
  f->map->obj[0].pos[2] = -300;
  fld_draw(f);
  ASSERT_GT(count(FloorPrim), 0);
  EXPECT_TRUE(in_list(FloorPrim, 0));
}

TEST_F(FldDraw, PriorityShiftDrawsAtPriorityZero) {
  _FLD_ENV* f = parts({0});
  f->map->obj[0].pri = 48;
  // With the shift on, priority 48 less 48 is recorded as 0. The part's own priority is not
  // changed, so the second pass records 48 again.
  f->pri_shift = 48;
  fld_pri_shift(f, 1);
  fld_draw(f);
  ASSERT_GT(count(FloorPrim), 0);
  for (_PRIM_ENTRY* e = FloorPrim->top; e < FloorPrim->cur; ++e) EXPECT_EQ(e->pri, 0);
  EXPECT_EQ(gPktPrimPri, 160);
  // This empties the lists; entries of the first pass, at priority 0, would otherwise fail the
  // loop below.
  InitPacket();
  fld_pri_shift(f, 0);
  fld_draw(f);
  for (_PRIM_ENTRY* e = FloorPrim->top; e < FloorPrim->cur; ++e) EXPECT_EQ(e->pri, 48);
}

TEST_F(FldDraw, TranslucentPartsAndTheirLists) {
  // Alpha 200: the second translucent list, or the floor list with 0x400.
  _FLD_ENV* f = parts({0});
  f->map->obj[0].alpha = 200;
  fld_draw(f);
  EXPECT_GT(count(TransPrim2), 0);
  EXPECT_EQ(count(FloorPrim), 0);
  InitPacket();
  f->flag |= FLD_TRANS_NORMAL;
  fld_draw(f);
  EXPECT_EQ(count(TransPrim2), 0);
  EXPECT_GT(count(FloorPrim), 0);
}

TEST_F(FldDraw, FieldLightingDrawsWithoutTheLightPacket) {
  _FLD_ENV* f = parts({0});
  f->flag |= FLD_LIGHTING;
  fld_draw(f);
  ASSERT_GT(count(FloorPrim), 0);
  EXPECT_FALSE(light_listed(FloorPrim));
  InitPacket();
  // Only the field flag differs between the two passes, so it alone decides whether the light
  // packet is listed.
  f->flag &= ~FLD_LIGHTING;
  fld_draw(f);
  EXPECT_TRUE(light_listed(FloorPrim));
}

TEST_F(FldDraw, ListsAreRestoredAfterThePass) {
  _PRIM_LIST* normal = NormalPrim;
  _PRIM_LIST* trans = TransPrim;
  _FLD_ENV* f = parts({0, 5});
  // One part is translucent and the other has the floor flag, so the pass has to choose lists for
  // both kinds. Later drawing uses the same global pointers, which must come back unchanged.
  f->map->obj[0].alpha = 100;
  f->map->obj[1].flag |= FOBJ_FLOOR_TRANS;
  fld_draw(f);
  EXPECT_EQ(NormalPrim, normal);
  EXPECT_EQ(TransPrim, trans);
}

TEST_F(FldDraw, HiddenAndNotDrawnPartsAreLeftOut) {
  _FLD_ENV* f = parts({0, 0});
  f->map->obj[0].flag |= FOBJ_HIDDEN;
  f->map->obj[1].flag |= FOBJ_NOT_DRAWN;
  fld_draw(f);
  EXPECT_EQ(count(FloorPrim), 0);
  f->flag |= FLD_NO_DRAW;
  // Clearing both part flags leaves the field's own flag as the only reason for the list to stay
  // empty.
  f->map->obj[0].flag = f->map->obj[1].flag = 0;
  fld_draw(f);
  EXPECT_EQ(count(FloorPrim), 0);
}

TEST_F(FldDraw, BillboardKeepsThePartsPlace) {
  _FLD_ENV* f = parts({10});
  f->map->obj[0].flag |= FOBJ_BILLBOARD_Y;
  // A half turn about y would send x = 10 to -10 if it also turned the position. The matrix must
  // show the turned axes with the translation still at 10.
  const Mtx44 half_turn = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
  PSMTX44Copy(half_turn, BillboardMatrixY);
  fld_draw(f);
  EXPECT_NEAR(f->map->obj[0].mtx[0][3], 10.0f, 1e-4f);
  EXPECT_NEAR(f->map->obj[0].mtx[0][0], -1.0f, 1e-4f);
  EXPECT_NEAR(f->map->obj[0].mtx[2][2], -1.0f, 1e-4f);
  // The matrix is global, so it is put back for the tests that follow.
  PSMTX44Copy(mdltest::kIdentity, BillboardMatrixY);
}

// A part turned about two axes at once, and about all three, is drawn
// turned about y, then x, then z.
TEST_F(FldDraw, APartTurnsAboutYThenXThenZ) {
  // A turn about a single axis looks the same in any order, so each row turns about two axes or
  // three.
  const f32 turns[][3] = {{0.5f, 1.0f, 0}, {0.5f, 0, 0.3f}, {0, 1.0f, 0.3f}, {0.5f, 1.0f, 0.3f}};
  for (const auto& r : turns) {
    SCOPED_TRACE(testing::Message() << r[0] << " " << r[1] << " " << r[2]);
    _FLD_ENV* f = parts({10});
    for (int i = 0; i < 3; ++i) f->map->obj[0].rot[i] = r[i];
    fld_draw(f);
    f32 want[3][3];
    rot_yxz(r, want);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(f->map->obj[0].mtx[i][j], want[i][j], 1e-4f) << i << j;
    EXPECT_NEAR(f->map->obj[0].mtx[0][3], 10.0f, 1e-4f);
  }
}

TEST_F(FldDraw, NoRoomForTheDrawRecordsDrawsNothing) {
  _FLD_ENV* f = parts({0, 1, 2});
  // The field is built first, because it needs heap too. Large blocks are taken until none fit,
  // then small ones, which uses up the gaps the large ones left.
  while (_vq_malloc(4096)) {
  }
  while (_vq_malloc(32)) {
  }
  // The message buffer is emptied so that the line found afterwards comes from this draw.
  err_print_buf_max = err_print_buf_cur = 0;
  fld_draw(f);
  EXPECT_EQ(count(FloorPrim), 0);
  EXPECT_NE(last_dev_line().find("fld_draw"), std::string::npos);
}

TEST(FldColour, ColourWordsSaturate) {
  // Red goes in the top byte. Values are limited to 0 to 1 and then cut: 0.5 gives 0x7F and 0.999
  // gives 0xFE. NaN becomes 0.
  const f32 c[4] = {1.5f, 0.5f, -0.1f, 1.0f};
  EXPECT_EQ(ColorToRGBA8888(c), 0xFF7F00FFu);
  const f32 nan[4] = {NAN, 1e30f, -1e30f, 0.999f};
  EXPECT_EQ(ColorToRGBA8888(nan), 0x00FF00FEu);
}

TEST_F(FldDraw, MapLightsTakeTheLowSlotsByType) {
  // Records 2 and 4 are directional and record 1 is a spot. The directional ones fill slots 0 and
  // 1, the spot follows in slot 2, and the rest are off. The diffuse red of i / 10 tells which
  // record a slot came from.
  const s32 types[8] = {100, 3, 1, 100, 1, 100, 100, 100};
  for (int i = 0; i < 8; ++i) {
    gMapLight[i].type = types[i];
    gMapLight[i].diffuse[0] = f32(i) / 10.0f;
  }
  gMapLight[2].dir[0] = 1.0f;
  _FLD_ENV* f = field(0);
  SetBkColor(0x12345600);
  fld_set_light(f);  // no FETC: the background stays
  EXPECT_EQ(GetBkColor(), 0x12345600u);
  EXPECT_EQ(gLight[0].type, LIGHT_DIRECTIONAL);
  EXPECT_EQ(gLight[1].type, LIGHT_DIRECTIONAL);
  EXPECT_EQ(gLight[2].type, LIGHT_POINT);
  EXPECT_FLOAT_EQ(gLight[2].diffuse.r, 0.1f);  // the spot of record 1
  for (int i = 3; i < 8; ++i) EXPECT_EQ(gLight[i].type, -1) << i;
  // A directional light travels against the record's direction.
  const bool first_is_2 = gLight[0].dir[0] == -1.0f || gLight[1].dir[0] == -1.0f;
  EXPECT_TRUE(first_is_2);

  auto* etc = zalloc<_FLD_ETC>(sizeof(_FLD_ETC));
  etc->bg_color[0] = 0x11;
  etc->bg_color[1] = 0x22;
  etc->bg_color[2] = 0x33;
  f->etc = etc;
  // The fog runs from 100 to 300 with a colour w of 2, so its end becomes 100 + 200 / 2 = 200.
  gMapFog = _FLD_FOG_ENV{{1, 0.5f, 0, 2}, 100, 300, FLD_FOG_ON, 0};
  fld_set_light(f);
  EXPECT_EQ(GetBkColor(), 0x11223300u);
  EXPECT_EQ(g_gxfog.type, 2);
  EXPECT_EQ(g_gxfog.startz, 100.0f);
  EXPECT_EQ(g_gxfog.endz, 200.0f);  // the range divided by colour w
  gMapFog.flag = 0;
  fld_set_light(f);
  EXPECT_EQ(g_gxfog.type, 0);
  // A sub-field takes no lights of its own.
  f->flag |= FLD_SUB;
  gMapLight[0].type = FLD_LIGHT_SPOT;
  // Type 7 is a marker: a load of the map lights would overwrite slot 0.
  SetLight(0, 7, gMapLight[0].dir);
  fld_set_light(f);
  EXPECT_EQ(gLight[0].type, 7);
}

TEST_F(FldDraw, PlayerLightsLoadUnsorted) {
  // Only record 5 is on. It must stay in slot 5, whereas the map lights would be packed into the
  // low slots.
  for (int i = 0; i < 8; ++i) gPlayerLight[i].type = i == 5 ? FLD_LIGHT_SPOT : FLD_LIGHT_OFF;
  gPlayerFog = _FLD_FOG_ENV{{0, 0, 1, 1}, 10, 20, FLD_FOG_ON, 0};
  _FLD_ENV* f = field(0);
  SetLight(5, 9, gLight[5].dir);
  fld_set_player_light(f);
  EXPECT_EQ(gLight[5].type, 9);  // untouched without player tracks
  f->flag |= FLD_HAS_LGT2 | FLD_HAS_FOG2;
  fld_set_player_light(f);
  EXPECT_EQ(gLight[5].type, LIGHT_POINT);
  EXPECT_EQ(gLight[0].type, -1);
  EXPECT_EQ(g_gxfog.startz, 10.0f);
}
