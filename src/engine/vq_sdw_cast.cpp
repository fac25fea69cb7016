// The shadow casters: field objects of the ring and queued shadows, each
// flattened onto the plane of the floor under it.
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sdw_impl.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/obj.h"

namespace {
constexpr s32 kModelSetUp = 0x8;

bool qualifies(const _PS2_MODEL* mdl) {
  return (mdl->flag & kModelSetUp) && !(mdl->flag & (MDL_HIDE | MDL_NOT_DRAWN)) && mdl->draw_frame == FrameCount2;
}

// The horizontal plane p x + q y + r z = 1 at height y.
void horizontal(f32 y, f32 pqr[3]) {
  pqr[0] = pqr[2] = 0.0f;
  pqr[1] = y == 0.0f ? -1e20f : 1.0f / y;
}

// The model node whose floor carries the shadow: node `shadow` with type
// 0x8 (outside the model's nodes node 0), else node 0.
s32 plane_node(const _OBJECT* obj, const _PS2_MODEL* mdl, s32 type) {
  if (!(type & SDW_NODE)) return 0;
  const s32 n = f2i_sat(obj->shadow);
  return n >= 0 && u32(n) < mdl->nobj ? n : 0;
}

// The plane under the object, and the up vector of its floor in test.
void shadow_plane(_OBJECT* obj, const _PS2_MODEL* mdl, s32 type, f32 pqr[3], f32 test[3]) {
  if (!(type & SDW_FLOOR)) return horizontal(obj->pos[1], pqr);
  f32 keep[4];
  std::memcpy(keep, obj->pos, sizeof keep);
  if ((type & (SDW_NODE | SDW_NODE0)) && mdl->nobj > 0 && mdl->root_obj) {
    const f32 zero[3] = {};
    ApplyMatrix(obj->pos, mdl->root_obj[plane_node(obj, mdl, type)].lw_mtx, zero);
    obj_update_height(obj);
  }
  f32 v[3][4];
  horizontal(obj->pos[1], pqr);
  if (get_floor_triangle(v, obj) == 0) {
    obj_set_atb_walk_normal(obj, test);
    f32 abcd[4];
    PlaneABCD(abcd, v[0], v[1], v[2]);
    if (abcd[3] != 0.0f)
      for (int i = 0; i < 3; ++i) pqr[i] = abcd[i] / -abcd[3];
  }
  std::memcpy(obj->pos, keep, sizeof keep);
}

// The model mirrored in a mirror floor under the object, into FloorPrim.
void mirror(_OBJECT* obj, _PS2_MODEL* mdl) {
  const f32 y = obj->pos[1];
  if (!obj_update_height(obj)) return;
  const f32 floor_y = obj->pos[1];
  const s32 id = obj_get_floor_id(obj);
  obj->pos[1] = y;
  if ((id & 0xF000) != 0x1000) return;
  Mtx44 m;
  PushMatrix();
  UnitCurMatrix();
  ScaleXYZ(1.0f, -1.0f, 1.0f);
  TranslateXYZ(0.0f, -2.0f * floor_y, 0.0f);
  GetCurMatrix(m);
  PopMatrix();
  DrawModelAgain(mdl, FloorPrim, m);
}
}  // namespace

s32 obj_shadow_sub(_OBJECT* obj, _PS2_MODEL* mdl, s32 type, s32 color, const f32 dir[4]) {
  if (!qualifies(mdl)) return 0;
  f32 pqr[3], test[3] = {0.0f, -1.0f, 0.0f};
  shadow_plane(obj, mdl, type, pqr, test);
  Mtx44 m;
  // A parallel light along the plane never reaches it: no shadow.
  if (sceVu0DropShadowMatrix(m, dir, type & SDW_POINT, pqr[0], pqr[1], pqr[2]) && CurrentCamera) {
    f32 dot = 0.0f;
    for (int i = 0; i < 3; ++i) dot += test[i] * (obj->pos[i] - CurrentCamera->view[i]);
    if (dot < 0.0f) DrawShadowModel(mdl, m, color);
  }
  mirror(obj, mdl);
  return 1;
}

bool shadow_ring_empty() { return ObjectRoot.next == &ObjectRoot; }

void shadow_casters() {
  MtxPtr level = pCurMatrix;
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) {
    if ((o->stat & (OBJ_STAT_VISIBLE | OBJ_STAT_SHADOW)) != (OBJ_STAT_VISIBLE | OBJ_STAT_SHADOW) || !o->mdl) continue;
    const f32* dir = (o->shadow_type & SDW_MAP_LIGHT) && MapObject ? MapObject->dir_light.dir[0] : ShadowVector;
    const s32 type = o->shadow_type + (o->stat & OBJ_STAT_FLOOR ? SDW_FLOOR : SDW_NO_FOLLOW);
    f32 scale = ShadowColorScale;
    if (o->stat & OBJ_STAT_ALPHA_SCALE) scale *= ObjAlphaScale;
    if (scale <= 0.0f) continue;
    obj_shadow_sub(o, o->mdl, type, s32(scale * f32(o->shadow_col)), dir);
  }
  static _OBJECT tmp;
  while (_SHADOW_BUF* s = ShadowBuf.next) {
    tmp = _OBJECT{};
    std::memcpy(tmp.pos, s->pos, sizeof tmp.pos);
    std::memcpy(tmp.rot, s->rot, sizeof tmp.rot);
    std::memcpy(tmp.scale, s->scl, sizeof tmp.scale);
    tmp.stat = OBJ_STAT_FLOOR;
    tmp.atb_index = -1;
    if (s->type == 0) {
      obj_update_height(&tmp);
    } else if (s->type & SDW_FLOOR) {
      // The floor triangle read for the plane is the one under the
      // position; the height stays the caller's.
      const f32 y = tmp.pos[1];
      obj_update_height(&tmp);
      tmp.pos[1] = y;
    }
    obj_shadow_sub(&tmp, s->mdl, s->type, s->color, s->dir);
    ShadowBuf.next = s->next;
    _vq_free(s);
  }
  pCurMatrix = level;
}
