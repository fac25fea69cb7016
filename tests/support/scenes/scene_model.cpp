// Scene module for the model tests ("tsmdl"): loads the disc's fallback
// character pack "btl/1031.btl", sets up its model (entry 0) and draws it
// every frame under a fixed camera, its lower bone turned, over a grey floor
// band of the floor list, with its shadow queued (type 0x20, straight down
// onto the plane 20 below its feet, so that it shows before its base). It
// traces what it set up.
#include "engine/vq_gs_mdl.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sys.h"
#include "game/u_etc.h"
#include "base/trace.h"
#include "scene_character.h"

namespace {
void main_ctrl(_TsSys*) {
  void* pack = scene_character_pack(1);
  _PS2_MODEL* mdl = pack ? u_mdl_init(vqfa_data(pack, 0)) : nullptr;
  gh_trace("scene tsmdl model %s objects %d", mdl ? mdl->name : "none", mdl ? mdl->nobj : 0);
  const s32 bone = mdl ? GetModelObjID(mdl, "Frame_turn2") : -1;
  // The shadow's facing test reads the eye of the current camera.
  static _CAMERA eye{};
  eye.view[1] = -50.0f;
  eye.view[2] = -300.0f;
  CurrentCamera = &eye;
  // A fixed turn: the picture must not depend on the frame the scene starts in.
  for (;;) {
    if (mdl && mdl->version != 0) {
      scene_character_camera();
      if (bone >= 0) mdl->root_obj[bone].rot[2] = 1024;
      DrawModel(mdl);
      prim_draw_square2(FloorPrim, 0, 300, 640, 300, 0, 480, 640, 480, 0x808080FFu);
      DrawMdlShadowPos(mdl, SDW_NO_FOLLOW, 1.0f, nullptr, mdl->pos[0], mdl->pos[1] + 20.0f, mdl->pos[2]);
    }
    TsWait(1);
  }
}

void read_main() {}
const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
