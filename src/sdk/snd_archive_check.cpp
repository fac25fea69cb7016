// Checks of our sound archive's head and tables (docs/formats/sound_archive.md),
// shared by the disc archive and the check of whole images held in memory,
// and the archive read from such an image.
#include <cstring>
#include "base/byte_order.h"
#include "sdk/snd.h"
#include "sdk/snd_format.h"

namespace snd {

// The header block's size from the file head (kArcHeadSize bytes) of a file
// of `file_size` bytes; 0 when the magic, the version or the tables do not
// fit: the tables must fit the header block, and the block the file.
u32 arc_head_size(const u8* head, u64 file_size) {
  if (std::memcmp(head, kArcMagic, 4) != 0 || load_be32(head + 4) != kArcVersion) return 0;
  u64 need = kArcHeadSize;
  need += u64{load_be32(head + 12)} * kArcPlayerSize + u64{load_be32(head + 16)} * kArcSoundSize +
          u64{load_be32(head + 20)} * kArcGroupSize + u64{load_be32(head + 24)} * kArcWaveSize;
  const u32 head_size = load_be32(head + 8);
  return need > head_size || head_size > file_size ? 0 : head_size;
}

// Table `which` (0 players, 1 sounds, 2 groups, 3 waves) of a checked header block.
const u8* arc_table(const u8* h, u32 which) {
  // Tables follow each other after the head, in this order.
  u32 off = kArcHeadSize;
  const u32 counts[4] = {load_be32(h + 12), load_be32(h + 16), load_be32(h + 20), load_be32(h + 24)};
  const u32 sizes[4] = {kArcPlayerSize, kArcSoundSize, kArcGroupSize, kArcWaveSize};
  for (u32 i = 0; i < which; ++i) off += counts[i] * sizes[i];
  return h + off;
}

bool ArchiveImageCheck(const void* image, u64 size, u32* sound_count) {
  const u8* p = static_cast<const u8*>(image);
  if (!p || size < kArcHeadSize) return false;
  const u32 head = arc_head_size(p, size);
  if (head == 0) return false;
  const u32 groups = load_be32(p + 20), waves = load_be32(p + 24), sounds = load_be32(p + 16);
  const u8* g = arc_table(p, 2);
  for (u32 i = 0; i < groups; ++i) {
    const u64 off = load_be32(g + i * kArcGroupSize), len = load_be32(g + i * kArcGroupSize + 4);
    if (off < head || off + len > size) return false;
  }
  const u8* w = arc_table(p, 3);
  for (u32 i = 0; i < waves; ++i) {
    const u8* r = w + i * kArcWaveSize;
    const u32 grp = load_be32(r), ch = load_be16(r + 16);
    if (grp >= groups || (ch != 1 && ch != 2)) return false;
    const u64 end = u64{load_be32(r + 4)} + u64{load_be32(r + 8)} * ch * 2;
    if (end > load_be32(g + grp * kArcGroupSize + 4)) return false;
  }
  const u8* s = arc_table(p, 1);
  for (u32 i = 0; i < sounds; ++i)
    if (load_be32(s + i * kArcSoundSize + 4) >= waves) return false;
  if (sound_count) *sound_count = sounds;
  return true;
}

bool MemorySoundArchive::Setup(const void* image, u32 size) {
  Shutdown();
  if (!ArchiveImageCheck(image, size)) return false;
  header_ = static_cast<const u8*>(image);
  header_size_ = load_be32(header_ + 8);
  size_ = size;
  return true;
}

void MemorySoundArchive::Shutdown() {
  header_ = nullptr;
  header_size_ = size_ = 0;
}

bool MemorySoundArchive::ReadFile(u32 offset, void* buf, u32 size) const {
  if (!header_ || offset > size_ || size > size_ - offset) return false;
  std::memcpy(buf, header_ + offset, size);
  return true;
}

}  // namespace snd
