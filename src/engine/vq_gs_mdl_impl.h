// Inside the model unit: the bounds pass over a model pack and the in-place
// conversion that follows it.
#pragma once
#include "engine/vq_gs_mdl.h"

// Where the chunks of a checked stream lie (offsets from the stream start;
// -1 = the chunk is absent) and their counts.
struct MdlScan {
  s64 obj = -1, mtl = -1, mset = -1, base_mtx = -1, morph = -1, morph_ref = -1, name_crc = -1, string = -1;
  u32 nobj = 0, nmtl = 0, nmset = 0, nmtx = 0, nmorph = 0, nmorph_ref = 0;
  u64 string_len = 0;
};

// Whether a pack's header and the directory entries below `need` lie inside
// `size` bytes, their data too. Null when sound, else what is wrong.
const char* mdl_pack_check(const u8* pack, u64 size, s32 need);
// Checks every chunk of the stream s[0, n) (still in file order): sizes,
// counts, offsets, indices, names, the object tree, and that no two regions
// converted or read afterwards overlap. Null when sound, else what is wrong.
const char* mdl_scan(u8* s, u64 n, MdlScan& out);
// Converts a stream that mdl_scan passed into host order, offsets into
// addresses (object links and names stay indices and offsets for
// link_model_data), and sets the header's initialised mark.
void mdl_convert(u8* s, const MdlScan& sc);
