// The screen environment: the colour the frame end clears the picture with.
#pragma once
#include "base/types.h"

struct _SCREEN_ENV {
  u32 bk_color;  // 0xRRGGBB00
};
extern _SCREEN_ENV ScreenEnv;

// The clear colour, its alpha byte cleared.
void SetBkColor(u32 color);
u32 GetBkColor();
