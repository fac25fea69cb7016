// The frame clocks and the main loop.
#pragma once
#include "base/types.h"

// Advances at every frame end, also while the frame is stopped: the clock of
// delayed frees.
extern u32 FrameCount;
// Selects the packet half: FrameIndex is the lowest bit of FrameCount2.
extern u32 FrameCount2;
extern u32 FrameIndex;

// SysStopFlag, SysStopWait, PauseFlag, PauseFlagB and ExecSpeed are run-time
// state flags of the game-state record (game/game_env.h).
extern u8 reset_called;   // set by the reset button's callback
extern u8 power_called;   // set by the power button's callback

// Host runs stop after this many frames (game_main returns); -1: never.
extern s64 gh_frame_limit;

// One frame of the main loop.
void game_frame();
// The main loop: frames for ever (until gh_frame_limit on this host).
void game_main();
void CheckReset();
// Leaves the game: 0 restart, 1 return to the console menu, 2 power off;
// other values only silence and black out, and return.
void StartReset(s32 mode);
void ResetCallback();
void PowerCallback();
