// TEMPORARY stand-ins (see snd_links_stub.h). Weak, so the real units win.
#include "platform/snd_links_stub.h"
#include <cstring>
#include <vector>
#include "engine/vq_alloc.h"
#include "host/audio_disc.h"

// Each background function runs inside the call that registers it, so BgFuncFind can report none
// left and loops that wait on it end at once; FsAllocWX reads a whole disc file into a heap block
// that passes to the caller.
__attribute__((weak)) s32 BgFuncEntry(BgFunc func, s32 argsize, const void* args, s32) {
  static s32 next_id = 0;
  std::vector<u8> copy(static_cast<size_t>(argsize > 0 ? argsize : 0) + 8);
  if (args && argsize > 0) std::memcpy(copy.data(), args, static_cast<size_t>(argsize));
  func(copy.data());
  return next_id++;
}
__attribute__((weak)) s32 BgFuncFind(BgFunc) { return 0; }
__attribute__((weak)) void TsWait(s32) {}
__attribute__((weak)) void VIWaitForRetrace() {}
__attribute__((weak)) s32 debug_print_add(const char*) { return 0; }

__attribute__((weak)) void* FsAllocWX(const char* name, s32* size) {
  s64 n = audio_disc_file_size(name);
  if (n < 0 || n > 0x7fffffff) return nullptr;
  // An empty file still asks for one byte, so its result differs from a failure's null.
  void* p = _vq_malloc(static_cast<u32>(n ? n : 1));
  if (!p || !audio_disc_read(name, 0, p, static_cast<u32>(n))) {
    if (p) _vq_free(p);
    return nullptr;
  }
  if (size) *size = static_cast<s32>(n);
  return p;
}
