// Shared inside the attribute-map units only.
#pragma once
#include "game/fy_atb.h"

// Element counts of a grid chunk's arrays that its head does not give.
struct AtbGridSpan {
  u32 nv, nn, nidx;  // vertices, normals, index-list words
};
// Checks one grid chunk in file order; fills *out when sound and out is set.
const char* atb_check_grid(const u8* chunk, u64 chunk_size, AtbGridSpan* out);
// Converts one chunk of a checked image to host order and turns its offsets
// into addresses; chunks of ids it does not know stay as they are.
void atb_convert_chunk(u8* chunk);

// The field's own wall chunk (list id 0), or null.
_ATB_KAB_HD* atb_field_walls();
// Tests every chunk of the wall list with a 16-bit heading; a hit sets
// g_atb_common_id to its chunk's id.
_ATB_KAB* atb_check_wall_list(_OBJECT* obj, s32 heading);
