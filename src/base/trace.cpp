#include "base/trace.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
FILE* g_trace = nullptr;
std::string g_path;
bool g_failed = false;  // a line could not be written
}

bool gh_trace_open(const char* path) {
  gh_trace_close();
  g_failed = false;
  if (!path || !*path) return true;
  g_path = path;
  g_trace = std::strcmp(path, "-") == 0 ? stdout : std::fopen(path, "w");
  return g_trace != nullptr;
}

bool gh_trace_close() {
  bool ok = !g_failed;
  if (g_trace && g_trace != stdout) ok = std::fclose(g_trace) == 0 && ok;
  else if (g_trace) ok = std::fflush(g_trace) == 0 && ok;
  if (!ok) std::fprintf(stderr, "gamehost: cannot write trace '%s'\n", g_path.c_str());
  g_trace = nullptr;
  g_failed = false;
  return ok;
}

bool gh_trace_on() { return g_trace != nullptr; }

void gh_trace(const char* fmt, ...) {
  if (!g_trace) return;
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vfprintf(g_trace, fmt, ap);
  va_end(ap);
  if (n < 0 || std::fputc('\n', g_trace) == EOF || std::fflush(g_trace) != 0) g_failed = true;
}
