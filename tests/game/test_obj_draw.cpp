// The object pass of the frame's drawing: which objects draw, at which
// alpha and in which order, what the pass gives back, the floor tilt and
// the saturating keys.
#include <cmath>
#include <string>
#include "engine/vq_fld_run.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/game/test_obj_draw_fixture.h"
#include "tools/lib/atb_writer.h"

namespace {
using objdraw::ObjDraw;
using objdraw::g_drawn;
using objdraw::g_after;
using objdraw::Drawn;
using objdraw::meddle;

// The list of the pass, one row each: how an object is set up, the alpha
// it draws at (-1: not drawn) and whether its drawfuncB runs.
TEST_F(ObjDraw, WhoDrawsAtWhichAlpha) {
  const struct Row {
    const char* what;
    f32 z;
    u32 stat;
    f32 alpha, far_fadeout, field_far;
    f32 want_alpha;
    bool want_after;
  } rows[] = {
      {"alpha 0: an entry, nothing drawn", 100, 0, 0.0f, 0, 0, -1, true},
      {"leader nearer than 20", 10, OBJ_STAT_NEAR_FADE | OBJ_STAT_LEADER, 1, 0, 0, 0.15f, true},
      {"another nearer than 20", 10, OBJ_STAT_NEAR_FADE, 1, 0, 0, -1, false},
      {"near fade at 22", 22, OBJ_STAT_NEAR_FADE, 1, 0, 0, 0.4f, true},
      {"near fade at 24 of 0.5", 24, OBJ_STAT_NEAR_FADE, 0.5f, 0, 0, 0.4f, true},
      {"near fade below 0.1", 20.25f, OBJ_STAT_NEAR_FADE, 1, 0, 0, -1, false},
      {"far_fadeout 50 at 35", 35, 0, 1, 50, 0, 0.5f, true},
      {"far_fadeout 50 at 50", 50, 0, 1, 50, 0, -1, true},
      {"field far 0 at 990", 990, 0, 1, 0, 0, 10.0f / 30.0f, true},
      {"field far 0 at 1000", 1000, 0, 1, 0, 0, -1, true},
      {"field far 300 at 280", 280, 0, 1, 0, 300, 20.0f / 30.0f, true},
      {"not visible", 100, 0, 1, 0, 0, -1, true},
      {"left out of the pass", 100, OBJ_STAT_NO_DRAW, 1, 0, 0, -1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    reset();
    field_far(r.field_far);
    _OBJECT* o = add(1, r.z, r.stat);
    if (std::string(r.what) == "not visible") o->stat &= ~OBJ_STAT_VISIBLE;
    o->color[3] = r.alpha;
    o->far_fadeout = r.far_fadeout;
    obj_draw();
    if (r.want_alpha < 0)
      EXPECT_TRUE(g_drawn.empty());
    else
      EXPECT_NEAR(alpha_of(1), r.want_alpha, 1e-5f);
    EXPECT_EQ(after_ran(1), r.want_after);
    EXPECT_EQ(o->color[3], r.alpha);  // given back
  }
}

// Fades, the global factor and a meddling callback leave nothing behind
// but the drawn bit.
TEST_F(ObjDraw, AlphaOutlineAndStatComeBack) {
  ObjAlphaScale = 0.5f;
  _OBJECT* a = add(1, 22, OBJ_STAT_NEAR_FADE | OBJ_STAT_ALPHA_SCALE | OBJ_STAT_SHADOW);
  a->drawfunc = meddle;
  a->outline_col = 0x10203040;
  _OBJECT* b = add(2, 100, OBJ_STAT_ALPHA_SCALE);
  _OBJECT* c = add(3, 10, OBJ_STAT_ALPHA_SCALE | OBJ_STAT_NEAR_FADE);  // faded away
  const u32 stat_a = a->stat;
  obj_draw();
  EXPECT_EQ(c->color[3], 1.0f);
  EXPECT_FALSE(after_ran(3));
  EXPECT_NEAR(alpha_of(1), 0.2f, 1e-6f);  // 0.5 x 0.4
  EXPECT_NEAR(alpha_of(2), 0.5f, 1e-6f);
  EXPECT_EQ(a->color[3], 1.0f);
  EXPECT_EQ(b->color[3], 1.0f);
  EXPECT_EQ(a->outline_col, 0x10203040u);
  EXPECT_EQ(a->stat, stat_a | OBJ_STAT_DRAWN);
  EXPECT_NEAR(a->near_alpha, 0.2f, 1e-6f);
}

// Nearest first, stable for equal keys, the draw-first bit before all; keys
// and the model depth saturate instead of wrapping.
TEST_F(ObjDraw, OrderAndSaturatingKeys) {
  add(1, 300);
  add(2, 100);
  add(3, 500, OBJ_STAT_DRAW_FIRST);
  add(4, 100);
  _OBJECT* far = add(5, 1e10f, OBJ_STAT_NO_CLIP);
  add(6, 4e9f, OBJ_STAT_NO_CLIP);
  _OBJECT* behind = add(7, -50, OBJ_STAT_NO_CLIP);
  obj_draw();
  std::vector<s32> order;
  for (const Drawn& d : g_drawn) order.push_back(d.id);
  // 3 (key 0); 4 and 2 at 100 in ring order (newest first); 7 at 50
  // behind the eye; 1; 6; 5 with the largest key.
  EXPECT_EQ(order, (std::vector<s32>{3, 7, 4, 2, 1, 6, 5}));
  EXPECT_EQ(far->add_prim_z, 0xFFFFFFFFu);
  EXPECT_EQ(behind->add_prim_z, 0u);
  EXPECT_EQ(gDrawModelZ, 0u);
}

// 65 objects in the ring: 64 entries, the oldest left out.
TEST_F(ObjDraw, TheTableTakesNo65thEntry) {
  for (s32 i = 0; i < OBJ_MAX + 1; ++i) add(i, 100.0f + f32(i));
  obj_draw();
  EXPECT_EQ(g_drawn.size(), size_t(OBJ_MAX));
  EXPECT_EQ(g_after.size(), size_t(OBJ_MAX));
  EXPECT_FALSE(after_ran(0));
}

// stat 0x800 is cleared at the start of every drawn frame, kept while the
// menu is open.
TEST_F(ObjDraw, DrawnBitKeptWhileTheMenuIsOpen) {
  MainFuncInitFlag = 1;
  _OBJECT* o = add(1, 100);
  o->stat = OBJ_STAT_DRAWN;  // drawn last frame, not visible now
  GameFlag = GAME_FLAG_MENU;
  obj_draw_update();
  EXPECT_TRUE(o->stat & OBJ_STAT_DRAWN);
  GameFlag = 0;
  obj_draw_update();
  EXPECT_FALSE(o->stat & OBJ_STAT_DRAWN);
  MainFuncInitFlag = 0;
}

// An object that is not seen keeps its parts at its position, or its pose
// when a script holds its head.
TEST_F(ObjDraw, UnseenObjectCollapsesItsParts) {
  _OBJECT* o = add(1, -100);  // behind the eye
  o->pos[0] = 7.0f;
  o->mot = reinterpret_cast<_PS2_MOTION*>(1);  // only tested for presence here
  obj_draw();
  EXPECT_TRUE(g_drawn.empty());
  for (s32 i = 0; i < mdl->nobj; ++i) {
    EXPECT_EQ(mdl->root_obj[i].lw_mtx[0][3], 7.0f) << i;
    EXPECT_EQ(mdl->root_obj[i].lw_mtx[2][3], -100.0f) << i;
  }
}

// A script's talk pose on an unseen object still computes its pose: the
// model stands at the position moved by the draw shift, turned and scaled
// as the object.
TEST_F(ObjDraw, AnUnseenObjectInATalkPoseComputesItsPose) {
  _PS2_MOTION_LIST* mol = mot_list_of({{0, 10}}, 1);
  _OBJECT* o = add(1, -100);  // behind the eye
  o->mot = GetMotion(mol, 0);
  o->scp_stat |= OBJ_SCP_TALK_POSE;
  const f32 pos[3] = {7, 2, -100}, shift[3] = {0.5f, -1, 3}, scale[3] = {2, 3, 4};
  const s32 rot[3] = {100, 200, 300};
  for (int i = 0; i < 3; ++i) o->pos[i] = pos[i], o->draw_shift[i] = shift[i], o->scale[i] = scale[i], o->rot[i] = rot[i];
  mdl->flag &= ~MDL_MTX_DONE;
  obj_draw();
  EXPECT_TRUE(g_drawn.empty());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mdl->pos[i], pos[i] + shift[i]) << i;
    EXPECT_EQ(mdl->rot[i], rot[i]) << i;
    EXPECT_EQ(mdl->scl[i], scale[i]) << i;
  }
  EXPECT_TRUE(mdl->flag & MDL_MTX_DONE);
  _vq_free(mol);
}

