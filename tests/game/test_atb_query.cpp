// Floor and wall queries, the slide along walls, switches and common walls.
#include <cmath>
#include "test_atb_fixture.h"

using namespace atbtest;

TEST_F(Atb, CellLookupTruncatesTowardZero) {
  AtbSource s;
  flat(s);
  install(s);
  EXPECT_NE(get_atb_index_p(g_atb_hd, -19.9f, 5.0f), nullptr);  // less than a cell before: cell 0
  EXPECT_EQ(get_atb_index_p(g_atb_hd, -20.0f, 5.0f), nullptr);  // a full cell before: outside
  EXPECT_NE(get_atb_index_p(g_atb_hd, 5.0f, -19.9f), nullptr);
  EXPECT_EQ(get_atb_index_p(g_atb_hd, 5.0f, -20.0f), nullptr);
  EXPECT_EQ(get_atb_index_p(g_atb_hd, 1e30f, 5.0f), nullptr);
  EXPECT_EQ(get_atb_index_p(g_atb_hd, std::nanf(""), 5.0f), get_atb_index_p(g_atb_hd, 0.0f, 5.0f));
  EXPECT_EQ(get_atb_index_p(nullptr, 5.0f, 5.0f), nullptr);
}

TEST_F(Atb, HeightTakesTheLaterOfEqualTrianglesAndSkipsFlatNormals) {
  AtbSource s;
  flat(s, -3.0f);
  s.floor.push_back(s.floor[0]);  // the same plane again, later in every list
  install(s);
  _OBJECT o = at(30, 0, 10);
  EXPECT_EQ(obj_update_height(&o), &g_atb_hd->p_pol[2]);
  EXPECT_EQ(o.atb_index, 2);
  EXPECT_FLOAT_EQ(o.pos[1], -3.0f);
  // A triangle whose normal has y = 0 gives no height.
  for (s32 i = 0; i < 3; ++i) g_atb_hd->p_nml[g_atb_hd->p_pol[i].n0].y = 0.0f;
  o = at(30, 7, 10);
  EXPECT_EQ(obj_update_height(&o), nullptr);
  EXPECT_FLOAT_EQ(o.pos[1], 7.0f);
}

TEST_F(Atb, CellWhoseTrianglesAllMissChangesNothing) {
  AtbSource s;
  s.floor.push_back({{{0, 0, 0}, {20, 0, 0}, {0, 0, 20}}, 1});
  install(s);
  _OBJECT o = at(18, 4, 18);
  o.atb_index = 5;
  EXPECT_EQ(obj_update_height(&o), nullptr);
  EXPECT_FLOAT_EQ(o.pos[1], 4.0f);
  EXPECT_EQ(o.atb_index, 5);
  o = at(-30, 4, 0);  // no cell at all
  EXPECT_EQ(obj_update_height(&o), nullptr);
  EXPECT_EQ(o.atb_index, -1);
}

TEST_F(Atb, WalkTriangleNeedsAGridWithTriangles) {
  _OBJECT o = at(1, 0, 1);
  f32 v[3][4] = {}, n[3] = {};
  EXPECT_EQ(obj_set_atb_walk(&o, v), -1);
  EXPECT_EQ(obj_set_atb_walk_normal(&o, n), -1);
  EXPECT_EQ(obj_get_floor_id(&o), 0);
  AtbSource s;
  flat(s, -2.0f);
  install(s);
  o.atb_index = 99;  // not a triangle: triangle 0
  v[0][3] = 5.0f;
  EXPECT_EQ(get_floor_triangle(v, &o), 0);
  EXPECT_FLOAT_EQ(v[0][1], -2.0f);
  EXPECT_FLOAT_EQ(v[0][3], 5.0f);
  EXPECT_EQ(obj_set_atb_walk_normal(&o, n), 0);
  EXPECT_FLOAT_EQ(std::fabs(n[1]), 1.0f);
  g_atb_hd->n_pol = 0;  // a grid without triangles reads none
  EXPECT_EQ(obj_set_atb_walk(&o, v), -1);
  EXPECT_EQ(obj_set_atb_walk_normal(&o, n), -1);
}

