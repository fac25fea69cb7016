#include "engine/mainloop.h"

u32 FrameCount;
u32 FrameCount2;
u32 FrameIndex;
