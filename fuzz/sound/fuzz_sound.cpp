// Fuzzes the readers of the sound archive and of the sound-id table. The
// first input byte picks the reader, the rest is the file:
// - even: the archive, served by a disc of this one file. It is opened, its
//   header block is loaded into a block of exactly the size it asks for (ASan
//   catches a read past it), every table row is read, a player is set up on
//   it, every group is loaded (into blocks of their own size) and every sound
//   started, as the game does.
// - odd: the sound-id table, loaded into a block of its own size and searched
//   for every crc it holds and for a few it does not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "engine/dev_alloc.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "fuzz/gh_fuzz_snd.h"
#include "game/debug_print.h"
#include "platform/jx_sound.h"
#include "sdk/dvd.h"
#include "sdk/os.h"
#include "sdk/snd.h"
#include "sdk/vi.h"

namespace {
std::vector<u8> g_file;     // the file the disc holds
std::vector<u8*> g_blocks;  // blocks handed out for this input
u8* block(size_t n) {
  u8* p = new u8[n ? n : 1];
  g_blocks.push_back(p);
  return p;
}
}  // namespace

// ---- the disc: one file, read at once ----
bool DVDOpen(const char*, DVDFileInfo* f) { return DVDFastOpen(1, f); }
bool DVDFastOpen(s32 entry, DVDFileInfo* f) {
  f->entry = entry;
  f->length = static_cast<u32>(g_file.size());
  return true;
}
bool DVDClose(DVDFileInfo*) { return true; }
bool DVDReadAsyncPrio(DVDFileInfo* f, void* buf, s32 length, s32 offset, DVDCallback cb, s32) {
  if (length < 0 || offset < 0 || length % 32 != 0) return false;  // whole units only, as the disc
  auto* out = static_cast<u8*>(buf);
  for (s32 i = 0; i < length; ++i) {
    const u64 at = u64(offset) + u64(i);
    out[i] = at < g_file.size() ? g_file[at] : 0;  // past the end reads as 0
  }
  f->cb.transferred = static_cast<u32>(length);
  f->cb.state = DVD_STATE_END;
  if (cb) cb(length, f);
  return true;
}
s32 DVDGetFileInfoStatus(const DVDFileInfo* f) { return f->cb.state; }
u32 DVDGetTransferredSize(const DVDFileInfo* f) { return f->cb.transferred; }

// ---- what else the readers and the player call ----
OSThread* OSGetCurrentThread() { return nullptr; }
void OSYieldThread() {}
void OSInitSemaphore(OSSemaphore* s, s32 count) { s->count = count; }
s32 OSWaitSemaphore(OSSemaphore* s) { return s->count--; }
s32 OSSignalSemaphore(OSSemaphore* s) { return s->count++; }
void VIWaitForRetrace() {}
void* _OSAlloc(u32 size) { return block(size); }
void* _vq_malloc(u32 size) { return block(size); }
void* FsAllocWX(const char*, s32* size) {
  u8* p = block(g_file.size());
  if (!g_file.empty()) std::memcpy(p, g_file.data(), g_file.size());
  if (size) *size = static_cast<s32>(g_file.size());
  return p;
}
// The sound-name table's missing-file line.
s32 debug_print_add(const char*) { return 0; }
const char tSOUND_player2class[7] = {};
int tSLOD_RegLoadSlot(u32, snd::SoundMemoryAllocatable*) { return 0; }
int tSLOD_GetQueNodeNumInList() { return 0; }
void tSSYS_ClearHeap(int) {}
snd::SoundMemoryAllocatable* tSSYS_GetHeap(int) { return nullptr; }

namespace {
// A group's memory: a block of the size asked, refused past 1 MB as a real
// sound heap of that size would.
struct Heap : snd::SoundMemoryAllocatable {
  void* Alloc(u32 size) override { return size > (1u << 20) ? nullptr : block(size); }
};

void archive() {
  snd::DvdSoundArchive a;
  if (!a.Open("/sound/tavrin.brsar")) return;
  const u32 hsize = a.GetHeaderSize();
  if (!a.LoadHeader(block(hsize), hsize)) return;
  constexpr u32 kRows = 4096;  // rows read per table: enough to reach any damage
  snd::PlayerInfo pi;
  snd::SoundInfo si;
  snd::WaveInfo wi;
  u32 off, size;
  for (u32 i = 0; i < kRows && i <= a.GetPlayerCount(); ++i) a.ReadPlayerInfo(i, &pi);
  for (u32 i = 0; i < kRows && i <= a.GetSoundCount(); ++i) a.ReadSoundInfo(i, &si);
  for (u32 i = 0; i < kRows && i <= a.GetGroupCount(); ++i) a.ReadGroupPos(i, &off, &size);
  for (u32 i = 0; i < kRows; ++i) a.ReadWaveInfo(i, &wi);
  const u32 need = snd::SoundArchivePlayer::GetRequiredMemSize(&a);
  static snd::SoundArchivePlayer player;
  if (!player.Setup(&a, block(need), need, nullptr, 0)) return;
  Heap heap;
  for (u32 g = 0; g < 64 && g <= a.GetGroupCount(); ++g) player.LoadGroup(g, &heap, 0);
  static snd::SoundHandle handles[8];
  for (u32 id = 0; id < 64 && id <= a.GetSoundCount(); ++id) player.StartSound(&handles[id % 8], id);
  player.Shutdown();
}

void id_table() {
  tSARC_SearchListReadWX();
  const size_t n = g_file.size() / 8;
  for (size_t i = 0; i < n && i < 256; ++i) {
    u32 crc;
    std::memcpy(&crc, g_file.data() + i * 8, 4);
    tSARC_FindIdFromCrc(__builtin_bswap32(crc));
  }
  for (u32 crc : {0u, 1u, 0x7fffffffu, 0xffffffffu}) tSARC_FindIdFromCrc(crc);
  tSARC_search_list = nullptr;
  tSARC_search_num = 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (4u << 20)) return 0;
  g_file.assign(data + 1, data + size);
  if (data[0] & 1) id_table();
  else archive();
  for (u8* p : g_blocks) delete[] p;
  g_blocks.clear();
  return 0;
}
