// Fuzzes the home-button menu's data readers. The first byte picks the
// reader (0 layout pack, 1 label table, 2 configuration, 3 sound archive);
// the rest is the file, copied into a block of exactly its size (the layout
// into game memory, where its TPL is bound in place). Whatever a reader
// accepts is then walked as the menu walks it: the sound archive is set up
// as the menu's sounds in a sound block of the menu's size, its groups
// loaded, every sound started and a few library frames run.
#include <cstdint>
#include <cstring>
#include <vector>
#include "fuzz/gh_fuzz_snd.h"
#include "engine/vqfa.h"
#include "platform/jx_home.h"
#include "sdk/hbm.h"
#include "sdk/hbm_data.h"
#include "sdk/hbm_sound.h"
#include "sdk/dvd.h"
#include "sdk/os_thread.h"
#include "sdk/os_sema.h"
#include "sdk/os_arena.h"
#include "sdk/snd.h"
#include "sdk/tpl.h"

namespace {
void layout(const u8* bytes, u64 size) {
  if (size > (1u << 20)) return;
  u8* at = static_cast<u8*>(OSGetMEM2ArenaLo());
  std::memset(at, 0, 64);
  std::memcpy(at, bytes, size);
  HbmLayout l;
  if (!hbm_read_layout(at, size, kHbmMaxButtons, &l)) return;
  if (l.button_count == 0 || l.button_count > kHbmMaxButtons) __builtin_trap();
  for (u32 i = 0; i < l.button_count; ++i) {
    const TPLHeader* h = TPLGetHeader(TPLGet(l.tpl, l.buttons[i].picture));
    if (!h) __builtin_trap();
    const u8* data = static_cast<const u8*>(TPLGetImageData(h));
    if (data < at || data > at + size) __builtin_trap();  // bound outside the file
  }
}
void sound(const u8* bytes, u64 size) {
  if (size > (1u << 20)) return;
  static HbmSound s;
  static std::vector<u8> buf(THOME_SE_BUF_SIZE);
  if (!hbm_sound_start(&s, bytes, u32(size), buf.data(), u32(buf.size()), 1)) return;
  for (u32 id = 0; id < s.archive.GetSoundCount() && id < 64; ++id) s.player.StartSound(&s.handle[id % kHbmSoundHandles], id);
  for (int f = 0; f < 8; ++f) s.player.Update();
  hbm_sound_stop(&s);
}
}  // namespace

// The archive is in memory: the disc and the threads are never asked.
bool DVDOpen(const char*, DVDFileInfo*) { return false; }
bool DVDFastOpen(s32, DVDFileInfo*) { return false; }
bool DVDClose(DVDFileInfo*) { return true; }
bool DVDReadAsyncPrio(DVDFileInfo*, void*, s32, s32, DVDCallback, s32) { return false; }
s32 DVDGetFileInfoStatus(const DVDFileInfo*) { return DVD_STATE_END; }
u32 DVDGetTransferredSize(const DVDFileInfo*) { return 0; }
OSThread* OSGetCurrentThread() { return nullptr; }
void OSYieldThread() {}
void OSInitSemaphore(OSSemaphore* s, s32 count) { s->count = count; }
s32 OSWaitSemaphore(OSSemaphore* s) { return s->count--; }
s32 OSSignalSemaphore(OSSemaphore* s) { return s->count++; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    OSInitMemory();
    HBMGameServices game;
    game.find_in_pack = [](const void* pack, u64 size, const char* name, s32* entry_size) {
      return vqfa_search(pack, size, name, entry_size);
    };
    HBMSetGameServices(game);
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  const std::vector<u8> file(data + 1, data + size);
  const u8* p = file.empty() ? nullptr : file.data();
  switch (data[0] & 3) {
    case 0: layout(p ? p : data, file.size()); break;
    case 1: {
      HbmLabels l;
      for (s32 region = 0; region < 7; ++region)
        if (hbm_read_labels(p, file.size(), region, &l) && std::strlen(l.text[0]) > kHbmLabelMax) __builtin_trap();
      break;
    }
    case 2: {
      HbmConfig c;
      if (hbm_read_config(p, file.size(), &c) && (c.fade_frames < 1 || c.fade_frames > 600)) __builtin_trap();
      break;
    }
    default: sound(p, file.size()); break;
  }
  return 0;
}
