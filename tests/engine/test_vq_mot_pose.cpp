// Poses: frames clamped and sampled, key values, blends with their slerp
// give-up and visibility, skipped subtrees, the override counter, the
// stored forms and name matching, refused motions.
#include <cmath>
#include "engine/endian.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "test_vq_gs_mdl_fixture.h"
#include "test_vq_mot_fixture.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"

namespace {

// Objects: 0 "a" (root), 1 "b" (child of a), 2 "c" (sibling of b).
MdlDesc three_objects() {
  MdlDesc d = mdltest::two_boxes();
  MdlObject c = d.objects[1];
  c.name = "c";
  d.objects.push_back(c);
  return d;
}

std::array<f32, 4> about_y(f32 deg) {
  const f32 h = deg * 3.14159265f / 360.0f;
  return {0, std::sin(h), 0, std::cos(h)};
}

// Track 0: positions (0,0,0) (0.5,0,0) (1.5,0,0) (5,0,-10), all exact in
// the key form; track 1: rotations about y by 0, 0, 60, 120 degrees;
// track 2 keyed in position, from frame 1 on at its last value.
MotDesc walk3(bool big = false) {
  MotDesc d;
  d.end_frame = 3;
  d.big = big;
  d.tracks.resize(3);
  d.tracks[0].pos = {{0, 0, 0}, {0.5f, 0, 0}, {1.5f, 0, 0}, {5, 0, -10}};
  d.tracks[1].rot = {about_y(0), about_y(0), about_y(60), about_y(120)};
  d.tracks[2].pos = {{0, 0.5f, 0}, {0, 1.5f, 0}, {0, 1.5f, 0}, {0, 1.5f, 0}};
  return d;
}

// A written little-endian motion damaged: track `t` keeps only `n` of its
// position keys (the writer refuses such a count).
std::vector<u8> fewer_position_keys(std::vector<u8> image, size_t t, u16 n) {
  store_le16(&image[48 + 80 * t], n);
  return image;
}

class Pose : public mottest::MotTest {
 protected:
  void SetUp() override {
    MotTest::SetUp();
    InitMatrixSystem();
    DrawOption = 0;
  }
  _PS2_MODEL* model(const MdlDesc& d) {
    const std::vector<u8> pack = mdl_build(d);
    _PS2_MODEL* m = InitModelData(load(pack), u32(pack.size()));
    EXPECT_EQ(m->version, 1) << last_dev_line();
    return m;
  }
  _PS2_MOTION* motion(const MotDesc& d) {
    _PS2_MOTION* m = InitMotionData(load_mot(mot_build(d)));
    EXPECT_TRUE(motion_prepared(m)) << last_dev_line();
    return m;
  }
  static _PS2_OBJ* obj(_PS2_MODEL* m, int i) { return m->root_obj + i; }
  static std::array<f32, 3> at(_PS2_MODEL* m, int i) {
    const auto& x = obj(m, i)->lw_mtx;
    return {x[0][3], x[1][3], x[2][3]};
  }
};

using V3 = std::array<f32, 3>;
}  // namespace

TEST_F(Pose, FramesAreClampedAndKeysSampled) {
  _PS2_MODEL* mdl = model(three_objects());
  // Track 2 cut to two keys: frames past 1 read key 1, as the whole track would.
  _PS2_MOTION* mot = InitMotionData(load_mot(fewer_position_keys(mot_build(walk3()), 2, 2)));
  ASSERT_TRUE(motion_prepared(mot)) << last_dev_line();
  struct Case {
    f32 frame;
    V3 a;
    f32 c_y;
  };
  const Case cases[] = {
      {-1, {0, 0, 0}, 0.5f},        {0, {0, 0, 0}, 0.5f},       {1, {0.5f, 0, 0}, 1.5f},
      {2.5f, {3.25f, 0, -5}, 1.5f}, {3, {5, 0, -10}, 1.5f},     {6, {5, 0, -10}, 1.5f},
      {NAN, {0, 0, 0}, 0.5f},       {0.25f, {0.125f, 0, 0}, 0.75f},
  };
  for (const Case& c : cases) {
    CalcMotion(mdl, mot, c.frame);
    const V3 a = at(mdl, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], c.a[i], 1e-5) << c.frame;
    // c is a child of a: its translation adds a's.
    EXPECT_NEAR(at(mdl, 2)[1] - a[1], c.c_y, 1e-5) << c.frame;
  }
  EXPECT_TRUE(mdl->flag & MDL_MTX_DONE);
  // Frame 2.5 slerps 60 and 120 degrees: 90 about y.
  CalcMotion(mdl, mot, 2.5f);
  EXPECT_NEAR(obj(mdl, 1)->lw_mtx[0][0], 0.0f, 1e-3);
  EXPECT_NEAR(std::fabs(obj(mdl, 1)->lw_mtx[0][2]), 1.0f, 1e-3);
  EXPECT_EQ(err_print_buf_max, 0) << last_dev_line();
}

