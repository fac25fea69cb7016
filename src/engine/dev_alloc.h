// The allocation entry points outside the engine's own calls: the platform's
// allocation entry and the run-time library's malloc/free as game code and
// modules use them (the export list gives modules these under the names
// "malloc" and "free"). The host process's own malloc/new are left alone.
#pragma once
#include <cstddef>
#include "engine/types.h"

// Back of the small heap, else the front of the small heap, else the current heap.
void* _OSAlloc(u32 size);
void* vq_hook_malloc(std::size_t size);
// Null is ignored, as free() does.
void vq_hook_free(void* p);
