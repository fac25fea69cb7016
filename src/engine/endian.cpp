#include "engine/endian.h"

namespace {
template <class U, U (*conv)(U)>
void convert_array(void* p, u32 count) {
  auto* b = static_cast<unsigned char*>(p);
  for (u32 i = 0; i < count; ++i, b += sizeof(U)) {
    U v;
    std::memcpy(&v, b, sizeof(U));
    v = conv(v);
    std::memcpy(b, &v, sizeof(U));
  }
}
}  // namespace

void be_to_host_16(void* p, u32 n) { if (gh_endian::host_is_little) convert_array<u16, be16_to_host>(p, n); }
void be_to_host_32(void* p, u32 n) { if (gh_endian::host_is_little) convert_array<u32, be32_to_host>(p, n); }
void host_to_be_16(void* p, u32 n) { be_to_host_16(p, n); }
void host_to_be_32(void* p, u32 n) { be_to_host_32(p, n); }
void le_to_host_16(void* p, u32 n) { if (!gh_endian::host_is_little) convert_array<u16, le16_to_host>(p, n); }
void le_to_host_32(void* p, u32 n) { if (!gh_endian::host_is_little) convert_array<u32, le32_to_host>(p, n); }

s16 rev_short(s16 value) { return static_cast<s16>(le16_to_host(static_cast<u16>(value))); }
s32 rev_int(s32 value) { return static_cast<s32>(le32_to_host(static_cast<u32>(value))); }
float rev_float(float value) { return std::bit_cast<float>(le32_to_host(std::bit_cast<u32>(value))); }
s16 rev_load_short(const void* a) { return static_cast<s16>(load_le16(a)); }
s32 rev_load_int(const void* a) { return static_cast<s32>(load_le32(a)); }
void rev_short_array(void* a, s32 n) { if (n > 0) le_to_host_16(a, static_cast<u32>(n)); }
void rev_int_array(void* a, s32 n) { if (n > 0) le_to_host_32(a, static_cast<u32>(n)); }
void rev_float_array(void* a, s32 n) { if (n > 0) le_to_host_32(a, static_cast<u32>(n)); }
