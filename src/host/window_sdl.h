// The windowed variant: an SDL2 window with an OpenGL 3.3 core context
// running the same renderer; each presented frame shows the last picture
// copied to the display, scaled to the window with its aspect kept (black
// bars fill the rest).
#pragma once
#include <string>
#include "base/types.h"

// Opens a win_w x win_h window (needs a display) and the renderer with a
// frame buffer of efb_w x efb_h. False with a reason when it cannot.
bool window_open(const char* title, u32 win_w, u32 win_h, u32 efb_w, u32 efb_h, std::string* why = nullptr);
void window_close();
bool window_is_open();
// The window's size in screen units.
void window_size(int* w, int* h);
// Make the window's context current on the calling thread, or let it go
// (gamehost's renderer thread holds it).
void window_bind();
void window_release();
// Shows the display picture; returns false once the user closed the window.
// The same as window_events (on the thread that pumps the window's events)
// followed by window_show (where the context is bound).
bool window_present();
bool window_events();
void window_show();

// Where a pic_w x pic_h picture goes in a win_w x win_h window: as large as
// fits with its aspect kept, centred (top-left origin).
struct WindowRect {
  int x, y, w, h;
  bool operator==(const WindowRect&) const = default;
};
WindowRect window_fit(u32 pic_w, u32 pic_h, int win_w, int win_h);
