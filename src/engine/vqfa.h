// The pack container ("vqfa"): a little-endian directory of named entries,
// used in place. The directory is never converted; every access reads it in
// file order. See docs/formats/pack.md.
#pragma once
#include "engine/types.h"

struct VqfaHeader {  // all little-endian
  u8 nfile[4];
  u8 loc_size[2];
  u8 align_size[2];
};
static_assert(sizeof(VqfaHeader) == 8);

s32 vqfa_nfile(const void* pack);
s32 vqfa_loc_size(const void* pack);
// Entry i (0 <= i < nfile): its data address, byte size and name.
void* vqfa_data(const void* pack, s32 i);
s32 vqfa_size(const void* pack, s32 i);
const char* vqfa_name(const void* pack, s32 i);

// Lookup by name: the data address of the first entry whose whole name equals
// `name` byte for byte (case-sensitive, no path handling), even when its size
// is 0; null when none does.
void* vqfa_search(const void* pack, const char* name);
