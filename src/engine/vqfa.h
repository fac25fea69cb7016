// The pack container ("vqfa"): a little-endian directory of named entries,
// used in place. The directory is never converted; every access reads it in
// file order. See docs/formats/pack.md.
#pragma once
#include "base/types.h"

struct VqfaHeader {  // all little-endian
  u8 nfile[4];
  u8 loc_size[2];
  u8 align_size[2];
};
static_assert(sizeof(VqfaHeader) == 8);

// Checks a pack image of `size` bytes before anything in it is followed: the
// header and the whole directory inside, nfile not negative, loc_size room
// for the two words and a name, every name ending inside its entry, every
// entry's data (offset and size not negative) inside the image. The
// accessors below are safe on a pack that passed.
bool vqfa_check(const void* pack, u64 size);

// Bytes a checked pack covers: its directory and every entry's data.
u64 vqfa_extent(const void* pack);

s32 vqfa_nfile(const void* pack);
s32 vqfa_loc_size(const void* pack);
// Entry i (0 <= i < nfile) of a checked pack: its data address, byte size and name.
void* vqfa_data(const void* pack, s32 i);
s32 vqfa_size(const void* pack, s32 i);
const char* vqfa_name(const void* pack, s32 i);

// Lookup by name in a pack image of `size` bytes: the data address of the
// first entry whose whole name equals `name` byte for byte (case-sensitive,
// no path handling), even when its size is 0, and its size in *entry_size;
// null when none does. A pack that fails vqfa_check finds nothing and adds a
// line to the developer message list.
void* vqfa_search(const void* pack, u64 size, const char* name, s32* entry_size = nullptr);
