// Field models: models of the scenery drawn under the caller's matrix with a
// texture table from the field file, vertex colours lit once on the
// processor (prelighting) and a depth pre-pass when translucent; and the hide
// planes, triangles of the field that hide what lies wholly behind them as
// seen from the camera.
#pragma once
#include "base/types.h"

struct _PS2_MODEL;
struct _PS2_BBOX;
struct _LIGHT;

// ---- Field model drawing ----

// The unlit colour-channel set-up, recorded once per frame (ClearScene
// forgets it), and its size in bytes.
extern void* g_no_light_pkt;
extern u32 g_no_light_pkt_size;
// Emission of the mesh being prelit: material emission + ambient x scene ambient.
extern f32 g_emission[4];

void fld_DrawModelInit();  // does nothing
// Set-up of a field model: 0 when it is hidden or the packet buffer is full.
// Unlit when the root object's mesh set carries prelit colours (0x2000),
// unless the model has flag 0x200000.
s32 fld_DrawModelStart(_PS2_MODEL* mdl, s32 clip);
// Draws a field model's mesh sets under the current matrix with sort key z;
// with a constant alpha below 1.0 a depth-only pass goes first.
void fld_DrawModel(_PS2_MODEL* mdl, s32 clip, u32 z);
void fld_SetDrawModelAlpha(f32 a);
// For a field model whose `texture` is a list of `ntex` image addresses
// (0 = none): its texture table, from the back of the current heap, and the
// textures of its materials.
void fld_CreateModelTexture(_PS2_MODEL* mdl);
void InitToon();  // does nothing

// Lights once, under the current matrix and the model's placement, the
// vertex colours of every mesh set flagged 0x1000 and not 0x2000: the
// format-2 vertex groups of its rigid meshes.
void PreLightModel(_PS2_MODEL* mdl);
// The colour of one prelit vertex (36 big-endian bytes: position, normal,
// RGBA8, s, t) from g_emission and the 8 lights, under the current matrix.
// A zero normal takes no directional or spot light.
void PreLightVertex(u8* vtx, const _LIGHT* lights);
// col += a point or spot light's share at a vertex.
void PreLightSpot(f32 col[4], const f32 pos[3], const f32 nrm[3], const _LIGHT& light);

// ---- Hide planes ----

struct _HIDE_PLANE {
  f32 pos[3][4];  // vertices a, b, c
  f32 n[4];       // (b - a) x (c - a)
  f32 nn[4];      // unit normal (zero for a degenerate triangle); [3]: nn . a
  const _HIDE_PLANE* p;  // null
  s32 flag;
};
// A hide triangle that can hide something this frame.
struct _HIDE_CUR {
  f32 ab[4], ac[4], ap[4];  // b - a, c - a, camera - a
  f32 n[4], nn[4];
  const _HIDE_PLANE* p;
  s32 flag;
};

extern _HIDE_PLANE* g_hide;
extern s32 g_nhide;
extern _HIDE_CUR* g_hide_cur;
extern s32 g_nhide_cur;
extern f32 g_hide_cam_pos[4];  // set by the field pass before BuildHidePlane

// The new count; a triangle the array cannot grow for is dropped with a
// development line.
s32 AddHideTriangle(const f32 a[4], const f32 b[4], const f32 c[4]);
void ClearHidePlane();
// Once per frame: keeps the triangles the camera sees from more than 100
// units in front, inside the view and facing it.
void BuildHidePlane();
// With the model matrix current: 0 outside the view or hidden behind the
// current hide triangles, 1 crossing, 8 inside. far[2] (when given) receives
// the largest clip-space z of the corners.
s32 BBoxClipAndHideTest(const _PS2_BBOX* bbox, f32* far);
// Whether the segment from a point to the camera (qp = camera - point) meets
// the front side of a triangle (ab, ac, ap = camera - a, n = ab x ac).
s32 IntersectSegmentTriangle(const f32 qp[3], const f32 ab[3], const f32 ac[3], const f32 ap[3], const f32 n[3]);
// 1 unless the developer switch "HideWall" (story flag 3915) is set.
s32 is_enable_hide_wall();
