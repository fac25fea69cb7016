// The camera grid and camera walls, and the disc's sample through the file layer.
#include <cmath>
#include "engine/vq_fs.h"
#include "sdk/host_disc.h"
#include "platform/jx_fsys.h"
#include "sdk/os_arena.h"
#include "test_atb_fixture.h"

using namespace atbtest;

TEST_F(Atb, CameraSurfaceKeepsYWhereNoTriangleLies) {
  AtbSource s;
  flat(s);
  s.cam.push_back({{{0, -30, 0}, {20, -30, 0}, {0, -30, 20}}});
  install(s);
  f32 dst[3];
  const f32 in[3] = {5, 4, 5};
  camera_set_atb_xyz(dst, in);
  EXPECT_FLOAT_EQ(dst[0], 5.0f);
  EXPECT_FLOAT_EQ(dst[1], -30.0f);
  EXPECT_FLOAT_EQ(dst[2], 5.0f);
  const f32 miss[3] = {18, 4, 18};  // in the cell, outside its triangle
  camera_set_atb_xyz(dst, miss);
  EXPECT_FLOAT_EQ(dst[1], 4.0f);
  // A camera normal with y = 0 gives no height: the triangle is passed over.
  g_atb_hd_cam->p_nml[g_atb_hd_cam->p_pol[0].n0] = _ATB_VRT{1.0f, 0.0f, 0.0f};
  camera_set_atb_xyz(dst, in);
  EXPECT_FLOAT_EQ(dst[1], 4.0f);
  // Damaged numbers (not a number, beyond any field) give no height either.
  for (f32 bad : {NAN, INFINITY, 1e30f}) {
    g_atb_hd_cam->p_nml[g_atb_hd_cam->p_pol[0].n0] = _ATB_VRT{0.0f, 1.0f, 0.0f};
    g_atb_hd_cam->p_vrt[g_atb_hd_cam->p_pol[0].v0].y = bad;
    camera_set_atb_xyz(dst, in);
    EXPECT_FLOAT_EQ(dst[1], 4.0f) << bad;
  }
  g_atb_hd_cam = nullptr;
  camera_set_atb_xyz(dst, in);
  EXPECT_FLOAT_EQ(dst[1], 4.0f);
}

TEST_F(Atb, SightLineCrossings) {
  // Ending exactly on the wall (e = d) is no crossing.
  EXPECT_EQ(line_hit(0, 0, 0, 10, -5, 10, 5, 10), 0);
  // Through the wall's end point (c1 x c2 = 0) is one.
  EXPECT_EQ(line_hit(0, 0, 0, 10, 0, 5, 5, 5), 1);
  EXPECT_EQ(line_hit(0, 0, 0, 10, -5, 5, 5, 5), 1);
  EXPECT_EQ(line_hit(0, 0, 0, 10, 1, 5, 5, 5), 0);
  EXPECT_EQ(line_hit(0, 0, 0, 10, 1, 0, 1, 10), 0);  // parallel
  // The second line parallel to x: slope 0.000001 / dx, still a point.
  f32 p[3] = {7, 7, 7};
  const f32 a[4] = {0, 0, 10, 10}, b[4] = {-5, 4, 5, 4};
  _llp(p, a, b);
  EXPECT_NEAR(p[0], 4.0f, 1e-3f);
  EXPECT_NEAR(p[2], 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p[1], 7.0f);
}