TEST_F(Atb, AutoSurfaceNeedsAnEntryOfTheAutoTable) {
  install(atb_sample_t01());
  _OBJECT o = at(50, 0, 20);
  ASSERT_NE(obj_update_height(&o), nullptr);
  f32 v[4] = {9, 9, 9, 9};
  EXPECT_EQ(obj_get_atb_auto_nml(&o, v), 1);
  EXPECT_FLOAT_EQ(v[0], 0.5f);
  EXPECT_FLOAT_EQ(v[3], 1.0f);
  // An auto index past the table: no auto surface.
  reinterpret_cast<u16*>(g_atb_hd_srf + 1)[o.atb_index] = ATB_SRF_AUTO | 7;
  v[0] = 9;
  EXPECT_EQ(obj_get_atb_auto_nml(&o, v), 0);
  EXPECT_FLOAT_EQ(v[0], 9.0f);
  o = at(10, 0, 20);
  obj_update_height(&o);
  EXPECT_EQ(obj_get_atb_auto_nml(&o, v), 0);
}

namespace {
// One wall along z = 8 from x 0 to 20, blocking +z (angle 0), heights 10 .. -20.
_ATB_KAB z8(u16 atb_id = 0) { return wall(0, 8, 20, 8, 10, -20, 0, atb_id); }
}  // namespace

TEST_F(Atb, WallKindsBlockAndReportExits) {
  struct Case {
    u16 atb_id;
    bool blocks;
    s32 exit;
  } cases[] = {{0, true, 0}, {0x8005, false, 0}, {0x2005, true, 5}, {0x4005, true, 0}, {0xA005, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atb_id);
    _ATB_KAB w = z8(c.atb_id);
    _OBJECT o = at(10, 0, 6.5f);
    _ATB_KAB* hit = obj_check_atb_wall_sub(&o, 0, &w, 1);
    EXPECT_EQ(hit != nullptr, c.blocks);
    if (hit) {
      EXPECT_EQ(get_atb_exit_id(hit), c.exit);
    }
  }
  _ATB_KAB w = z8(0x2005), other = z8();
  g_atb_exit = &other;  // the arrival exit is remembered
  EXPECT_EQ(get_atb_exit_id(&w), 0);
}

TEST_F(Atb, WallHeightRangeAndHeadingLimits) {
  _ATB_KAB w = z8();
  struct Case {
    f32 y;
    s32 h;
    bool blocks;
  } cases[] = {
      {-16.0f, 0, false},     // trunc(y) - 5 = y1 - 1: above the wall
      {-15.0f, 0, true},      // = y1
      {-15.9f, 0, true},      // truncated toward zero
      {15.0f, 0, true},       // = y0
      {16.0f, 0, false},      // below
      {0.0f, 0x5000, false},  // heading 0x5000 off
      {0.0f, 20479, true},
      {0.0f, 65536 - 20479, true},
      {0.0f, 32768, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.h);
    _OBJECT o = at(10, c.y, 6.5f);
    EXPECT_EQ(obj_check_atb_wall_sub(&o, c.h, &w, 1) != nullptr, c.blocks);
  }
}

TEST_F(Atb, EndPointBlocksOnlyWithoutASideHit) {
  _ATB_KAB end = wall(0, 8, 10, 8, 10, -20, 0);
  _ATB_KAB side = wall(10.5f, 8.5f, 30, 8.5f, 10, -20, 0);
  _OBJECT o = at(11, 0, 7);  // past end's end point (t > 1), 1.41 from it
  g_kab_status = 0;
  EXPECT_EQ(obj_check_atb_wall_sub(&o, 0, &end, 1), &end);
  EXPECT_EQ(g_kab_status, 3);
  _ATB_KAB both[] = {end, side};
  EXPECT_EQ(obj_check_atb_wall_sub(&o, 0, both, 2), &both[1]);
  EXPECT_EQ(g_kab_status, 1);
  _ATB_KAB rev[] = {side, end};
  EXPECT_EQ(obj_check_atb_wall_sub(&o, 0, rev, 2), &rev[0]);
  EXPECT_EQ(g_kab_status, 1);
  o = at(-1, 0, 7);
  EXPECT_EQ(obj_check_atb_wall_sub(&o, 0, &end, 1), &end);
  EXPECT_EQ(g_kab_status, 2);
}

