#include "base/dev_line.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "base/text_utf8.h"
#include "base/trace.h"

namespace {
GhDevLineSink g_sink = nullptr;
constexpr std::size_t kLineBytes = 128;
}  // namespace

// Standard error is read on this PC's terminal: the Shift-JIS text is shown
// in UTF-8 there (the trace converts its lines itself).
void gh_dev_line_print(const char* line, std::size_t n) {
  std::fprintf(stderr, "dev: %s\n", sjis_to_utf8(line, n).c_str());
  gh_trace("dev: %.*s", static_cast<int>(n), line);
}

void gh_dev_line_set_sink(GhDevLineSink sink) { g_sink = sink; }

int gh_dev_vline(const char* fmt, va_list ap) {
  char line[kLineBytes];
  std::vsnprintf(line, sizeof line, fmt, ap);
  if (g_sink) return g_sink(line);
  const std::size_t n = std::strlen(line);
  gh_dev_line_print(line, n && line[n - 1] == '\n' ? n - 1 : n);
  return 0;
}

void gh_dev_line(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  gh_dev_vline(fmt, ap);
  va_end(ap);
}
