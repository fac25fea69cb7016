#include "sdk/db.h"
#include <cstdio>
#include "host/trace.h"
#include "sdk/sc.h"

void db_panic(const char* unit, int line, const char* msg) {
  gh_trace("fatal: %s:%d: %s", unit, line, msg);
  std::fprintf(stderr, "fatal: %s:%d: %s\n", unit, line, msg);
  // gh_exit flushes and closes the trace and ends the process at once: no
  // destructors run while other threads still hold what they use, and the
  // sanitizer build reports no leak of memory still in use.
  gh_exit(GH_EXIT_FATAL);
}
