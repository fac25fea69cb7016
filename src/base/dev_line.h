// Development lines: data the program refuses, said on standard error and in
// the trace ("dev: ..."), whatever floor finds it. The game's developer
// message list installs itself as the sink, so lines from below it reach the
// on-screen list too; without a sink a line is only printed.
#pragma once
#include <cstdarg>
#include <cstddef>

// Prints one line (Shift-JIS text shown as UTF-8) on standard error and in
// the trace, "dev: " before it; n bytes of line, no newline.
void gh_dev_line_print(const char* line, std::size_t n);

using GhDevLineSink = int (*)(const char* text);
// The sink then prints the line itself (through gh_dev_line_print).
void gh_dev_line_set_sink(GhDevLineSink sink);
// A printf-style development line (at most 127 bytes kept).
void gh_dev_line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The same with a va_list; returns the sink's answer (0 without a sink).
int gh_dev_vline(const char* fmt, va_list ap) __attribute__((format(printf, 1, 0)));
