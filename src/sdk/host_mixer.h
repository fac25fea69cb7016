// The host mixer: plays the sound library's voices into 48 kHz stereo 16-bit
// frames. The sound library (game side) publishes, once per game frame, the
// whole voice table; the mixer keeps its own copy, its own play positions and
// its own gains, so the renderer (the audio device's thread, or the game
// thread itself when headless) never reads game state. Every hand-off goes
// through one mutex; rendering holds it too, so once a call returns the
// renderer no longer sees what that call removed.
#pragma once
#include "base/types.h"

inline constexpr u32 kAudioRate = 48000;           // output sample rate
inline constexpr u32 kAudioFrameRate = 30;         // game frames a second
inline constexpr u32 kAudioFrameSamples = kAudioRate / kAudioFrameRate;  // 1600
inline constexpr int kAudioMaxVoices = 256;

// One voice as the sound library wants it heard. `serial` names the sound in
// the slot: a new serial restarts the voice from the data's start.
struct AudioVoiceParams {
  u32 serial = 0;             // 0: slot empty (the voice fades out and stops)
  const s16* data = nullptr;  // host-order PCM, channels interleaved
  u32 frames = 0;             // sample frames in data
  u32 rate = 0;               // sample rate of data
  u16 channels = 1;           // 1 or 2
  bool loop = false;
  bool paused = false;        // position held (gains still ramp)
  u32 loop_start = 0;
  float gain_l = 0.0f, gain_r = 0.0f;  // targets reached over one game frame
};

// Forgets every voice and every rendered count.
void audio_mixer_reset();
// Replaces the voice table: slot i gets v[i] (n <= kAudioMaxVoices, the rest empty).
void audio_mixer_publish(const AudioVoiceParams* v, int n);
// Silences at once every voice whose data lies in [lo, hi): the memory is going away.
void audio_mixer_forget_range(const void* lo, const void* hi);
// Mono output: both channels carry the mean of left and right.
void audio_mixer_set_mono(bool mono);
// Renders `frames` stereo frames (interleaved L, R) into out.
void audio_mixer_render(s16* out, u32 frames);
// A step run on the mixed output after the library's voices, on each block
// of kAudioPostMixBlock stereo frames, in the renderer's thread (outside the
// run baton): the movie player adds its sound there. Null removes it.
inline constexpr u32 kAudioPostMixBlock = 96;
using AudioPostMix = void (*)(s16* block, u32 frames);
void audio_mixer_set_post_mix(AudioPostMix fn);
// Voices currently producing sound (tests, benchmarks).
int audio_mixer_active_voices();
