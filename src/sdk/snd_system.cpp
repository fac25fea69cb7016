// The sound system, the low audio libraries and the 3D manager.
#include <algorithm>
#include <cmath>
#include "sdk/host_mixer.h"
#include "sdk/host_audio_out.h"
#include "sdk/host_if.h"
#include "sdk/snd.h"

namespace {
s32 g_started = 0;            // which of AI, AX, MIX, SYN, SEQ ran, in order
AXFrameCallback g_frame_cb = nullptr;
u32 g_audio_frames = 0;

bool g_sys_init = false;
s32 g_sound_prio = 0, g_dvd_prio = 0;
snd::MoveValue g_master;      // in update frames; the fade asked in ms
s32 g_master_fade_ms = 0;
snd::OutputMode g_mode = snd::OUTPUT_MODE_STEREO;
s32 g_aux_clear[snd::AUX_BUS_NUM];
}  // namespace

void AIInit(void*) { g_started = 1; }
void AXInit() { if (g_started == 1) g_started = 2; }
void MIXInit() { if (g_started == 2) g_started = 3; }
void SYNInit() { if (g_started == 3) g_started = 4; }
void SEQInit() { if (g_started == 4) g_started = 5; }
s32 snd_low_libs_started() { return g_started == 5 ? 1 : 0; }
AXFrameCallback AXRegisterCallback(AXFrameCallback cb) {
  AXFrameCallback old = g_frame_cb;
  g_frame_cb = cb;
  return old;
}
// Nothing to sequence or synthesise: the archive holds only PCM waves.
void SEQRunAudioFrame() {}
void SYNRunAudioFrame() {}
void MIXUpdateSettings() {}
u32 snd_audio_frames_run() { return g_audio_frames; }

// The audio frame, once per game frame from the player's update.
void snd_run_audio_frame() {
  ++g_audio_frames;
  if (g_frame_cb) g_frame_cb();
}

namespace snd {
namespace SoundSystem {

void InitSoundSystem(s32 sound_prio, s32 dvd_prio) {
  g_sys_init = true;
  g_sound_prio = sound_prio;
  g_dvd_prio = dvd_prio;
  g_master = MoveValue{};
  g_master_fade_ms = 0;
  g_mode = OUTPUT_MODE_STEREO;
  for (s32& c : g_aux_clear) c = 0;
  audio_mixer_reset();
  audio_out_open_default(g_host_if.headless);
}

void ShutdownSoundSystem() {
  g_sys_init = false;
  audio_out_close();
  audio_mixer_reset();
}

bool IsInitializedSoundSystem() { return g_sys_init; }
s32 GetSoundThreadPriority() { return g_sound_prio; }
s32 GetDvdThreadPriority() { return g_dvd_prio; }

void SetMasterVolume(float v, s32 ms) {
  g_master_fade_ms = ms;
  // Milliseconds to update frames, rounded up so a change is never shortened.
  s32 frames = ms > 0 ? (ms * kFramesPerSecond + 999) / 1000 : 0;
  g_master.Set(v, frames);
}
float GetMasterVolume() { return g_master.Get(); }
s32 GetMasterVolumeFadeMs() { return g_master_fade_ms; }

void SetOutputMode(OutputMode m) { g_mode = m; }
OutputMode GetOutputMode() { return g_mode; }

void ClearEffect(AuxBus bus, s32) {
  if (bus >= AUX_A && bus < AUX_BUS_NUM) ++g_aux_clear[bus];
}
s32 GetClearEffectCount(AuxBus bus) { return (bus >= AUX_A && bus < AUX_BUS_NUM) ? g_aux_clear[bus] : 0; }

void UpdateFrame() { g_master.Step(); }

}  // namespace SoundSystem

// ---- 3D ----
void Sound3DListener::SetMatrix(const Mtx34 m) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) mtx_[r][c] = m[r][c];
}

u32 Sound3DManager::GetRequiredMemSize(const SoundArchive* a) {
  if (!a || !a->IsAvailable()) return 0;
  // One parameter record (volume, pan, priority) per sound the players can hold.
  u32 n = 0;
  for (u32 i = 0; i < a->GetPlayerCount(); ++i) {
    PlayerInfo pi{};
    if (a->ReadPlayerInfo(i, &pi) && pi.playableSoundCount > 0) n += static_cast<u32>(pi.playableSoundCount);
  }
  return std::max<u32>(n, 1) * 16;
}

bool Sound3DManager::Setup(const SoundArchive* a, void* buf, u32 size) {
  if (!a || !buf || size < GetRequiredMemSize(a)) return false;
  work_ = buf;
  work_size_ = size;
  return true;
}

// Full volume up to the maximum-volume distance, then 1 / (1 + excess /
// unit distance). Pan follows the source's side in the listener's view,
// softened inside the interior size so that a source on top of the
// listener is heard in the centre.
void Sound3DManager::Compute(const float p[3], float* volume, float* pan) const {
  *volume = 1.0f;
  *pan = 0.0f;
  if (!listener_) return;
  const Mtx34& m = listener_->GetMatrix();
  float v[3];
  for (int r = 0; r < 3; ++r) v[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
  const float d = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  const float maxv = listener_->GetMaxVolumeDistance();
  const float unit = listener_->GetUnitDistance();
  if (d > maxv) *volume = unit > 0.0f ? 1.0f / (1.0f + (d - maxv) / unit) : 0.0f;
  const float span = std::max(d, listener_->GetInteriorSize());
  if (span > 0.0f) *pan = std::clamp(v[0] / span, -1.0f, 1.0f);
}

}  // namespace snd
