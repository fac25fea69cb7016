/*
 * Converts values and arrays between little-endian data and the host's order through the base
 * helpers, treating floats as raw 32-bit patterns.
 */
#include "engine/endian.h"

s16 rev_short(s16 value) { return static_cast<s16>(le16_to_host(static_cast<u16>(value))); }
s32 rev_int(s32 value) { return static_cast<s32>(le32_to_host(static_cast<u32>(value))); }
float rev_float(float value) { return std::bit_cast<float>(le32_to_host(std::bit_cast<u32>(value))); }
s16 rev_load_short(const void* a) { return static_cast<s16>(load_le16(a)); }
s32 rev_load_int(const void* a) { return static_cast<s32>(load_le32(a)); }
// A negative count cast to u32 would become a huge length.
void rev_short_array(void* a, s32 n) { if (n > 0) le_to_host_16(a, static_cast<u32>(n)); }
void rev_int_array(void* a, s32 n) { if (n > 0) le_to_host_32(a, static_cast<u32>(n)); }
void rev_float_array(void* a, s32 n) { if (n > 0) le_to_host_32(a, static_cast<u32>(n)); }
