// What this PC's host layer (src/host) lends the floors above it: the frame
// presenter and the settings of the command line that the platform needs.
// Declared here, below everything that uses it; the host fills it in at
// start-up (gamehost's main, the renderer when it opens) and tests that stand
// in for the host set what they need.
#pragma once
#include <string>
#include "base/types.h"

struct GhHostIf {
  bool headless = false;  // no window and no audio device
  std::string host_dir;   // the development host's drive; empty: no host device
  // Shows a finished frame (xfb null: the last display copy) and writes the
  // screenshots asked for; false once the window has been closed. Null: no
  // renderer, nothing shown.
  bool (*frame_show)(const void* xfb, u32 frame) = nullptr;
};
extern GhHostIf g_host_if;
