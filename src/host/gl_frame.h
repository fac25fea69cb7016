// gamehost's graphics back end: opens the renderer in a window or headless,
// and once per shown frame presents the display buffer and writes the
// screenshots the command line asked for (docs/graphics.md).
#pragma once
#include <string>
#include "base/types.h"

// A window unless headless; a window that cannot open falls back to
// headless. The frame buffer holds the largest render mode (640 x 528).
bool gl_frame_open(bool headless, std::string* why = nullptr);
void gl_frame_close();
bool gl_frame_is_windowed();
// Shows the picture last copied to xfb (or the last display copy when xfb
// has none) and writes "<shot_dir>/frame<N>.png" when frame N was asked
// for. Returns false once the window was closed.
bool gl_frame_show(const void* xfb, u32 frame);
// False once a screenshot asked for could not be written.
bool gl_frame_shots_written();
// The path the screenshot of frame N goes to.
std::string gl_frame_shot_path(u32 frame);
