// A model drawn as a 2D overlay (see n_easy.h): its own projection, camera
// and lights for one model on Window3dPrim, everything put back after.
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/u_etc.h"
#include "game/u_sb.h"
#include "sdk/gx.h"
#include "ui/n_easy.h"

namespace {
constexpr f32 kFov = 40.0f, kAspect = 1.21333f, kNear = 1.0f, kFar = 10000.0f;
constexpr f32 kScaleX = 0.00273f, kScaleY = 0.00304f, kDepth = 2.0f;
constexpr s32 kReserve = 10;

// The overlay's own lights: a key light from the upper left in front, a
// fill from the right and a rim from behind. Directions are those the
// light travels, in the overlay's space (x right, y down, z away).
struct Light {
  f32 dir[4];
  f32 ambient[4], diffuse[4];
};
const Light lgt[3] = {
    {{0.5f, 0.6f, 1.0f, 0}, {0.3f, 0.3f, 0.3f, 1}, {0.85f, 0.85f, 0.8f, 1}},
    {{-1.0f, 0.2f, 0.4f, 0}, {0, 0, 0, 1}, {0.35f, 0.35f, 0.4f, 1}},
    {{0.0f, -0.3f, -1.0f, 0}, {0, 0, 0, 1}, {0.25f, 0.25f, 0.25f, 1}},
};

void use_lgt() {
  for (s32 i = 0; i < kLightMax; ++i) gLight[i].flag |= LIGHT_OFF;
  for (s32 i = 0; i < 3; ++i) {
    SetLight(i, LIGHT_DIRECTIONAL, lgt[i].dir);
    SetLightColorF(i, 0, lgt[i].ambient);
    SetLightColorF(i, 1, lgt[i].diffuse);
    gLight[i].flag &= ~LIGHT_OFF;
  }
}

// A display list of its own that loads a projection.
void record_projection(const Mtx44 m, u32 z) {
  BeginDisplayList2();
  GXSetProjection(m, GX_PERSPECTIVE);
  EndDisplayList2(Window3dPrim, z);
}

// Everything the overlay changes, kept and put back.
struct Kept {
  _PRIM_LIST* lists[7] = {NormalPrim, TransPrim, TransPrim2, TransPrim3, TransPrim4, FloorPrim, FloorTransPrim};
  Mtx44 screen, clip, world_view;
  f32 near_z = g_near_z, far_z = g_far_z;
  _LIGHT lights[kLightMax];
  u32 uv[2] = {UV_Scroll[0], UV_Scroll[1]};
  u32 z = gDrawModelZ;
  Kept() {
    std::memcpy(screen, ViewScreenMatrix, sizeof screen);
    std::memcpy(clip, ViewClipMatrix, sizeof clip);
    std::memcpy(world_view, WorldViewMatrix, sizeof world_view);
    std::memcpy(lights, gLight, sizeof lights);
  }
  void restore() {
    NormalPrim = lists[0], TransPrim = lists[1], TransPrim2 = lists[2], TransPrim3 = lists[3];
    TransPrim4 = lists[4], FloorPrim = lists[5], FloorTransPrim = lists[6];
    std::memcpy(gLight, lights, sizeof lights);
    g_vu1_light_changed = 1;  // the next packet is built for the camera's view again
    UV_Scroll[0] = uv[0], UV_Scroll[1] = uv[1];
    gDrawModelZ = z;
    std::memcpy(ViewScreenMatrix, screen, sizeof screen);
    std::memcpy(ViewClipMatrix, clip, sizeof clip);
    g_near_z = near_z, g_far_z = far_z;
    std::memcpy(WorldViewMatrix, world_view, sizeof world_view);
    SetWsMatrix(WorldViewMatrix);
  }
};
}  // namespace

void n_obj_2d_place(f32 out[3], f32 x, f32 y) {
  out[0] = (x - 320.0f) * kScaleX;
  out[1] = (y - 240.0f) * kScaleY;
  out[2] = kDepth;
}

_N_OBJ* n_init_obj(_PS2_MODEL* _mdl, void* _mot, s32 opt) {
  if (!_mdl) return nullptr;
  auto* o = static_cast<_N_OBJ*>(_vq_malloc(sizeof(_N_OBJ)));
  if (!o) return nullptr;
  o->_mdl = _mdl;
  o->mdl = (opt & 1) ? CreateCloneModel(_mdl, 0) : _mdl;
  if (!o->mdl) {
    _vq_free(o);
    return nullptr;
  }
  o->mdl->pos[0] = o->mdl->pos[1] = o->mdl->pos[2] = 0.0f;
  o->mdl->pos[3] = 1.0f;
  _PS2_MOTION* mot = _mot ? InitMotionData(static_cast<_PS2_MOTION*>(_mot)) : nullptr;
  o->mot = mot && motion_prepared(mot) ? mot : nullptr;
  o->f = o->u = o->v = 0.0f;
  o->alpha = 1.0f;
  o->flg = N_OBJ_CREATED;
  return o;
}

void n_draw_obj_2d(_N_OBJ* obj, const f32* pos) {
  if (!obj || !obj->mdl || !pos || !Window3dPrim) return;
  Kept kept;
  NormalPrim = TransPrim = TransPrim2 = TransPrim3 = TransPrim4 = FloorPrim = FloorTransPrim = Window3dPrim;
  // The camera at the origin turned half about x: y down, looking along +z.
  My_MTXPerspective(ViewScreenMatrix, kFov, kAspect, kNear, kFar);
  const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
  std::memcpy(WorldViewMatrix, view, sizeof view);
  SetWsMatrix(WorldViewMatrix);
  g_vu1_light_changed = 1;
  if (obj->flg & N_OBJ_LIGHTS) use_lgt();
  _PS2_MODEL* m = obj->mdl;
  n_obj_2d_place(m->pos, pos[0], pos[1]);
  f32 c[4];
  ApplyMatrix44(c, WorldClipMatrix, m->pos);
  gDrawModelZ = f2u_sat(c[2]);
  record_projection(ViewScreenMatrix, gDrawModelZ);
  ReservePrim(Window3dPrim, kReserve);
  PushDrawEnv();
  if (obj->alpha < 1.0f) SetConstAlpha(obj->alpha);
  if (obj->flg & N_OBJ_SCROLL) SetUVScroll(obj->u, obj->v);
  if (obj->mot)
    DrawMotion(m, obj->mot, obj->f);
  else
    DrawModel(m);
  PopDrawEnv();
  s32 rect[4] = {};
  outline_draw(m, rect, 0, kNObjOutline, f2i_sat(255.0f * obj->alpha));
  u_sb_end(Window3dPrim);
  record_projection(kept.screen, gDrawModelZ);
  kept.restore();
}

void n_dest_obj(_N_OBJ* obj) {
  if (!obj) return;
  u_mdl_delete(obj->mdl);
  _vq_free(obj);
}
