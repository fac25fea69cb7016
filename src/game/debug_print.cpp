#include "game/debug_print.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "host/text_utf8.h"
#include "host/trace.h"

char err_print_buf[kErrPrintLines][kErrPrintLineBytes];
s32 err_print_buf_cur;
s32 err_print_buf_max;
s32 err_print_chk;
f32 debug_val[kDebugValNum];
const char* debug_val_name[kDebugValNum];

namespace {
// Standard error is read on this PC's terminal: the Shift-JIS text is shown
// in UTF-8 there.
void print_line(const char* line, size_t n) {
  const std::string shown = sjis_to_utf8(line, n);
  std::fprintf(stderr, "dev: %s\n", shown.c_str());
}
}  // namespace

s32 debug_print_add(const char* text) {
  char* line = err_print_buf[err_print_buf_cur];
  size_t n = strnlen(text, kErrPrintLineBytes - 1);
  std::memcpy(line, text, n);
  line[n] = 0;
  // Every mode shows the line: on standard error and in the trace too.
  const int shown = static_cast<int>(n && line[n - 1] == '\n' ? n - 1 : n);
  print_line(line, static_cast<size_t>(shown));
  gh_trace("dev: %.*s", shown, line);
  err_print_buf_cur = (err_print_buf_cur + 1) % kErrPrintLines;
  if (err_print_buf_max < kErrPrintLines) ++err_print_buf_max;
  err_print_chk = 1;
  return err_print_buf_max;
}

s32 debug_print_addf(const char* fmt, ...) {
  char line[kErrPrintLineBytes];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  return debug_print_add(line);
}