TEST_F(Atb, ChangeWallSwitchesEveryWallOfTheId) {
  install(atb_sample_t01());
  _ATB_KAB* gate = &g_atb_hd_kab->p_kab[1];
  ASSERT_EQ(gate->atb_id, ATB_KAB_CLOSE | 2);
  for (auto [sw, want] : {std::pair{0, 0x8002}, {1, 0x4002}, {2, 0x2002}, {0, 0x8002}}) {
    change_wall_atb(2, sw);
    EXPECT_EQ(gate->atb_id, want);
  }
  EXPECT_EQ(get_atb_wall(ATB_KAB_OPEN | 2), gate);
  EXPECT_EQ(get_atb_wall(ATB_KAB_EXIT | 1), &g_atb_hd_kab->p_kab[0]);
  EXPECT_EQ(get_atb_wall(7), nullptr);
}

TEST_F(Atb, WallListReportsTheChunkOfTheHit) {
  install(atb_sample_t01());
  _OBJECT o = at(100, 0, 39);  // against the far wall, moving +z
  o.rot[1] = 32768;
  g_atb_common_id = -1;
  _ATB_KAB* hit = obj_check_wall(&o);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->angle, 0);
  EXPECT_EQ(g_atb_common_id, 0);
  EXPECT_EQ(obj_check_atb_wall(&o, 0.0f), hit);
  EXPECT_EQ(obj_check_atb_wall(&o, 3.141592f), nullptr);
  // A common wall in front of it is found first.
  const std::vector<u8> src = atb_wall_chunk({wall(90, 39.5f, 110, 39.5f, 10, -10, 0)});
  const Mtx44 m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  ASSERT_NE(atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(src.data()), 12, m, 0), nullptr);
  EXPECT_EQ(obj_check_wall(&o), &g_atb_hd_kab->p_kab[0]);
  EXPECT_EQ(g_atb_common_id, 12);
  atb_delete_common_wall(12);
  EXPECT_EQ(obj_check_wall(&o), hit);
  EXPECT_EQ(g_atb_common_id, 0);
}

// The slide along a wall: a table of wall, heading, speed and previous
// point, with the position reached and the result.
TEST_F(Atb, SlideAlongWalls) {
  AtbSource s;
  flat(s);
  s.walls.push_back(wall(0, 8, 40, 8, 10, -20, 0));
  s.walls.push_back(wall(40, 20, 40, 40, 10, -20, 16384, ATB_KAB_EXIT | 3));
  install(s);
  _ATB_KAB* side = &g_atb_hd_kab->p_kab[1];
  _ATB_KAB* exitw = &g_atb_hd_kab->p_kab[0];
  struct Case {
    const char* what;
    _ATB_KAB* k;
    s32 status;
    f32 heading, speed, prev[3];
    f32 x, z;
    bool blocked;
  } cases[] = {
      {"side", side, 1, 0.785398f, 2.0f, {10, 0, 6}, 11.0f, 6.0f, false},
      {"start corner", side, 2, 0.0f, 1.0f, {-1.5f, 0, 6.5f}, -1.8536f, 6.8536f, false},
      {"end corner", side, 3, 0.0f, 1.0f, {41.5f, 0, 6.5f}, 41.8536f, 6.8536f, false},
      {"second pass turned", side, 1, 0.3f, 2.0f, {10, 0, 7.5f}, 10.2701f, 7.2299f, false},
      {"head-on", side, 1, 0.0f, 2.0f, {10, 0, 6}, 10.0f, 6.5f, false},
      {"exit", exitw, 1, 1.570796f, 2.0f, {39, 0, 30}, 99.0f, 99.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _OBJECT o = at(99, 0, 99, 1.0f);
    o.speed = c.speed;
    g_kab_status = c.status;
    f32 prev[3] = {c.prev[0], c.prev[1], c.prev[2]};
    _ATB_KAB* r = obj_check_wall_smooth(&o, c.k, prev, c.heading);
    EXPECT_EQ(r != nullptr, c.blocked);
    if (c.blocked) {
      EXPECT_EQ(r, c.k);
    }
    EXPECT_NEAR(o.pos[0], c.x, 1e-3f);
    EXPECT_NEAR(o.pos[2], c.z, 1e-3f);
    EXPECT_FLOAT_EQ(o.pos[1], 0.0f);
  }
  _OBJECT o = at(1, 0, 1);
  f32 prev[3] = {};
  EXPECT_EQ(obj_check_wall_smooth(&o, nullptr, prev, 0.0f), nullptr);
}

TEST_F(Atb, CommonWallIsTransformedAndWrapped) {
  install(atb_sample_t01());
  const std::vector<u8> src = atb_wall_chunk({wall(0, 0, 10, 0, 10, -10, 65500, 0x0004), wall(0, 0, 0, 10, 0, -3, 100)});
  // Quarter turn about y: (x, y, z) -> (z + 5, y + 2.7, -x).
  const Mtx44 m = {{0, 0, 1, 5}, {0, 1, 0, 2.7f}, {-1, 0, 0, 0}, {0, 0, 0, 1}};
  _ATB_KAB_HD* hd = atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(src.data()), 9, m, 16384);
  ASSERT_NE(hd, nullptr);
  EXPECT_EQ(hd->id, 9);
  EXPECT_EQ(hd->n_kab, 2);
  const _ATB_KAB& a = hd->p_kab[0];
  EXPECT_FLOAT_EQ(a.x0, 5.0f);
  EXPECT_FLOAT_EQ(a.x1, 5.0f);
  EXPECT_FLOAT_EQ(a.z1, -10.0f);
  EXPECT_EQ(a.y0, 12);
  EXPECT_EQ(a.y1, -7);
  EXPECT_EQ(a.angle, (65500 + 16384) & 0xFFFF);
  EXPECT_EQ(a.atb_id, 4);
  EXPECT_EQ(hd->p_kab[1].angle, 16484);
  EXPECT_EQ(pCurMatrix, CpuMatrixStack[0]);  // the stack is back where it was
}

