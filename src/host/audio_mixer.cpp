#include "sdk/host_mixer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <mutex>

namespace {

struct Voice {
  AudioVoiceParams p;         // the last published wish
  bool live = false;          // producing samples
  u64 pos = 0;                // 32.32 fixed-point sample-frame position
  u64 step = 0;               // per output frame
  float cur_l = 0.0f, cur_r = 0.0f;   // gains now
  float d_l = 0.0f, d_r = 0.0f;       // per output frame towards the targets
  float tgt_l = 0.0f, tgt_r = 0.0f;
};

std::mutex g_mu;
Voice g_voice[kAudioMaxVoices];
bool g_mono = false;

void set_targets(Voice& v, float l, float r) {
  v.tgt_l = l;
  v.tgt_r = r;
  v.d_l = (l - v.cur_l) / static_cast<float>(kAudioFrameSamples);
  v.d_r = (r - v.cur_r) / static_cast<float>(kAudioFrameSamples);
}

// Moves one gain a step towards its target without overshooting.
inline float approach(float cur, float d, float tgt) {
  float n = cur + d;
  return (d > 0.0f) ? std::min(n, tgt) : std::max(n, tgt);
}

// Mixes one voice into the 32-bit accumulator. Linear interpolation between
// neighbouring samples; gains ramp per output frame.
void mix_voice(Voice& v, float* acc, u32 frames) {
  const s16* d = v.p.data;
  const u32 ch = v.p.channels == 2 ? 2 : 1;
  const u64 end = static_cast<u64>(v.p.frames) << 32;
  const u64 loop_at = static_cast<u64>(std::min(v.p.loop_start, v.p.frames)) << 32;
  for (u32 i = 0; i < frames; ++i) {
    v.cur_l = approach(v.cur_l, v.d_l, v.tgt_l);
    v.cur_r = approach(v.cur_r, v.d_r, v.tgt_r);
    if (v.p.paused) continue;
    if (v.pos >= end) {
      if (!v.p.loop || loop_at >= end) { v.live = false; return; }
      v.pos = loop_at + (v.pos - end) % (end - loop_at);
    }
    const u32 idx = static_cast<u32>(v.pos >> 32);
    const float frac = static_cast<float>(static_cast<u32>(v.pos)) * (1.0f / 4294967296.0f);
    u32 nxt = idx + 1;
    if (nxt >= v.p.frames) nxt = v.p.loop ? std::min(v.p.loop_start, v.p.frames - 1) : idx;
    float l0 = d[idx * ch], l1 = d[nxt * ch];
    float r0 = d[idx * ch + ch - 1], r1 = d[nxt * ch + ch - 1];
    float l = l0 + (l1 - l0) * frac, r = r0 + (r1 - r0) * frac;
    acc[2 * i] += l * v.cur_l;
    acc[2 * i + 1] += r * v.cur_r;
    v.pos += v.step;
  }
  // An emptied slot that has faded out is done.
  if (v.p.serial == 0 && v.cur_l == 0.0f && v.cur_r == 0.0f) v.live = false;
}

}  // namespace

void audio_mixer_reset() {
  std::lock_guard<std::mutex> lk(g_mu);
  for (Voice& v : g_voice) v = Voice{};
  g_mono = false;
}

void audio_mixer_publish(const AudioVoiceParams* in, int n) {
  std::lock_guard<std::mutex> lk(g_mu);
  for (int i = 0; i < kAudioMaxVoices; ++i) {
    Voice& v = g_voice[i];
    AudioVoiceParams p = (in && i < n) ? in[i] : AudioVoiceParams{};
    if (p.serial != 0 && (p.data == nullptr || p.frames == 0 || p.rate == 0)) p = AudioVoiceParams{};
    if (p.serial != 0 && p.serial != v.p.serial) {
      // A new sound in this slot: from its first frame at the wanted gain,
      // so that an effect's attack is heard as recorded.
      v = Voice{};
      v.live = true;
      v.step = (static_cast<u64>(p.rate) << 32) / kAudioRate;
      v.cur_l = p.gain_l;
      v.cur_r = p.gain_r;
    }
    if (p.serial == 0) {
      p.data = v.p.data;  // keep playing out the fade on the old data
      p.frames = v.p.frames;
      p.rate = v.p.rate;
      p.channels = v.p.channels;
      p.loop = v.p.loop;
      p.loop_start = v.p.loop_start;
      p.paused = v.p.paused;
      p.gain_l = p.gain_r = 0.0f;
    }
    v.p = p;
    if (v.live) set_targets(v, p.gain_l, p.gain_r);
  }
}

void audio_mixer_forget_range(const void* lo, const void* hi) {
  std::lock_guard<std::mutex> lk(g_mu);
  auto a = reinterpret_cast<std::uintptr_t>(lo), b = reinterpret_cast<std::uintptr_t>(hi);
  for (Voice& v : g_voice) {
    auto d = reinterpret_cast<std::uintptr_t>(v.p.data);
    if (v.p.data && d >= a && d < b) v = Voice{};
  }
}

void audio_mixer_set_mono(bool mono) {
  std::lock_guard<std::mutex> lk(g_mu);
  g_mono = mono;
}

namespace {
std::atomic<AudioPostMix> g_post_mix{nullptr};
}  // namespace

void audio_mixer_set_post_mix(AudioPostMix fn) { g_post_mix.store(fn); }

void audio_mixer_render(s16* out, u32 frames) {
  float acc[2 * 512];
  std::lock_guard<std::mutex> lk(g_mu);
  const AudioPostMix post = g_post_mix.load();
  while (frames > 0) {
    // Blocks of the post-mix step's size when there is one.
    const u32 n = std::min<u32>(frames, post ? kAudioPostMixBlock : 512);
    std::memset(acc, 0, sizeof(float) * 2 * n);
    for (Voice& v : g_voice)
      if (v.live) mix_voice(v, acc, n);
    for (u32 i = 0; i < n; ++i) {
      float l = acc[2 * i], r = acc[2 * i + 1];
      if (g_mono) l = r = 0.5f * (l + r);
      out[2 * i] = static_cast<s16>(std::clamp(f2i_sat(l), -32768, 32767));
      out[2 * i + 1] = static_cast<s16>(std::clamp(f2i_sat(r), -32768, 32767));
    }
    if (post) post(out, n);
    out += 2 * n;
    frames -= n;
  }
}

int audio_mixer_active_voices() {
  std::lock_guard<std::mutex> lk(g_mu);
  int n = 0;
  for (const Voice& v : g_voice) n += v.live ? 1 : 0;
  return n;
}
