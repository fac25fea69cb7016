// The host mixer on its own, and a headless run recorded to a WAV file.
#include <cmath>
#include <vector>
#include "engine/endian.h"
#include "sdk/host_mixer.h"
#include "tests/platform/test_sound_fixture.h"

namespace {
std::vector<s16> render(u32 frames) {
  std::vector<s16> out(frames * 2);
  audio_mixer_render(out.data(), frames);
  return out;
}
}  // namespace

TEST(SoundMixer, GainsRampOverOneFrameAndPanSplitsTheChannels) {
  audio_mixer_reset();
  std::vector<s16> dc(48000, 1000);
  AudioVoiceParams v;
  v.serial = 1;
  v.data = dc.data();
  v.frames = static_cast<u32>(dc.size());
  v.rate = 48000;
  v.gain_l = 0.5f;
  v.gain_r = 0.0f;
  audio_mixer_publish(&v, 1);
  std::vector<s16> f = render(kAudioFrameSamples);
  EXPECT_EQ(f[0], 500);  // a new voice starts at its gain
  EXPECT_EQ(f[1], 0);
  // Later changes ramp over one game frame.
  v.gain_l = 1.0f;
  audio_mixer_publish(&v, 1);
  f = render(kAudioFrameSamples);
  EXPECT_NEAR(f[2 * (kAudioFrameSamples / 2)], 750, 2);
  EXPECT_EQ(f[2 * (kAudioFrameSamples - 1)], 1000);
  v.gain_l = 0.5f;
  audio_mixer_publish(&v, 1);
  render(kAudioFrameSamples);
  f = render(10);
  EXPECT_EQ(f[0], 500);
  // Mono output carries the mean on both sides.
  audio_mixer_set_mono(true);
  f = render(1);
  EXPECT_EQ(f[0], 250);
  EXPECT_EQ(f[1], 250);
  audio_mixer_set_mono(false);
  // Data that goes away is not read again.
  audio_mixer_forget_range(dc.data(), dc.data() + dc.size());
  EXPECT_EQ(audio_mixer_active_voices(), 0);
  f = render(4);
  EXPECT_EQ(f[0], 0);
}

TEST(SoundMixer, OneShotEndsLoopWrapsAndPauseHolds) {
  audio_mixer_reset();
  std::vector<s16> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[i] = static_cast<s16>(i * 100);
  AudioVoiceParams v[2];
  for (AudioVoiceParams& p : v) {
    p.serial = 7;
    p.data = ramp.data();
    p.frames = 100;
    p.rate = 48000;
    p.gain_l = p.gain_r = 1.0f;
  }
  v[1].serial = 8;
  v[1].loop = true;
  v[1].loop_start = 50;
  audio_mixer_publish(v, 2);
  render(kAudioFrameSamples);
  EXPECT_EQ(audio_mixer_active_voices(), 1);  // the one-shot ran out
  std::vector<s16> a = render(kAudioFrameSamples);
  const s16 last = a[2 * (kAudioFrameSamples - 1)];
  EXPECT_GE(last, 5000);  // within the loop
  v[1].paused = true;
  v[0] = AudioVoiceParams{};
  audio_mixer_publish(v, 2);
  std::vector<s16> b = render(100);
  EXPECT_EQ(b[0], 0);  // a paused voice is silent
  v[1].paused = false;
  audio_mixer_publish(v, 2);
  b = render(1);
  EXPECT_EQ(b[0], last == 9900 ? 5000 : last + 100);  // and goes on where it stopped
}

class SoundWavTest : public SoundTest {
 protected:
  void SetUp() override {
    wav_ = std::filesystem::path(testing::TempDir()) / ("sound_mix_" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(audio_out_open_wav(wav_.c_str()));
    SoundTest::SetUp();
  }
  void TearDown() override {
    SoundTest::TearDown();
    std::filesystem::remove(wav_);
  }
  std::filesystem::path wav_;
};

// Music A plays; an effect joins for ten frames; then a 30-frame cross-fade
// to the quieter music B. The per-frame level of the recording shows each step.
TEST_F(SoundWavTest, HeadlessMixOfAnEffectAndACrossFade) {
  run([&] {
    PlayBgm(kBgmA);
    frames(20);
    PlaySe(0, kTone);
    frames(20);
    PlayBgmCrossFade(kBgmB, 30);
    frames(40);
    audio_out_close();

    std::vector<u8> f = read_whole_file(wav_);
    ASSERT_EQ(f.size(), 44u + 80u * kAudioFrameSamples * 4);
    EXPECT_EQ(load_le32(f.data() + 24), 48000u);
    EXPECT_EQ(load_le16(f.data() + 22), 2u);
    // The tools' WAV reader takes the recording back.
    SoundArcWave back = sound_wav_read(wav_.string());
    EXPECT_EQ(back.rate, 48000u);
    EXPECT_EQ(back.channels, 2u);
    EXPECT_EQ(back.pcm.size(), 80u * kAudioFrameSamples * 2);
    std::vector<double> rms;
    for (u32 k = 0; k < 80; ++k) {
      double sum = 0;
      for (u32 i = 0; i < kAudioFrameSamples; ++i) {
        double s = static_cast<s16>(load_le16(f.data() + 44 + (k * kAudioFrameSamples + i) * 4));
        sum += s * s;
      }
      rms.push_back(std::sqrt(sum / kAudioFrameSamples));
    }
    const double a = 8000 / std::sqrt(2.0), b = 2000 / std::sqrt(2.0), tone = 6000 / std::sqrt(2.0);
    for (int k = 2; k < 20; ++k) EXPECT_NEAR(rms[k], a, a * 0.01) << "frame " << k;
    for (int k = 22; k < 29; ++k) EXPECT_NEAR(rms[k], std::hypot(a, tone), a * 0.02) << "frame " << k;
    for (int k = 32; k < 40; ++k) EXPECT_NEAR(rms[k], a, a * 0.01) << "frame " << k;
    // The sum falls through the fade (until B's rise outweighs A's tail near its end).
    for (int k = 41; k < 66; ++k) EXPECT_LE(rms[k], rms[k - 1] + 1.0) << "frame " << k;
    EXPECT_LT(rms[55], a * 0.8);
    EXPECT_GT(rms[55], b * 1.2);
    for (int k = 72; k < 80; ++k) EXPECT_NEAR(rms[k], b, b * 0.02) << "frame " << k;
  });
}

// A window run opens the SDL2 device (here SDL's silent driver) and falls
// back to the null sink when there is none; either way frames are not pushed.
TEST(SoundOutput, WindowRunUsesTheDeviceAndHeadlessTheNullSink) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio_mixer_reset();
  audio_out_open_default(false);
  EXPECT_TRUE(audio_out_sink() == AudioSink::device || audio_out_sink() == AudioSink::null);
  const AudioSink opened = audio_out_sink();
  audio_out_open_default(true);  // already open: kept
  EXPECT_EQ(audio_out_sink(), opened);
  audio_out_frame();
  if (opened == AudioSink::device) {
    EXPECT_EQ(audio_out_frames_pushed(), 0u);
  }
  audio_out_close();
  EXPECT_EQ(audio_out_sink(), AudioSink::closed);
  audio_out_open_default(true);
  EXPECT_EQ(audio_out_sink(), AudioSink::null);
  audio_out_frame();
  EXPECT_EQ(audio_out_frames_pushed(), kAudioFrameSamples);
  audio_out_close();
}
