#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "engine/vq_cam.h"
#include "engine/vq_mtx.h"

namespace {
constexpr s32 F = 4096;  // one frame in 20.12

// A camera motion record followed by its key tracks, laid out as loaded.
class Motion {
 public:
  Motion() { std::memset(&head_, 0, sizeof head_); }
  _CAM_MOTION& head() { return head_; }
  void scalar_track(u16 _CAM_MOTION::*count, u32 _CAM_MOTION::*off, std::vector<_CAM_FKEY> keys) {
    head_.*count = static_cast<u16>(keys.size());
    tracks_.push_back({off, std::move(keys)});
  }
  // Builds the record; the returned storage holds it exactly, keys included.
  const _CAM_MOTION* build() {
    size_t size = sizeof(_CAM_MOTION);
    for (auto& t : tracks_) size += t.keys.size() * sizeof(_CAM_FKEY);
    buf_ = std::make_unique<u32[]>(size / 4);
    u8* base = reinterpret_cast<u8*>(buf_.get());
    size_t at = sizeof(_CAM_MOTION);
    for (auto& t : tracks_) {
      head_.*(t.off) = static_cast<u32>(at);
      std::memcpy(base + at, t.keys.data(), t.keys.size() * sizeof(_CAM_FKEY));
      at += t.keys.size() * sizeof(_CAM_FKEY);
    }
    std::memcpy(base, &head_, sizeof head_);
    return reinterpret_cast<const _CAM_MOTION*>(base);
  }

 private:
  struct Track {
    u32 _CAM_MOTION::*off;
    std::vector<_CAM_FKEY> keys;
  };
  _CAM_MOTION head_;
  std::vector<Track> tracks_;
  std::unique_ptr<u32[]> buf_;
};

float sample(const std::vector<_CAM_FKEY>& keys, float frame, s32 inp = 1) {
  auto exact = std::make_unique<_CAM_FKEY[]>(keys.size());  // ASan sees a read past the keys
  std::copy(keys.begin(), keys.end(), exact.get());
  return cam_key_f1(exact.get(), static_cast<s32>(keys.size()) - 2, f2i_sat(frame * F), inp);
}
}  // namespace

TEST(VqCam, ProjectionDistance) {
  EXPECT_NEAR(CalcCameraProjection(45.0f), 320.0f, 1e-3f);
  EXPECT_NEAR(CalcCameraProjection(30.0f), 554.256f, 1e-2f);
}