TEST_F(Pose, TheBigEndianTwinAndShuffledNamesGiveTheSamePose) {
  _PS2_MODEL* mdl = model(disc_character_model());
  ASSERT_TRUE(mdl->flag & MDL_NAME_CRC);
  auto pose = [&](const MotDesc& d, f32 f) {
    CalcMotion(mdl, motion(d), f);
    std::vector<u8> out;
    for (int i = 0; i < mdl->nobj; ++i) {
      const auto* p = reinterpret_cast<const u8*>(obj(mdl, i)->lw_mtx);
      out.insert(out.end(), p, p + 64);
    }
    return out;
  };
  MotDesc big = disc_walk_motion();
  big.big = true;
  for (f32 f : {0.0f, 7.5f, 12.25f}) {
    const std::vector<u8> plain = pose(disc_walk_motion(), f);
    EXPECT_EQ(pose(big, f), plain) << f;
    EXPECT_EQ(pose(disc_walk_motion(true), f), plain) << f;
  }
}

TEST_F(Pose, RefusedMotionsLeaveThePoseAlone) {
  _PS2_MODEL* mdl = model(three_objects());
  _PS2_MOTION* raw = load_mot(mot_build(walk3()));
  for (int i = 0; i < mdl->nobj; ++i) obj(mdl, i)->lw_mtx[0][3] = 42;
  CalcMotion(mdl, nullptr, 1);
  CalcMotion(mdl, raw, 1);
  CalcMotionLink(mdl, raw, nullptr, 1, 1, 0.5f);
  for (int i = 0; i < mdl->nobj; ++i) EXPECT_EQ(obj(mdl, i)->lw_mtx[0][3], 42.0f);
  EXPECT_FALSE(mdl->flag & MDL_MTX_DONE);
  EXPECT_NE(last_dev_line().find("not prepared"), std::string::npos);
}

TEST_F(Pose, ASkippedObjectKeepsItsMatricesWithItsSubtree) {
  _PS2_MODEL* mdl = model(three_objects());
  _PS2_MOTION* mot = motion(walk3());
  CalcMotion(mdl, mot, 1);
  obj(mdl, 0)->flag |= OBJ_MOT_SKIP;
  const std::array<f32, 3> b = at(mdl, 1);
  CalcMotion(mdl, mot, 3);
  EXPECT_EQ(at(mdl, 0)[0], 0.5f);
  EXPECT_EQ(at(mdl, 1), b);
}

TEST_F(Pose, TheOverrideCounterRisesOnlyWhileTheFlagIsClear) {
  _PS2_MODEL* mdl = model(three_objects());
  _PS2_OBJ* o = obj(mdl, 1);
  SetObjMotionFlag(o);
  SetObjMotionFlag(o);
  EXPECT_EQ(o->gid, 1);
  EXPECT_TRUE(o->flag & OBJ_MOT_OVERRIDE);
  o->pos[2] = 9;
  CalcMotion(mdl, motion(walk3()), 0);
  EXPECT_NEAR(at(mdl, 1)[2], 9.0f, 1e-5);
  ClrObjMotionFlag(o);
  EXPECT_EQ(o->gid, 0);
  EXPECT_FALSE(o->flag & OBJ_MOT_OVERRIDE);
}

TEST_F(Pose, QuatSlerpGivesUpBelowAFifteenth) {
  const f32 a[4] = {0, 0, 0, 1};
  const f32 b[4] = {0, 0.99498744f, 0, 0.1f};  // a . b = 0.1
  f32 q[4];
  EXPECT_EQ(quat_slerp(q, a, b, 0.3f), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i], b[i]);
  // Nearly equal: a plain weighted sum; opposite signs take the short way.
  const f32 c[4] = {0, 0, 0, -1};
  EXPECT_EQ(quat_slerp(q, a, c, 0.25f), 0);
  EXPECT_FLOAT_EQ(q[3], 0.75f + 0.25f);
}

