// The particle system's pools, generator and drawing.
#include <gtest/gtest.h>
#include <cmath>
#include "sdk/ptcl.h"
#include "sdk/ptcl_pool.h"
#include "tests/engine/test_vq_tex_record.h"
#include "tools/lib/ptcl_writer.h"

namespace {
class Ptcl : public ::testing::Test {
 protected:
  void SetUp() override { ptcl::init(gxrec::game_mem(ptcl::kBlockSize), ptcl::kBlockSize); }
  void TearDown() override { ptcl::forget(); }
  // Registers a set (and a one-texture pack) into slot 0.
  static void add(const PtclSet& set) {
    const std::vector<u8> s = ptcl_set_build(set);
    const std::vector<u8> t = ptcl_tex_build({{"spot", ptcl_soft_spot(8)}});
    ASSERT_EQ(ptcl::add_set(0, gxrec::game_copy(s), u32(s.size())), 1);
    ASSERT_EQ(ptcl::add_textures(0, gxrec::game_copy(t), u32(t.size())), 1);
    ptcl::relocate();
  }
  static PtclEmitter burst(u32 n) {
    PtclEmitter e;
    e.frames = 1, e.burst = n, e.life_min = e.life_max = 10;
    e.shape = ptcl::kSphere, e.extent[0] = 5, e.cone = 3.14f, e.speed_min = 1, e.speed_max = 2;
    return e;
  }
};

// The pools hand out their objects in order, and a full pool skips: a
// second burst of the whole particle pool gets none, 150 effects of eight
// emitters get the pool's 1000 emitters, and all of it comes back.
TEST_F(Ptcl, PoolsInOrderAndFullPoolsSkip) {
  PtclEmitter eight = burst(1);
  add({{"spot"},
       {{"all", 1, {burst(ptcl::kParticles)}},
        {"eight", 2, std::vector<PtclEmitter>(8, eight)}}});
  const ptcl::Block& b = *ptcl::block();
  const ptcl::Handle a = ptcl::create("all", 0);
  EXPECT_EQ(a.effect, &b.effects[0]);
  ptcl::calc();
  EXPECT_EQ(a.effect->emitters[0], &b.emitters[0]);
  EXPECT_EQ(a.effect->emitters[0]->pm->head, &b.particles[0]);
  EXPECT_EQ(a.effect->emitters[0]->pm->head->next, &b.particles[1]);
  EXPECT_EQ(ptcl::particle_count(a), s32(ptcl::kParticles));
  const ptcl::Handle c = ptcl::create("all", 0);
  ptcl::calc();
  EXPECT_EQ(ptcl::particle_count(c), 0);
  ptcl::retire(a);
  ptcl::retire(c);
  std::vector<ptcl::Handle> hs;
  for (u32 i = 0; i < ptcl::kEffects; ++i) hs.push_back(ptcl::create("eight", 0));
  EXPECT_TRUE(ptcl::create("eight", 0).empty());
  ptcl::calc();
  s32 emitters = 0;
  for (const auto& h : hs) emitters += ptcl::emitter_count(h);
  EXPECT_EQ(emitters, s32(ptcl::kEmitters));
  for (const auto& h : hs) ptcl::retire(h);
  s32 free_particles = 0, free_emitters = 0;
  for (const ptcl::Particle* p = b.free_particles; p; p = p->next) ++free_particles;
  for (const ptcl::Emitter* e = b.free_emitters; e; e = e->next) ++free_emitters;
  EXPECT_EQ(free_particles, s32(ptcl::kParticles));
  EXPECT_EQ(free_emitters, s32(ptcl::kEmitters));
  EXPECT_FALSE(ptcl::valid(hs[0]));
}

// Each effect has its own generator seeded from its row: the same effect
// plays the same, another seed differently.
TEST_F(Ptcl, GeneratorPerEffect) {
  add({{"spot"}, {{"a", 7, {burst(20)}}, {"b", 8, {burst(20)}}}});
  const ptcl::Handle h[3] = {ptcl::create("a", 0), ptcl::create("a", 0), ptcl::create("b", 0)};
  for (int i = 0; i < 4; ++i) ptcl::calc();
  auto first = [](const ptcl::Handle& x) { return x.effect->emitters[0]->pm->head->pos[0]; };
  EXPECT_EQ(first(h[0]), first(h[1]));
  EXPECT_NE(first(h[0]), first(h[2]));
}

// Quads in emission order, 4 vertices a particle, additive or alpha blend
// by row; an upright quad keeps its edges along +y whatever the view.
TEST_F(Ptcl, QuadsPerRowBlendAndBillboard) {
  PtclEmitter add_row = burst(3), upright = burst(2);
  add_row.blend = ptcl::kBlendAdd, add_row.texture = 0;
  upright.billboard = ptcl::kUpright, upright.start = 1;
  add({{"spot"}, {{"two", 1, {add_row, upright}}}});
  const ptcl::Handle h = ptcl::create("two", 0);
  ptcl::calc();
  ptcl::calc();
  Mtx view;
  PSMTXRotRad(view, 'x', 0.7f);  // looking down at the effect
  gxrec::gx_open();
  const gxrec::Log log = gxrec::record([&] { ptcl::draw(view, 0, 1u << 20); });
  EXPECT_EQ(log.draws, (std::vector<u32>{12, 8}));
  const auto blends = log.all(gxs::kBlendMode);
  ASSERT_EQ(blends.size(), 2u);
  EXPECT_EQ(blends[0][2], u32(GX_BL_ONE));
  EXPECT_EQ(blends[1][2], u32(GX_BL_INVSRCALPHA));
  EXPECT_EQ(log.all(gxs::kLoadTexObj).size(), 1u);
  // The vertices of the last quad of each row: corners 0 and 3 share the
  // left edge, which runs along +y only for the upright row.
  struct Verts : gxs::Visitor {
    std::vector<std::vector<u8>> data;
    void state(u8, const u32*, u32) override {}
    void draw(u8, u32, u32, const u8* d, u32 bytes, const gxs::VtxState&) override { data.emplace_back(d, d + bytes); }
  } verts;
  u8* buf = gxrec::list_buf();
  GXBeginDisplayList(buf, 256 * 1024);
  ptcl::draw(view, 0, 1u << 20);
  gxs::VtxState vs;
  ASSERT_TRUE(gxs::run(buf, GXEndDisplayList(), &verts, vs));
  ASSERT_EQ(verts.data.size(), 2u);
  for (size_t r = 0; r < 2; ++r) {
    const u8* q = verts.data[r].data() + verts.data[r].size() - 4 * 24;
    const f32 dx = load_bef32(q + 3 * 24) - load_bef32(q), dz = load_bef32(q + 3 * 24 + 8) - load_bef32(q + 8);
    const f32 dy = load_bef32(q + 3 * 24 + 4) - load_bef32(q + 4);
    EXPECT_NEAR(dx, 0.0f, 1e-4f) << r;
    EXPECT_LT(dy, 0.0f) << r;
    if (r == 1) {
      EXPECT_NEAR(dz, 0.0f, 1e-4f);
    } else {
      EXPECT_GT(std::fabs(dz), 0.1f);
    }
  }
  EXPECT_TRUE(gxrec::record([&] { ptcl::draw(view, 1, 1u << 20); }).draws.empty());  // another group
  EXPECT_TRUE(gxrec::record([&] { ptcl::draw(view, 0, 600); }).draws.empty());       // no room
  (void)h;
}
}  // namespace
