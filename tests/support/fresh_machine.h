// Every test starts on a fresh machine, as it would in a process of its own:
// before each test, test_main maps game memory anew (zero-filled, both arenas
// whole) and empties the heap table. A test allocator that hands out game
// memory from a cursor of its own starts over when fresh_machine_serial()
// changes.
#pragma once
#include "base/types.h"

// Counts the tests started in this process (1 for the first).
u64 fresh_machine_serial();

// True at the first call in each test for a given `seen` (a static of the
// caller): where a test allocator starts over.
inline bool first_in_test(u64& seen) {
  if (seen == fresh_machine_serial()) return false;
  seen = fresh_machine_serial();
  return true;
}
