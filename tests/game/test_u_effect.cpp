// compiled alone: names at file scope that other tests of this folder use too
// The shared texture table of the immediate drawing utilities.
#include <gtest/gtest.h>
#include <cstring>
#include <array>
#include <bit>
#include <functional>
#include "engine/dev.h"
#include "engine/mainloop.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "engine/vq_alloc.h"
#include "game/debug_print.h"
#include "game/u_effect.h"
#include "sdk/gx.h"
#include "engine/vq_pkt.h"
#include "sdk/gx_stream.h"
#include "../engine/test_vq_tex_record.h"
#include "tools/lib/tpl_writer.h"

namespace {
void* image() {
  TplPicture p;
  p.w = p.h = 4;
  p.rgba.assign(64, 200);
  const std::vector<u8> file = tpl_build({TplImage{p, GX_TF_RGBA8}});
  void* mem = _vq_malloc(u32(file.size()));
  std::memcpy(mem, file.data(), file.size());
  return mem;
}
auto* list(uintptr_t n) { return reinterpret_cast<_PRIM_LIST*>(n * 64); }

class UTex : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_init();
    FrameCount = 42;
  }
};
}  // namespace

TEST_F(UTex, SameListAndImageShareOneEntryUntilTheLastUserGoes) {
  void* img = image();
  _U_TEX_ENTRY* a = _u_tex_cre(list(1), img);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, &tex_info[0]);
  EXPECT_EQ(a->set_time, 42);
  _PSI_TEX* rec = a->tex;
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->ntex, 1);
  EXPECT_EQ(_u_tex_cre(list(1), img), a);
  EXPECT_EQ(a->smf, 2);
  EXPECT_EQ(a->tex, rec);
  EXPECT_EQ(tex_smf, 1);
  // The same image for another list: its own entry and record.
  _U_TEX_ENTRY* b = _u_tex_cre(list(2), img);
  EXPECT_NE(b, a);
  EXPECT_NE(b->tex, rec);
  EXPECT_EQ(tex_smf, 2);
  u_tex_del(a);
  EXPECT_EQ(a->smf, 1);
  EXPECT_EQ(a->tex, rec);
  u_tex_del(a);
  EXPECT_EQ(a->smf, 0);
  EXPECT_EQ(tex_smf, 1);
  u_tex_del(a);  // no longer in use: ignored
  EXPECT_EQ(tex_smf, 1);
  // The freed entry is the first free one again.
  EXPECT_EQ(_u_tex_cre(list(3), img), a);
}

TEST_F(UTex, AFullTableIsReportedInsteadOfLoopingForEver) {
  void* img = image();
  for (uintptr_t i = 0; i < 127; ++i) ASSERT_EQ(_u_tex_cre(list(i + 1), img), &tex_info[i]) << i;
  const s32 lines = err_print_buf_max;
  EXPECT_EQ(_u_tex_cre(list(500), img), nullptr);  // entry 127 is never handed out
  EXPECT_EQ(err_print_buf_max, lines + 1);
  EXPECT_EQ(tex_smf, 127);
  EXPECT_EQ(_u_tex_cre(list(5), img), &tex_info[4]);  // users of existing entries still get them
  u_tex_del(&tex_info[9]);
  EXPECT_EQ(_u_tex_cre(list(600), img), &tex_info[9]);
}

namespace {
// Packets and lists to record into, and a reader of what a list entry drew:
// its state commands, vertex counts and vertex bytes.
struct Drawn : gxrec::Log {
  std::vector<std::vector<u8>> data;
  void draw(u8 prim, u32 fmt, u32 count, const u8* bytes, u32 n, const gxs::VtxState& vs) override {
    gxrec::Log::draw(prim, fmt, count, bytes, n, vs);
    data.emplace_back(bytes, bytes + n);
  }
  // Vertex i of draw k as float x, y, z (big-endian, 12 bytes a vertex).
  std::array<f32, 3> xyz(size_t k, u32 i) const {
    std::array<f32, 3> out;
    for (int c = 0; c < 3; ++c) out[c] = std::bit_cast<f32>(load_be32(&data.at(k).at(12 * i + 4 * c)));
    return out;
  }
};

class Immediate : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_init();
    GXHostResetForTest();
    FrameIndex = 0;
    GXInit(_vq_malloc(64 * 1024), 64 * 1024);
    InitPktSystem(_vq_malloc(2 * 256 * 1024), 256 * 1024, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
    InitMatrixSystem();
    CurrentCamera = nullptr;
  }
  static Drawn run(const _PRIM_ENTRY& e) {
    Drawn d;
    gxs::VtxState vs;
    EXPECT_TRUE(gxs::run(from_addr32<u8>(e.addr), e.size, &d, vs));
    return d;
  }
  static _LINE3D_WORK* work() {
    auto* w = static_cast<_LINE3D_WORK*>(_vq_malloc(16 * 1024));
    std::memset(w, 0, 16 * 1024);
    return w;
  }
};
}  // namespace