TEST_F(Pose, ABlendThatGivesUpTakesMotionTwoBelowAndAfter) {
  _PS2_MODEL* mdl = model(three_objects());
  // Motion 1: all identity. Motion 2: b turned so that a . b = 0.1 about y,
  // c turned 90 degrees about y, and c hidden.
  MotDesc d1 = walk3(), d2 = walk3();
  d1.tracks[1].rot.clear();
  d2.tracks[1].rot.clear();
  d2.tracks[1].base_rot[1] = 0.99498744f, d2.tracks[1].base_rot[3] = 0.1f;
  d2.tracks[2].base_rot[1] = std::sqrt(0.5f), d2.tracks[2].base_rot[3] = std::sqrt(0.5f);
  d2.tracks[2].vis = {{0, 1}};
  _PS2_MOTION *m1 = motion(d1), *m2 = motion(d2);
  CalcMotionLink(mdl, m1, m2, 0, 0, 0.5f);
  // b: motion 2's rotation; c (b's later sibling): motion 2's, unblended.
  EXPECT_NEAR(obj(mdl, 2)->lw_mtx[0][0], 0.0f, 1e-5);
  EXPECT_TRUE(obj(mdl, 2)->flag & OBJ_LINK_HIDDEN);  // flink 0.5: motion 2's visibility
  EXPECT_FALSE(obj(mdl, 1)->flag & OBJ_LINK_HIDDEN);
  CalcMotionLink(mdl, m1, m2, 0, 0, 0.49f);
  EXPECT_FALSE(obj(mdl, 2)->flag & OBJ_LINK_HIDDEN);
  EXPECT_EQ(err_print_buf_max, 0) << last_dev_line();
}

// A blend reads visibility keys 8 bytes apart, also on a track whose keys
// are 12 bytes (flag 0x400): its 8-byte key 1 is key 0's last word (frame 0)
// and key 1's frame (20480, so hidden), where 12-byte key 0 would show it.
TEST_F(Pose, BlendsReadVisibilityKeysEightBytesApart) {
  _PS2_MODEL* mdl = model(three_objects());
  MotDesc d = walk3();
  d.tracks[2].flag |= ANIM_OPT12;
  d.tracks[2].vis = {{0, 0}, {5 * 4096, 1}, {10 * 4096, 0}};
  _PS2_MOTION* m = motion(d);
  CalcMotionLink(mdl, m, m, 0, 0, 0.5f);
  EXPECT_TRUE(obj(mdl, 2)->flag & OBJ_LINK_HIDDEN);
}

// A blend never consults a track's last visibility key: past key 1 (hidden)
// of two, key 0 (shown) stays in force.
TEST_F(Pose, ABlendLeavesTheLastVisibilityKeyUnread) {
  _PS2_MODEL* mdl = model(three_objects());
  MotDesc d = walk3();
  d.tracks[2].vis = {{0, 0}, {4096, 1}};
  _PS2_MOTION* m = motion(d);
  CalcMotionLink(mdl, m, m, 3, 3, 0.5f);
  EXPECT_FALSE(obj(mdl, 2)->flag & OBJ_LINK_HIDDEN);
}

// A skipped object owns its blend record: its later sibling still takes its
// own track, and the skipped one keeps its matrix.
TEST_F(Pose, ASkippedObjectOwnsItsBlendRecord) {
  _PS2_MODEL* mdl = model(three_objects());
  _PS2_MOTION* m = motion(walk3());
  CalcMotion(mdl, m, 0);
  const V3 b = at(mdl, 1);
  obj(mdl, 1)->flag |= OBJ_MOT_SKIP;
  CalcMotionLink(mdl, m, m, 1, 1, 0.5f);
  EXPECT_EQ(at(mdl, 1), b);
  const V3 c = at(mdl, 2);
  EXPECT_NEAR(c[0], 0.5f, 1e-5f);  // a's position at frame 1
  EXPECT_NEAR(c[1], 1.5f, 1e-5f);  // c's own track at frame 1
  EXPECT_NEAR(c[2], 0.0f, 1e-5f);
}

