// Material packets of model drawing: lighting colours, texture stages,
// blending, depth and alpha tests, fog and vertex description of one
// material, recorded at the packet cursor and entered into a list.
#include <algorithm>
#include "engine/vq_gs.h"
#include "engine/vq_gs_draw.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_pkt.h"
#include "engine/vq_tex.h"

namespace {
// trunc(c x 256) clamped to 0 .. 255.
u8 col8(f32 c) { return u8(std::clamp(f2i_sat(c * 256.0f), 0, 255)); }

void tev_pass_colour() {
  GXSetNumTexGens(1);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
}

void cull_as_mesh_set() { GXSetCullMode((DrawOption & (DOPT_CULL_FRONT | DOPT_CULL_FRONT2)) ? GX_CULL_FRONT : GX_CULL_BACK); }
}  // namespace

u32 send_mtl_outline(_PRIM_LIST* list) {
  BeginDisplayList2();
  GXSetNumChans(1);
  GXSetNumTexGens(1);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
  GXSetTevColor(GX_TEVREG0, GXColor{0, 0, 0, 255});
  GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
  GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0);
  GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
  cull_as_mesh_set();
  GXSetZMode(1, GX_LESS, 1);
  GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_AND, GX_ALWAYS, 0);
  return EndDisplayList2(list, gDrawModelZ);
}

u32 send_mtl(_PRIM_LIST* list, const _PS2_MATERIAL* m) {
  if (DrawOption & DOPT_OUTLINE) return send_mtl_outline(list);
  BeginDisplayList2();
  const f32 alpha = m->ambient[3] * Vu1Param.vc[3];
  if (!(DrawOption & DOPT_UNLIT)) {
    const f32 amb[3] = {gLight[0].ambient.r, gLight[0].ambient.g, gLight[0].ambient.b};
    GXColor a{}, d{};
    u8* ac = &a.r;
    u8* dc = &d.r;
    for (int i = 0; i < 3; ++i) {
      ac[i] = col8(m->emission[i] + m->ambient[i] * (amb[i] + g_scene_ambient));
      // The constant colour tints what the lights give: the material colour
      // multiplies the whole lit sum (1.0, the default, leaves it as it is).
      dc[i] = col8(m->diffuse[i] * Vu1Param.vc[i]);
    }
    a.a = d.a = col8(alpha);
    GXSetChanAmbColor(GX_COLOR0A0, a);
    GXSetChanMatColor(GX_COLOR0A0, d);
  } else {
    const u8 a8 = u8(std::clamp(f2i_sat(255.0f * alpha), 0, 255));
    GXSetChanAmbColor(GX_ALPHA0, GXColor{0, 0, 0, a8});
    GXSetChanMatColor(GX_ALPHA0, GXColor{0, 0, 0, a8});
  }
  _PSI_TEX* tex = m->tex;
  const s32 stages = tex ? TexSet(tex) : 0;
  if (stages == 0) tev_pass_colour();
  if (m->flag & MTL_ADD) {
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_CLEAR);
  } else if (m->flag & MTL_SUB) {
    // One more stage after the texture's premultiplies the colour by its
    // alpha; without a texture it follows the single pass stage.
    const auto st = GXTevStageID(stages > 0 ? tex->ntex : 1);
    GXSetNumTevStages(u8(st + 1));
    GXSetTevOrder(st, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevColorIn(st, GX_CC_ZERO, GX_CC_CPREV, GX_CC_APREV, GX_CC_ZERO);
    GXSetTevAlphaIn(st, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    GXSetTevColorOp(st, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
    GXSetTevAlphaOp(st, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
    GXSetBlendMode(GX_BM_SUBTRACT, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_CLEAR);
  } else {
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
  }
  if (m->flag & MTL_TRANS) {
    GXSetZMode(1, GX_LEQUAL, (m->flag & MTL_ADD) ? 0 : 1);
    GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_AND, GX_ALWAYS, 0);
  } else {
    GXSetZMode(1, GX_LEQUAL, 1);
    GXSetAlphaCompare(GX_GREATER, u8(std::clamp(f2i_sat(128.0f * Vu1Param.vc[3]), 0, 255)), GX_AOP_AND, GX_ALWAYS,
                      0);
  }
  if (m->flag & MTL_NO_FOG)
    FogDisable();
  else
    FogEnable();
  GXSetColorUpdate((DrawOption & DOPT_DEPTH_ONLY) ? 0 : 1);
  mtl_vtx_desc(m);
  return EndDisplayList2(list, gDrawModelZ);
}

void mtl_vtx_desc(const _PS2_MATERIAL* m) {
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
  if (m->flag & MTL_VTX_COLOR) GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
}
