// What the sound library's archive player calls around it, for the fuzz
// targets that set up players: no mixer, no output, no 3D, the master
// volume at 1. Voices handed over are dropped.
#pragma once
#include "sdk/host_mixer.h"
#include "sdk/host_audio_out.h"
#include "sdk/snd.h"

void audio_mixer_publish(const AudioVoiceParams*, int) {}
void audio_mixer_forget_range(const void*, const void*) {}
void audio_mixer_set_mono(bool) {}
void audio_out_frame() {}
void snd_run_audio_frame() {}
void snd::Sound3DManager::Compute(const float*, float* volume, float* pan) const { *volume = 1.0f, *pan = 0.0f; }
float snd::SoundSystem::GetMasterVolume() { return 1.0f; }
snd::OutputMode snd::SoundSystem::GetOutputMode() { return {}; }
void snd::SoundSystem::UpdateFrame() {}