TEST_F(Atb, CameraStopsAtTheNearestFacingWall) {
  // Sight line from (0, 0) along +z; walls across it, blocking +z.
  _ATB_KAB walls[] = {
      wall(-5, 30, 5, 30, 0, 0, 0),      // far
      wall(-5, 10, 5, 10, 0, 0, 0),      // near: wins
      wall(-5, 5, 5, 5, 0, 0, 0x4100),   // 0x4100 off: transparent
  };
  const f32 from[3] = {0, 0, 0}, eye[4] = {0, -3, 40, 1};
  f32 dst[4] = {};
  EXPECT_EQ(check_cam_stop_sub(dst, from, eye, walls, 3), &walls[1]);
  EXPECT_NEAR(dst[2], 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(dst[1], -3.0f);
  EXPECT_FLOAT_EQ(dst[3], 1.0f);
  walls[2].angle = 0x40FF;
  EXPECT_EQ(check_cam_stop_sub(dst, from, eye, walls, 3), &walls[2]);
  // 1025 units away is ignored, 1023 is not.
  _ATB_KAB far[] = {wall(-5, 1025, 5, 1025, 0, 0, 0)};
  const f32 eye2[4] = {0, 0, 2000, 1};
  EXPECT_EQ(check_cam_stop_sub(dst, from, eye2, far, 1), nullptr);
  EXPECT_FLOAT_EQ(dst[2], 2000.0f);
  far[0].z0 = far[0].z1 = 1023;
  EXPECT_EQ(check_cam_stop_sub(dst, from, eye2, far, 1), &far[0]);
  dst[0] = 77;
  EXPECT_EQ(check_cam_stop_sub(dst, from, eye2, far, 0), nullptr);
  EXPECT_FLOAT_EQ(dst[0], 77.0f);
  EXPECT_EQ(check_camera_wall(dst, from, eye2), nullptr);  // no camera walls installed
}

namespace {
class AtbDisc : public Atb {
 protected:
  void SetUp() override {
    disc_set_root(GH_DISC_DIR);
    OSResetMemoryForTest();
    Atb::SetUp();
    FsInit();
  }
  u8* load(const char* name) {
    s32 n = 0;
    void* p = FsAllocWX(name, &n);
    EXPECT_NE(p, nullptr) << name;
    return static_cast<u8*>(p);
  }
};
}  // namespace

TEST_F(AtbDisc, SampleHeightsFloorIdsAndExit) {
  u8* img = load("map/test/t01/t01.atb");
  ASSERT_NE(img, nullptr);
  atb_init(img);
  ASSERT_EQ(g_atb_hd, reinterpret_cast<_ATB_HD*>(img));
  struct Case {
    f32 x, y, z;
    f32 height;
    s32 floor_id;
  } cases[] = {
      {10, 0, 20, 0, 1},       // ground
      {50, -2, 20, 0, 1},      // sliding patch
      {100, -12, 20, -10, 2},  // ramp half way up
      {140, -20, 20, -20, 3},  // platform
      {140, 1, 20, 0, 1},      // the ground under the platform
      {170, 0, 20, 170, 0},    // outside the grid: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    _OBJECT o = at(c.x, c.y, c.z);
    obj_update_height(&o);
    if (c.x < 160) {
      EXPECT_NEAR(o.pos[1], c.height, 1e-3f);
    }
    EXPECT_EQ(obj_get_floor_id(&o), c.floor_id);
  }
  _OBJECT p = at(0, 0, 0, 2.0f);
  obj_exit_stand(&p, 1);
  ASSERT_EQ(g_atb_exit, &g_atb_hd_kab->p_kab[0]);
  EXPECT_NEAR(p.pos[0], 158.0f, 1e-3f);  // r in front of the exit's middle
  EXPECT_NEAR(p.pos[2], 20.0f, 1e-3f);
  EXPECT_NEAR(p.pos[1], -20.0f, 1e-3f);  // on the platform
  EXPECT_EQ(p.rot[1], 16384);
  p.pos[0] = 160.0f - 4.49f;  // 4.49 from the exit's middle: 2.5 + r not reached
  obj_erase_last_exit(&p);
  EXPECT_EQ(get_atb_exit_id(g_atb_exit ? g_atb_exit : &g_atb_hd_kab->p_kab[0]), 0);
  p.pos[0] = 160.0f - 4.5f;
  obj_erase_last_exit(&p);
  EXPECT_EQ(g_atb_exit, nullptr);
  EXPECT_EQ(get_atb_exit_id(&g_atb_hd_kab->p_kab[0]), 1);
  // A missing exit leaves the object and clears the last exit.
  obj_exit_stand(&p, 1);
  obj_exit_stand(&p, 2);
  EXPECT_EQ(g_atb_exit, nullptr);
  EXPECT_NEAR(p.pos[0], 158.0f, 1e-3f);
}

TEST_F(AtbDisc, FallbackMapInstalls) {
  atb_init(load("map/btl/btl00/btl00.atb"));
  ASSERT_NE(g_atb_hd, nullptr);
  _OBJECT o = at(100, 5, 100);
  EXPECT_NE(obj_update_height(&o), nullptr);
  EXPECT_FLOAT_EQ(o.pos[1], 0.0f);
  EXPECT_EQ(err_print_buf_max, 0);
}

// t01's neighbour: the floor-effect and no-hover patches and exit 1 at x 0,
// which stands the arrival inside the field facing away from the wall.
TEST_F(AtbDisc, NeighbourPatchesAndExitBack) {
  u8* img = load("map/test/t01/t02.atb");
  ASSERT_NE(img, nullptr);
  atb_init(img);
  ASSERT_EQ(g_atb_hd, reinterpret_cast<_ATB_HD*>(img));
  struct Case { f32 x; s32 floor_id; } cases[] = {{10, 1}, {30, 0x2001}, {50, 1}, {70, 0x2005}, {90, 1}};
  for (const Case& c : cases) {
    _OBJECT o = at(c.x, 0, 20);
    obj_update_height(&o);
    EXPECT_EQ(obj_get_floor_id(&o), c.floor_id) << c.x;
  }
  ASSERT_EQ(g_atb_hd_kab->p_kab[0].atb_id, ATB_KAB_EXIT | 1);
  _OBJECT p = at(50, 0, 0, 2.0f);
  obj_exit_stand(&p, 1);
  EXPECT_NEAR(p.pos[0], 2.0f, 1e-3f);
  EXPECT_NEAR(p.pos[2], 20.0f, 1e-3f);
  EXPECT_EQ(p.rot[1], 49152);
}