// The ribbon's colours step in 8.12 fixed point and its strip has six
// vertices a segment; fewer than two points draw nothing.
TEST_F(Immediate, RibbonColoursStepToTheEndAndSegmentsHaveSixVertices) {
  _LINE3D_WORK* w = work();
  for (s32 j = 0; j < 8; ++j) {
    line3d_pos(w)[j][0] = (100 + 20 * j) << 4;
    line3d_pos(w)[j][1] = 200 << 4;
    line3d_pos(w)[j][3] = 10;
    line3d_offsets(w, 8)[j][1] = 5 << 4;
  }
  u_Eff_3DLineSetColor(w, 0xFF0000FF, 0, 0x10203040, 0x10203040);
  EXPECT_EQ(w->spine.change[0], -255 * 4096);
  _PRIM_ENTRY* from = TransPrim->cur;
  u_Eff_3DLineDraw(w, 8, 0, 1, 1.0f, 0);
  EXPECT_EQ(TransPrim->cur, from);
  u_Eff_3DLineDraw(w, 8, 0, 5, 1.0f, 0);
  EXPECT_EQ(w->spine.step[3], -255 * 4096 / 4);
  EXPECT_EQ(w->spine.cur[3], 0);  // red and alpha reach exactly 0 at the last point
  EXPECT_EQ(w->spine.cur[0], 0);
  EXPECT_EQ(w->edge.cur[1], 0x30 * 4096);  // blue, the second byte from the bottom
  ASSERT_EQ(TransPrim->cur - from, 1);
  EXPECT_EQ(run(from[0]).draws, std::vector<u32>{24});  // 4 segments
  u_Eff_3DLineDraw(w, 8, 0, 2, 0.5f, 0);
  EXPECT_EQ(w->spine.step[3], f2i_sat(-255 * 4096 * 0.5f));
  ASSERT_EQ(TransPrim->cur - from, 2);
  EXPECT_EQ(run(from[1]).draws, std::vector<u32>{6});
}

// The calculation under an identity world-to-clip matrix: a point is
// between the planes while its z lies in -1 .. 1; x runs along the screen.
TEST_F(Immediate, RibbonRunStartsAndEndsAtThePlanes) {
  UnitCurMatrix();
  auto pts = [](std::initializer_list<f32> zs) {
    std::vector<std::array<f32, 4>> v;
    f32 x = -0.6f;
    for (f32 z : zs) {
      v.push_back({x, 0.0f, z, 1.0f});
      x += 0.2f;
    }
    return v;
  };
  auto calc = [](_LINE3D_WORK* w, const std::vector<std::array<f32, 4>>& v, s32 scl_on = 0) {
    return u_Eff_3DLineCalc(w, reinterpret_cast<const f32(*)[4]>(v.data()), scl_on, s32(v.size()), 1.0f);
  };
  _LINE3D_WORK* w = work();
  EXPECT_EQ(calc(w, pts({0, 0, 0})), 0);
  EXPECT_EQ(calc(w, pts({0, 0, 0, 0})), 2);
  // Two points beyond a plane first: the run starts at the third.
  EXPECT_EQ(calc(w, pts({2, -2, 0, 0, 0, 0})), 2);
  EXPECT_EQ(line3d_pos(w)[0][0], f2i_sat(16.0f * (320.0f * (1.0f + (-0.6f + 0.2f + 0.2f)))));
  // One outside after the run began ends it; later points are not looked at.
  EXPECT_EQ(calc(w, pts({0, 0, 0, 0, 0, -2, 0, 0})), 3);
  EXPECT_EQ(calc(w, pts({0, 0, 0, 2, 0, 0, 0, 0})), 0);
  // Without a camera the ribbon has no width.
  ASSERT_EQ(calc(w, pts({0, 0, 0, 0, 0})), 3);
  for (s32 j = 1; j <= 3; ++j) {
    EXPECT_EQ(line3d_offsets(w, 5)[j][0], 0);
    EXPECT_EQ(line3d_offsets(w, 5)[j][1], 0);
  }
  // With one: the offset is across the chord (here straight up the screen),
  // scaled by the point's own factor with scl_on, from the run's first point.
  _CAMERA cam{};
  camera_init(&cam);
  cam.fov = 45.0f;
  CurrentCamera = &cam;
  std::vector<std::array<f32, 4>> v = pts({2, 0, 0, 0, 0, 0});
  v[3][3] = 2.0f;  // inner point 2 of the run
  ASSERT_EQ(calc(w, v), 3);
  const s32 plain = line3d_offsets(w, 6)[1][1];
  EXPECT_LT(plain, -2000);  // about 160 pixels
  EXPECT_EQ(line3d_offsets(w, 6)[1][0], 0);
  EXPECT_EQ(line3d_offsets(w, 6)[2][1], plain);
  ASSERT_EQ(calc(w, v, 1), 3);
  EXPECT_EQ(line3d_offsets(w, 6)[1][1], plain);
  EXPECT_NEAR(line3d_offsets(w, 6)[2][1], 2 * plain, 1);
  cam.near_z = 0.0f;  // no near distance: no width rather than a division by zero
  ASSERT_EQ(calc(w, v), 3);
  EXPECT_EQ(line3d_offsets(w, 6)[1][1], 0);
  // Four visible points draw one segment of six vertices.
  cam.near_z = 1.0f;
  const std::vector<std::array<f32, 4>> four = pts({0, 0, 0, 0});
  const s32 n = calc(w, four);
  ASSERT_EQ(n, 2);
  u_Eff_3DLineSetColor(w, 0xFFFFFFFF, 0, 0x0000FFFF, 0);
  _PRIM_ENTRY* from = TransPrim->cur;
  u_Eff_3DLineDraw(w, 4, 0, n, 1.0f, 0);
  ASSERT_EQ(TransPrim->cur - from, 1);
  EXPECT_EQ(run(*from).draws, std::vector<u32>{6});
}

