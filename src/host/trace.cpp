/*
 * Writes printf-style trace lines to one shared stream, which stays null while tracing is off, so
 * that gh_trace then returns at once.
 */
#include "host/trace.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
FILE* g_trace = nullptr;
}

bool gh_trace_open(const char* path) {
  gh_trace_close();
  if (!path || !*path) return true;
  g_trace = std::strcmp(path, "-") == 0 ? stdout : std::fopen(path, "w");
  return g_trace != nullptr;
}

void gh_trace_close() {
  // stdout is only borrowed, so it is not closed here.
  if (g_trace && g_trace != stdout) std::fclose(g_trace);
  g_trace = nullptr;
}

bool gh_trace_on() { return g_trace != nullptr; }

void gh_trace(const char* fmt, ...) {
  if (!g_trace) return;
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(g_trace, fmt, ap);
  va_end(ap);
  std::fputc('\n', g_trace);
  std::fflush(g_trace);
}
