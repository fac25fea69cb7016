#include "sdk/db.h"
#include <cstdio>
#include <cstdlib>
#include "host/trace.h"

void db_panic(const char* unit, int line, const char* msg) {
  gh_trace("fatal: %s:%d: %s", unit, line, msg);
  std::fprintf(stderr, "fatal: %s:%d: %s\n", unit, line, msg);
  std::fflush(stderr);
  std::exit(70);
}
