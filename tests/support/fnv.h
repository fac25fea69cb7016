// The 64-bit FNV-1a hash the tests pin pictures and files with. Test code
// is built without optimisation, and a byte loop there costs more than the
// pictures it checks: this one is built optimised wherever it is included.
#pragma once
#include <cstddef>
#include "base/types.h"

namespace gh_test {

inline constexpr u64 kFnvBasis = 1469598103934665603ull;

[[gnu::optimize("O2")]] inline u64 fnv1a(const u8* p, size_t n, u64 h = kFnvBasis) {
  for (const u8* e = p + n; p != e; ++p) h = (h ^ *p) * 1099511628211ull;
  return h;
}

// The same over RGBA pixels without their alpha bytes.
[[gnu::optimize("O2")]] inline u64 fnv1a_rgb(const u8* p, size_t n, u64 h = kFnvBasis) {
  for (size_t i = 0; i < n; ++i)
    if (i % 4 != 3) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace gh_test
