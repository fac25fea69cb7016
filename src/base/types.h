// Basic types shared by all game code.
#pragma once
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <type_traits>

using u8 = std::uint8_t;
using s8 = std::int8_t;
using u16 = std::uint16_t;
using s16 = std::int16_t;
using u32 = std::uint32_t;
using s32 = std::int32_t;
using u64 = std::uint64_t;
using s64 = std::int64_t;
using f32 = float;
using f64 = double;

// Every address the game stores in a 32-bit field lies below 4 GB: game
// memory (the two arenas, thread stacks, module heap) is mapped low and
// gamehost is linked without PIE. This is the one place that narrows an
// address; a checked build stops on an address that does not fit.
[[noreturn]] void gh_addr32_fault(const void* p);

inline u32 addr32(const void* p) {
  auto v = reinterpret_cast<std::uintptr_t>(p);
#if GH_CHECKED
  if (v >> 32) gh_addr32_fault(p);
#endif
  return static_cast<u32>(v);
}

template <class T>
inline T* from_addr32(u32 a) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(a));
}

// A pointer kept in a 32-bit field, for records whose byte layout is fixed
// (file images, save records, runtime records whose size the arithmetic relies on).
// Trivially copyable, 4 bytes, null = 0.
template <class T>
struct ptr32 {
  u32 raw;

  ptr32() = default;
  ptr32(std::nullptr_t) : raw(0) {}
  ptr32(T* p) : raw(addr32(p)) {}
  ptr32& operator=(T* p) { raw = addr32(p); return *this; }
  ptr32& operator=(std::nullptr_t) { raw = 0; return *this; }

  T* get() const { return from_addr32<T>(raw); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  template <class U = T>
  std::enable_if_t<!std::is_void_v<U>, U&> operator*() const { return *get(); }
  explicit operator bool() const { return raw != 0; }
};
static_assert(sizeof(ptr32<int>) == 4);
static_assert(std::is_trivially_copyable_v<ptr32<int>>);
static_assert(std::is_standard_layout_v<ptr32<int>>);

// Float to integer as the original processor converted: NaN gives 0 and
// out-of-range values saturate instead of being undefined.
inline s32 f2i_sat(float f) {
  if (f != f) return 0;
  if (f >= 2147483648.0f) return 0x7fffffff;
  if (f <= -2147483648.0f) return static_cast<s32>(0x80000000u);
  return static_cast<s32>(f);
}
inline u32 f2u_sat(float f) {
  if (f != f || f <= 0.0f) return 0;
  if (f >= 4294967296.0f) return 0xffffffffu;
  return static_cast<u32>(f);
}

#define GH_ALIGN_UP(x, a) (((x) + ((a) - 1)) & ~((a) - 1))
#define GH_ALIGN_DOWN(x, a) ((x) & ~((a) - 1))
