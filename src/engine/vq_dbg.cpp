// Fatal stop and debug print (see vq_dbg.h).
#include "engine/vq_dbg.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "engine/vq_font.h"
#include "base/trace.h"
#include "sdk/sc.h"

namespace {
// One line "fatal: [file:line\t]MSG" on standard error and in the trace,
// whose file gh_exit flushes and closes; a new line the message ends with is
// not doubled.
[[noreturn]] void fatal_stop(const char* where, const char* fmt, va_list ap) {
  char buf[256];
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  size_t n = std::strlen(buf);
  const int shown = static_cast<int>(n && buf[n - 1] == '\n' ? n - 1 : n);
  gh_trace("fatal: %s%.*s", where, shown, buf);
  std::fprintf(stderr, "fatal: %s%.*s\n", where, shown, buf);
  // The documented exit code of a fatal stop; gh_exit ends the process at
  // once (no destructors, no leak report of memory still in use).
  gh_exit(GH_EXIT_FATAL);
}

void print_line(s32 x, s32 y, u32 color, const char* fmt, va_list ap) {
  char buf[256];
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  dbg_text_services.debug_puts(x, y, color, buf);
}
}  // namespace

void error(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  fatal_stop("", fmt, ap);
}

void error2(const char* file, s32 line, const char* fmt, ...) {
  char where[256];
  std::snprintf(where, sizeof where, "%s:%d\t", file ? file : "", line);
  va_list ap;
  va_start(ap, fmt);
  fatal_stop(where, fmt, ap);
}

void db_printf(s32 x, s32 y, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  print_line(x, y, 0xFFFFFFFF, fmt, ap);
  va_end(ap);
}

void dbg_printf(s32 x, s32 y, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  print_line(x, y, 0xFFFFFFFF, fmt, ap);
  va_end(ap);
}

void dbg_printf2(s32 x, s32 y, u32 color, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  print_line(x, y, color, fmt, ap);
  va_end(ap);
}
