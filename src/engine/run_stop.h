// Ending a run from outside the game: the window closed, SIGINT or SIGTERM.
// The main loop returns at its next frame boundary at which no save is
// being written, so a save is never cut.
#pragma once

// Asks for the end; `why` (a string literal) names the cause for the closing
// line. Async-signal-safe; the first request's cause is kept.
void gh_request_stop(const char* why);
// The cause of the request, or null when none was made.
const char* gh_stop_requested();
// True when a stop was requested and nothing is being saved: the slot and
// banner writes of a save and any queued flash-memory request are finished.
bool gh_stop_due();
void gh_stop_reset();
