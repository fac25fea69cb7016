// Byte order: conversions between the order of a file format and the host's.
// This file (with engine/endian.h's named forms) is the only place that knows the host's byte order. Formats say
// which order their bytes are in ("little" or "big"); readers convert once,
// through these helpers, never by an ad-hoc swap.
#pragma once
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include "base/types.h"

// Writes into game memory that a cached decode may depend on (vertex data,
// display lists, the texels under a frame-buffer copy the graphics side
// keeps) are stamped per 4 KB page with the current write
// generation. The big-endian stores below stamp themselves; other writers
// of such bytes (file reads, list recording, freed blocks, byte-wise
// rewrites) call gh_mark_written. A decode made in generation G of bytes
// whose pages all carry stamps below G is current.
namespace gh_written {
inline constexpr std::uintptr_t kBase = 0x50000000;  // game memory's first byte (MEM1)
inline constexpr std::uintptr_t kSpan = 0x12000000;  // up to the end of the thread stacks
inline constexpr u32 kPageShift = 12;
extern std::atomic<u32> g_page[kSpan >> kPageShift];
extern std::atomic<u32> g_generation;
inline void mark(const void* p) {
  const std::uintptr_t o = reinterpret_cast<std::uintptr_t>(p) - kBase;
  if (o < kSpan) g_page[o >> kPageShift].store(g_generation.load(std::memory_order_relaxed), std::memory_order_relaxed);
}
}  // namespace gh_written
// Stamps [p, p + n) as written now.
void gh_mark_written(const void* p, u64 n);
// The newest stamp over [p, p + n) (0 outside game memory: never written).
u32 gh_written_stamp(const void* p, u64 n);
// Starts a new write generation and returns it (the graphics side does at
// each run: what it decodes in the run is current until the next write).
u32 gh_written_advance();

namespace gh_endian {
inline constexpr bool host_is_little = std::endian::native == std::endian::little;
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

constexpr u16 bswap16(u16 v) { return static_cast<u16>((v >> 8) | (v << 8)); }
constexpr u32 bswap32(u32 v) {
  return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}
}  // namespace gh_endian

// Value read natively from bytes stored in the given order -> host value.
constexpr u16 le16_to_host(u16 v) { return gh_endian::host_is_little ? v : gh_endian::bswap16(v); }
constexpr u32 le32_to_host(u32 v) { return gh_endian::host_is_little ? v : gh_endian::bswap32(v); }
constexpr u16 be16_to_host(u16 v) { return gh_endian::host_is_little ? gh_endian::bswap16(v) : v; }
constexpr u32 be32_to_host(u32 v) { return gh_endian::host_is_little ? gh_endian::bswap32(v) : v; }
// The conversions are their own inverses.
constexpr u16 host_to_le16(u16 v) { return le16_to_host(v); }
constexpr u32 host_to_le32(u32 v) { return le32_to_host(v); }
constexpr u16 host_to_be16(u16 v) { return be16_to_host(v); }
constexpr u32 host_to_be32(u32 v) { return be32_to_host(v); }

// Loads and stores at any alignment.
inline u16 load_le16(const void* p) { u16 v; std::memcpy(&v, p, 2); return le16_to_host(v); }
inline u32 load_le32(const void* p) { u32 v; std::memcpy(&v, p, 4); return le32_to_host(v); }
inline u16 load_be16(const void* p) { u16 v; std::memcpy(&v, p, 2); return be16_to_host(v); }
inline u32 load_be32(const void* p) { u32 v; std::memcpy(&v, p, 4); return be32_to_host(v); }
inline float load_bef32(const void* p) { return std::bit_cast<float>(load_be32(p)); }
inline float load_lef32(const void* p) { return std::bit_cast<float>(load_le32(p)); }
inline void store_le16(void* p, u16 v) { v = host_to_le16(v); std::memcpy(p, &v, 2); }
inline void store_le32(void* p, u32 v) { v = host_to_le32(v); std::memcpy(p, &v, 4); }
inline void store_be16(void* p, u16 v) {
  gh_written::mark(p);
  v = host_to_be16(v);
  std::memcpy(p, &v, 2);
}
inline void store_be32(void* p, u32 v) {
  gh_written::mark(p);
  v = host_to_be32(v);
  std::memcpy(p, &v, 4);
}
inline void store_bef32(void* p, float f) { store_be32(p, std::bit_cast<u32>(f)); }
inline void store_lef32(void* p, float f) { store_le32(p, std::bit_cast<u32>(f)); }

// In-place conversion of arrays of 16- or 32-bit elements (count 0 does nothing).
void be_to_host_16(void* p, u32 count);
void be_to_host_32(void* p, u32 count);
void host_to_be_16(void* p, u32 count);
void host_to_be_32(void* p, u32 count);
void le_to_host_16(void* p, u32 count);
void le_to_host_32(void* p, u32 count);

// A field stored big-endian inside a record that overlays file bytes.
// Reads and writes convert; the storage keeps the file's byte order.
template <class T>
struct be {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);
  unsigned char b[sizeof(T)];
  T get() const {
    if constexpr (sizeof(T) == 1) return std::bit_cast<T>(b[0]);
    else if constexpr (sizeof(T) == 2) return std::bit_cast<T>(load_be16(b));
    else return std::bit_cast<T>(load_be32(b));
  }
  void set(T v) {
    if constexpr (sizeof(T) == 1) b[0] = std::bit_cast<unsigned char>(v);
    else if constexpr (sizeof(T) == 2) store_be16(b, std::bit_cast<u16>(v));
    else store_be32(b, std::bit_cast<u32>(v));
  }
  operator T() const { return get(); }
  be& operator=(T v) { set(v); return *this; }
};
using be_u16 = be<u16>;
using be_s16 = be<s16>;
using be_u32 = be<u32>;
using be_s32 = be<s32>;
using be_f32 = be<float>;
static_assert(sizeof(be_u32) == 4 && alignof(be_u32) == 1);

// Bit n of a bit array that the original kept in 32-bit words: bit n & 7 of
// byte n >> 3 in the original's (big-endian) byte order, computed from the
// word's value so that it does not depend on the host's byte order.
constexpr u32 be_word_bit_mask(u32 n) { return 0x80000000u >> (((n >> 3) & 3) * 8 + 7 - (n & 7)); }
