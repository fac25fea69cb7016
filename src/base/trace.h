// The run's trace: one line per notable event, written when gamehost is
// given --trace. Tests read it to check the order of what happened.
#pragma once

// Opens the trace ("-" = standard output); an empty path turns it off.
bool gh_trace_open(const char* path);
// Closes the trace; false (after a line on standard error) when any of it
// could not be written.
bool gh_trace_close();
bool gh_trace_on();
// Writes one line (a newline is added). Does nothing when the trace is off.
void gh_trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
