// compiled alone: names at file scope that other tests of this folder use too
// Motion preparation: both stored forms, the values read after conversion,
// preparing twice, and damaged images refused untouched.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <functional>
#include "engine/endian.h"
#include "test_vq_mot_fixture.h"

using namespace mottest;

namespace {
ptrdiff_t rel(const _PS2_MOTION* m, const void* p) { return static_cast<const u8*>(p) - reinterpret_cast<const u8*>(m); }
}  // namespace

TEST_F(MotTest, PreparedMotionReadsInHostOrderWithAddresses) {
  _PS2_MOTION* m = InitMotionData(load_mot(mot_build(small_motion())));
  ASSERT_TRUE(m->flag & MOT_PREPARED) << last_dev_line();
  EXPECT_EQ(err_print_buf_max, 0);
  EXPECT_EQ(m->nobj, 3);
  EXPECT_EQ(m->end_frame, 3.0f);
  EXPECT_EQ(m->flag, MOT_PREPARED | MOT_MORPH | MOT_NAME_CRC | MOT_SE);
  const _PS2_ANIM& a = m->anim[0];
  EXPECT_EQ(a.npos, 4);
  // (5, 0, -10): e = 10, mantissas 16384, 0, -32768.
  const _PS2_KEY& k3 = a.pos[3];
  EXPECT_EQ(k3.x, 16384);
  EXPECT_EQ(k3.y, 0);
  EXPECT_EQ(k3.z, -32768);
  EXPECT_EQ(k3.e, 10);
  EXPECT_EQ(a.rot[0].e, 4096);
  EXPECT_EQ(a.opt[1].frame, 4096 * 2);
  EXPECT_EQ(a.opt[1].value, 1);
  EXPECT_EQ(m->anim[1].base_pos[1], 7.0f);
  EXPECT_EQ(m->anim[1].pos.get(), nullptr);
  EXPECT_EQ(m->anim[1].flag, ANIM_NO_BASE_ROT);
  EXPECT_EQ(m->anim[2].opt[0].value, 1);
  const _PS2_MORPH_MOTION* r = m->morph_mot;
  EXPECT_EQ(r->weight, 0.25f);
  EXPECT_EQ(r->key.get(), reinterpret_cast<const f32*>(r + 1));
  r = from_addr32<_PS2_MORPH_MOTION>(r->next);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->morph_idx, 1);
  EXPECT_EQ(r->key[1], 0.5f);
  EXPECT_EQ(r->next, 0u);
  EXPECT_EQ(m->ext->name_crc[1].crc, 222);
  EXPECT_EQ(m->ext->name_crc[0].id, 2);
  EXPECT_EQ(m->ext->se[0].no, 77);
  EXPECT_EQ(m->ext->se[0].frame, 2);
}

// The big-endian twin prepares to the same values, byte for byte, apart
// from the form's flag and the addresses, which differ by the two bases.
TEST_F(MotTest, BigEndianTwinPreparesToTheSameValues) {
  const std::vector<u8> le = mot_build(small_motion(false));
  const std::vector<u8> be = mot_build(small_motion(true));
  ASSERT_EQ(le.size(), be.size());
  ASSERT_NE(le, be);
  _PS2_MOTION* a = InitMotionData(load_mot(le));
  _PS2_MOTION* b = InitMotionData(load_mot(be));
  ASSERT_TRUE(b->flag & MOT_PREPARED) << last_dev_line();
  EXPECT_EQ(b->flag, a->flag | MOT_BIG);
  for (s32 t = 0; t < 3; ++t) {
    const _PS2_ANIM &x = a->anim[t], &y = b->anim[t];
    EXPECT_EQ(std::memcmp(&x, &y, 12), 0);
    EXPECT_EQ(std::memcmp(x.base_pos, y.base_pos, 12), 0);
    EXPECT_EQ(std::memcmp(x.base_rot, y.base_rot, 28), 0);
    for (auto [p, q, n] : {std::tuple{x.pos.get(), y.pos.get(), x.npos}, {x.rot.get(), y.rot.get(), x.nrot},
                           {x.scl.get(), y.scl.get(), x.nscl}}) {
      if (n) {
        EXPECT_EQ(std::memcmp(p, q, 8u * n), 0);
      }
      if (p) {
        EXPECT_EQ(rel(a, p), rel(b, q));
      }
    }
    if (x.nopt) {
      EXPECT_EQ(std::memcmp(x.opt.get(), y.opt.get(), 8u * x.nopt), 0);
    }
  }
  EXPECT_EQ(std::memcmp(a->ext->name_crc.get(), b->ext->name_crc.get(), 24), 0);
  EXPECT_EQ(a->morph_mot->next - addr32(a), b->morph_mot->next - addr32(b));
  EXPECT_EQ(from_addr32<_PS2_MORPH_MOTION>(a->morph_mot->next)->key[2],
            from_addr32<_PS2_MORPH_MOTION>(b->morph_mot->next)->key[2]);
}

