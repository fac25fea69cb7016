// For scene modules: a scene that is a full-screen movie takes over the
// scene (objects ready, the script running, the scene in control), plays the
// movie from the disc and returns when it has ended.
#pragma once
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "platform/jx_movie.h"

inline void scene_movie_play(const char* path) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  tMOVIE_Open(path);
  tMOVIE_Start();
  while (tMOVIE_IsPlay()) TsWait(1);
}
