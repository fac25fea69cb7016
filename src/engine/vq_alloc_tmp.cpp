// TEMPORARY stand-in for the heaps (removed when they land).
#include "engine/vq_alloc_tmp.h"
#include <cstring>
#include <vector>
#include "engine/mainloop.h"
namespace { struct D { void* p; u32 due; }; std::vector<D> g_delay; }
void* _vq_small_alloc(u32 size) { void* p = std::aligned_alloc(64, GH_ALIGN_UP(size ? size : 1, 64u)); return p; }
void _vq_free(void* p) { std::free(p); }
void _vq_delay_free(void* p, s32, s32 frames) { g_delay.push_back({p, FrameCount + u32(frames)}); }
void vq_alloc_sync() {
  for (size_t i = 0; i < g_delay.size();) {
    // The signed difference keeps the test right when FrameCount wraps. The last entry fills the
    // freed slot and i stays put, so that entry is tested next; release order is not kept.
    if (s32(g_delay[i].due - FrameCount) <= 0) { std::free(g_delay[i].p); g_delay[i] = g_delay.back(); g_delay.pop_back(); }
    else ++i;
  }
}
void heap_init() {}
