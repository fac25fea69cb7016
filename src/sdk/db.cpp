#include "sdk/db.h"
#include <cstdio>
#include "base/trace.h"
#include "sdk/sc.h"

// A panic ends the process at once, as every fatal stop does: no exit
// handlers run, so nothing half torn down is touched.
void db_panic(const char* unit, int line, const char* msg) {
  gh_trace("fatal: %s:%d: %s", unit, line, msg);
  std::fprintf(stderr, "fatal: %s:%d: %s\n", unit, line, msg);
  gh_exit(GH_EXIT_FATAL);
}
