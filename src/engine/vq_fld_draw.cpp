// The draw pass of a field: background colour, fog and lights from the track
// state, hide planes, culling and fading of the parts, their order by
// priority and depth, and each part's model into the field's lists.
#include <algorithm>
#include <cmath>
#include "engine/vq_alloc.h"
#include "engine/vq_disp.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/map_data.h"

namespace {
// Draws a field in two passes over its parts. _fld_draw sets background, fog and lights, then
// place_part builds each visible part's matrix, culls it and settles its alpha, and the survivors
// are collected in a temporary array of DrawRec. Once that array is sorted by priority and depth,
// draw_rec replays it with the matrix saved in each part. Both passes work through the current
// matrix and the global NormalPrim and TransPrim, so pushes and list swaps have to be undone in
// the right order.
constexpr f32 kFarFade = 30.0f;  // the far-clip fade band
constexpr s32 kDefaultPri = 160;

// Sits in raw _vq_malloc memory for the length of one _fld_draw call, so it must stay plain data
// with nothing to construct or destroy. obj points into the field's map and is not owned.
struct DrawRec {
  _FLD_OBJ* obj;
  f32 z;  // farthest clip-space depth of the model's box
  s32 pri;
  s32 flag;  // of the field being drawn
};

// The upper limit keeps a bright component out of its neighbour's byte: 1.5 gives 382, which is
// cut to 255.
u32 channel(f32 c) { return c < 0.0f ? 0u : std::min(f2u_sat(255.0f * c), 255u); }

s32 alpha_of(f32 a) { return std::clamp(f2i_sat(255.0f * a), 0, 255); }

void set_fog(const _FLD_FOG_ENV& fog) {
  // 0xFFFFFFDF is every bit except 0x20, so the two branches treat the same primitive mask bit in
  // opposite ways. Without fog the range starts at 1000000.
  if (fog.flag & FLD_FOG_ON) {
    SetPrimMask(0x20, static_cast<s32>(0xFFFFFFFF));
    SetFog(ColorToRGBA8888(fog.color), 0.0f, fog.color[3], fog.nz, fog.fz);
  } else {
    SetPrimMask(0, static_cast<s32>(0xFFFFFFDF));
    SetFog(0, -1.0f, 0.0f, 1000000.0f, 10000000.0f);
  }
}

// current := billboard x current, keeping the current translation.
void billboard(const Mtx44 b) {
  MtxPtr m = GetCurMatrixPtr();
  // Multiplying from the left would turn the translation in column 3 as well and swing the part
  // about the origin, so it is saved here and put back.
  const f32 t[3] = {m[0][3], m[1][3], m[2][3]};
  MulCurMatrixR(b);
  for (int i = 0; i < 3; ++i) m[i][3] = t[i];
}

// Alpha of a part marked to fade near the camera.
s32 near_fade(_FLD_ENV* fld, _FLD_OBJ* obj) {
  const _FLD_MDL_DATA* data = fld_obj_data(fld, obj);
  const _FLD_MDL_EXT* ext = data ? data->ext.get() : nullptr;
  if (!ext) return 255;
  // Reads the current matrix, so the part's own transform must already be in place, as it is when
  // place_part calls.
  const f32 v = calc_vanish_dist(obj, obj->model);
  if (v >= ext->vanish_range) return 255;
  // From vanish_range inwards alpha falls linearly to vanish_alpha at vanish_max and stays there.
  // With vanish_max 10, vanish_range 30 and vanish_alpha 0.2, a distance of 20 gives u 0.5 and
  // 0.6, about 153. An empty or reversed span takes vanish_alpha at once instead of dividing by
  // zero.
  const f32 span = ext->vanish_range - ext->vanish_max;
  const f32 u = span > 0.0f ? std::clamp((v - ext->vanish_max) / span, 0.0f, 1.0f) : 0.0f;
  return alpha_of(ext->vanish_alpha + u * (1.0f - ext->vanish_alpha));
}

bool fades_near(const _FLD_OBJ* obj) { return obj->flag & (FOBJ_FADE | FOBJ_FADE2); }

// Places, culls and fades one part; true when it is to be drawn, with its
// depth in *z.
bool place_part(_FLD_ENV* fld, _FLD_OBJ* obj, f32* z) {
  Translate(obj->pos);
  RotateYRad(obj->rot[1]);
  RotateXRad(obj->rot[0]);
  RotateZRad(obj->rot[2]);
  // The small addition keeps a part scaled to zero from making the matrix singular, which matters
  // because calc_vanish_dist inverts it.
  ScaleXYZ(obj->scl[0] + 0.00001f, obj->scl[1] + 0.00001f, obj->scl[2] + 0.00001f);
  if (obj->flag & FOBJ_BILLBOARD_Y)
    billboard(BillboardMatrixY);
  else if (obj->flag & FOBJ_BILLBOARD)
    billboard(BillboardMatrixXYZ);
  _PS2_MODEL* m = obj->model;
  if (!m) return false;
  f32 far[4] = {0, 0, 0, 0};
  // A part with a far-clip distance gets its alpha rewritten on each draw that reaches this step,
  // so a value from fld_obj_alpha2 does not last. Without one, the stored alpha holds unless the
  // part fades near the camera.
  if (obj->far_clip > 0.0f && CurrentCamera) {
    const f32 d = CalcDistance(CurrentCamera->view, obj->pos);
    if (d > obj->far_clip) return false;
    if (BBoxClipAndHideTest(&m->bbox, far) <= 0) return false;
    // With far_clip 100 and the camera 90 away, r is 10 and alpha 85. Inside this band the near
    // fade is not consulted.
    const f32 r = obj->far_clip - d;
    if (r < kFarFade)
      obj->alpha = f2i_sat(255.0f * r / kFarFade);
    else
      obj->alpha = fades_near(obj) ? near_fade(fld, obj) : 255;
  } else {
    if (BBoxClipAndHideTest(&m->bbox, far) <= 0) return false;
    if (fades_near(obj)) obj->alpha = near_fade(fld, obj);
  }
  *z = far[2];
  return obj->alpha > 0;
}

void draw_rec(const DrawRec& r, s32 base) {
  _FLD_OBJ* obj = r.obj;
  if (r.flag & FLD_LIGHTING)
    DrawOption |= DOPT_UNLIT;
  else
    DrawOption &= ~DOPT_UNLIT;
  SetCurMatrix(obj->mtx);
  fld_SetDrawModelAlpha(static_cast<f32>(obj->alpha) / 255.0f);
  gPktPrimPri = r.pri - base;
  const u32 z = f2u_sat(r.z);
  // A faded part sends both its normal and its translucent primitives to other lists, and this
  // test wins over FOBJ_FLOOR_TRANS.
  if (obj->alpha != 255 && !(r.flag & FLD_TRANS_NORMAL)) {
    _PRIM_LIST* const trans = TransPrim;
    NormalPrim = TransPrim2;
    TransPrim = TransPrim3;
    fld_DrawModel(obj->model, 1, z);
    // Restores FloorPrim, not a saved value, which relies on _fld_draw having set NormalPrim to it
    // before the loop.
    NormalPrim = FloorPrim;
    TransPrim = trans;
  } else if (obj->flag & FOBJ_FLOOR_TRANS) {
    _PRIM_LIST* const trans = TransPrim;
    TransPrim = FloorTransPrim;
    fld_DrawModel(obj->model, 1, z);
    TransPrim = trans;
  } else {
    fld_DrawModel(obj->model, 1, z);
  }
}
}  // namespace

