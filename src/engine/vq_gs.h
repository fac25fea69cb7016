// Model drawing state that other units read and write: the sort key of the
// model being drawn, the camera matrices derived from the world-to-view
// matrix, and the fog every material records. The model drawing routines
// themselves join this unit later.
#pragma once
#include "engine/types.h"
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