// Circles and sectors: vertex counts and where the points lie.
TEST_F(Immediate, CirclesAndSectorsInTheXZPlane) {
  WorldViewMatrix[0][3] = 7.0f;  // LineStart loads the camera matrix
  const f32 pos[3] = {10.0f, -5.0f, 20.0f};
  const f32 r = 4.0f;
  _PRIM_ENTRY* from = NormalPrim->cur;
  CircleDrawXZ(pos, 32, 0xFF0000FF, NormalPrim, 2, 0, r);
  CircleDrawXZ(pos, 8, 0x00FF3CFF, NormalPrim, 5, 0, r);
  CircleDrawXZ2(pos, 32, 0x00FF3CFF, NormalPrim, 0, 16384, r);
  CircleDrawXZ(pos, 8, 0xFFFFFFFF, NormalPrim, 2, 1, r);  // packed 2D records: not drawn
  CircleDrawXZ(pos, 1, 0xFFFFFFFF, NormalPrim, 2, 0, r);  // no step to take
  CircleDrawXZ2(pos, 1, 0xFFFFFFFF, NormalPrim, 0, 100, r);
  ASSERT_EQ(NormalPrim->cur - from, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(from[k].z, 0u);
  auto near = [](std::array<f32, 3> got, f32 x, f32 y, f32 z) {
    EXPECT_NEAR(got[0], x, 1e-4f);
    EXPECT_EQ(got[1], y);
    EXPECT_NEAR(got[2], z, 1e-4f);
  };

  Drawn ring = run(from[0]);
  EXPECT_EQ(ring.draws, std::vector<u32>{32});
  EXPECT_EQ(ring.last(gxs::kPosMtx, GX_PNMTX0).at(4), std::bit_cast<u32>(7.0f));
  EXPECT_EQ(ring.last(gxs::kChanMat, GX_COLOR0A0).at(1), 0xFF0000FFu);
  EXPECT_EQ(ring.xyz(0, 31), ring.xyz(0, 0));
  near(ring.xyz(0, 0), pos[0], pos[1], pos[2] + r);

  Drawn spoke = run(from[1]);
  EXPECT_EQ(spoke.draws, std::vector<u32>{10});
  near(spoke.xyz(0, 0), pos[0], pos[1], pos[2]);
  near(spoke.xyz(0, 1), pos[0], pos[1], pos[2] + r);
  near(spoke.xyz(0, 3), pos[0] + r, pos[1], pos[2] + r * vq_cos(16384));
  EXPECT_EQ(spoke.xyz(0, 9), spoke.xyz(0, 1));

  Drawn sector = run(from[2]);
  EXPECT_EQ(sector.draws, std::vector<u32>{34});
  near(sector.xyz(0, 0), pos[0], pos[1], pos[2]);
  near(sector.xyz(0, 1), pos[0] - r * vq_sin(-8192), pos[1], pos[2] - r * vq_cos(-8192));
  near(sector.xyz(0, 32), pos[0] - r * vq_sin(8192), pos[1], pos[2] - r * vq_cos(8192));
  EXPECT_EQ(sector.xyz(0, 33), sector.xyz(0, 0));
}

// The blend variants of the textured quad: depth, blending, alpha test,
// fog and the red routing, each in its own list with the model's sort key.
TEST_F(Immediate, TexturedQuadVariants) {
  Rmode = &GXNtsc480IntDf;
  auto* tex = static_cast<u8*>(_vq_malloc(64 * 64));
  const _TEX_UV uv{0, 0, 8, 8};
  gDrawModelZ = 1234;
  SetFog(0x80808000, 0, 1, 100, 300);
  struct Case {
    const char* name;
    std::function<void()> draw;
    u32 zmode[3];  // enable, compare, update
    s16 depth;
    u32 blend;     // GXBlendMode
    u32 aref;
    bool fog;      // the current fog recorded (then turned off)
    bool red;      // red routed into every channel, and back at the end
  };
  const Case cases[] = {
      {"z -1", [&] { __TexImageDraw(NormalPrim, tex, GX_TF_I8, 8, 8, 0, 0, 64, 64, -1, ~0u, &uv, 0, 1); },
       {1, GX_ALWAYS, 0}, 0, GX_BM_BLEND, 0, false, true},
      {"z 5 subtract", [&] { __TexImageDraw(NormalPrim, tex, GX_TF_I8, 8, 8, 0, 0, 64, 64, 5, ~0u, &uv, 1, 0); },
       {1, GX_LEQUAL, 1}, 5, GX_BM_SUBTRACT, 0, false, true},
      {"black fogged", [&] { __TexImageDraw(NormalPrim, tex, GX_TF_I8, 8, 8, 0, 0, 64, 64, 5, ~0u, &uv, 2, 2); },
       {1, GX_LEQUAL, 1}, 5, GX_BM_NONE, 0, true, true},
      {"2", [&] { __TexImageDraw2(NormalPrim, tex, GX_TF_I8, 8, 8, 0, 0, 64, 64, 5, ~0u, &uv, 1); },
       {1, GX_ALWAYS, 0}, 5, GX_BM_BLEND, 0, false, false},
      {"4", [&] { __TexImageDraw4(NormalPrim, tex, GX_TF_I8, 8, 8, 0, 0, 64, 64, -1, ~0u, &uv, 0); },
       {1, GX_ALWAYS, 0}, 0, GX_BM_NONE, 64, true, true},
      {"5", [&] { __TexImageDraw5(NormalPrim, tex, GX_TF_I8, 8, 8, 0, 0, 64, 64, 3, ~0u, &uv, 1, 0); },
       {1, GX_LEQUAL, 1}, 3, GX_BM_SUBTRACT, 20, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _PRIM_ENTRY* e = NormalPrim->cur;
    c.draw();
    ASSERT_EQ(NormalPrim->cur - e, 1);
    EXPECT_EQ(e->z, 1234u);
    Drawn d = run(*e);
    EXPECT_EQ(d.draws, std::vector<u32>{4});
    const std::vector<std::vector<u32>> z = d.all(gxs::kZMode);
    EXPECT_EQ(z.back(), (std::vector<u32>{c.zmode[0], c.zmode[1], c.zmode[2]}));
    // s16 x, y, z, colour, s, t: the first vertex's depth.
    EXPECT_EQ(s16(load_be16(&d.data.at(0).at(4))), c.depth);
    EXPECT_EQ(d.all(gxs::kBlendMode).back().at(0), c.blend);
    EXPECT_EQ(d.all(gxs::kAlphaCompare).back(), (std::vector<u32>{GX_GREATER, c.aref, GX_AOP_AND, GX_GREATER, c.aref}));
    const std::vector<std::vector<u32>> fog = d.all(gxs::kFog);
    if (c.fog) {
      ASSERT_EQ(fog.size(), 3u);  // off by the 2D set-up, the current fog, off again
      EXPECT_EQ(fog[1].at(0), u32(GX_FOG_PERSP_LIN));
      EXPECT_EQ(fog[1].at(2), std::bit_cast<u32>(300.0f));
      EXPECT_EQ(fog[2].at(0), u32(GX_FOG_NONE));
    } else {
      EXPECT_EQ(fog.size(), 1u);
    }
    const std::vector<std::vector<u32>> swap = d.all(gxs::kTevSwapMode);
    if (c.red) {
      ASSERT_EQ(swap.size(), 2u);
      EXPECT_EQ(swap[0], (std::vector<u32>{GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1}));
      EXPECT_EQ(swap[1], (std::vector<u32>{GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0}));
      EXPECT_EQ(d.all(gxs::kTevSwapTable).front(),
                (std::vector<u32>{GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_RED}));
    } else {
      EXPECT_TRUE(swap.empty());
    }
  }
}
