#include "game/debug_print.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"

char err_print_buf[kErrPrintLines][kErrPrintLineBytes];
s32 err_print_buf_cur;
s32 err_print_buf_max;
s32 err_print_chk;
f32 debug_val[kDebugValNum];
const char* debug_val_name[kDebugValNum];

namespace {
// Lines found below the game (the platform stand-in) reach this list too.
[[maybe_unused]] const bool kSinkSet = (gh_dev_line_set_sink(debug_print_add), true);
}  // namespace

s32 debug_print_add(const char* text) {
  char* line = err_print_buf[err_print_buf_cur];
  size_t n = strnlen(text, kErrPrintLineBytes - 1);
  std::memcpy(line, text, n);
  line[n] = 0;
  // Every mode shows the line: on standard error and in the trace too.
  const int shown = static_cast<int>(n && line[n - 1] == '\n' ? n - 1 : n);
  gh_dev_line_print(line, static_cast<size_t>(shown));
  err_print_buf_cur = (err_print_buf_cur + 1) % kErrPrintLines;
  if (err_print_buf_max < kErrPrintLines) ++err_print_buf_max;
  err_print_chk = 1;
  return err_print_buf_max;
}

s32 debug_print_addf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const s32 count = gh_dev_vline(fmt, ap);  // the sink is debug_print_add
  va_end(ap);
  return count;
}
