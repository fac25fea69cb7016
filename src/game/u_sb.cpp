#include "game/u_sb.h"
#include <algorithm>
#include "engine/dev.h"
#include "engine/vq_disp.h"
#include "engine/vq_gs.h"
#include "engine/vq_pkt.h"
#include "game/game_env.h"
#include "game/u_effect.h"
#include "game/u_etc.h"

bool u_sb_rect_align(s32 rect[4]) {
  s32 r[4];
  for (int i = 0; i < 4; ++i) r[i] = rect[i] & ~3;
  if (r[0] == r[2] || r[1] == r[3]) return false;
  for (int i = 2; i < 4; ++i)
    if (rect[i] & 3) r[i] += 4;
  std::copy(r, r + 4, rect);
  return true;
}

bool u_sb_rect(s32 rect[4], _PS2_MODEL* mdl) {
  calc_mdl_fill_rect(rect, mdl);
  return u_sb_rect_align(rect);
}

namespace {
// The copy unit's filter: off around the copies, the render mode's after.
void copy_filter(bool off) {
  if (!Rmode) return;
  if (off) GXSetCopyFilter(0, Rmode->sample_pattern, 0, Rmode->vfilter);
  else GXSetCopyFilter(Rmode->aa, Rmode->sample_pattern, 1, Rmode->vfilter);
}

u16 width(const s32 r[4]) { return u16(r[2] - r[0]); }
u16 height(const s32 r[4]) { return u16(r[3] - r[1]); }

// One frame-buffer copy of the rectangle into buf.
void copy_rect(const s32 r[4], void* buf, GXTexFmt fmt, u8 clear) {
  GXSetTexCopySrc(u16(r[0]), u16(r[1]), width(r), height(r));
  GXSetTexCopyDst(width(r), height(r), fmt, 0);
  GXCopyTex(buf, clear);
  GXInvalidateTexAll();
}

// The background under the model into ScreenTempBuf, in an entry reserved
// before the model was drawn. With clear the area is cleared to black,
// alpha 0 and the far depth; the copy clear goes back to the screen's.
void save_background(const s32 r[4], bool clear) {
  BeginDisplayList2();
  copy_filter(true);
  if (clear) GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
  copy_rect(r, ScreenTempBuf, GX_TF_RGBA8, clear);
  if (clear) {
    const u32 bk = GetBkColor();
    GXSetCopyClear(GXColor{u8(bk >> 24), u8(bk >> 16), u8(bk >> 8), u8(bk)}, 0xFFFFFF);
  }
  copy_filter(false);
  EndDisplayList2Reserve(NormalPrim, gDrawModelZ);
}

// A copy of the area at the model's place in the list.
void copy_area(const s32 r[4], void* buf, GXTexFmt fmt, void* buf2 = nullptr) {
  BeginDisplayList2();
  copy_filter(true);
  copy_rect(r, buf, fmt, 0);
  if (buf2) copy_rect(r, buf2, GX_TF_RGBA8, 0);
  copy_filter(false);
  EndDisplayList2(NormalPrim, gDrawModelZ);
}

_TEX_UV whole(const s32 r[4]) { return _TEX_UV{0, 0, width(r), height(r)}; }

// The saved background over the area in white with alpha a (0 ... 255).
void background_over(const s32 r[4], s32 a) {
  const _TEX_UV uv = whole(r);
  const u32 color = 0xFFFFFF00u | u32(std::clamp(a, 0, 255));
  TexImageDrawKey(NormalPrim, ScreenTempBuf, GX_TF_RGBA8, width(r), height(r), r[0], r[1], r[2], r[3], 0,
                  gDrawModelZ, color, &uv, 0);
}

// The 8-bit copy of the model's blue (or of the outline) as a mask.
void mask_at(void* buf, const s32 r[4], s32 dx, s32 dy, s32 z, s32 blend) {
  const _TEX_UV uv = whole(r);
  __TexImageDraw(NormalPrim, buf, GX_TF_I8, width(r), height(r), r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy, z,
                 0xFFFFFFFFu, &uv, 0, blend);
}

// Steps of the outline proper, the area holding the model drawn on black:
// the model's mask is spread one pixel each way behind the model (added in
// white at its farthest depth), the model's own pixels are taken out again
// (the mask subtracted), and what is left, the outline, is copied. Then the
// background goes back, the model's mask is written black, the outline too
// (tested and written at the depth of the model's position for variant 0,
// over everything for the others), and the model's picture is added onto
// its black mask. The mask is written untested: the model's visible faces
// lie nearer than its position, so a mask tested there would leave the
// model added onto the background.
void outline_pass(_PS2_MODEL* mdl, const s32 r[4], s32 variant) {
  copy_area(r, ScreenTempBuf2H, GX_CTF_B8, ScreenTempBuf2);
  const s32 zfar = calc_mdl_bbox_z(mdl, 0);
  static constexpr s32 kShift[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : kShift) mask_at(ScreenTempBuf2H, r, d[0], d[1], zfar, 1);
  const _TEX_UV uv = whole(r);
  __TexImageDraw5(NormalPrim, ScreenTempBuf2H, GX_TF_I8, width(r), height(r), r[0], r[1], r[2], r[3], -1,
                  0xFFFFFFFFu, &uv, 0, 0);
  copy_area(r, ScreenTempBuf2HB, GX_CTF_B8);
  background_over(r, 255);
  mask_at(ScreenTempBuf2H, r, 0, 0, -1, 2);
  mask_at(ScreenTempBuf2HB, r, 0, 0, variant == 0 ? calc_mdl_bbox_z(mdl, 1) : -1, 2);
  __TexImageDraw2(NormalPrim, ScreenTempBuf2, GX_TF_RGBA8, width(r), height(r), r[0], r[1], r[2], r[3], 0,
                  0xFFFFFFFFu, &uv, 0);
}
}  // namespace

void nise_alpha_start(_PS2_MODEL* mdl, s32 rect[4]) {
  if (u_sb_rect(rect, mdl)) save_background(rect, false);
}

void nise_alpha_end(_PS2_MODEL* mdl, s32 rect[4], f32 a) {
  if (!u_sb_rect(rect, mdl)) return;
  save_background(rect, false);
  // A NaN or huge opacity must not become an undefined conversion.
  background_over(rect, std::clamp(f2i_sat(255.0f - 255.0f * a), 0, 255));
}

void outline_start(_PS2_MODEL* mdl, s32 rect[4], s32 clear) {
  if (u_sb_rect(rect, mdl)) save_background(rect, clear != 0);
}

void outline_draw(_PS2_MODEL* mdl, s32 rect[4], s32 variant, u32 mode, s32 alpha) {
  if (!u_sb_rect(rect, mdl)) return;
  save_background(rect, mode != 0);
  if (mode) outline_pass(mdl, rect, variant);
  if (alpha != 255) background_over(rect, 255 - std::clamp(alpha, 0, 255));
  if (flag_bit(kOutlineMarkFlag)) SquareDraw2D(rect[0], rect[1], rect[2], rect[3], kOutlineMarkColor, NormalPrim, 0);
}

void u_sb_focus_init() {}
void u_sb_end(_PRIM_LIST*) {}
void model_fill_color(_PS2_MODEL*, s32[4], u32, s32) {}
