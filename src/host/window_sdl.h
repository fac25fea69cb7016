// The windowed variant: an SDL2 window with an OpenGL 3.3 core context
// running the same renderer; each presented frame shows the last picture
// copied to the display, scaled to the window.
#pragma once
#include <string>
#include "base/types.h"

// Opens the window (needs a display) and the renderer with a frame buffer
// of efb_w x efb_h. False with a reason when it cannot.
bool window_open(const char* title, u32 efb_w, u32 efb_h, std::string* why = nullptr);
void window_close();
bool window_is_open();
// With threaded on, the context is bound only while the renderer runs or
// the window presents, so that any host thread may run GX.
void window_set_threaded(bool on);
void window_bind();
void window_release();
// Shows the display picture; returns false once the user closed the window.
bool window_present();
