// What the small games' units share (script/scp_gomi.cpp, scp_mob.cpp).
// Not exported.
#pragma once

// The first index from start upward that free() accepts, else from 0; -1
// when none does.
template <class I, class F>
I scp_first_free(I start, I n, F free) {
  for (I i = start; i < n; ++i)
    if (free(i)) return i;
  for (I i = 0; i < start; ++i)
    if (free(i)) return i;
  return -1;
}
