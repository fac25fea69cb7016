// The model wrappers of the game code: set-up and release, the camera from
// a camera motion, a model point in world space, a model's depth and screen
// rectangle (the box maths is in u_etc.cpp).
#include "engine/vq_cam.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/u_etc.h"

void mdl_z_off() {}
void mdl_z_clr() {}

_PS2_MODEL* u_mdl_init(void* data) { return InitModelData(data); }

void u_mdl_delete(_PS2_MODEL* mdl) {
  if (!mdl) return;
  if (mdl->flag & MDL_CLONE)
    DeleteCloneModel(mdl);
  else
    FreeModelWork(mdl);
}

void SetMocCamera(const _CAM_MOTION* mot, float frame, float nearz, float farz) {
  const float fov = PlayCameraMotion(WorldViewMatrix, mot, frame);
  SetVsMatrix(fov, 1.0f, 1.0f, 2048.0f, 2048.0f, nearz, farz);
  SetWsMatrix(WorldViewMatrix);
}

void u_CalcLwApply(_PS2_MODEL* mdl, s32 lw_c, float ov[3], const float iv[3]) {
  if (!mdl || !mdl->root_obj || lw_c < 0 || lw_c >= mdl->nobj) return;
  ApplyMatrix(ov, mdl->root_obj[lw_c].lw_mtx, iv);
}

s32 calc_mdl_bbox_z(_PS2_MODEL* mdl, s32 opt) {
  return calc_bbox_z(WorldClipMatrix, mdl->bbox_real.min, mdl->bbox_real.max, mdl->pos, opt);
}

s32 calc_mdl_fill_rect(s32 dst[4], _PS2_MODEL* mdl) {
  // bbox_real is in world space: the box test runs on a unit current matrix,
  // whatever placement the caller has pushed.
  PushMatrix();
  UnitCurMatrix();
  const bool outside = BBoxClipTest(&mdl->bbox_real) == 0;
  PopMatrix();
  const bool hidden = (mdl->flag & MDL_NOT_DRAWN) != 0 || outside;
  return calc_bbox_fill_rect(dst, WorldClipMatrix, mdl->bbox_real.min, mdl->bbox_real.max, hidden);
}
