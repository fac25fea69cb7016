// The frame clocks and the main loop.
#pragma once
#include "engine/types.h"

// Advances at every frame end, also while the frame is stopped: the clock of
// delayed frees.
extern u32 FrameCount;
// Selects the packet half: FrameIndex is the lowest bit of FrameCount2.
extern u32 FrameCount2;
extern u32 FrameIndex;
