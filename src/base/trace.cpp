#include "base/trace.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "base/text_utf8.h"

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
  // The trace is UTF-8 throughout: lines that carry the game's Shift-JIS
  // text are converted.
  char small[512];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  std::string big;
  const char* text = small;
  if (n >= int(sizeof small)) {
    big.resize(size_t(n) + 1);
    va_start(ap, fmt);
    n = std::vsnprintf(big.data(), big.size(), fmt, ap);
    va_end(ap);
    text = big.data();
  }
  if (n < 0) {
    g_failed = true;
    return;
  }
  const std::string line = host_text_utf8(text, size_t(n));
  if (std::fwrite(line.data(), 1, line.size(), g_trace) != line.size() || std::fputc('\n', g_trace) == EOF ||
      std::fflush(g_trace) != 0)
    g_failed = true;
}
