// The scene the figure benchmarks draw in.
#pragma once
#include "bench_pkt.h"
#include "engine/vq_lgt.h"
#include "game/cam.h"

// The figures' scene: the given view under a 45-degree projection, and one
// white directional light over a dim ambient.
inline void bench_figure_scene(const Mtx44 view) {
  PSMTX44Copy(view, WorldViewMatrix);
  My_MTXPerspective(ViewScreenMatrix, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
  GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
  SetWsMatrix(WorldViewMatrix);
  const f32 dir[4] = {0.5f, 0.5f, 1.0f, 0}, white[4] = {1, 1, 1, 1}, amb[4] = {0.3f, 0.3f, 0.3f, 1};
  SetLight(0, LIGHT_DIRECTIONAL, dir);
  SetLightColorF(0, 0, amb);
  SetLightColorF(0, 1, white);
}
