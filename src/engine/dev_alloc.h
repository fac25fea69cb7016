// The allocation entry points outside the engine's own calls: the platform's
// allocation entry and the run-time library's malloc/free and operator
// new/delete as game code and modules use them. Modules reach them through
// the forwarders of engine/vq_rt.cpp, which the export list gives them under
// the C and C++ names. The host process's own malloc/new are left alone.
#pragma once
#include <cstddef>
#include "base/types.h"

// Back of the small heap, else the front of the small heap, else the current heap.
void* _OSAlloc(u32 size);
// malloc: as _OSAlloc; null when no heap has room (or the size needs more than 32 bits).
void* vq_hook_malloc(std::size_t size);
// free: null is ignored, as free() does.
void vq_hook_free(void* p);
// calloc: vq_hook_malloc of count * size bytes, zeroed; null when the product overflows.
void* vq_hook_calloc(std::size_t count, std::size_t size);
// realloc: null p is vq_hook_malloc; otherwise _vq_realloc, which keeps the
// contents and, when no block is found, returns null and leaves p as it was.
void* vq_hook_realloc(void* p, std::size_t size);
// operator new: vq_hook_malloc, or a fatal stop when no heap has room (the
// callers are built without exceptions and never test the result).
void* vq_hook_new(std::size_t size);
