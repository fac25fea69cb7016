// The movie's sound in the headless recording: its tone added after the
// library's voices, over a playing effect, and a volume ramp from silence.
#include <cmath>
#include <vector>
#include "engine/endian.h"
#include "sdk/host_mixer.h"
#include "platform/thp_simple.h"
#include "tests/platform/test_sound_fixture.h"
#include "tools/lib/movie_writer.h"

namespace {
class MovieWavTest : public SoundTest {
 protected:
  void SetUp() override {
    wav_ = std::filesystem::path(testing::TempDir()) / ("movie_mix_" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(audio_out_open_wav(wav_.c_str()));
    SoundTest::SetUp();
    // 40 frames of a mono 440 Hz tone, peak 6000, 1600 samples a frame.
    disc_write_file(disc_, "movie/tone.thp", movie_build(movie_bars(64, 48, 40, 1)));
  }
  void TearDown() override {
    THPSimpleQuit();
    SoundTest::TearDown();
    std::filesystem::remove(wav_);
  }
  // Opens and preloads in a task, as the service does.
  static void open() {
    static bool done;
    done = false;
    _TsCreate(&TsCtrlGrp1, [](_TsSys* t) {
      THPSimpleInit(1);
      ASSERT_EQ(THPSimpleOpen("movie/tone.thp"), 1);
      ASSERT_EQ(THPSimpleSetBuffer(_vq_malloc(THPSimpleCalcNeedMemory())), 1);
      ASSERT_EQ(THPSimplePreLoad(0), 1);
      done = true;
      TsDoneOne(t);
    }, 0x10000);
    for (int i = 0; i < 100 && !done; ++i) {
      TsGrpExec(&TsCtrlGrp1);
      VIWaitForRetrace();
    }
    ASSERT_TRUE(done);
  }
  // One game frame: a frame of the movie decoded (the video set freed again), then the mix.
  static void movie_frames(int n) {
    for (int i = 0; i < n; ++i) {
      THPSimpleDecode(0);
      THP_db_elv[THP_db_write_no] = 0;
      frames(1);
    }
  }
  std::vector<double> rms_per_frame() {
    std::vector<u8> f = read_whole_file(wav_);
    std::vector<double> rms;
    for (u64 k = 0; 44 + (k + 1) * kAudioFrameSamples * 4 <= f.size(); ++k) {
      double sum = 0;
      for (u32 i = 0; i < kAudioFrameSamples; ++i) {
        const double s = static_cast<s16>(load_le16(f.data() + 44 + (k * kAudioFrameSamples + i) * 4));
        sum += s * s;
      }
      rms.push_back(std::sqrt(sum / kAudioFrameSamples));
    }
    return rms;
  }
  std::filesystem::path wav_;
};

TEST_F(MovieWavTest, TheTonePlaysOverAnEffectAndRampsUp) {
  run([&] {
    open();
    THPSimpleAudioStart();
    PlaySe(0, kTone);  // 1200 Hz, peak 6000, ten frames
    movie_frames(12);
    THPSimpleSetVolume(0, 0);
    movie_frames(4);
    THPSimpleSetVolume(127, 500);  // 15 frames of a ramp
    movie_frames(20);
    THPSimpleAudioStop();
    audio_out_close();
  });
  const std::vector<double> rms = rms_per_frame();
  ASSERT_GE(rms.size(), 36u);
  const double tone = 6000 / std::sqrt(2.0);
  // The first frame's decode fills the first buffer before its mix.
  for (int k = 2; k < 9; ++k) EXPECT_NEAR(rms[k], std::hypot(tone, tone), tone * 0.03) << "frame " << k;
  for (int k = 12; k < 16; ++k) EXPECT_LT(rms[k], 1.0) << "frame " << k << ": the movie silenced, the effect over";
  for (int k = 17; k < 31; ++k) EXPECT_GT(rms[k], rms[k - 1]) << "frame " << k << ": rising";
  for (int k = 33; k < 36; ++k) EXPECT_NEAR(rms[k], tone, tone * 0.03) << "frame " << k;
}
}  // namespace
