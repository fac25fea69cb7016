// libFuzzer target of the resource-font reader and the text writer: an
// input is [u8 n][n bytes: UTF-16 units, big-endian][font image]. The image
// is handed to SetResource in a buffer of its exact size; when taken, the
// units are drawn whole, one by one and scaled, and measured. The GX calls
// are caught here: every sheet bound must lie inside the image.
#include <cstdlib>
#include <cstring>
#include <vector>
#include "sdk/gx.h"
#include "sdk/res_font.h"
#include "sdk/gx_record.h"

namespace {
const u8* g_lo;
const u8* g_hi;
}  // namespace

// What the writer records, checked instead of recorded.
void GXClearVtxDesc() {}
u32 gx_record(void (*calls)(), u8*, u32) {
  calls();
  return 0;
}
void gx_put_recorded(const u8*, u32) {}
void GXSetVtxDesc(GXAttr, GXAttrType) {}
void GXSetVtxAttrFmt(GXVtxFmt, GXAttr, GXCompCnt, GXCompType, u8) {}
void GXSetNumChans(u8) {}
void GXSetChanCtrl(GXChannelID, u8, GXColorSrc, GXColorSrc, u32, GXDiffuseFn, GXAttnFn) {}
void GXSetNumTexGens(u8) {}
void GXSetTexCoordGen2(GXTexCoordID, GXTexGenType, GXTexGenSrc, u32, u8, u32) {}
void GXSetNumTevStages(u8) {}
void GXSetTevOrder(GXTevStageID, GXTexCoordID, GXTexMapID, GXChannelID) {}
void GXSetTevSwapMode(GXTevStageID, GXTevSwapSel, GXTevSwapSel) {}
void GXSetTevColorIn(GXTevStageID, GXTevColorArg, GXTevColorArg, GXTevColorArg, GXTevColorArg) {}
void GXSetTevAlphaIn(GXTevStageID, GXTevAlphaArg, GXTevAlphaArg, GXTevAlphaArg, GXTevAlphaArg) {}
void GXSetTevColorOp(GXTevStageID, GXTevOp, GXTevBias, GXTevScale, u8, GXTevRegID) {}
void GXSetTevAlphaOp(GXTevStageID, GXTevOp, GXTevBias, GXTevScale, u8, GXTevRegID) {}
void GXSetBlendMode(GXBlendMode, GXBlendFactor, GXBlendFactor, GXLogicOp) {}
void GXInitTexObj(GXTexObj*, const void* image, u16 w, u16 h, GXTexFmt fmt, GXTexWrapMode, GXTexWrapMode, u8) {
  const u8* p = static_cast<const u8*>(image);
  if (fmt != GX_TF_I4 || !p || p < g_lo || u64(w) * h / 2 > u64(g_hi - p)) std::abort();
}
void GXInitTexObjFilter(GXTexObj*, GXTexFilter, GXTexFilter) {}
void GXLoadTexObj(const GXTexObj*, GXTexMapID) {}
void GXBegin(GXPrimitive, GXVtxFmt, u16) {}
void GXWrite32(u32) {}
void GXWriteF32(f32) {}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 1) return 0;
  const size_t n = data[0];
  if (size < 1 + n) return 0;
  std::vector<char16_t> str(n / 2 + 1, 0);
  for (size_t i = 0; i + 1 < n; i += 2) str[i / 2] = char16_t(data[1 + i] << 8 | data[2 + i]);
  const size_t fsize = size - 1 - n;
  u8* image = new u8[fsize ? fsize : 1];
  std::memcpy(image, data + 1 + n, fsize);
  g_lo = image;
  g_hi = image + fsize;
  ResFont font;
  if (font.SetResource(image, fsize)) {
    TextWriter pen;
    pen.SetFont(&font);
    pen.SetupGX();
    const s32 len = s32(n / 2);
    pen.Print(str.data(), len);
    (void)pen.CalcStringWidth(str.data(), len);
    pen.EnableLinearFilter(false, true);
    pen.SetFontSize(12, 12);
    for (s32 i = 0; i < len; ++i) pen.Print(u16(str[size_t(i)]));
    pen.SetScale(1, 1);
    for (s32 i = 0; i < len; ++i) (void)font.GetCharWidth(u16(str[size_t(i)]));
    if (font.RemoveResource() != image) std::abort();
  }
  delete[] image;
  return 0;
}
