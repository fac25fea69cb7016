/*
 * Holds the one ScreenEnv, whose colour the setter masks and the getter returns.
 */
#include "engine/vq_disp.h"

_SCREEN_ENV ScreenEnv;

void SetBkColor(u32 color) { ScreenEnv.bk_color = color & 0xFFFFFF00u; }
u32 GetBkColor() { return ScreenEnv.bk_color; }
