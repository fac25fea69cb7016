// The engine's flat-colour and textured 2D primitives. Each records one
// display list into a primitive list; colours are 0xRRGGBBAA, positions
// pixels of the 640 x 480 picture, origin top left.
#pragma once
#include "base/types.h"
#include "sdk/mtx.h"

struct _PRIM_LIST;
struct _PSI_TEX;

// Into the display list that is open: the whole screen as one quad under
// the 2D projection (the caller sets the colour state).
void prim_set_fill_screen();
void prim_set_fill_screen_uv();  // the same with texture coordinates 0 .. 1
void prim_draw_square(s32 x1, s32 y1, s32 x2, s32 y2, s32 z, u32 colour);  // into WindowPrim
void prim_draw_square2(_PRIM_LIST* prim, s32 x1, s32 y1, s32 x2, s32 y2, s32 x3, s32 y3, s32 x4, s32 y4,
                       u32 color);
void prim_draw_line2d2(_PRIM_LIST* prim, s32 x1, s32 y1, s32 x2, s32 y2, u32 colour);
// A textured strip through pos (4 corners); uv = s0, t0, s1, t1 in texels.
void prim_draw_psi(_PRIM_LIST* prim, _PSI_TEX* psi, const u16 pos[8], u32 colour, const u16 uv[4]);

// Shared by the 2D routines: a colour word as a GX colour, and the flat
// colour state (one unlit channel of that material colour, no texture, one
// stage passing it, alpha blending, no culling, s16 positions in format 5).
struct GXColor;
GXColor prim_gx_color(u32 rgba);
inline constexpr u8 kPrimVtxFmt = 5;
void prim_flat_state(u32 color);
// Its colour part alone: the channel, texture and stage set-up and the blending.
void prim_flat_colour(u32 color);
// One unlit channel fed by the vertex colours, no texture, one stage passing it.
void prim_vertex_colour();
// World-space lines over the scene: the position matrix m, vertex colours,
// alpha blending, no depth test (depth written), vertices of f32 x, y, z
// and an RGBA8 colour in format 5.
void prim_line_state(const Mtx m);
// Vertices of s16 x, y, z, an RGBA8 colour and f32 s, t in format 5.
void prim_textured_vertices();
