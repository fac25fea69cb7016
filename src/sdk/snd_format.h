// Byte layout of our sound archive, shared by its reader (snd_archive.cpp)
// and its writer (tools/lib/sound_archive_writer.cpp). All numbers big-endian;
// see docs/formats/sound_archive.md.
#pragma once
#include "base/types.h"

inline constexpr char kArcMagic[4] = {'G', 'H', 'S', 'A'};
inline constexpr u32 kArcVersion = 1;
inline constexpr u32 kArcHeadSize = 32;    // magic, version, header size, four counts, 0
inline constexpr u32 kArcPlayerSize = 8;   // s32 playable sounds, u32 heap size
inline constexpr u32 kArcSoundSize = 8;    // u8 player, u8 volume, u8 flags, u8 0, u32 wave
inline constexpr u32 kArcGroupSize = 8;    // u32 file offset, u32 size
inline constexpr u32 kArcWaveSize = 24;    // u32 group, offset, frames, rate; u16 channels, 0; u32 loop start
inline constexpr u8 kArcSoundLoop = 0x01;
inline constexpr u32 kArcAlign = 32;       // header size and group blocks

namespace snd {
// The header block's size from the file head (kArcHeadSize bytes) of a file
// of `file_size` bytes; 0 when the magic, the version or the tables do not fit.
u32 arc_head_size(const u8* head, u64 file_size);
// Table `which` (0 players, 1 sounds, 2 groups, 3 waves) of a checked header block.
const u8* arc_table(const u8* h, u32 which);
}  // namespace snd
