// Scene module for the model tests ("tsmdl"): loads the disc's fallback
// character pack "btl/1031.btl", sets up its model (entry 0) and draws it
// every frame under a fixed camera, its lower bone turned. It traces what
// it set up.
#include "engine/vq_fs.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/u_etc.h"
#include "host/trace.h"
#include "sdk/gx.h"

namespace {
void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  s32 size = 0;
  void* pack = FsAlloc("btl/1031.btl", &size, 0);
  _PS2_MODEL* mdl = nullptr;
  if (pack && vqfa_check(pack, u64(size)) && vqfa_nfile(pack) > 0 && vqfa_size(pack, 0) > 0)
    mdl = u_mdl_init(vqfa_data(pack, 0));
  gh_trace("scene tsmdl model %s objects %d", mdl ? mdl->name : "none", mdl ? mdl->nobj : 0);
  // Head up along -y: the camera 300 units in front of (0, -50, 0).
  const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -50}, {0, 0, -1, -300}, {0, 0, 0, 1}};
  const s32 bone = mdl ? GetModelObjID(mdl, "Frame_turn2") : -1;
  // A fixed turn: the picture must not depend on the frame the scene starts in.
  for (;;) {
    if (mdl && mdl->version != 0) {
      My_MTXPerspective(ViewScreenMatrix, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
      GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
      PSMTX44Copy(view, WorldViewMatrix);
      SetWsMatrix(WorldViewMatrix);
      if (bone >= 0) mdl->root_obj[bone].rot[2] = 1024;
      DrawModel(mdl);
    }
    TsWait(1);
  }
}

void read_main() {}
const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
