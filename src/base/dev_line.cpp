#include "base/dev_line.h"
#include <iconv.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "base/trace.h"

namespace {
GhDevLineSink g_sink = nullptr;
constexpr std::size_t kLineBytes = 128;
}  // namespace

// Standard error is read on this PC's terminal: the Shift-JIS text is shown
// in UTF-8 there (as it is when a byte does not convert, the rest raw).
void gh_dev_line_print(const char* line, std::size_t n) {
  char out[kLineBytes * 3];
  std::size_t left = sizeof out;
  char* to = out;
  char* from = const_cast<char*>(line);
  std::size_t from_left = n;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    iconv(cd, &from, &from_left, &to, &left);
    iconv_close(cd);
  }
  std::fprintf(stderr, "dev: %.*s%.*s\n", static_cast<int>(to - out), out, static_cast<int>(from_left), from);
  gh_trace("dev: %.*s", static_cast<int>(n), line);
}

void gh_dev_line_set_sink(GhDevLineSink sink) { g_sink = sink; }

void gh_dev_line(const char* fmt, ...) {
  char line[kLineBytes];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  if (g_sink) {
    g_sink(line);
    return;
  }
  const std::size_t n = std::strlen(line);
  gh_dev_line_print(line, n && line[n - 1] == '\n' ? n - 1 : n);
}