// A collapsed object keeps the scale it had before it was scaled to zero.
TEST_F(Pose, ACollapsedObjectStoresItsScale) {
  _PS2_MODEL* mdl = model(three_objects());
  MotDesc d = walk3();
  d.tracks[2].scl = {{1, 1, 1}, {1, 1, 1}, {2, 3, 4}, {2, 3, 4}};
  _PS2_OBJ* c = obj(mdl, 2);
  c->flag |= OBJ_COLLAPSED;
  CalcMotion(mdl, motion(d), 2);
  EXPECT_NEAR(c->scale[0], 2.0f, 1e-3f);
  EXPECT_NEAR(c->scale[1], 3.0f, 1e-3f);
  EXPECT_NEAR(c->scale[2], 4.0f, 1e-3f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(c->lw_mtx[i][j], 0.0f);
}

TEST_F(Pose, MorphKeysSpareDamageMorphsAndFollowTheNearerMotion) {
  MdlDesc md = disc_character_model();
  ASSERT_EQ(md.morphs.size(), 3u);
  md.morphs[0].flag = MORPH_DAMAGE;
  md.morphs[1].flag = 0;  // morph 1 is no damage morph
  _PS2_MODEL* mdl = model(md);
  MotDesc d1 = disc_walk_motion(), d2 = disc_walk_motion();
  std::vector<f32> rising(25, 0.3f);  // one key a frame, 0.1 and 0.2 first
  rising[0] = 0.1f, rising[1] = 0.2f;
  d1.morphs = {MotMorph{0, 0.5f, {}}, MotMorph{1, 0, rising}};
  d2.morphs = {MotMorph{1, 0.9f, {}}};
  _PS2_MOTION *m1 = motion(d1), *m2 = motion(d2);
  const f32 damage = mdl->morph[0]->weight;
  CalcMotion(mdl, m1, 1.5f);  // whole frame 1: no interpolation
  EXPECT_EQ(mdl->morph[1]->weight, 0.2f);
  CalcMotion(mdl, m1, 20);
  EXPECT_EQ(mdl->morph[1]->weight, 0.3f);
  EXPECT_EQ(mdl->morph[0]->weight, damage);
  EXPECT_TRUE(mdl->flag & MDL_MORPH_CHANGED);
  CalcMotionLink(mdl, m1, m2, 1, 1, 0.5f);
  EXPECT_EQ(mdl->morph[1]->weight, 0.9f);
  CalcMotionLink(mdl, m1, m2, 1, 1, 0.25f);
  EXPECT_EQ(mdl->morph[1]->weight, 0.2f);
}

// The disc character's own motion opens its mouth (morph "m.01") twice in
// 24 frames and leaves the damage morph shown.
TEST_F(Pose, TheDiscTalkKeysTheMouthAndSparesTheDamage) {
  _PS2_MODEL* mdl = model(disc_character_model());
  ASSERT_NE(mdl->motion, nullptr);
  SetDamageModel(mdl, 2);
  for (const auto& [frame, mouth] : {std::pair{0.0f, 0.0f}, {6.0f, 1.0f}, {12.0f, 0.0f}, {18.0f, 1.0f}, {3.0f, 0.5f}}) {
    CalcMotion(mdl, mdl->motion, frame);
    EXPECT_NEAR(mdl->morph[2]->weight, mouth, 1e-6f) << frame;
    EXPECT_EQ(mdl->morph[0]->weight, 0.0f);
    EXPECT_EQ(mdl->morph[1]->weight, 1.0f);
  }
}

TEST_F(Pose, RootAnimationOfAOneTrackMotionIsTheIdentity) {
  MotDesc d = walk3();
  d.tracks.resize(1);
  UnitCurMatrix();
  DrawOption = DOPT_UNLIT | DOPT_CULL_FRONT2;
  SetRootAnim(motion(d), 2);
  EXPECT_EQ(DrawOption, DOPT_UNLIT | DOPT_CULL_FRONT2 | DOPT_ROOT_ANIME) << "only the root bit is set";
  DrawOption = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(RootAnimMatrix[r][c], r == c ? 1.0f : 0.0f);
  // Two tracks: track 1 at the frame, its y translation negated.
  MotDesc e = walk3();
  e.tracks[1].pos = {{0, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}, {0, 0.5f, 0}};
  SetRootAnim(motion(e), 2);
  EXPECT_EQ(RootAnimMatrix[1][3], -0.5f);
}
