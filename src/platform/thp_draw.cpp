// Drawing a movie picture: the Y, U and V planes as three I8 textures, and
// eight TEV stages doing the BT.601 conversion
//   R = 1.164 (Y - 16) + 1.596 (V - 128)
//   G = 1.164 (Y - 16) - 0.392 (U - 128) - 0.813 (V - 128)
//   B = 1.164 (Y - 16) + 2.017 (U - 128)
// Coefficients above 1 come from the stage scale; the constant parts are
// one signed register added last.
#include <algorithm>
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "platform/thp_simple.h"
#include "sdk/gx.h"

namespace {
// Draws the movie picture that THPSimpleDecode left in one of the two texture sets.
// THPSimpleDrawCurrentFrame picks the set, THPGXYuv2RgbSetup programs the pipeline from the
// kStages table, THPGXYuv2RgbDraw loads the three planes and sends one quad, and THPGXRestore puts
// the texture stage state back for later drawing. The order matters, because the quad is converted
// by whatever the stages hold when it is sent. The chosen set is then marked as drawn in
// THP_db_elv.
struct Stage {
  GXTexMapID map;           // GX_TEXMAP_NULL: no texture
  GXTevKColorSel k;
  GXTevColorArg a, b, c, d;
  GXTevOp op;
  GXTevScale scale;
  GXTevRegID out;
};
constexpr GXTexMapID kY = GX_TEXMAP0, kU = GX_TEXMAP1, kV = GX_TEXMAP2, kNone = GX_TEXMAP_NULL;
// Luma goes to C1; red's V share waits in CPREV while green's is taken from C1, then the two join.
// U follows the same way for green and blue. Reordering rows would overwrite a register that a
// later row still reads.
constexpr Stage kStages[] = {
    {kY, GX_TEV_KCSEL_K0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO, GX_TEV_ADD, GX_CS_SCALE_2, GX_TEVREG1},
    {kV, GX_TEV_KCSEL_K1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO, GX_TEV_ADD, GX_CS_SCALE_2, GX_TEVPREV},
    {kV, GX_TEV_KCSEL_K2, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_C1, GX_TEV_SUB, GX_CS_SCALE_1, GX_TEVREG1},
    {kNone, GX_TEV_KCSEL_1, GX_CC_CPREV, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C1, GX_TEV_ADD, GX_CS_SCALE_1, GX_TEVREG1},
    {kU, GX_TEV_KCSEL_K3, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_C1, GX_TEV_SUB, GX_CS_SCALE_1, GX_TEVREG1},
    {kU, GX_TEV_KCSEL_1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C2, GX_CC_ZERO, GX_TEV_ADD, GX_CS_SCALE_4, GX_TEVPREV},
    {kNone, GX_TEV_KCSEL_1, GX_CC_CPREV, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C1, GX_TEV_ADD, GX_CS_SCALE_1, GX_TEVPREV},
    {kNone, GX_TEV_KCSEL_1, GX_CC_C0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV, GX_TEV_ADD, GX_CS_SCALE_1, GX_TEVPREV},
};
constexpr u8 kNumStages = u8(sizeof kStages / sizeof kStages[0]);
}  // namespace