TEST(VqCam, ScalarTrackSampling) {
  const std::vector<_CAM_FKEY> two = {{0, 0.0f}, {10 * F, 100.0f}};
  const std::vector<_CAM_FKEY> three = {{0, 0.0f}, {10 * F, 100.0f}, {20 * F, -100.0f}};
  struct Case {
    const std::vector<_CAM_FKEY>* keys;
    float frame, value, tol;
  } cases[] = {
      {&two, 5.0f, 50.0f, 0.0f},
      {&two, 10.0f, 100.0f, 0.0f},  // exact hit on the last key
      {&two, 0.0f, 0.0f, 0.0f},     // exact hit on the first
      {&two, 12.0f, 120.0f, 0.01f}, // past the final key: extrapolated
      {&two, 2.5f, 25.0f, 0.0f},
      {&two, -5.0f, 0.0f, 0.0f},    // before the first key: held, not read before it
      {&three, 10.0f, 100.0f, 0.0f},
      {&three, 15.0f, 0.0f, 0.0f},
      {&three, 17.5f, -50.0f, 0.0f},
      {&three, 25.0f, -200.0f, 0.01f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(sample(*c.keys, c.frame), c.value, c.tol) << "frame " << c.frame << " keys " << c.keys->size();
  EXPECT_EQ(sample(two, 5.0f, 0), 0.0f);  // no interpolation: the earlier key
  EXPECT_EQ(sample({{3 * F, 7.0f}}, 9.0f), 7.0f);  // a single key holds its value
}

TEST(VqCam, KeyGapsBeyondTwoThousandFramesDoNotOverflow) {
  // 4000 frames in 20.12 times 256 is past 2^31.
  const std::vector<_CAM_FKEY> keys = {{0, 0.0f}, {4000 * F, 4000.0f}};
  struct Case {
    float frame, value;
  } cases[] = {{1000.0f, 1000.0f}, {2049.0f, 2049.0f}, {3999.0f, 3999.0f}, {4100.0f, 4100.0f}};
  for (const Case& c : cases) EXPECT_NEAR(sample(keys, c.frame), c.value, 1.0f) << c.frame;
  // Short gaps keep the exact 12-bit fraction.
  EXPECT_EQ(sample({{0, 0.0f}, {F, 4096.0f}}, 0.25f), 1024.0f);
}

TEST(VqCam, CutKeyStopsInterpolationWithinTheFrameBeforeIt) {
  Motion mo;
  mo.head().fov = 45.0f;
  mo.scalar_track(&_CAM_MOTION::nrol, &_CAM_MOTION::rol_key, {{0, 0.0f}, {40 * F, 40.0f}});
  mo.scalar_track(&_CAM_MOTION::nfpl, &_CAM_MOTION::fpl_key, {{20 * F, 0.0f}});
  const _CAM_MOTION* m = mo.build();
  const float d2r = 3.14159265f / 180.0f;
  struct Case {
    float frame, roll_deg;
  } cases[] = {
      {19.5f, 0.0f},   // inside the last frame before the cut: the earlier key
      {19.0f, 19.0f},  // at k - 4096: interpolated
      {20.0f, 20.0f},  // at the cut key: interpolated
      {10.0f, 10.0f},
  };
  for (const Case& c : cases) {
    _CAM_KEY key;
    GetCameraKey(&key, m, c.frame);
    // The 12-bit fraction of a 40-frame gap quantises to 1/102 frame.
    EXPECT_NEAR(key.roll, c.roll_deg * d2r, 2e-4f) << c.frame;
    EXPECT_NEAR(key.projection, 320.0f, 1e-3f);
  }
}

TEST(VqCam, StaticFieldsWhenTracksAreEmpty) {
  Motion mo;
  _CAM_MOTION& h = mo.head();
  h.px = 1; h.py = 2; h.pz = 3; h.roll = 90.0f;
  h.ix = 4; h.iy = 5; h.iz = 6; h.fov = 30.0f;
  const _CAM_MOTION* m = mo.build();
  _CAM_KEY key;
  GetCameraKey(&key, m, 3.0f);
  const float cam[4] = {1, 2, 3, 90}, look[4] = {4, 5, 6, 30};
  EXPECT_EQ(std::memcmp(key.cam_pos, cam, sizeof cam), 0);
  EXPECT_EQ(std::memcmp(key.look_pos, look, sizeof look), 0);
  EXPECT_FLOAT_EQ(key.roll, 3.14159265f / 2);
  EXPECT_NEAR(key.projection, 554.256f, 1e-2f);

  Motion fov;
  fov.scalar_track(&_CAM_MOTION::nfov, &_CAM_MOTION::fov_key, {{0, 30.0f}, {10 * F, 60.0f}});
  GetCameraKey(&key, fov.build(), 5.0f);
  EXPECT_NEAR(key.projection, CalcCameraProjection(45.0f), 1e-3f);
}

TEST(VqCam, PlayingAMotionAppliesTheInverseNodeTransform) {
  InitMatrixSystem();
  Motion mo;
  _CAM_MOTION& h = mo.head();
  const float pos[4] = {10, 20, 30, 1};
  std::memcpy(h.pos, pos, sizeof pos);
  h.rot[1] = 16384;
  const float scl[4] = {2, 2, 2, 1};
  std::memcpy(h.scl, scl, sizeof scl);
  h.fov = 45.0f;
  const _CAM_MOTION* m = mo.build();
  Mtx44 wv;
  PSMTX44Identity(wv);
  EXPECT_NEAR(PlayCameraMotion(wv, m, 0.0f), 320.0f, 1e-3f);
  EXPECT_EQ(GetCurMatrixPtr(), CpuMatrixStack[0]);  // stack level restored
  // Node = T(pos) Ry(90) S^-1: its origin maps to 0, its x axis (scaled
  // by 1/2, turned to -z) maps back to x.
  float o[3];
  ApplyMatrix(o, wv, pos);
  for (float v : o) EXPECT_NEAR(v, 0.0f, 1e-5f);
  const float ahead[3] = {10, 20, 29.5f};
  ApplyMatrix(o, wv, ahead);
  EXPECT_NEAR(o[0], 1.0f, 1e-5f);
  EXPECT_NEAR(o[1], 0.0f, 1e-5f);
  EXPECT_NEAR(o[2], 0.0f, 1e-5f);
  // The caller's matrix is multiplied on the left: m := m x inverse(node).
  Mtx44 shifted;
  PSMTX44Identity(shifted);
  shifted[0][3] = 5.0f;
  PlayCameraMotion(shifted, m, 0.0f);
  ApplyMatrix(o, shifted, pos);
  EXPECT_NEAR(o[0], 5.0f, 1e-5f);
}
