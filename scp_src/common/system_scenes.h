// Entry tables of the two small test plug-ins "scene269" and "scene270",
// which no part of the game loads (the loader's tests do).
#pragma once
#include "base/types.h"

struct DllTestEntry {
  s32 (*dll_test1)(s32 n);
  s32 (*dll_test2)(s32 n);
};

struct MovieTestEntry {
  s32 (*movie_play)();
  s32 (*movie_stop)();
  s32 (*movie_status)();
  s32 (*movie_pause)();
};
