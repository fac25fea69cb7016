// The size of the file loaded into a heap block. The file layer loads a
// whole file into a block rounded up to 2048 bytes and records the file's
// own size in the block; readers of loaded images are bounded by it, never
// by the block.
#pragma once
#include "base/types.h"

// Bytes of the heap block at p that a loaded file fills: the size the file
// layer recorded, else the block's data bytes (vq_block_size); 0 when p is
// no live heap block.
u32 vq_file_size(const void* p);
// Records that the first n bytes of the heap block at p hold a file (n is
// cut to the block's data bytes); nothing when p is no heap block.
void vq_set_file_size(void* p, u32 n);