TEST_F(MotTest, PreparingTwiceChangesNoByte) {
  for (bool big : {false, true}) {
    const std::vector<u8> image = mot_build(small_motion(big));
    _PS2_MOTION* m = InitMotionData(load_mot(image));
    ASSERT_TRUE(m->flag & MOT_PREPARED);
    const std::vector<u8> once(reinterpret_cast<u8*>(m), reinterpret_cast<u8*>(m) + image.size());
    InitMotionData(m);
    EXPECT_EQ(std::memcmp(once.data(), m, image.size()), 0) << big;
    EXPECT_EQ(err_print_buf_max, 0);
  }
}

TEST_F(MotTest, TheWriterQuantisesToTheSmallestWholeMagnitude) {
  using K = std::array<s16, 4>;
  EXPECT_EQ(mot_quantise_vec({5, 0, -10}), (K{16384, 0, -32768, 10}));
  EXPECT_EQ(mot_quantise_vec({0, 0, 0}), (K{0, 0, 0, 0}));
  EXPECT_EQ(mot_quantise_vec({0.5f, 0, 0}), (K{16384, 0, 0, 1}));
  EXPECT_EQ(mot_quantise_vec({2.5f, 0, 0}), (K{27307, 0, 0, 3}));
  // A magnitude of exactly e keeps the largest positive mantissa.
  EXPECT_EQ(mot_quantise_vec({4, 0, 0}), (K{32767, 0, 0, 4}));
  EXPECT_EQ(mot_quantise_quat({0, 0, 0, 1}), (K{0, 0, 0, 4096}));
}

TEST_F(MotTest, TheWriterSamplesSparseKeyframesToWholeFrames) {
  using V3 = std::array<f32, 3>;
  using V4 = std::array<f32, 4>;
  // Linear between keyframes; the first value before the first keyframe,
  // the last after the last; one key per frame 0 … ceil(end).
  const auto p = mot_sample(std::vector<MotKeyframe<3>>{{1, {0, 0, 0}}, {3.5f, {5, -10, 0}}}, 4.2f);
  EXPECT_EQ(p, (std::vector<V3>{{0, 0, 0}, {0, 0, 0}, {2, -4, 0}, {4, -8, 0}, {5, -10, 0}, {5, -10, 0}}));
  // Rotations along the shorter arc: -q, the same turn as q, is reached by 45 degrees about +y.
  const f32 h = std::sqrt(0.5f);
  const auto r = mot_sample(std::vector<MotKeyframe<4>>{{0, {0, 0, 0, 1}}, {2, {0, -h, 0, -h}}}, 2);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NEAR(r[1][1], std::sin(3.14159265f / 8), 1e-6f);
  EXPECT_NEAR(r[1][3], std::cos(3.14159265f / 8), 1e-6f);
  EXPECT_EQ(r[2], (V4{0, -h, 0, -h}));
  // A motion of keyframes is the motion of the keys they sample to.
  MotDesc sparse, dense;
  sparse.end_frame = dense.end_frame = 4;
  sparse.tracks.resize(1);
  sparse.tracks[0].pos_at = {{0, {0, 0, 0}}, {4, {4, 8, 0}}};
  sparse.tracks[0].rot_at = {{2, {0, h, 0, h}}};
  sparse.tracks[0].scl_at = {{0, {1, 1, 1}}, {2, {2, 1, 1}}};
  dense.tracks.resize(1);
  dense.tracks[0].pos = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}, {4, 8, 0}};
  dense.tracks[0].rot.assign(5, {0, h, 0, h});
  dense.tracks[0].scl = {{1, 1, 1}, {1.5f, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}};
  EXPECT_EQ(mot_build(sparse), mot_build(dense));
  // Both forms of one kind, or keyframes out of order, are refused.
  MotDesc both = sparse;
  both.tracks[0].pos = dense.tracks[0].pos;
  EXPECT_THROW(mot_build(both), std::invalid_argument);
  MotDesc backwards = sparse;
  std::swap(backwards.tracks[0].pos_at[0], backwards.tracks[0].pos_at[1]);
  EXPECT_THROW(mot_build(backwards), std::invalid_argument);
}

