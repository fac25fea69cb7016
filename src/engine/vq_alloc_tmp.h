// TEMPORARY: the heap entry points the task system uses, until the heaps land.
#pragma once
#include "engine/types.h"
void* _vq_small_alloc(u32 size);
void _vq_free(void* p);
void _vq_delay_free(void* p, s32 attr, s32 frames);
void vq_alloc_sync();
void heap_init();