// Red ends up in the top byte: {1, 0, 0, 1} becomes 0xFF0000FF.
u32 ColorToRGBA8888(const f32 c[4]) {
  return channel(c[0]) << 24 | channel(c[1]) << 16 | channel(c[2]) << 8 | channel(c[3]);
}

void lgt_set(s32 no, const _FLD_LIGHT* l) {
  switch (l->type) {
    case FLD_LIGHT_DIRECTIONAL: {
      const f32 d[4] = {-l->dir[0], -l->dir[1], -l->dir[2], 0.0f};
      SetLight(no, LIGHT_DIRECTIONAL, d);
      SetLightPos(no, l->pos);
      break;
    }
    case FLD_LIGHT_SPOT:
      SetLight(no, LIGHT_POINT, l->dir);
      SetLightAtt(no, l->ka, l->kb, l->kc);
      SetLightSpot(no, l->pos, l->spot_s, l->spot_c);
      break;
    case FLD_LIGHT_COLOUR_ONLY:
      break;
    default:
      // Any other type passes -1 for the slot and leaves its colours untouched.
      SetLight(no, -1, l->dir);
      return;
  }
  SetLightColorF(no, 0, l->amb);
  SetLightColorF(no, 1, l->diffuse);
  SetLightColorF(no, 2, l->spec);
}

void fld_set_light(_FLD_ENV* fld) {
  if (!fld || (fld->flag & FLD_SUB)) return;
  if (const _FLD_ETC* e = fld->etc) {
    const u8* c = e->bg_color;
    // The bytes are widened first because a u8 promotes to int, where shifting 128 or more by 24
    // would reach the sign bit.
    SetBkColor(u32(c[0]) << 24 | u32(c[1]) << 16 | u32(c[2]) << 8 | u32(c[3]));
  }
  set_fog(gMapFog);
  // The lights that are on take the low slots: directional, then spot.
  const _FLD_LIGHT* order[FLD_LIGHTS];
  // Sorting pointers leaves gMapLight in its own order, so a slot number need not match the index
  // there. Lights of equal type keep their relative order.
  for (int i = 0; i < FLD_LIGHTS; ++i) order[i] = &gMapLight[i];
  std::stable_sort(order, order + FLD_LIGHTS, [](const _FLD_LIGHT* a, const _FLD_LIGHT* b) { return a->type < b->type; });
  for (int i = 0; i < FLD_LIGHTS; ++i) lgt_set(i, order[i]);
}

