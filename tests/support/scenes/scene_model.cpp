// Scene module for the model tests ("tsmdl"): loads the disc's fallback
// character pack "btl/1031.btl", sets up its model (entry 0) and draws it
// every frame under a fixed camera, its lower bone turned. It traces what
// it set up.
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sys.h"
#include "game/u_etc.h"
#include "host/trace.h"
#include "scene_character.h"

namespace {
void main_ctrl(_TsSys*) {
  void* pack = scene_character_pack(1);
  _PS2_MODEL* mdl = pack ? u_mdl_init(vqfa_data(pack, 0)) : nullptr;
  gh_trace("scene tsmdl model %s objects %d", mdl ? mdl->name : "none", mdl ? mdl->nobj : 0);
  const s32 bone = mdl ? GetModelObjID(mdl, "Frame_turn2") : -1;
  // A fixed turn: the picture must not depend on the frame the scene starts in.
  for (;;) {
    if (mdl && mdl->version != 0) {
      scene_character_camera();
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
