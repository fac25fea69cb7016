// Writer of our sound archive (docs/formats/sound_archive.md) and of the
// sound-id table "/sound/sound_id.bin"; reader of 16-bit PCM WAV files and
// a tone generator for synthetic sounds.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "base/types.h"

struct SoundArcWave {
  std::vector<s16> pcm;  // host order, channels interleaved
  u32 rate = 32000;
  u16 channels = 1;
  u32 loop_start = 0;
  u32 group = 0;         // the group whose data block holds it
};
struct SoundArcSound {
  std::string name;      // its sound-id table key is calc_crc_code(name)
  u8 player = 0;
  u8 volume = 127;
  bool loop = false;
  u32 wave = 0;
};
struct SoundArcPlayer {
  s32 playable = 1;
  u32 heap_size = 0;
};
struct SoundArcDesc {
  std::vector<SoundArcPlayer> players;
  std::vector<SoundArcSound> sounds;   // sound id = index
  std::vector<SoundArcWave> waves;
  u32 group_count = 0;
};

std::vector<u8> sound_archive_build(const SoundArcDesc& d);
// (crc, id) records, sorted as unsigned numbers, big-endian.
std::vector<u8> sound_id_table_build(std::vector<std::pair<u32, s32>> records);
// The table for every named sound of an archive description.
std::vector<u8> sound_id_table_for(const SoundArcDesc& d);
// Reads a 16-bit PCM WAV file; throws on anything else.
SoundArcWave sound_wav_read(const std::string& path);
// A sine tone of `amp` peak, `frames` long, mono (or the same on both channels).
std::vector<s16> sound_tone(u32 rate, u32 frames, float hz, float amp, u16 channels = 1);
