// Immediate drawing utilities: the shared table of textures made from image
// data (one entry per image and primitive list, counted by its users), flat
// 2D rectangles and textured 2D quads. Each drawing routine records one
// display list into a primitive list.
#pragma once
#include "engine/types.h"
#include "engine/vq_tex.h"
#include "sdk/gx.h"

struct _PRIM_LIST;

struct _U_TEX_ENTRY {
  _PSI_TEX* tex;      // made by PsiCreateTex
  void* addr;         // the image it was made from
  _PRIM_LIST* plist;  // the list its users draw into: part of the key
  s32 smf;            // users; 0 = free
  s32 set_time;       // FrameCount when filled
};

inline constexpr int kUTexMax = 128;
extern _U_TEX_ENTRY tex_info[kUTexMax];
extern s32 tex_info_init;
extern s32 tex_smf;

// The entry for (plist, addr), made on first use. At most 127 entries are in
// use at once; past that the request is reported and null is returned.
_U_TEX_ENTRY* _u_tex_cre(_PRIM_LIST* plist, void* addr);
// Drops one user; the last one frees the texture record and the entry.
void u_tex_del(_U_TEX_ENTRY* entry);

struct _TEX_UV {  // a rectangle of a texture, in texels
  u16 u0, v0, u1, v1;
};

// A flat rectangle at depth max(z, 0), sort key 0.
void SquareDraw2D(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, _PRIM_LIST* prim, s32 z);
// A texture of tw x th texels over (x1, y1)-(x2, y2): texture colour, vertex
// alpha x texture alpha, no depth test, sort key z. copyf != 0 switches the
// copy filter to anti-aliasing without vertical filter for the list and puts
// the render mode's back at its end.
void TexImageDraw(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                  s32 z, u32 color, const _TEX_UV* uv, s32 copyf);

// Ribbon colours: per colour byte (alpha, blue, green, red: lowest byte
// first) start, change, current and step in 8.12 fixed point.
struct _LINE3D_COL {
  s32 start[4], change[4], cur[4], step[4];
};
// Work area of the ribbon (callers pass the 16 KB scratch area): colours, a
// scratch vector, then the screen positions of the points (x, y in 1/16
// pixel, two depth values), room for as many as the calculation was given,
// followed by one offset pair (x, y in 1/16 pixel) per point.
struct _LINE3D_WORK {
  _LINE3D_COL spine, edge;
  f32 v[4];
  s32 pos[1][4];
};
inline s32 (*line3d_offsets(_LINE3D_WORK* w, s32 total))[2] {
  return reinterpret_cast<s32(*)[2]>(&w->pos[total][0]);
}

void u_Eff_3DLineSetColor(_LINE3D_WORK* work, u32 col0, u32 col0b, u32 col1, u32 col1b);
// Records the ribbon through points first + 1 .. first + c into TransPrim.
void u_Eff_3DLineDraw(_LINE3D_WORK* work, s32 total, s32 first, s32 c, f32 k, u32 flg);
