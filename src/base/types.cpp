/*
 * Reports an address too wide for 32 bits, then aborts.
 */
#include "base/types.h"

void gh_addr32_fault(const void* p) {
  std::fprintf(stderr, "fatal: address %p does not fit a 32-bit field\n", p);
  std::abort();
}
