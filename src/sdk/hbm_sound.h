// The home-button menu's own sounds: a player of the sound library over the
// menu's archive image, with its work and the groups' data in the sound
// block the menu was given. The library's frame (the game's sound update)
// steps and mixes it together with the game's sounds, under the same
// master volume. Shared by the menu library stand-in and its fuzz target.
#pragma once
#include "base/types.h"
#include "sdk/snd.h"

inline constexpr u32 kHbmSoundHandles = 4;

struct HbmSound {
  snd::MemorySoundArchive archive;
  snd::SoundArchivePlayer player;
  snd::SoundHeap heap;
  snd::SoundHandle handle[kHbmSoundHandles];
};

// Stops what `s` played and lets go of its archive and block.
void hbm_sound_stop(HbmSound* s);
// Checks the archive image (at least `min_sounds` sounds), sets up the
// player in the front of `buf` and loads every group whole behind it.
// False, with nothing kept, when the image is refused or the block is too
// small.
bool hbm_sound_start(HbmSound* s, const void* image, u32 size, void* buf, u32 buf_size, u32 min_sounds);
