// Reader of our sound archive (docs/formats/sound_archive.md). The header
// block (the tables) is loaded whole by the game into memory it allocates;
// group data is read from the file when a group is loaded.
#include <algorithm>
#include <cstring>
#include <thread>
#include "base/byte_order.h"
#include "sdk/dvd.h"
#include "sdk/os_sema.h"
#include "sdk/os_thread.h"
#include "sdk/snd.h"
#include "sdk/snd_format.h"

namespace snd {

namespace {
// One blocking read of whole 32-byte units through the disc stand-in: the
// host's I/O thread reads while this game thread waits on a semaphore.
struct SyncRead {
  DVDFileInfo file;  // first member: the callback is given its address
  OSSemaphore done;
  s32 result;
};
void sync_read_done(s32 result, DVDFileInfo* f) {
  auto* r = reinterpret_cast<SyncRead*>(f);
  r->result = result;
  OSSignalSemaphore(&r->done);
}
bool read_units(s32 entry, u32 offset, void* buf, u32 len) {
  SyncRead r;
  OSInitSemaphore(&r.done, 0);
  r.result = -1;
  if (!DVDFastOpen(entry, &r.file)) return false;
  const bool threads = OSGetCurrentThread() != nullptr;
  bool ok = DVDReadAsyncPrio(&r.file, buf, static_cast<s32>(len), static_cast<s32>(offset),
                             threads ? sync_read_done : nullptr, 2);
  if (ok && threads) {
    OSWaitSemaphore(&r.done);
  } else if (ok) {
    // Outside game threads (start-up code under a unit test) nothing else
    // can run: wait for the I/O thread here, taking in its state changes.
    s32 st;
    while ((st = DVDGetFileInfoStatus(&r.file)) == DVD_STATE_BUSY || st == DVD_STATE_WAITING) {
      std::this_thread::yield();
      OSYieldThread();
    }
    r.result = st == DVD_STATE_END ? static_cast<s32>(DVDGetTransferredSize(&r.file)) : -1;
  }
  DVDClose(&r.file);
  return ok && r.result == static_cast<s32>(len);
}

}  // namespace

u32 SoundArchive::GetPlayerCount() const { return header_ ? load_be32(header_ + 12) : 0; }
u32 SoundArchive::GetSoundCount() const { return header_ ? load_be32(header_ + 16) : 0; }
u32 SoundArchive::GetGroupCount() const { return header_ ? load_be32(header_ + 20) : 0; }

bool SoundArchive::ReadSoundArchivePlayerInfo(SoundArchivePlayerInfo* out) const {
  if (!header_ || !out) return false;
  *out = {GetPlayerCount(), GetSoundCount(), GetGroupCount()};
  return true;
}

bool SoundArchive::ReadPlayerInfo(u32 id, PlayerInfo* out) const {
  if (!header_ || !out || id >= GetPlayerCount()) return false;
  const u8* p = arc_table(header_, 0) + id * kArcPlayerSize;
  out->playableSoundCount = static_cast<s32>(load_be32(p));
  out->heapSize = load_be32(p + 4);
  return true;
}

bool SoundArchive::ReadSoundInfo(u32 id, SoundInfo* out) const {
  if (!header_ || !out || id >= GetSoundCount()) return false;
  const u8* p = arc_table(header_, 1) + id * kArcSoundSize;
  out->playerId = p[0];
  out->volume = p[1];
  out->loop = (p[2] & kArcSoundLoop) != 0;
  out->waveIndex = load_be32(p + 4);
  return true;
}

bool SoundArchive::ReadGroupPos(u32 id, u32* offset, u32* size) const {
  if (!header_ || id >= GetGroupCount()) return false;
  const u8* p = arc_table(header_, 2) + id * kArcGroupSize;
  *offset = load_be32(p);
  *size = load_be32(p + 4);
  return true;
}

bool SoundArchive::ReadWaveInfo(u32 idx, WaveInfo* out) const {
  if (!header_ || !out || idx >= load_be32(header_ + 24)) return false;
  const u8* p = arc_table(header_, 3) + idx * kArcWaveSize;
  out->groupId = load_be32(p);
  out->offset = load_be32(p + 4);
  out->frames = load_be32(p + 8);
  out->rate = load_be32(p + 12);
  out->channels = load_be16(p + 16);
  out->loopStart = load_be32(p + 20);
  return true;
}

bool DvdSoundArchive::Open(const char* path) {
  Close();
  DVDFileInfo f;
  u8 head[kArcHeadSize];
  if (!path || !DVDOpen(path, &f)) return false;
  entry_ = f.entry;
  file_size_ = DVDGetLength(&f);
  DVDClose(&f);
  if (file_size_ < kArcHeadSize || !ReadFile(0, head, sizeof head) ||
      (head_size_ = arc_head_size(head, file_size_)) == 0) {
    Close();
    return false;
  }
  return true;
}

void DvdSoundArchive::Close() {
  entry_ = -1;
  file_size_ = head_size_ = 0;
  header_ = nullptr;
  header_size_ = 0;
}

bool DvdSoundArchive::LoadHeader(void* buf, u32 size) {
  if (!IsOpen() || !buf || size < head_size_ || !ReadFile(0, buf, head_size_)) return false;
  header_ = static_cast<const u8*>(buf);
  header_size_ = head_size_;
  return true;
}

// The disc moves whole 32-byte units: the aligned middle goes straight into
// buf, a ragged start or end through a small bounce buffer.
bool DvdSoundArchive::ReadFile(u32 offset, void* buf, u32 size) const {
  if (!IsOpen() || offset > file_size_ || size > file_size_ - offset) return false;
  u8* out = static_cast<u8*>(buf);
  alignas(32) u8 bounce[32];
  while (size > 0) {
    if (offset % 32 == 0 && size >= 32) {
      const u32 n = size & ~31u;
      if (!read_units(entry_, offset, out, n)) return false;
      offset += n, out += n, size -= n;
      continue;
    }
    const u32 base = offset & ~31u, skip = offset - base;
    const u32 n = std::min(size, 32 - skip);
    if (!read_units(entry_, base, bounce, 32)) return false;
    std::memcpy(out, bounce + skip, n);
    offset += n, out += n, size -= n;
  }
  return true;
}

}  // namespace snd
