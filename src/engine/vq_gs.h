// Model drawing state that other units read and write: the sort key of the
// model being drawn, the camera matrices derived from the world-to-view
// matrix, and the fog every material records. The model drawing routines
// themselves join this unit later.
#pragma once
#include "base/types.h"
#include "sdk/mtx.h"

struct _VU1_PARAM {
  Mtx44 ws;         // world to clip
  f32 view_vec[4];  // the camera's forward direction, world space
  f32 vc[4];        // constant colour; only its alpha takes part in drawing
  s32 prim_and, prim_or;
};
extern _VU1_PARAM Vu1Param;

// Sort key given to every primitive of the model being drawn; its callers
// set it before drawing.
extern u32 gDrawModelZ;

// The camera's world-to-view matrix; the camera writes it, then calls
// SetWsMatrix with it.
extern Mtx44 WorldViewMatrix;
// Derived by SetWsMatrix.
extern Mtx44 WorldClipMatrix;  // ViewClipMatrix x world-to-view (4 x 4)
extern Mtx44 WorldScreenMatrix;
extern Mtx44 WorldClipMatrixPtc;
extern Mtx44 BillboardMatrixXYZ;  // inverse(world-to-view) x a half turn about X
extern f32 ViewVector[4];         // its 3 x 3 part applied to (0, 0, 1)
extern f32 gViewPort[6];
extern f32 gProjectionMatrix[7];

// Camera set-up from the world-to-view matrix ws. The current matrix is
// left as it was.
void SetWsMatrix(const Mtx44 ws);

// Fog of every material: type 0 off, 2 linear with perspective.
struct _GX_FOG {
  s32 type;
  f32 startz, endz, nearz, farz;
  u8 color[4];  // RGBA
};
extern _GX_FOG g_gxfog;

// mode < 0 turns the fog off; otherwise linear fog from start to
// start + (end - start) / a over the last perspective's near and far
// distances, in colour 0xRRGGBBAA.
void SetFog(u32 color, f32 mode, f32 a, f32 start, f32 end);
// Into the display list being built: the current fog, or fog off (black).
void FogEnable();
void FogDisable();

// ---- Model drawing state (main thread only) ----

struct _PS2_MODEL;
struct _PS2_OBJ;
struct _PS2_MATERIAL;
struct _PS2_BBOX;
struct _PRIM_LIST;

// DrawOption bits.
enum : s32 {
  DOPT_NO_CLIP = 0x1,
  DOPT_CULL_FRONT = 0x100,
  DOPT_DEPTH_ONLY = 0x200,
  DOPT_FIELD_ROT = 0x400,  // sets 0x20000 for the model being drawn
  DOPT_UNLIT = 0x4000,
  DOPT_OUTLINE = 0x8000,
  DOPT_INSIDE = 0x10000,   // set by drawing: the model lies wholly inside the view
  DOPT_CROSSING = 0x20000,
  DOPT_CONST_ALPHA = 0xC0000,  // set by drawing while vc[3] is not 1.0
  DOPT_CULL_FRONT2 = 0x100000,
  DOPT_ROOT_ANIME = 0x400000,
  DOPT_PER_MODEL = 0x7F0000,  // cleared after every model
};

extern s32 DrawOption;
extern f32 g_scene_ambient;
extern u16 ModelClip;  // last clip test: 0 outside, 1 crossing, 8 inside
extern _PS2_MODEL* CurDrawModel;
extern _PS2_MATERIAL* CurMaterial;
extern _PS2_OBJ* gCurDrawObj;
inline constexpr int kWorkMtxMax = 256;
extern Mtx44 g_work_mtx[kWorkMtxMax];
extern _PS2_BBOX gRealBBox;
extern u32 UV_Scroll[2];

// A saved draw environment.
struct _DRAW_ENV {
  f32 const_color[4];
  s32 prim_and, prim_or;
  s32 draw_option;
  f32 const_alpha;
};
inline constexpr int kDrawEnvMax = 4;
extern _DRAW_ENV env_stack[kDrawEnvMax];
extern s32 DrawStack;

// Once per frame at its start: default lights, no model, vc (1, 1, 1, 1).
void ClearScene();
void SetConstColor(f32 r, f32 g, f32 b, f32 a);
void SetConstAlpha(f32 a);
void SetUVScroll(f32 u, f32 v);
void SetPrimMask(s32 or_mask, s32 and_mask);
void SetDrawOption(s32 bits);
// Four levels; a push beyond them, or a pop of nothing, is dropped with a
// development line.
void PushDrawEnv();
void PopDrawEnv();
// View-space set-up from projection and screen values (field of view,
// aspect x and y, screen size x and y, near, far): does nothing.
void SetVsMatrix(f32 fov, f32 ax, f32 ay, f32 sx, f32 sy, f32 nearz, f32 farz);

// 0 all corners outside one clip plane, 1 crossing the view, 8 inside.
s32 BBoxClipTest(const _PS2_BBOX* bbox);
// out := current (4 x 4) x (p, 1); the clip bits of CalcScreenPos2.
u32 PointClipTest(f32 out[4], const f32 p[3]);
// dst := the axis-aligned box around src transformed by m.
void BBoxTransform(_PS2_BBOX* dst, const Mtx44 m, const _PS2_BBOX* src);
// Placement and clip test: 1 = draw (the model matrix stays pushed), 0 = not drawn.
s32 DrawModelStart(_PS2_MODEL* mdl, s32 clip_flag);
// Draws a model into the primitive lists (NormalPrim, TransPrim): placement
// and clip test, morphs, object matrices, skinning, mesh sets and materials.
// On a packet buffer too short for its next mesh or material the model
// stops there and is marked not drawn (0x40000000).
void DrawModel(_PS2_MODEL* mdl);
// A second drawing, under m into plist, of a model drawn this frame, from
// the display lists its DrawModel stored; 0 (nothing recorded) when the
// model was not drawn this frame.
s32 DrawModelAgain(_PS2_MODEL* mdl, _PRIM_LIST* plist, const Mtx44 m);
// The silhouette of a shadow model drawn this frame, or-ed into the red
// channel through FloorTransPrim with strength min(2 alpha, 255), faded by
// the fog at the model's place; 0 when the model was not drawn this frame.
s32 DrawShadowModel(_PS2_MODEL* mdl, const Mtx44 m, s32 alpha);