TEST_F(Atb, CommonWallRefusals) {
  install(atb_sample_t01());
  _ATB_KAB_HD* own = g_atb_hd_kab;
  const Mtx44 m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  std::vector<u8> src = atb_wall_chunk({wall(0, 0, 10, 0, 10, -10, 0)});
  auto* hd = reinterpret_cast<const _ATB_KAB_HD*>(src.data());
  EXPECT_EQ(atb_create_common_wall(hd, 0, m, 0), nullptr);  // id 0 is the field's
  EXPECT_EQ(atb_create_common_wall(hd, 0x10000, m, 0), nullptr);
  const s32 lines = err_print_buf_max;
  std::vector<u8> bad = src;
  bad[7] = 2;  // two walls in a chunk of one
  EXPECT_EQ(atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(bad.data()), 5, m, 0), nullptr);
  bad = src;
  bad[0] = 0x7F;  // a chunk no heap can hold
  EXPECT_EQ(atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(bad.data()), 5, m, 0), nullptr);
  EXPECT_EQ(err_print_buf_max, lines + 2);
  bad = src;
  bad[7] = 0;  // no walls: nothing, and no complaint
  EXPECT_EQ(atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(bad.data()), 5, m, 0), nullptr);
  EXPECT_EQ(g_atb_hd_kab, own);
  // Deleting id 0 never frees the field's own chunk.
  atb_delete_common_wall(0);
  EXPECT_EQ(g_atb_hd_kab, own);
  atb_delete_common_wall(77);
  EXPECT_EQ(g_atb_hd_kab, own);
}

TEST_F(Atb, ExitNearStopsAtTheTableEnd) {
  AtbSource s;
  flat(s);
  s.walls.push_back(wall(0, 0, 10, 0, 0, 0, 0, ATB_KAB_EXIT | 1));
  s.walls.push_back(wall(30, 40, 40, 40, 0, 0, 0, 0x4000 | 2));
  install(s);
  _OBJECT o = at(35, 0, 39);
  EXPECT_EQ(obj_get_exit_near(&o), 0x4002);  // flags other than 0x2000 stay
  o = at(1, 0, 1);
  EXPECT_EQ(obj_get_exit_near(&o), 1);
  g_atb_hd_kab->n_kab = 0;  // an empty table reads no wall
  EXPECT_EQ(obj_get_exit_near(&o), 0);
}
