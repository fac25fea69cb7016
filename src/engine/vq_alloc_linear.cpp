// Linear (bump) heaps for model data: a chain of chunks, each one block of
// the current heap with a four-word header in front of its data.
#include <algorithm>
#include "engine/vq_alloc.h"
#include "engine/vq_alloc_impl.h"

_LinearHeap* g_linear_heap;

namespace {
constexpr u32 kChunkHeader = sizeof(_LinearHeap);

_LinearHeap* new_chunk(u32 size) {
  if (size > 0xFFFFFFFFu - kChunkHeader) return nullptr;
  auto* c = static_cast<_LinearHeap*>(_vq_malloc(size + kChunkHeader));
  if (!c) return nullptr;
  char* top = reinterpret_cast<char*>(c) + kChunkHeader;
  c->top = top;
  c->cur = top;
  c->end = top + size;
  c->next = nullptr;
  return c;
}

// p = cur aligned up; fits when p + size <= end (in 64 bits: no wrap).
char* bump(_LinearHeap* c, u32 align, u32 size) {
  u64 p = (u64{c->cur.raw} + align - 1) & ~u64{align - 1};
  if (p + size > c->end.raw) return nullptr;
  c->cur = from_addr32<char>(static_cast<u32>(p + size));
  return from_addr32<char>(static_cast<u32>(p));
}

_LinearHeap* last_of(_LinearHeap* c) {
  while (c->next) c = c->next;
  return c;
}
}  // namespace

_LinearHeap* _linear_heap_init(u32 size) {
  _LinearHeap* c = new_chunk(size);
  g_linear_heap = c;
  return c;
}

void* linear_heap_alloc(_LinearHeap* chunk, u32 align, u32 size) {
  if (!chunk) chunk = g_linear_heap;
  if (!chunk || align == 0) return nullptr;
  for (_LinearHeap* c = chunk; c; c = c->next)
    if (char* p = bump(c, align, size)) return p;

  _LinearHeap* last = last_of(chunk);
  // A chunk's data starts 16 bytes past a 32-byte boundary: a stricter
  // alignment needs room for its padding, or the request would overrun the chunk.
  u32 pad = align > kChunkHeader ? align - kChunkHeader : 0;
  if (size > 0xFFFFFFFFu - pad) return nullptr;
  u32 capacity = std::max(size + pad, last->end.raw - last->top.raw);
  if (last->cur.raw == last->top.raw) {
    _vq_realloc(last, kChunkHeader);  // shrinking never moves
    last->end = last->top.get();
  }
  _LinearHeap* c = new_chunk(capacity);
  if (!c) return nullptr;
  last->next = c;
  return bump(c, align, size);
}

u32 linear_heap_fix(_LinearHeap* chunk) {
  if (!chunk) chunk = g_linear_heap;
  if (!chunk) return 0;
  _LinearHeap* last = last_of(chunk);
  u32 used = last->cur.raw - last->top.raw;
  _vq_realloc(last, kChunkHeader + used);
  // The block now ends after the used bytes: nothing more may be bumped from it.
  last->end = last->cur.get();
  return used;
}

void linear_heap_term(_LinearHeap* chunk, s32 delay) {
  if (!chunk) chunk = g_linear_heap;
  for (_LinearHeap* c = chunk; c;) {
    _LinearHeap* next = c->next;
    if (delay != 0)
      _vq_delay_free(c, VQ_ATTR_DELAY, static_cast<s16>(delay));
    else
      _vq_free(c);
    c = next;
  }
  g_linear_heap = nullptr;
}