namespace {
using Bytes = std::vector<u8>;
struct Case {
  const char* what;
  std::function<void(Bytes&)> edit;
};
// Offsets into the little-endian small motion.
u32 le32(const Bytes& b, size_t at) { return load_le32(&b[at]); }
void put32(Bytes& b, size_t at, u32 v) { store_le32(&b[at], v); }
void put16(Bytes& b, size_t at, u16 v) { store_le16(&b[at], v); }
size_t track(u32 t) { return 48 + 80 * size_t(t); }
size_t ext(const Bytes& b) { return le32(b, 44); }
size_t morph0(const Bytes& b) { return le32(b, 40); }

const Case kDamaged[] = {
    {"tracks past the image", [](Bytes& b) { put32(b, 12, 0x01000000); }},
    {"negative track count", [](Bytes& b) { put32(b, 12, 0xFFFFFFFF); }},
    {"position keys past the image", [](Bytes& b) { put16(b, track(0), 0xFFFF); }},
    {"rotation keys over the tracks", [](Bytes& b) { put32(b, track(0) + 16, 48); }},
    {"scale keys misaligned", [](Bytes& b) { put32(b, track(0) + 76, le32(b, track(0) + 76) + 2); }},
    {"scale keys past the image", [](Bytes& b) { put32(b, track(0) + 76, u32(b.size() - 8)); put16(b, track(0) + 4, 2); }},
    {"visibility keys past the image", [](Bytes& b) { put16(b, track(2) + 6, 0x4000); }},
    {"visibility keys over position keys", [](Bytes& b) { put32(b, track(0) + 12, le32(b, track(0) + 44)); }},
    {"morph chain past the image", [](Bytes& b) { put32(b, 40, 0xFFFFFFF0); }},
    // Record 0 has no keys, so record 1 follows it 16 bytes on.
    {"morph keys past the image", [](Bytes& b) { put16(b, morph0(b) + 16, 0xFFFF); }},
    {"morph chain without end", [](Bytes& b) { put32(b, morph0(b) + 16 + 12, 1); }},
    {"shape table past the image",
     [](Bytes& b) { put32(b, 16, le32(b, 16) | MOT_SHAPE_TABLE); put32(b, 32, u32(b.size())); }},
    {"shape chain over the extension",
     [](Bytes& b) { put32(b, 16, le32(b, 16) | MOT_SHAPE_CHAIN); put32(b, 32, u32(ext(b))); }},
    {"shape chain and table", [](Bytes& b) { put32(b, 16, le32(b, 16) | MOT_SHAPE_CHAIN | MOT_SHAPE_TABLE); }},
    {"material table past the image", [](Bytes& b) { put32(b, 16, le32(b, 16) | MOT_MTL); put32(b, 36, 0x7FFFFFF0); }},
    {"extension past the image", [](Bytes& b) { put32(b, 44, u32(b.size() - 16)); }},
    {"extension over the tracks", [](Bytes& b) { put32(b, 44, 48); }},
    {"name hashes past the image", [](Bytes& b) { put32(b, ext(b), u32(b.size() - 8)); }},
    {"name hash id at the track count", [](Bytes& b) { put32(b, le32(b, ext(b)) + 4, 3); }},
    {"negative name hash id", [](Bytes& b) { put32(b, le32(b, ext(b)) + 12, 0xFFFFFFFF); }},
    {"sound events past the image", [](Bytes& b) { put32(b, ext(b) + 4, 0x10000000); }},
};
}  // namespace

TEST_F(MotTest, DamagedMotionsStayUnpreparedAndUntouched) {
  const Bytes good = mot_build(small_motion());
  for (const Case& c : kDamaged) {
    Bytes b = good;
    c.edit(b);
    ASSERT_NE(b, good) << c.what;
    // The image ends where its heap block ends.
    _PS2_MOTION* m = load_mot(b);
    const s32 lines = err_print_buf_max;
    InitMotionData(m);
    EXPECT_EQ(std::memcmp(m, b.data(), b.size()), 0) << c.what;
    EXPECT_EQ(err_print_buf_max, std::min(lines + 1, kErrPrintLines)) << c.what;
    EXPECT_NE(last_dev_line().find("motion data error"), std::string::npos) << c.what;
    _vq_free(m);
  }
}

TEST_F(MotTest, AMotionCutShortIsRefusedAtEveryLength) {
  const Bytes good = mot_build(small_motion());
  const u32 size = u32(good.size());
  // The sound events come last: at least their first event lies inside.
  const u32 needed = le32(good, ext(good) + 4) + 8;
  auto* m = reinterpret_cast<_PS2_MOTION*>(load(good));
  for (u32 n = 0; n < needed; n += 2) {
    std::memcpy(m, good.data(), size);
    InitMotionDataSize(m, n);
    ASSERT_EQ(std::memcmp(m, good.data(), size), 0) << n;
  }
  InitMotionDataSize(m, needed);
  EXPECT_TRUE(m->flag & MOT_PREPARED);
}

// An image that carries the prepared mark is checked as prepared: a file
// image with the mark set loses it, with a line, and is never followed.
TEST_F(MotTest, APreparedMarkOnARawImageIsRefused) {
  Bytes b = mot_build(small_motion());
  put32(b, 16, le32(b, 16) | MOT_PREPARED);
  _PS2_MOTION* m = InitMotionData(load_mot(b));
  EXPECT_FALSE(motion_prepared(m));
  EXPECT_NE(last_dev_line().find("motion data error"), std::string::npos);
  // A prepared motion whose morph chain no longer follows its keys.
  _PS2_MOTION* p = InitMotionData(load_mot(mot_build(small_motion())));
  ASSERT_TRUE(motion_prepared(p));
  p->morph_mot->next += 16;
  InitMotionData(p);
  EXPECT_FALSE(motion_prepared(p));
}
