#include "base/trace.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "base/text_utf8.h"

namespace {
// A text file written a line at a time, flushed after each line so that a
// run that stops hard keeps what it wrote.
struct LineFile {
  const char* what;  // "trace", "transcript": named in the failure line
  FILE* f = nullptr;
  std::string path;
  bool failed = false;  // a line could not be written

  bool open(const char* p) {
    close();
    if (!p || !*p) return true;
    path = p;
    f = std::strcmp(p, "-") == 0 ? stdout : std::fopen(p, "w");
    return f != nullptr;
  }
  bool close() {
    bool ok = !failed;
    if (f && f != stdout) ok = std::fclose(f) == 0 && ok;
    else if (f) ok = std::fflush(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "gamehost: cannot write %s '%s'\n", what, path.c_str());
    f = nullptr;
    failed = false;
    return ok;
  }
  void write(const std::string& line) {
    if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fputc('\n', f) == EOF ||
        std::fflush(f) != 0)
      failed = true;
  }
};

LineFile g_trace{"trace"};
LineFile g_transcript{"transcript"};
}  // namespace

bool gh_trace_open(const char* path) { return g_trace.open(path); }

bool gh_trace_close() {
  const bool trace_ok = g_trace.close();
  return g_transcript.close() && trace_ok;
}

bool gh_trace_on() { return g_trace.f != nullptr; }

void gh_trace(const char* fmt, ...) {
  if (!g_trace.f) return;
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
    g_trace.failed = true;
    return;
  }
  g_trace.write(host_text_utf8(text, size_t(n)));
}

bool gh_transcript_open(const char* path) { return g_transcript.open(path); }

bool gh_transcript_on() { return g_transcript.f != nullptr; }

void gh_transcript(unsigned frame, const char* line) {
  if (!g_transcript.f) return;
  gh_trace("transcript %u %s", frame, line);
  g_transcript.write(host_text_utf8(line, std::strlen(line)));
}
