#include "game/u_effect.h"
#include <algorithm>
#include "engine/dev.h"
#include "engine/mainloop.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "game/debug_print.h"

_U_TEX_ENTRY tex_info[kUTexMax];
s32 tex_info_init;
s32 tex_smf;

_U_TEX_ENTRY* _u_tex_cre(_PRIM_LIST* plist, void* addr) {
  if (!tex_info_init) {
    for (_U_TEX_ENTRY& e : tex_info) e.smf = 0;
    tex_info_init = 1;
  }
  for (_U_TEX_ENTRY& e : tex_info)
    if (e.smf && e.plist == plist && e.addr == addr) {
      ++e.smf;
      return &e;
    }
  // The last entry is never handed out: the table keeps at most 127 in use.
  for (int i = 0; i < kUTexMax - 1; ++i) {
    _U_TEX_ENTRY& e = tex_info[i];
    if (e.smf) continue;
    e.smf = 1;
    e.addr = addr;
    e.plist = plist;
    ++tex_smf;
    e.set_time = s32(FrameCount);
    e.tex = PsiCreateTex(addr);
    return &e;
  }
  debug_print_add("u_tex: texture table full");
  return nullptr;
}

void u_tex_del(_U_TEX_ENTRY* entry) {
  if (!entry || entry->smf <= 0) return;
  if (--entry->smf) return;
  PsiTexFree(entry->tex);
  entry->tex = nullptr;
  --tex_smf;
}

void SquareDraw2D(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, _PRIM_LIST* prim, s32 z) {
  const auto fmt = GXVtxFmt(kPrimVtxFmt);
  const s16 d = s16(std::max(z, 0));
  BeginDisplayList2();
  BeginDisplay2D();
  prim_flat_state(color);
  GXBegin(GX_QUADS, fmt, 4);
  GXPosition3s16(s16(x1), s16(y1), d);
  GXPosition3s16(s16(x2), s16(y1), d);
  GXPosition3s16(s16(x2), s16(y2), d);
  GXPosition3s16(s16(x1), s16(y2), d);
  EndDisplay2D();
  EndDisplayList2(prim, 0);
}

namespace {
// The render mode's own copy filter (vertical filter on).
void copy_filter_back() {
  if (Rmode) GXSetCopyFilter(Rmode->aa, Rmode->sample_pattern, 1, Rmode->vfilter);
}
}  // namespace

void TexImageDraw(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                  s32 z, u32 color, const _TEX_UV* uv, s32 copyf) {
  const auto fmt = GXVtxFmt(kPrimVtxFmt);
  // A texture size of 0 would divide by zero: such a texture has no texels anyway.
  const f32 w = tw > 0 ? f32(tw) : 1.0f, h = th > 0 ? f32(th) : 1.0f;
  const f32 u0 = uv->u0 / w, v0 = uv->v0 / h, u1 = uv->u1 / w, v1 = uv->v1 / h;
  BeginDisplayList2();
  BeginDisplay2D();
  if (copyf && Rmode) GXSetCopyFilter(1, Rmode->sample_pattern, 0, Rmode->vfilter);
  GXSetZMode(1, GX_ALWAYS, 0);
  GXTexObj obj;
  GXInitTexObj(&obj, tex, u16(tw), u16(th), format, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  GXSetNumTexGens(1);
  GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, 0, 125);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
  GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
  GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
  GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetChanMatColor(GX_COLOR0A0, prim_gx_color(color));
  GXSetCullMode(GX_CULL_NONE);
  prim_textured_vertices();
  const s16 xs[4] = {s16(x1), s16(x2), s16(x1), s16(x2)}, ys[4] = {s16(y1), s16(y1), s16(y2), s16(y2)};
  const f32 ss[4] = {u0, u1, u0, u1}, ts[4] = {v0, v0, v1, v1};
  GXBegin(GX_TRIANGLESTRIP, fmt, 4);
  for (int i = 0; i < 4; ++i) {
    GXPosition3s16(xs[i], ys[i], s16(z));
    GXColor1u32(color);
    GXTexCoord2f32(ss[i], ts[i]);
  }
  if (copyf) copy_filter_back();
  EndDisplay2D();
  EndDisplayList2(prim, u32(z));
}

namespace {
void set_colour(_LINE3D_COL& col, u32 from, u32 to) {
  for (int b = 0; b < 4; ++b) {
    const s32 f = s32((from >> (8 * b)) & 255), t = s32((to >> (8 * b)) & 255);
    col.start[b] = f * 4096;
    col.change[b] = (t - f) * 4096;
  }
}
void start_colour(_LINE3D_COL& col, s32 c, f32 k) {
  for (int b = 0; b < 4; ++b) {
    col.step[b] = col.change[b] / (c - 1);
    col.cur[b] = col.start[b];
  }
  // The red byte (the most significant) is scaled by k.
  col.cur[3] = f2i_sat(f32(col.cur[3]) * k);
  col.step[3] = f2i_sat(f32(col.step[3]) * k);
}
u32 colour_word(const s32 cur[4]) {
  u32 w = 0;
  for (int b = 3; b >= 0; --b) w = w << 8 | (u32(cur[b] >> 12) & 255);
  return w;
}
}  // namespace

void u_Eff_3DLineSetColor(_LINE3D_WORK* work, u32 col0, u32 col0b, u32 col1, u32 col1b) {
  set_colour(work->spine, col0, col0b);
  set_colour(work->edge, col1, col1b);
}

void u_Eff_3DLineDraw(_LINE3D_WORK* work, s32 total, s32 first, s32 c, f32 k, u32) {
  if (c < 2) return;
  start_colour(work->spine, c, k);
  start_colour(work->edge, c, k);
  s32(*off)[2] = line3d_offsets(work, total);
  const auto fmt = GXVtxFmt(kPrimVtxFmt);
  static const Mtx kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  BeginDisplayList2();
  BeginDisplay2D();
  GXLoadPosMtxImm(kIdentity, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetNumTexGens(0);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_CLEAR);
  GXSetZMode(1, GX_LEQUAL, 0);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxAttrFmt(fmt, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
  GXSetVtxAttrFmt(fmt, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  auto vertex = [&](s32 j, s32 sign, u32 colour) {
    const s32* p = work->pos[j];
    GXPosition3s16(s16((p[0] >> 4) + sign * (off[j][0] >> 4)), s16((p[1] >> 4) + sign * (off[j][1] >> 4)),
                   s16(p[3]));
    GXColor1u32(colour);
  };
  GXBegin(GX_TRIANGLESTRIP, fmt, u16(6 * (c - 1)));
  u32 spine_a = colour_word(work->spine.cur), edge_a = colour_word(work->edge.cur);
  for (s32 i = 0; i < c - 1; ++i) {
    const s32 a = first + 1 + i, b = a + 1;
    for (int q = 0; q < 4; ++q) {
      work->spine.cur[q] += work->spine.step[q];
      work->edge.cur[q] += work->edge.step[q];
    }
    const u32 spine_b = colour_word(work->spine.cur), edge_b = colour_word(work->edge.cur);
    vertex(b, -1, edge_b);
    vertex(a, -1, edge_a);
    vertex(b, 0, spine_b);
    vertex(a, 0, spine_a);
    vertex(b, 1, edge_b);
    vertex(a, 1, edge_a);
    spine_a = spine_b;
    edge_a = edge_b;
  }
  EndDisplay2D();
  EndDisplayList2(TransPrim, 0);
}
