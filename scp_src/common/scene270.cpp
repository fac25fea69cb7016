// "scene270": four movie operations that do nothing.
#include "scp_src/common/scene.h"
#include "scp_src/common/system_scenes.h"

namespace {
s32 movie_play() { return 0; }
s32 movie_stop() { return 0; }
s32 movie_status() { return 0; }
s32 movie_pause() { return 0; }
const MovieTestEntry entry = {movie_play, movie_stop, movie_status, movie_pause};
}  // namespace

SCP_DLL_ENTRY(entry)
