// The index check of the game-state operations: a number read from a save,
// a sheet or a map outside its range is refused with a development line.
#include "base/dev_line.h"
#include "script/scp_state_impl.h"

bool scp_state_index_ok(const char* what, s64 n, s64 lo, s64 hi) {
  if (n >= lo && n <= hi) return true;
  gh_dev_line("%s: %lld outside %lld..%lld", what, static_cast<long long>(n), static_cast<long long>(lo),
              static_cast<long long>(hi));
  return false;
}
