// The run's trace: one line per notable event, written when gamehost is
// given --trace. Tests read it to check the order of what happened.
//
// The transcript (docs/transcript.md) is what a player could follow: scene
// entries, map moves, talks, messages, choices and changes of the game
// state. While it is open (gamehost --transcript) its lines go into its
// file as LINE alone and into the trace as "transcript FRAME LINE".
#pragma once

// Opens the trace ("-" = standard output); an empty path turns it off.
bool gh_trace_open(const char* path);
// Closes the trace and the transcript; false (after a line on standard
// error naming the file) when any of either could not be written.
bool gh_trace_close();
bool gh_trace_on();
// Writes one line (a newline is added). Does nothing when the trace is off.
void gh_trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Opens the transcript file ("-" = standard output); an empty path turns it
// off. gh_trace_close closes it.
bool gh_transcript_open(const char* path);
// Whether the transcript is open.
bool gh_transcript_on();
// Writes one transcript line (UTF-8, no newline) of frame `frame`.
void gh_transcript(unsigned frame, const char* line);
