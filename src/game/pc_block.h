// Shared arithmetic of the party and item rules: the draw from a pair of
// bounds and the 16-bit fields of a parameter block addressed by number.
#pragma once
#include <cstddef>
#include <cstring>
#include "base/types.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"

// lo + (r mod (hi - lo + 1)) with r a fresh value of the shared generator.
// A pair with hi below lo (an empty or reversed range) gives lo; the value
// is still drawn so the generator advances the same for every pair.
template <class T>
inline s64 param_draw(T lo, T hi) {
  s64 r = game_rand();
  s64 span = static_cast<s64>(hi) - static_cast<s64>(lo) + 1;
  return span <= 0 ? static_cast<s64>(lo) : static_cast<s64>(lo) + r % span;
}

// The 16-bit fields of _PC_PARAM_BLOCK from `eb_size` on, numbered:
// 0..5 eb_size .. force_max, 6 stiff_def, 7 dmy, 8..17 power .. artistic,
// 18..45 force01 .. force28.
namespace pc_block {
inline constexpr int kEbSize = 0, kHpMax = 4, kForceMax = 5, kStiffDef = 6, kDmy = 7;
inline constexpr int kPower = 8, kSpeed = 9, kLuck = 13, kSincerity = 15, kForce01 = 18;
inline constexpr int kCount = 46;
inline constexpr size_t kBase = offsetof(_PC_PARAM_BLOCK, eb_size);
static_assert(offsetof(_PC_PARAM_BLOCK, force28) == kBase + 2 * (kCount - 1));
static_assert(offsetof(_PC_PARAM_BLOCK, power) == kBase + 2 * kPower);
static_assert(offsetof(_PC_PARAM_BLOCK, sincerity) == kBase + 2 * kSincerity);

inline u16 get(const _PC_PARAM_BLOCK& b, int k) {
  u16 v;
  std::memcpy(&v, reinterpret_cast<const u8*>(&b) + kBase + 2 * k, 2);
  return v;
}
inline void set(_PC_PARAM_BLOCK& b, int k, s64 v) {
  u16 w = static_cast<u16>(static_cast<u64>(v));  // 16-bit wrap-around
  std::memcpy(reinterpret_cast<u8*>(&b) + kBase + 2 * k, &w, 2);
}
// Adds with 16-bit wrap-around and no clamp (the block sum clamps).
inline void add(_PC_PARAM_BLOCK& b, int k, s64 v) { set(b, k, get(b, k) + v); }
}  // namespace pc_block
