// The home-button menu as heard: the game's music and the menu's own sounds
// in the headless WAV recording over the real start-up. Opening fades the
// music out, the menu's sounds play while it is open, closing brings the
// music back to the level it had.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "sdk/host_mixer.h"
#include "sdk/host_audio_out.h"
#include "platform/jx_home.h"
#include "platform/jx_sound.h"
#include "sdk/hbm.h"
#include "sdk/os_time.h"
#include "sdk/snd.h"
#include "sdk/wpad.h"
#include "tests/support/startup_fixture.h"

namespace {
constexpr u32 kMusic = 3;  // the disc's "bgm_field": a second of 220 Hz, one of 277.18 Hz; peak 7000, volume 100
constexpr double kMusicPeak = 7000.0 * 100 / 127;
constexpr double kMenuPeak = 8000.0;            // the menu's tones, volume 127
constexpr double kCursorHz = 1760.0, kCloseHz = 659.25;

struct HomeSound : gh_test::StartUp {
  std::filesystem::path wav;
  // The recording is opened before the sound system starts.
  void SetUp() override {
    wav = std::filesystem::path(testing::TempDir()) / ("home_sound_" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(audio_out_open_wav(wav.c_str()));
    gh_test::StartUp::SetUp();
  }
  void TearDown() override {
    settle_reads();
    audio_out_close();
    gh_test::StartUp::TearDown();
    std::filesystem::remove(wav);
  }
  // Game frames, each 33 ms on the clock.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      OSAdvanceTicksForTest(OSMillisecondsToTicks(33));
      game_frame();
    }
  }
  static void remote(u32 buttons, bool pointer = false, f32 px = 0, f32 py = 0) {
    RemoteState r{};
    r.present = true;
    r.dev_type = WPAD_DEV_CORE;
    r.buttons = buttons;
    r.battery = 4;
    r.pointer = pointer;
    r.px = px, r.py = py;
    wpad_host_set(0, r);
  }
  // The recorded game frame that the next update renders.
  static u64 next_frame() { return audio_out_frames_pushed() / kAudioFrameSamples; }
  // Amplitude of the left channel's `hz` component over recorded game
  // frame k (Hann window, taken at exactly that frequency).
  static double amplitude(const std::vector<u8>& f, u64 k, double hz) {
    double re = 0, im = 0, wsum = 0;
    for (u32 i = 0; i < kAudioFrameSamples; ++i) {
      const double s = s16(load_le16(f.data() + 44 + (k * kAudioFrameSamples + i) * 4));
      const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / (kAudioFrameSamples - 1));
      const double ph = 2 * M_PI * hz * i / kAudioRate;
      re += w * s * std::cos(ph), im += w * s * std::sin(ph);
      wsum += w;
    }
    return 2 * std::hypot(re, im) / wsum;
  }
  // The music's amplitude: whichever of its two notes is playing.
  static double music(const std::vector<u8>& f, u64 k) { return amplitude(f, k, 220.0) + amplitude(f, k, 277.18); }
  static double rms(const std::vector<u8>& f, u64 k) {
    double sum = 0;
    for (u32 i = 0; i < 2 * kAudioFrameSamples; ++i) {
      const double s = s16(load_le16(f.data() + 44 + (k * kAudioFrameSamples * 2 + i) * 2));
      sum += s * s;
    }
    return std::sqrt(sum / (2 * kAudioFrameSamples));
  }
};

TEST_F(HomeSound, MusicFadesOutTheMenuIsHeardAndTheMusicComesBackToItsLevel) {
  run_second_stage();
  ASSERT_TRUE(HBMIsAvailable());
  snd::SoundArchivePlayer* ap = tSARC_GetApPtr();
  snd::SoundHandle bgm;
  ASSERT_TRUE(ap->StartSound(&bgm, kMusic));
  ap->GetSoundPlayer(0).SetVolume(0.5f);
  frames(20);
  const u64 before = next_frame() - 1;

  // Open: the master volume falls to 0 over 300 ms (9 frames).
  remote(WPAD_BUTTON_HOME);
  frames(1);
  remote(0);
  ASSERT_EQ(tHOME_GetButtonMenuSwitch(), 1);
  const u64 opened = next_frame();
  frames(10);
  ASSERT_EQ(tHOME_sound_lv, 2);
  // Phase 2: the game's players silent, the menu heard at full volume. The
  // pointer onto the reset button highlights it: the cursor sound.
  remote(0, true, 0.3f, -0.1f);
  frames(1);
  ASSERT_EQ(hbm_highlight(), 2);
  const u64 cursor = next_frame();  // the frame that starts the cursor sound
  frames(6);

  // Close with HOME: the close sound, and the music back over 300 ms.
  remote(WPAD_BUTTON_HOME, true, 0.3f, -0.1f);
  frames(1);
  remote(0);
  ASSERT_EQ(tHOME_GetButtonMenuSwitch(), 0);
  const u64 closed = next_frame();
  frames(20);
  audio_out_close();

  const std::vector<u8> f = read_whole_file(wav);
  ASSERT_GE(f.size(), 44 + (closed + 20) * kAudioFrameSamples * 4);
  const double level = rms(f, before);
  EXPECT_NEAR(level, kMusicPeak * 0.5 / std::sqrt(2.0), 40.0) << "the music at its player's volume";
  // Fading out frame by frame (under the menu's open sound), silent by the
  // end of phase 1.
  for (u64 k = opened; k < opened + 8; ++k) EXPECT_LT(music(f, k), music(f, k - 1) - 50) << "frame " << k - opened;
  EXPECT_LT(rms(f, opened + 9), 1.0);
  // The cursor sound, alone, at the menu's full volume (the library lets
  // its third and last frame fade out).
  for (u64 k = cursor; k < cursor + 2; ++k) {
    EXPECT_NEAR(amplitude(f, k, kCursorHz), kMenuPeak, kMenuPeak * 0.03) << "frame " << k - cursor;
    EXPECT_NEAR(rms(f, k), kMenuPeak / std::sqrt(2.0), kMenuPeak * 0.03) << "frame " << k - cursor;
  }
  EXPECT_LT(rms(f, cursor + 4), 1.0) << "nothing else is heard while the menu is open";
  // Closing: the close sound under the master volume rising from 0; then
  // the music at the level it had before.
  EXPECT_GT(amplitude(f, closed + 1, kCloseHz), 100.0);
  for (u64 k = closed; k < closed + 9; ++k) EXPECT_GT(music(f, k), music(f, k - 1) + 50) << "frame " << k - closed;
  for (u64 k = closed + 12; k < closed + 20; ++k) EXPECT_NEAR(rms(f, k), level, level * 0.02) << "frame " << k - closed;
}
}  // namespace
