/*
 * Draws 2D quads, lines and textured strips as display lists. A draw routine opens a list with
 * BeginDisplayList2, sends its state, then the vertices in format kPrimVtxFmt, and ends the list
 * as an entry of a primitive list; strips and lines add their own BeginDisplay2D bracket where
 * sets_up_2d asks for it. The strip sprites share g_last_sprite, through which a sprite that
 * directly follows one of its kind extends that entry and skips the common state. The state
 * helpers and fill-screen calls open no list, so their caller does.
 */
#include "engine/vq_prim.h"
#include "game/cam.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_tex.h"
#include "sdk/gx.h"

namespace {
constexpr auto kFmt = GXVtxFmt(kPrimVtxFmt);
const Mtx kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

// The identity goes into GX_PNMTX9 so that the matrix in GX_PNMTX0 survives. The perspective
// projection and GX_PNMTX0 are selected again at the end, but culling and the vertex description
// stay as set here.
void fill_screen(bool uv) {
  GXSetProjection(gProjectionMatrix2D, GX_ORTHOGRAPHIC);
  GXLoadPosMtxImm(kIdentity, GX_PNMTX9);
  GXSetCurrentMtx(GX_PNMTX9);
  GXSetCullMode(GX_CULL_NONE);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxAttrFmt(kFmt, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
  if (uv) {
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetVtxAttrFmt(kFmt, GX_VA_TEX0, GX_TEX_ST, GX_U8, 0);
  }
  // The corners go round the edge, as GX_QUADS needs. The texture formats have no fraction bits,
  // so a coordinate of 1 is the full width or height.
  const s16 xs[4] = {0, 640, 640, 0}, ys[4] = {0, 0, 480, 480};
  const u8 ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
  GXBegin(GX_QUADS, kFmt, 4);
  for (int i = 0; i < 4; ++i) {
    GXPosition3s16(xs[i], ys[i], 0);
    if (uv) GXTexCoord2u8(ss[i], ts[i]);
  }
  GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
  GXSetCurrentMtx(GX_PNMTX0);
}

// True when the draw must bracket itself with BeginDisplay2D and EndDisplay2D. Sprites pass
// syserr_too and so skip the bracket in SysErrFontPrim, while lines keep it there.
bool sets_up_2d(const _PRIM_LIST* prim, bool syserr_too) {
  return prim != WindowPrim && !(syserr_too && prim == SysErrFontPrim);
}

// The newest flat or textured sprite of a list that the caller set up for
// 2D. A sprite of the same kind right after it (nothing recorded between,
// same list and priority) is drawn as more of its display list: of its
// state only what may differ is sent again (the flat colour; the
// texture), the rest is already what its own list would set.
enum class Sprite : u8 { None, Flat, Textured };
struct LastSprite {
  Sprite kind = Sprite::None;
  const _PRIM_LIST* prim = nullptr;
  s32 pri = 0;
  // PktSerial() read after the sprite's list ended, so whatever is recorded later makes it differ.
  u32 serial = 0;
  u32 colour = 0;
};
LastSprite g_last_sprite;

// With three flat sprites in a row in WindowPrim at one priority, the first sends its state and
// the other two join, since each join renews the record. A self-bracketed sprite never joins.
bool joins(Sprite kind, const _PRIM_LIST* prim, bool own) {
  const LastSprite& l = g_last_sprite;
  return !own && l.kind == kind && l.prim == prim && l.pri == gPktPrimPri && l.serial == PktSerial();
}

// Ends a sprite's list, joined to the one before or of its own.
void end_sprite(Sprite kind, _PRIM_LIST* prim, bool own, bool join, u32 colour) {
  // EndDisplay2D has to come before the list is closed, so that its commands belong to this
  // sprite's entry.
  if (own) EndDisplay2D();
  const u32 size = join ? EndDisplayList2Join(prim) : EndDisplayList2(prim, 0);
  // A size of 0 clears the record, so the next sprite sends its full state instead of relying on a
  // list that was not entered.
  g_last_sprite = size && !own ? LastSprite{kind, prim, gPktPrimPri, PktSerial(), colour} : LastSprite{};
}
}  // namespace

GXColor prim_gx_color(u32 c) { return GXColor{u8(c >> 24), u8(c >> 16), u8(c >> 8), u8(c)}; }

// Depth mode and alpha compare are not part of this state; a caller that depends on them sets them
// itself.
void prim_flat_state(u32 color) {
  GXLoadPosMtxImm(kIdentity, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
  prim_flat_colour(color);
  GXSetCullMode(GX_CULL_NONE);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxAttrFmt(kFmt, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
}

void prim_vertex_colour() {
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetNumTexGens(0);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
}

void prim_line_state(const Mtx m) {
  GXLoadPosMtxImm(m, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
  prim_vertex_colour();
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
  GXSetZMode(1, GX_ALWAYS, 1);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxAttrFmt(kFmt, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(kFmt, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
}

// Lighting is off, so the stage passes the material register unchanged and the low byte of color
// is the blend alpha.
void prim_flat_colour(u32 color) {
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetChanMatColor(GX_COLOR0A0, prim_gx_color(color));
  GXSetNumTexGens(0);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
}

// Each vertex must then be sent as position, colour, texture coordinate, in that order.
void prim_textured_vertices() {
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
  GXSetVtxAttrFmt(kFmt, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
  GXSetVtxAttrFmt(kFmt, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  GXSetVtxAttrFmt(kFmt, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
}

void prim_set_fill_screen() { fill_screen(false); }
void prim_set_fill_screen_uv() { fill_screen(true); }

// No depth mode is sent, so z is handled under the one already in force.
void prim_draw_square(s32 x1, s32 y1, s32 x2, s32 y2, s32 z, u32 colour) {
  BeginDisplayList2();
  prim_flat_state(colour);
  GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_AND, GX_GREATER, 0);
  GXBegin(GX_QUADS, kFmt, 4);
  GXPosition3s16(s16(x1), s16(y1), s16(z));
  GXPosition3s16(s16(x2), s16(y1), s16(z));
  GXPosition3s16(s16(x2), s16(y2), s16(z));
  GXPosition3s16(s16(x1), s16(y2), s16(z));
  EndDisplayList2(WindowPrim, 0);
}

// Corners are in strip order, triangles 1-2-3 and 2-3-4: top left, top right, bottom left, bottom
// right for a rectangle. Corners given round the edge would overlap and leave a quarter uncovered.
void prim_draw_square2(_PRIM_LIST* prim, s32 x1, s32 y1, s32 x2, s32 y2, s32 x3, s32 y3, s32 x4, s32 y4,
                       u32 color) {
  const bool own = sets_up_2d(prim, true);
  const bool join = joins(Sprite::Flat, prim, own);
  BeginDisplayList2();
  if (own) BeginDisplay2D();
  if (!join) {
    prim_flat_state(color);
    GXSetZMode(1, GX_ALWAYS, 0);
    GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_AND, GX_GREATER, 0);
  } else if (color != g_last_sprite.colour) {
    // The joined list already has the rest of the state, so only the material register changes.
    GXSetChanMatColor(GX_COLOR0A0, prim_gx_color(color));
  }
  GXBegin(GX_TRIANGLESTRIP, kFmt, 4);
  GXPosition3s16(s16(x1), s16(y1), 0);
  GXPosition3s16(s16(x2), s16(y2), 0);
  GXPosition3s16(s16(x3), s16(y3), 0);
  GXPosition3s16(s16(x4), s16(y4), 0);
  end_sprite(Sprite::Flat, prim, own, join, color);
}

// Lines never join and send no alpha compare. Ending their list changes the serial, so a sprite
// after a line starts afresh.
void prim_draw_line2d2(_PRIM_LIST* prim, s32 x1, s32 y1, s32 x2, s32 y2, u32 colour) {
  const bool own = sets_up_2d(prim, false);
  BeginDisplayList2();
  if (own) BeginDisplay2D();
  prim_flat_state(colour);
  GXSetZMode(1, GX_ALWAYS, 0);
  GXBegin(GX_LINES, kFmt, 2);
  GXPosition3s16(s16(x1), s16(y1), 0);
  GXPosition3s16(s16(x2), s16(y2), 0);
  if (own) EndDisplay2D();
  EndDisplayList2(prim, 0);
}

void prim_draw_psi(_PRIM_LIST* prim, _PSI_TEX* psi, const u16 pos[8], u32 colour, const u16 uv[4]) {
  const bool own = sets_up_2d(prim, true);
  // uv is in texels of the record's last image; an empty record has no size.
  const f32 w = psi->w ? f32(psi->w) : 1.0f, h = psi->h ? f32(psi->h) : 1.0f;
  // With an image 320 texels wide, uv 80 and 160 become s 0.25 and 0.5.
  const f32 s0 = uv[0] / w, t0 = uv[1] / h, s1 = uv[2] / w, t1 = uv[3] / h;
  const bool join = joins(Sprite::Textured, prim, own);
  BeginDisplayList2();
  if (own) BeginDisplay2D();
  if (!join) {
    GXLoadPosMtxImm(kIdentity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  }
  // Sent for joined sprites too, because g_last_sprite does not record which texture was set.
  TexSet(psi);
  if (!join) {
    GXSetZMode(1, GX_ALWAYS, 0);
    GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_AND, GX_GREATER, 0);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    GXSetCullMode(GX_CULL_NONE);
    prim_textured_vertices();
  }
  const f32 ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
  GXBegin(GX_TRIANGLESTRIP, kFmt, 4);
  for (int i = 0; i < 4; ++i) {
    // The cast lets a corner lie off the left or top edge: 0xFFF0 becomes -16.
    GXPosition3s16(s16(pos[2 * i]), s16(pos[2 * i + 1]), 0);
    GXColor1u32(colour);
    GXTexCoord2f32(ss[i], ts[i]);
  }
  // The colour is recorded as 0 because it travels with the vertices and is compared only between
  // flat sprites.
  end_sprite(Sprite::Textured, prim, own, join, 0);
}
