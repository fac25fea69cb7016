// The engine's byte-order names over the host-order helpers (base/byte_order.h).
#pragma once
#include "base/byte_order.h"

// The engine's own names for reading data that its tools wrote little-endian.
// On the original machine these reversed bytes; here they convert from the
// little-endian file order to the host's.
s16 rev_short(s16 value);
s32 rev_int(s32 value);
float rev_float(float value);
s16 rev_load_short(const void* address);
s32 rev_load_int(const void* address);
void rev_short_array(void* address, s32 count);
void rev_int_array(void* address, s32 count);
void rev_float_array(void* address, s32 count);