void fld_set_player_light(_FLD_ENV* fld) {
  if (!fld) return;
  if (fld->flag & FLD_HAS_LGT2)
    for (int i = 0; i < FLD_LIGHTS; ++i) lgt_set(i, &gPlayerLight[i]);
  if (fld->flag & FLD_HAS_FOG2) set_fog(gPlayerFog);
}

// Measures from the camera to the nearest point of the model's box, after bringing the camera
// through the inverse of the current matrix. For a box from -1 to 1 on each axis and a camera at
// (5, 0, -2), the sum is 16 + 0 + 1 and the result about 4.12; inside the box it is 0.
f32 calc_vanish_dist(_FLD_OBJ* obj, _PS2_MODEL* model) {
  if (!CurrentCamera || !model) return 1000000.0f;
  f32 bmin[3], bmax[3], c[3];
  MulVector(bmin, model->bbox.min, obj->scl);
  MulVector(bmax, model->bbox.max, obj->scl);
  PushMatrix();
  ScaleR(obj->scl);
  InverseCurMatrix();
  ApplyCurMatrixXYZ(c, CurrentCamera->view);
  PopMatrix();
  f32 sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (c[i] < bmin[i]) sum += (bmin[i] - c[i]) * (bmin[i] - c[i]);
    else if (c[i] > bmax[i]) sum += (c[i] - bmax[i]) * (c[i] - bmax[i]);
  }
  return std::sqrt(sum);
}

void _fld_draw(_FLD_ENV* fld) {
  if (!fld || (fld->flag & FLD_NO_DRAW)) return;
  if (fld->flag & FLD_SUB)
    fld_set_light(map_fld_get(0));
  else
    fld_set_light(fld);
  if ((fld->flag & FLD_HIDE_PLANE) && CurrentCamera) {
    std::copy(CurrentCamera->view, CurrentCamera->view + 4, g_hide_cam_pos);
    BuildHidePlane();
  }
  if (!fld->map || fld->map->nobj <= 0) return;
  const s32 nobj = fld->map->nobj;
  auto* recs = static_cast<DrawRec*>(_vq_malloc(u32(u64(nobj) * sizeof(DrawRec))));
  // Leaves before the first PushMatrix, so the matrix stack stays balanced.
  if (!recs) {
    fs_dev_line("fld_draw: no room for %d draw records", nobj);
    return;
  }
  s32 n = 0;
  PushMatrix();
  UnitCurMatrix();
  SetCurMatrix(fld->mtx);
  for (s32 i = 0; i < nobj; ++i) {
    _FLD_OBJ* obj = &fld->map->obj[i];
    if (obj->flag & (FOBJ_HIDDEN | FOBJ_NOT_DRAWN)) continue;
    PushMatrix();
    f32 z = 0.0f;
    if (place_part(fld, obj, &z)) {
      // Kept in the part because the stack entry is popped at once and drawing follows the sorted
      // order.
      GetCurMatrix(obj->mtx);
      recs[n++] = DrawRec{obj, z, obj->pri, fld->flag};
    }
    PopMatrix();
  }
  // Priority, then the farther first, so translucent lists draw back to front.
  std::stable_sort(recs, recs + n, [](const DrawRec& a, const DrawRec& b) {
    return a.pri != b.pri ? a.pri < b.pri : a.z > b.z;
  });
  _PRIM_LIST* const normal = NormalPrim;
  NormalPrim = FloorPrim;
  UnitCurMatrix();
  PushDrawEnv();
  const s32 base = (fld->flag & FLD_PRI_SHIFT) ? fld->pri_shift : 0;
  fld_DrawModelInit();
  for (s32 i = 0; i < n; ++i) draw_rec(recs[i], base);
  PopDrawEnv();
  SetConstAlpha(1.0f);
  PopMatrix();
  NormalPrim = normal;
  // Set to the default, not to the value found on entry.
  gPktPrimPri = kDefaultPri;
  _vq_free(recs);
}

void fld_draw(_FLD_ENV* fld) { _fld_draw(fld); }

// An alpha that comes out as 0 makes place_part drop the part, unless a fade rewrites it first.
s32 fld_obj_alpha2(_FLD_OBJ* obj, f32 a) {
  const s32 prev = obj->alpha;
  obj->alpha = alpha_of(a);
  return prev;
}

s32 fld_obj_alpha_all(_FLD_ENV* fld, f32 a) {
  if (!fld || !fld->map) return 0;
  for (s32 i = 0; i < fld->map->nobj; ++i) fld_obj_alpha2(&fld->map->obj[i], a);
  return 0;
}