void THPGXYuv2RgbSetup(const GXRenderModeObj*) {
  GXSetNumChans(0);
  GXSetNumTexGens(1);
  GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
  GXSetNumTevStages(kNumStages);
  // A register byte stands for a fraction of 255, so it cannot exceed 1: 148 / 255 is 0.580, which
  // stage 0 doubles to 1.161. The zero channels below keep a chroma term out of the other colours.
  GXSetTevKColor(GX_KCOLOR0, GXColor{148, 148, 148, 255});  // 1.164 / 2
  GXSetTevKColor(GX_KCOLOR1, GXColor{204, 0, 0, 255});      // 1.596 / 2 on red
  GXSetTevKColor(GX_KCOLOR2, GXColor{0, 207, 0, 255});      // 0.813 on green
  GXSetTevKColor(GX_KCOLOR3, GXColor{0, 100, 0, 255});      // 0.392 on green
  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 129, 255});       // 2.017 / 4 on blue
  // The constant parts, in 255ths: -16 x 1.164 and -128 x each chroma coefficient.
  GXSetTevColorS10(GX_TEVREG0, GXColorS10{-223, 136, -277, 0});
  for (u8 i = 0; i < kNumStages; ++i) {
    const Stage& s = kStages[i];
    const auto st = GXTevStageID(i);
    GXSetTevOrder(st, s.map == kNone ? GX_TEXCOORD_NULL : GX_TEXCOORD0, s.map, GX_COLOR_NULL);
    GXSetTevKColorSel(st, s.k);
    GXSetTevKAlphaSel(st, GX_TEV_KASEL_1);
    GXSetTevColorIn(st, s.a, s.b, s.c, s.d);
    // Only the last stage clamps its colour. Luma 255 scales to about 296, and cutting that to 255
    // before the negative constants come in would darken bright areas.
    GXSetTevColorOp(st, s.op, GX_TB_ZERO, s.scale, i == kNumStages - 1 ? 1 : 0, s.out);
    GXSetTevAlphaIn(st, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
    GXSetTevAlphaOp(st, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, s.out);
  }
  GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
  GXSetZMode(0, GX_ALWAYS, 0);
  GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
  GXSetCullMode(GX_CULL_NONE);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
  GXSetVtxAttrFmt(GXVtxFmt(kPrimVtxFmt), GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
  GXSetVtxAttrFmt(GXVtxFmt(kPrimVtxFmt), GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
}

void THPGXYuv2RgbDraw(u8* y, u8* u, u8* v, s16 x, s16 top, s16 w, s16 h, s16 polygonW, s16 polygonH) {
  GXTexObj ty, tu, tv;
  GXInitTexObj(&ty, y, u16(w), u16(h), GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObj(&tu, u, u16(w / 2), u16(h / 2), GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObj(&tv, v, u16(w / 2), u16(h / 2), GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
  for (GXTexObj* t : {&ty, &tu, &tv}) GXInitTexObjFilter(t, GX_LINEAR, GX_LINEAR);
  GXLoadTexObj(&ty, kY);
  GXLoadTexObj(&tu, kU);
  GXLoadTexObj(&tv, kV);
  GXBegin(GX_QUADS, GXVtxFmt(kPrimVtxFmt), 4);
  const s16 xs[4] = {x, s16(x + polygonW), s16(x + polygonW), x};
  const s16 ys[4] = {top, top, s16(top + polygonH), s16(top + polygonH)};
  const f32 ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    GXPosition3s16(xs[i], ys[i], 0);
    GXTexCoord2f32(ss[i], ts[i]);
  }
}

// The blend, depth, cull and vertex settings made by the setup are not touched here.
void THPGXRestore() {
  GXSetNumTevStages(1);
  GXSetNumChans(1);
  GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
  GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_1);
  GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_1);
}

s32 THPSimpleDrawCurrentFrame(const GXRenderModeObj* rmode, s32 x, s32 y, s32 polygonW, s32 polygonH) {
  if (!SimpleControl_.open || SimpleControl_.textureSet.frameNumber < 0) return -1;
  const s32 w = THP_db_write_no;
  // The write set is used if it holds a picture, otherwise the other one, so the last picture is
  // drawn again while the next is not ready. With write number 1 and levels {2, 0}, set 0 is
  // drawn.
  const s32 set = THP_db_elv[w] >= 1 ? w : w ^ 1;
  if (THP_db_elv[set] < 1) return -1;
  THPTextureSet& t = THP_db_textureSet[set];
  const THPVideoInfo& vi = SimpleControl_.videoInfo;
  BeginDisplayList2();
  BeginDisplay2D();
  THPGXYuv2RgbSetup(rmode);
  THPGXYuv2RgbDraw(t.ytexture, t.utexture, t.vtexture, s16(x), s16(y), s16(vi.xSize), s16(vi.ySize), s16(polygonW),
                   s16(polygonH));
  THPGXRestore();
  EndDisplay2D();
  EndDisplayList2(WindowPrim, 0);
  // Level 2 still passes the test above, and being nonzero it also keeps THPSimpleDecode out of
  // the set until a swap clears it.
  THP_db_elv[set] = 2;
  return t.frameNumber;
}
