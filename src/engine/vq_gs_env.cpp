// Model drawing's environment: the constant colour, options and masks with
// their save stack, the clip tests, box transforms and the placement of a
// model before its objects are drawn.
#include <algorithm>
#include "engine/mainloop.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_draw.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"

s32 DrawOption;
f32 g_scene_ambient = 0.2f;
// Clip state of the model being drawn: 1 crossing or not tested, 8 wholly inside, 0 outside; field
// models store the caller's value here instead.
u16 ModelClip;
_PS2_MODEL* CurDrawModel;
_PS2_MATERIAL* CurMaterial;
_PS2_OBJ* gCurDrawObj;
Mtx44 g_work_mtx[kWorkMtxMax];
_PS2_BBOX gRealBBox;
u32 UV_Scroll[2];
_DRAW_ENV env_stack[kDrawEnvMax];
// Count of saved levels, and so the index of the next free entry of env_stack.
s32 DrawStack;

void ClearScene() {
  SetDefaultLight();
  CurDrawModel = nullptr;
  // The old recording lies in the work packet buffer; with the pointer null, the next unlit field
  // model records a new one.
  g_no_light_pkt = nullptr;
  g_no_light_pkt_size = 0;
  SetConstColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void SetConstColor(f32 r, f32 g, f32 b, f32 a) {
  Vu1Param.vc[0] = r;
  Vu1Param.vc[1] = g;
  Vu1Param.vc[2] = b;
  Vu1Param.vc[3] = a;
}
// The colour goes back to white as well; fld_SetDrawModelAlpha changes the alpha alone.
void SetConstAlpha(f32 a) { SetConstColor(1.0f, 1.0f, 1.0f, a); }
void SetUVScroll(f32 u, f32 v) {
  // Fixed point with 4096 as 1.0: 0.25 becomes 1024, and -0.25 wraps to 0xFFFFFC00.
  UV_Scroll[0] = u32(f2i_sat(4096.0f * u));
  UV_Scroll[1] = u32(f2i_sat(4096.0f * v));
}
void SetPrimMask(s32 or_mask, s32 and_mask) {
  Vu1Param.prim_or = or_mask;
  Vu1Param.prim_and = and_mask;
}
void SetDrawOption(s32 bits) { DrawOption = bits; }

void PushDrawEnv() {
  if (DrawStack >= kDrawEnvMax) {
    fs_dev_line("PushDrawEnv: all %d levels in use", kDrawEnvMax);
    return;
  }
  _DRAW_ENV& e = env_stack[DrawStack++];
  std::copy(Vu1Param.vc, Vu1Param.vc + 4, e.const_color);
  e.prim_and = Vu1Param.prim_and;
  e.prim_or = Vu1Param.prim_or;
  e.draw_option = DrawOption;
  e.const_alpha = Vu1Param.vc[3];
}

void PopDrawEnv() {
  if (DrawStack <= 0) {
    fs_dev_line("PopDrawEnv: nothing saved");
    return;
  }
  const _DRAW_ENV& e = env_stack[--DrawStack];
  std::copy(e.const_color, e.const_color + 4, Vu1Param.vc);
  Vu1Param.prim_and = e.prim_and;
  Vu1Param.prim_or = e.prim_or;
  DrawOption = e.draw_option;
}

void SetVsMatrix(f32, f32, f32, f32, f32, f32, f32) {}

u32 PointClipTest(f32 out[4], const f32 p[3]) {
  ApplyCurMatrix44(out, p);
  return ClipBits(out);
}

// Corners 0 to 3 go round the min y face, 4 to 7 round the max y face in the same order; corner 2
// is (max x, min y, max z).
void bbox_corner(const _PS2_BBOX* bbox, int i, f32 out[3]) {
  static constexpr u8 kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                       {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
  for (int k = 0; k < 3; ++k) out[k] = kCorner[i][k] ? bbox->max[k] : bbox->min[k];
}

// Expects the model's matrix to be current. A bit left in `all` means that the eight corners lie
// outside one and the same plane, so nothing can show: 0. Bits only in `any` give 1, even for an
// outside box that no single plane rejects.
s32 BBoxClipTest(const _PS2_BBOX* bbox) {
  PushMatrix();
  MulCurMatrix44R(WorldClipMatrix);
  u32 all = ~0u, any = 0;
  for (int i = 0; i < 8; ++i) {
    f32 p[3], o[4];
    bbox_corner(bbox, i, p);
    const u32 bits = PointClipTest(o, p);
    all &= bits;
    any |= bits;
  }
  PopMatrix();
  return all ? 0 : any ? 1 : 8;
}

// Each matrix term adds its smaller product to min and its larger to max, so a negative factor
// swaps the ends: -2 with 1 .. 3 adds -6 to min and -2 to max. The result is built in r, so dst
// may be src.
void BBoxTransform(_PS2_BBOX* dst, const Mtx44 m, const _PS2_BBOX* src) {
  _PS2_BBOX r = *src;
  for (int i = 0; i < 3; ++i) {
    r.min[i] = r.max[i] = m[i][3];
    for (int j = 0; j < 3; ++j) {
      const f32 a = m[i][j] * src->min[j], b = m[i][j] * src->max[j];
      r.min[i] += std::min(a, b);
      r.max[i] += std::max(a, b);
    }
  }
  *dst = r;
}

void rotate_model(const _PS2_MODEL* mdl) {
  if (mdl->flag & MDL_FIELD) {
    RotateY(mdl->rot[1]);
    RotateX(mdl->rot[0]);
    RotateZ(mdl->rot[2]);
  } else {
    RotateZ(mdl->rot[2]);
    RotateX(mdl->rot[0]);
    RotateY(mdl->rot[1]);
  }
}

// On 1 the model's matrix stays pushed, to be popped after drawing; on 0 the matrix stack is as it
// was before.
s32 DrawModelStart(_PS2_MODEL* mdl, s32 clip_flag) {
  if ((mdl->flag & MDL_HIDE) || GetWorkPktLeft() <= 0) {
    mdl->flag |= MDL_NOT_DRAWN;
    return 0;
  }
  PushMatrix();
  ModelClip = 1;
  Translate(mdl->pos);
  rotate_model(mdl);
  g_scene_ambient = (mdl->flag & MDL_NO_AMBIENT) ? 0.0f : 0.2f;
  Scale(mdl->scl);
  mdl->flag &= ~(MDL_NOT_DRAWN | s32(0x80000000u));
  if (DrawOption & DOPT_FIELD_ROT) DrawOption |= DOPT_CROSSING;
  if (!(DrawOption & DOPT_NO_CLIP) && clip_flag > 0 && (mdl->flag & MDL_CLIP_TEST)) {
    ModelClip = u16(BBoxClipTest(&mdl->bbox));
    if (ModelClip == 0) {
      PopMatrix();
      mdl->flag |= MDL_NOT_DRAWN;
      return 0;
    }
    if (ModelClip == 8) DrawOption = (DrawOption & ~DOPT_CROSSING) | DOPT_INSIDE;
  }
  BBoxTransform(&mdl->bbox_real, GetCurMatrixPtr(), &mdl->bbox);
  CurMaterial = mdl->mtl[FrameIndex & 1];
  if (!(DrawOption & DOPT_UNLIT)) SendLightParam2();
  CurDrawModel = mdl;
  if (Vu1Param.vc[3] != 1.0f) DrawOption |= DOPT_CONST_ALPHA;
  return 1;
}