// The floor tilt on a ramp rising toward +z settles over frames; a
// degenerate floor triangle leaves the tilt as it was.
TEST_F(ObjDraw, TiltOnARampAndOnADegenerateTriangle) {
  AtbSource s;
  s.floor.push_back({{{0, 0, 0}, {40, 0, 0}, {40, -20, 40}}, 1});
  s.floor.push_back({{{0, 0, 0}, {40, -20, 40}, {0, -20, 40}}, 1});
  const std::vector<u8> file = atb_build(s);
  auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
  std::memcpy(img, file.data(), file.size());
  atb_init(img);
  ASSERT_NE(g_atb_hd, nullptr);
  _OBJECT* o = add(1, 20, OBJ_STAT_TILT);
  o->pos[0] = 20.0f;
  o->pos[1] = -10.0f;
  // Normal (0, -2, -1) / sqrt 5: target x = -asin(-1 / sqrt 5) in 16-bit units.
  const s32 target = s32(std::asin(1.0f / std::sqrt(5.0f)) * 65536.0f / 6.2831855f);
  obj_draw();
  EXPECT_EQ(o->pos[1], -10.0f);  // refreshed without moving
  const s32 first = s32(0.34f * f32(target));
  EXPECT_EQ(o->rot[0], first);
  EXPECT_EQ(o->rot[2], 0);
  obj_draw();
  EXPECT_EQ(o->rot[0], s32(0.34f * f32(target) + 0.66f * f32(first)));
  // Running without that bit tilts only while the pad moves it.
  o->stat = OBJ_STAT_VISIBLE | OBJ_STAT_RUN_TILT;
  o->motnum = OBJ_MOTNUM_RUN;
  const s32 before = o->rot[0];
  obj_draw();
  EXPECT_EQ(o->rot[0], s32(0.66f * f32(before)));  // standing: back toward level
  // Every corner of the triangle under it at one point.
  o->stat = OBJ_STAT_VISIBLE | OBJ_STAT_TILT;
  o->rot[0] = 1234;
  _ATB_POL& p = g_atb_hd->p_pol[o->atb_index < 0 ? 0 : o->atb_index];
  g_atb_hd->p_vrt[p.v1] = g_atb_hd->p_vrt[p.v0];
  g_atb_hd->p_vrt[p.v2] = g_atb_hd->p_vrt[p.v0];
  obj_draw();
  EXPECT_EQ(o->rot[0], 1234);
  EXPECT_EQ(o->rot[2], 0);
}

// The fill colour and the outline alpha hold each component in its byte.
TEST(ObjDrawBytes, ComponentsSaturate) {
  const struct {
    f32 c;
    u32 want;
  } rows[] = {{0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {1.5f, 255}, {-0.5f, 0}, {NAN, 0}, {1e30f, 255}};
  for (const auto& r : rows) {
    const f32 c[4] = {r.c, 0.0f, r.c, r.c};
    EXPECT_EQ(ColorToRGBA8888(c), r.want << 24 | r.want << 8 | r.want) << r.c;
  }
}

}  // namespace
