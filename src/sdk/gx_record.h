// Recorded set-ups (not of the console's library): gx_record runs `calls`
// with their commands written into `out` instead of the current stream (an
// open display list stays open) and returns the bytes written, 0 when they
// did not fit; gx_put_recorded writes such bytes (or vertex data made as
// the vertex writes make it) into the current stream, the same bytes the
// calls would have written there.
#pragma once
#include "base/types.h"

u32 gx_record(void (*calls)(), u8* out, u32 cap);
void gx_put_recorded(const u8* bytes, u32 n);
