// The frame's shadow pass: a mask in the red channel, laid over as black.
#include <cstring>
#include "engine/vq_gs.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "engine/vq_sdw.h"
#include "engine/dev.h"
#include "engine/vq_sdw_impl.h"
#include "sdk/gx.h"

namespace {
constexpr u16 kW = 640, kH = 480;
constexpr u32 kMaskOffset = u32(kW) * kH;

// The red channel of the whole frame buffer into buf (8-bit red), unfiltered.
void copy_red(void* buf) {
  BeginDisplayList2();
  FogDisable();
  if (Rmode) GXSetCopyFilter(0, Rmode->sample_pattern, 0, Rmode->vfilter);
  GXSetTexCopySrc(0, 0, kW, kH);
  GXSetTexCopyDst(kW, kH, GX_CTF_R8, 0);
  GXCopyTex(buf, 0);
  GXInvalidateTexAll();
  if (Rmode) GXSetCopyFilter(Rmode->aa, Rmode->sample_pattern, 1, Rmode->vfilter);
  EndDisplayList2(FloorTransPrim, gDrawModelZ);
}

// An 8-bit 640 x 480 picture as texture 0 on one stage.
void screen_texture(void* tex, GXTexFilter filter) {
  GXTexObj obj;
  GXInitTexObj(&obj, tex, kW, kH, GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, filter, filter);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  GXSetNumChans(0);
  GXSetNumTexGens(1);
  GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, 0, 125);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
}

// The stage's colour b x c, its alpha a.
void stage(GXTevColorArg b, GXTevColorArg c, GXTevAlphaArg a) {
  GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, b, c, GX_CC_ZERO);
  GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, a);
  GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
}

void untested() { GXSetZMode(0, GX_ALWAYS, 0); }

// The whole screen under a logic operation, untested; blending back after.
void logic_quad(GXLogicOp op, bool uv) {
  GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, op);
  untested();
  uv ? prim_set_fill_screen_uv() : prim_set_fill_screen();
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
}
}  // namespace

void ClearStencil(_PRIM_LIST* plist, u32 z) {
  BeginDisplayList2();
  prim_flat_colour(0x00FFFFFFu);
  logic_quad(GX_LO_AND, false);
  EndDisplayList2(plist, z);
}

void RestoreStencil(_PRIM_LIST* plist, void* tex, u32 z) {
  ClearStencil(plist, z);
  BeginDisplayList2();
  screen_texture(tex, GX_NEAR);
  GXSetTevColor(GX_TEVREG0, GXColor{0xFF, 0, 0, 0});
  stage(GX_CC_TEXC, GX_CC_C0, GX_CA_ZERO);
  logic_quad(GX_LO_OR, true);
  EndDisplayList2(plist, z);
}

void DrawShadowTex(_PRIM_LIST* plist, void* tex) {
  BeginDisplayList2();
  screen_texture(tex, GX_LINEAR);
  stage(GX_CC_ZERO, GX_CC_ZERO, GX_CA_TEXA);
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
  untested();
  prim_set_fill_screen_uv();
  EndDisplayList2(plist, gDrawModelZ);
}

// Everything of the pass in order; see the header.
void obj_flat_shadow_draw2() {
  if (shadow_ring_empty() && !ShadowBuf.next) return;
  gDrawModelZ = 0;
  gPktPrimPri = 0xFA000;
  u8* saved = ScreenTempBuf;
  u8* mask = ScreenTempBuf + kMaskOffset;
  copy_red(saved);
  ClearStencil(FloorTransPrim, gDrawModelZ);
  shadow_casters();
  copy_red(mask);
  RestoreStencil(FloorTransPrim, saved, gDrawModelZ);
  DrawShadowTex(FloorTransPrim, mask);
  gDrawModelZ = 0;
  gPktPrimPri = 160;
}

void DrawShadowAll() { obj_flat_shadow_draw2(); }
