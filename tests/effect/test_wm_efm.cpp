// The particle effect manager: handle slots, statuses, binding, scale, the
// last emitter, alpha at draw, the set slots and the particle draw frame.
#include <gtest/gtest.h>
#include <cmath>
#include "effect/effect_bref.h"
#include "effect/wm_efm.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_rand.h"
#include "script/scp_subfld.h"
#include "sdk/gx_stream.h"
#include "sdk/ptcl_pool.h"
#include "tests/effect/efm_fixture.h"
#include "tests/engine/test_vq_tex_record.h"

namespace efmtest {
namespace {

const ptcl::Effect* effect_of(s32 i) { return s_CC_EFM.m_handle[i].effect; }
const ptcl::Particle* first_particle(s32 i) {
  const ptcl::Effect* e = effect_of(i);
  return e && e->nemitters ? e->emitters[0]->pm->head : nullptr;
}

void fill(s32 from, const char* name) {
  for (s32 i = from; i < kEfmHandles; ++i) ASSERT_EQ(CC_EFM_EffectCreate(name, 0), i);
}

// Fresh slots first; with all 150 taken the search runs from the slot after
// the last created one, wrapping, and a 151st live creation gets -1.
TEST_F(Efm, SlotsFreshThenSearchedFromTheLastCreated) {
  fill(0, "endless");
  EXPECT_EQ(CC_EFM_EffectCreate("endless", 0), -1);
  struct Step {
    s32 retire;  // -1 none
    s32 expect;
  };
  // Retiring 7 and 3 with last_cre 149: the search from 0 finds 3; from 4 it
  // finds 7 before wrapping to 1; then, from 8, wraps to 1.
  CC_EFM_EffectRetire(7);
  CC_EFM_EffectRetire(3);
  const Step steps[] = {{-1, 3}, {1, 7}, {-1, 1}, {-1, -1}};
  for (const Step& s : steps) {
    if (s.retire >= 0) CC_EFM_EffectRetire(s.retire);
    EXPECT_EQ(CC_EFM_EffectCreate("endless", 0), s.expect) << s.retire;
  }
  EXPECT_EQ(CC_EFM_EffectCreate("no_such", 0), -1);
}

// A finished slot is reusable only once its delay ran out: -1 -> 1 -> 0 over
// the two updates after the one it finished in. The reused slot keeps the
// old effect's bound matrix.
TEST_F(Efm, FinishedSlotWaitsForItsDelay) {
  ASSERT_EQ(CC_EFM_EffectCreate("one_shot", 0), 0);
  Mtx44 m = {{1, 0, 0, 4}, {0, 1, 0, 5}, {0, 0, 1, 6}, {0, 0, 0, 1}};
  CC_EFM_EffectBindMatrix(0, m);
  fill(1, "endless");
  s32 n = 0;
  while (CC_EFM_GetEffectStatus(0) != 3 && n < 20) updates(1), ++n;
  ASSERT_EQ(CC_EFM_GetEffectStatus(0), 3);
  EXPECT_EQ(n, 6);  // one update emits, five more age a life of 5
  const s32 delays[] = {-1, 1, 0};
  for (s32 k = 0; k < 3; ++k) {
    if (k) updates(1);
    EXPECT_EQ(s_CC_EFM.free_delay[0], delays[k]);
    if (k < 2) {
      EXPECT_EQ(CC_EFM_EffectCreate("endless", 0), -1) << k;
    }
  }
  EXPECT_EQ(CC_EFM_EffectCreate("endless", 0), 0);
  ASSERT_NE(s_CC_EFM.m_mtx[0], nullptr);
  EXPECT_EQ(s_CC_EFM.m_mtx_t[0][1][3], -5.0f);
}

// Statuses: 1 running, 2 emitters retired with particles alive, 3 finished,
// 0 for a retired, empty, out-of-range slot; an endless effect never ends by
// itself; Stop lets the living play out, Retire removes them at once.
TEST_F(Efm, StatusesThroughStopAndRetire) {
  const s32 shot = CC_EFM_EffectCreate("one_shot", 0);
  const s32 run = CC_EFM_EffectCreate("endless", 0);
  const s32 gone = CC_EFM_EffectCreate("endless", 0);
  EXPECT_EQ(CC_EFM_GetEffectStatus(shot), 1);
  updates(1);
  EXPECT_EQ(CC_EFM_GetEffectStatus(shot), 2);
  updates(199);
  EXPECT_EQ(CC_EFM_GetEffectStatus(shot), 3);
  EXPECT_EQ(CC_EFM_GetEffectStatus(run), 1);
  CC_EFM_EffectStop(run);
  EXPECT_EQ(ptcl::particle_count(s_CC_EFM.m_handle[run]), 5);
  updates(1);
  EXPECT_EQ(CC_EFM_GetEffectStatus(run), 2);
  EXPECT_EQ(ptcl::particle_count(s_CC_EFM.m_handle[run]), 4);  // none new, the oldest expired
  updates(4);
  EXPECT_EQ(CC_EFM_GetEffectStatus(run), 3);
  CC_EFM_EffectRetire(gone);
  EXPECT_EQ(CC_EFM_GetEffectStatus(gone), 0);
  for (s32 i : {-1, 150, 3, 149}) EXPECT_EQ(CC_EFM_GetEffectStatus(i), 0) << i;
}

// Binding negates the caller's y and z translation in place and keeps a
// copy; the effect then sits at the game position: through the camera
// matrix turned about X it lands where the game position does, +y upward
// (game y negative).
TEST_F(Efm, BoundEffectDrawsAtItsGamePosition) {
  const Mtx44 cam = {{0.8f, 0, -0.6f, 3}, {0, 1, 0, -7}, {0.6f, 0, 0.8f, -400}, {0, 0, 0, 1}};
  PSMTX44Copy(cam, WorldViewMatrix);
  const s32 i = CC_EFM_EffectCreate("endless", 0);
  Mtx44 m = {{1, 0, 0, 10}, {0, 1, 0, -20}, {0, 0, 1, 30}, {0, 0, 0, 1}};
  CC_EFM_EffectBindMatrix(i, m);
  EXPECT_EQ(m[1][3], 20.0f);
  EXPECT_EQ(m[2][3], -30.0f);
  m[0][3] = 999;  // the copy is what the effect follows
  updates(1);
  f32 p[3] = {};
  CC_EFM_EffectGetLastEmitterPos(i, p);
  EXPECT_EQ(p[0], 10.0f);
  EXPECT_EQ(p[1], 20.0f);
  EXPECT_EQ(p[2], -30.0f);
  for (int r = 0; r < 3; ++r) {
    const f32 via = __WorldViewMatrix[r][0] * p[0] + __WorldViewMatrix[r][1] * p[1] + __WorldViewMatrix[r][2] * p[2] +
                    __WorldViewMatrix[r][3];
    const f32 game = cam[r][0] * 10 + cam[r][1] * -20 + cam[r][2] * 30 + cam[r][3];
    EXPECT_NEAR(via, game, 1e-3f) << r;
    EXPECT_FLOAT_EQ(__WorldViewMatrix[r][1], -cam[r][1]) << r;  // particle +y is game -y
  }
  Mtx44 out_of_range = {{1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 2}, {0, 0, 0, 1}};
  CC_EFM_EffectBindMatrix(150, out_of_range);
  EXPECT_EQ(out_of_range[1][3], 1.0f);
}

// BindMatrix2 scales the root emitter (children spread) and sizes the
// particles; a scale inside the root matrix spreads without sizing; an
// invalid handle binds nothing.
TEST_F(Efm, ScaleSizesParticlesAndSpreadsEmitters) {
  const s32 plain = CC_EFM_EffectCreate("wave", 0);
  const s32 twice = CC_EFM_EffectCreate("wave", 0);
  const s32 wide = CC_EFM_EffectCreate("wave", 0);
  Mtx44 id = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  Mtx44 m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  Mtx44 s3 = {{3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 1}};
  const f32 two[3] = {2, 2, 2};
  CC_EFM_EffectBindMatrix(plain, id);
  CC_EFM_EffectBindMatrix2(twice, m, two);
  CC_EFM_EffectBindMatrix(wide, s3);
  updates(4);
  f32 a[3], b[3], c[3];
  CC_EFM_EffectGetLastEmitterPos(plain, a);
  CC_EFM_EffectGetLastEmitterPos(twice, b);
  CC_EFM_EffectGetLastEmitterPos(wide, c);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(b[k], 2 * a[k]) << k;
    EXPECT_FLOAT_EQ(c[k], 3 * a[k]) << k;
  }
  for (const ptcl::Emitter* em : {effect_of(twice)->emitters[0], effect_of(twice)->emitters[1]})
    EXPECT_EQ(em->pm->scale[0] * em->pm->scale[1], 4.0f);
  EXPECT_EQ(effect_of(wide)->emitters[1]->pm->scale[0], 1.0f);
  CC_EFM_EffectRetire(plain);
  Mtx44 n = {{1, 0, 0, 0}, {0, 1, 0, 8}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  CC_EFM_EffectBindMatrix2(plain, n, two);
  EXPECT_EQ(n[1][3], 8.0f);
  EXPECT_EQ(s_CC_EFM.m_mtx[plain], nullptr);
}

// The last emitter in creation order: none before the first update (dst
// untouched), then the root, then the travelling child moving +2 a frame,
// then the root again once the child is done and its particles gone.
TEST_F(Efm, LastEmitterFollowsTheWave) {
  const s32 i = CC_EFM_EffectCreate("wave", 0);
  f32 p[3] = {7, 7, 7};
  CC_EFM_EffectGetLastEmitterPos(i, p);
  EXPECT_EQ(p[0], 7.0f);
  updates(1);
  CC_EFM_EffectGetLastEmitterPos(i, p);
  EXPECT_EQ(p[1], 5.0f);
  EXPECT_EQ(p[0], 0.0f);
  updates(2);
  f32 last = -1000;
  for (int k = 0; k < 5; ++k) {
    CC_EFM_EffectGetLastEmitterPos(i, p);
    if (k) {
      EXPECT_FLOAT_EQ(p[0], last + 2) << k;
    }
    EXPECT_EQ(p[1], 5.0f);
    last = p[0];
    updates(1);
  }
  updates(45);
  EXPECT_EQ(ptcl::emitter_count(s_CC_EFM.m_handle[i]), 1);
  CC_EFM_EffectGetLastEmitterPos(i, p);
  EXPECT_EQ(p[0], 0.0f);
  f32 q[3] = {1, 2, 3};
  CC_EFM_EffectGetLastEmitterPos(-1, q);
  CC_EFM_EffectGetLastEmitterPos(149, q);
  EXPECT_EQ(q[2], 3.0f);
}

// Alpha applies at draw only: another scene draws nothing, exactly 1.0 is
// left alone, else trunc(255 alpha) & 0xFF (alpha clamped to 0..1 first)
// multiplies each alpha byte; the next update recomputes the colour.
TEST_F(Efm, AlphaAtDraw) {
  struct Case {
    f32 alpha;
    s32 scene_sys;
    u8 byte;
  };
  const Case cases[] = {{1.0f, 0, 255}, {0.5f, 0, 126}, {1.01f, 0, 254}, {2.0f, 0, 254},
                        {-0.5f, 0, 0},  {0.0f, 0, 0},   {1.0f, 1, 0},     {0.5f, 1, 0}};
  const s32 i = CC_EFM_EffectCreate("endless", 0);
  for (const Case& c : cases) {
    updates(1);
    ASSERT_EQ(first_particle(i)->rgba[3], 255);
    CC_EFM_EffectScene(c.scene_sys);
    CC_EFM_EffectSetAlpha(i, c.alpha);
    CC_EFM_DrawAll();
    EXPECT_EQ(first_particle(i)->rgba[3], c.byte) << c.alpha << " scene " << c.scene_sys;
    CC_EFM_EffectScene(0);
  }
}

// Slots: the name is searched from slot 0 up; adding into a taken slot
// replaces the set and removing empties it, both retiring the set's effects
// first (1 when both parts went, an empty entry too).
TEST_F(Efm, SetSlotsReplaceAndRemove) {
  const Pair other = heap_pair(ptcl_set_build(test_set()), test_tex());
  ASSERT_EQ(entry(other, 4), 1);
  const s32 a = CC_EFM_EffectCreate("endless", 0);
  EXPECT_EQ(effect_of(a)->slot, 0);
  ASSERT_EQ(CC_EFM_ResRemove(0), 1);
  EXPECT_EQ(CC_EFM_GetEffectStatus(a), 0);
  EXPECT_EQ(s_CC_EFM.m_effect_project[0], nullptr);
  EXPECT_EQ(s_CC_EFM.m_texture_project[0], nullptr);
  EXPECT_EQ(CC_EFM_ResRemove(0), 1);
  const s32 b = CC_EFM_EffectCreate("endless", 0);
  EXPECT_EQ(effect_of(b)->slot, 4);
  const Pair renamed = heap_pair(ptcl_set_build(test_set("x_")), test_tex());
  EXPECT_EQ(CC_EFM_ResAdd(renamed.breff, renamed.breft, renamed.breft_size, 4), 1);
  EXPECT_EQ(CC_EFM_GetEffectStatus(b), 0);
  EXPECT_EQ(CC_EFM_EffectCreate("endless", 0), -1);
  EXPECT_GE(CC_EFM_EffectCreate("x_endless", 0), 0);
  updates(3);  // nothing reads the removed sets
}

// A hundred updates of running effects leave the game's generator alone.
TEST_F(Efm, OwnGeneratorOnly) {
  game_srand(1234);
  const s32 expect = game_rand();
  game_srand(1234);
  for (const char* n : {"one_shot", "endless", "wave"}) CC_EFM_EffectCreate(n, 0);
  updates(100);
  EXPECT_EQ(game_rand(), expect);
}

class EfmDraw : public Efm {
 protected:
  void SetUp() override {
    Efm::SetUp();
    InitMatrixSystem();
    InitPktSystem(_vq_malloc(2 * 262144), 262144 + 65536, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
  }
  static gxrec::Log walk(_PRIM_LIST* l) {
    gxrec::Log log;
    gxs::VtxState vs;
    for (_PRIM_ENTRY* e = l->top; e < l->cur; ++e)
      EXPECT_TRUE(gxs::run(from_addr32<const u8>(e->addr), e->size, &log, vs));
    return log;
  }
};

u32 fbits(f32 f) { return std::bit_cast<u32>(f); }

// One display list into the chosen list, drawn under the scene's z scale
// and offset, particles depth-tested without writes; then the state the
// rest expects: clip 0, z compare location 0, no indirect stages, stages 0..3
// direct, TEV colours 1..3 zero, z scale 1, offset 0.
TEST_F(EfmDraw, OneListUnderTheZScaleThenRestored) {
  effect_sys_set_prim(TransPrim4);
  const s32 i = CC_EFM_EffectCreate("one_shot", 0);
  ASSERT_GE(i, 0);
  effect_sys_ctrl();
  scp_bref_z_scale_offset(0.5f, 2.0f);
  effect_sys_draw();
  scp_bref_z_scale_offset(1.0f, 0.0f);
  EXPECT_EQ(TransPrim->cur - TransPrim->top, 0);
  ASSERT_EQ(TransPrim4->cur - TransPrim4->top, 1);
  const gxrec::Log log = walk(TransPrim4);
  EXPECT_EQ(log.draws, std::vector<u32>{16});
  const auto z = log.all(gxs::kZScaleOffset);
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(z[0], (std::vector<u32>{fbits(0.5f), fbits(2.0f)}));
  EXPECT_EQ(z[1], (std::vector<u32>{fbits(1.0f), 0u}));
  EXPECT_EQ(log.all(gxs::kZMode), (std::vector<std::vector<u32>>{{1, GX_LEQUAL, 0}}));
  EXPECT_EQ(log.all(gxs::kClipMode), (std::vector<std::vector<u32>>{{0}}));
  EXPECT_EQ(log.all(gxs::kZCompLoc), (std::vector<std::vector<u32>>{{0}}));
  EXPECT_EQ(log.all(gxs::kNumIndStages), (std::vector<std::vector<u32>>{{0}}));
  EXPECT_EQ(log.all(gxs::kTevDirect), (std::vector<std::vector<u32>>{{0}, {1}, {2}, {3}}));
  EXPECT_EQ(log.all(gxs::kTevColor), (std::vector<std::vector<u32>>{{1, 0}, {2, 0}, {3, 0}}));
}

// Before a set made the manager both hooks do nothing.
using EfmAbsent = Heaps;
TEST_F(EfmAbsent, HooksAndCallsInert) {
  effect_sys_ctrl();
  effect_sys_draw();
  EXPECT_EQ(CC_EFM_EffectCreate("endless", 0), -1);
  EXPECT_EQ(CC_EFM_GetEffectStatus(0), 0);
  EXPECT_EQ(bref_sys_work, nullptr);
}

// A block below the size gives 0 and no manager; a misaligned one stops.
using EfmInit = Heaps;
TEST_F(EfmInit, BlockTooSmallOrMisaligned) {
  const Pair p = heap_pair(ptcl_set_build(test_set()), test_tex());
  const u32 size = CC_EFM_CalcMemorySize();
  EXPECT_EQ(size, 2234752u);
  void* block = _vq_malloc(size + 64);
  EXPECT_EQ(CC_EFM_Init(p.breff, p.breft, p.breft_size, block, size - 1), 0);
  EXPECT_EQ(CC_EFM_EffectCreate("endless", 0), -1);
  EXPECT_DEATH(CC_EFM_Init(p.breff, p.breft, p.breft_size, static_cast<u8*>(block) + 8, size),
               "particles: block .* is not aligned to 32 bytes");
}

}  // namespace
}  // namespace efmtest
