// Immediate drawing utilities: the shared table of textures made from image
// data (one entry per image and primitive list, counted by its users), flat
// 2D rectangles and textured 2D quads. Each drawing routine records one
// display list into a primitive list.
#pragma once
#include "base/types.h"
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
// `size` is the image's byte size where the caller knows it (engine/vq_tex.h).
_U_TEX_ENTRY* _u_tex_cre(_PRIM_LIST* plist, void* addr, u32 size = TEX_SIZE_UNKNOWN);
// Drops one user; the last one frees the texture record and the entry.
void u_tex_del(_U_TEX_ENTRY* entry);

struct _TEX_UV {  // a rectangle of a texture, in texels
  u16 u0, v0, u1, v1;
};

// A flat rectangle at depth max(z, 0), sort key 0.
void SquareDraw2D(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, _PRIM_LIST* prim, s32 z);
// Textured quads: a texture of tw x th texels (clamped, nearest texel) over
// (x1, y1)-(x2, y2), uv in texels. copyf != 0 puts the render mode's copy
// filter back at the end of the list.
//
// TexImageDraw: texture colour, vertex alpha x texture alpha, alpha
// blending, no depth test, sort key z. copyf != 0 switches the copy filter
// to anti-aliasing without vertical filter for the list.
void TexImageDraw(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                  s32 z, u32 color, const _TEX_UV* uv, s32 copyf);
// The same at depth z with its own sort key: a quad drawn at a model's place
// in a sorted list (gDrawModelZ), whose depth is not a 2D depth.
void TexImageDrawKey(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2,
                     s32 y2, s32 z, u32 key, u32 color, const _TEX_UV* uv, s32 copyf);
// The other four sort by gDrawModelZ. Copy filter switched off (no
// anti-aliasing, no vertical filter) for copyf == 1 (__TexImageDraw,
// __TexImageDraw5) or copyf != 0 (__TexImageDraw2, __TexImageDraw4).
//   __TexImageDraw2: texture colour, vertex alpha x texture alpha, added
//     (one, one); depth z without test.
// The rest take the texture's red as alpha (a mask: white where the red is
// non-zero, black where it is zero) and test depth less-or-equal with writes
// at depth z, or draw at depth 0 without test when z is -1:
//   __TexImageDraw: blend 2 writes black as is (fogged unless copyf == 1),
//     0 subtracts the mask, anything else adds it; alpha above 0.
//   __TexImageDraw4: black written as is, fogged; alpha above 64.
//   __TexImageDraw5: blend 0 subtracts the mask, anything else adds it;
//     alpha above 20.
void __TexImageDraw(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                    s32 z, u32 color, const _TEX_UV* uv, s32 copyf, s32 blend);
void __TexImageDraw2(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                     s32 z, u32 color, const _TEX_UV* uv, s32 copyf);
void __TexImageDraw4(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                     s32 z, u32 color, const _TEX_UV* uv, s32 copyf);
void __TexImageDraw5(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                     s32 z, u32 color, const _TEX_UV* uv, s32 copyf, s32 blend);

// A 3D line strip: the caller sends set_c float vertices after LineStart
// and ends the list. pt and p are not used by this drawing.
struct _LINE_REC {
  void* pt;
  void* p;
  s32 set_c;   // vertices sent
  s32 draw_c;
};
// Opens a display list: position matrix WorldViewMatrix, one unlit channel
// of material colour col, alpha blending, float x, y, z vertices, a line
// strip of vtxc vertices. Projection, depth mode and line width stay as
// they are; mode and flags are not used.
void LineStart(_LINE_REC* line, s32 mode, s32 flags, s32 vtxc, u32 col);

// Circles in the XZ plane around pos, into prim with sort key 0: n points,
// the last repeating the first, or with mode 5 a spoke from the centre and
// n + 1 points. Only type 0 is drawn; n below 2 draws nothing.
void CircleDrawXZ(const f32 pos[3], s32 n, u32 col, _PRIM_LIST* prim, s32 mode, s32 type, f32 radius);
// The outline of a sector ang wide about the direction rot: the centre, n
// points on the arc, the centre. n below 2 draws nothing.
void CircleDrawXZ2(const f32 pos[3], s32 n, u32 col, _PRIM_LIST* prim, s32 rot, s32 ang, f32 radius);

// Ribbon colours: per colour byte (alpha, blue, green, red: lowest byte
// first) start, change, current and step in 8.12 fixed point.
struct _LINE3D_COL {
  s32 start[4], change[4], cur[4], step[4];
};
// Work area of the ribbon (callers pass the 16 KB scratch area): colours and
// a scratch vector, then (line3d_pos) the screen positions of the points (x,
// y in 1/16 pixel, two depth values) with room for as many as the
// calculation was given, then (line3d_offsets) one offset pair (x, y in 1/16
// pixel) per point.
struct _LINE3D_WORK {
  _LINE3D_COL spine, edge;
  f32 v[4];
};
static_assert(sizeof(_LINE3D_WORK) == 144);
inline s32 (*line3d_pos(_LINE3D_WORK* w))[4] { return reinterpret_cast<s32(*)[4]>(w + 1); }
inline s32 (*line3d_offsets(_LINE3D_WORK* w, s32 total))[2] {
  return reinterpret_cast<s32(*)[2]>(line3d_pos(w) + total);
}

// Projects c points (x, y, z and a width scale) through the current matrix
// (world to clip) into the work area and works out the ribbon's offsets: a
// run of points between the near and far planes, from the first such point
// to the first one outside. Returns the number of points that can be drawn
// (run length - 2), or 0 for fewer than 4 input points or run points. The
// work area must hold c positions and c offset pairs.
s32 u_Eff_3DLineCalc(_LINE3D_WORK* work, const f32 (*v)[4], s32 scl_on, s32 c, f32 size);
void u_Eff_3DLineSetColor(_LINE3D_WORK* work, u32 col0, u32 col0b, u32 col1, u32 col1b);
// Records the ribbon through points first + 1 .. first + c into TransPrim.
void u_Eff_3DLineDraw(_LINE3D_WORK* work, s32 total, s32 first, s32 c, f32 k, u32 flg);
