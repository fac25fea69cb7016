// What the character test scenes share: the disc's fallback character pack
// and the fixed camera they draw it under.
#pragma once
#include "engine/vq_fs.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vqfa.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "sdk/gx.h"

// Plain static functions: a module holds no COMDAT sections, so nothing
// here may be inline.
// Marks the scene as running and loads "btl/1031.btl"; null unless the pack
// is sound and holds at least `entries` entries, entry 0 not empty.
static void* scene_character_pack(s32 entries) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  s32 size = 0;
  void* pack = FsAlloc("btl/1031.btl", &size, 0);
  return pack && vqfa_check(pack, u64(size)) && vqfa_nfile(pack) >= entries && vqfa_size(pack, 0) > 0 ? pack : nullptr;
}

// Head up along -y: the camera 300 units in front of (0, -50, 0), with the
// scene's own projection in ViewScreenMatrix.
static void scene_character_camera() {
  static const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -50}, {0, 0, -1, -300}, {0, 0, 0, 1}};
  My_MTXPerspective(ViewScreenMatrix, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
  GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
  PSMTX44Copy(view, WorldViewMatrix);
  SetWsMatrix(WorldViewMatrix);
}
