// Drop shadows on the floor: a per-frame queue of casters besides the field
// objects, flattened onto the floor into a mask in the red channel and laid
// over the screen once per frame.
#pragma once
#include "base/types.h"
#include "sdk/mtx.h"

struct _PS2_MODEL;

// Shadow type bits.
enum : s32 {
  SDW_MODEL_FLAG = 0x4,     // handed on to the model drawing (no effect there)
  SDW_NODE = 0x8,           // with SDW_FLOOR: the floor under node `shadow`
  SDW_NODE0 = 0x10,         // with SDW_FLOOR: the floor under node 0
  SDW_NO_FOLLOW = 0x20,     // field object that does not follow the floor height
  SDW_MAP_LIGHT = 0x40,     // field object: the map's first directional light
  SDW_POINT = 0x80,         // the light vector is a light position
  SDW_OWN_DIR = 0xC0,       // queued shadow: the caller's light vector
  SDW_FLOOR = 0x100,        // onto the floor triangle under the caster
};

// A queued shadow (80 bytes on the original; host pointers here).
struct _SHADOW_BUF {
  f32 pos[4];
  s32 rot[4];
  f32 scl[4];
  f32 dir[4];
  _PS2_MODEL* mdl;
  s32 type;
  s32 color;
  _SHADOW_BUF* next;
};

extern _SHADOW_BUF ShadowBuf;  // `next`: the newest queued shadow
extern f32 ShadowVector[4];    // default light: (0, 1, 0, 0), straight down
extern f32 ShadowColorScale;   // mask intensity factor, 1.0

// Queue a shadow of `mdl` at its own position (or at x, y, z), with its
// rotation and scale; intensity trunc(128 x alpha x ShadowColorScale). `dir`
// is read with type 0x40 or 0x80 (a null one means ShadowVector). When the
// current heap has no room the shadow is dropped with a development line.
void DrawMdlShadow(_PS2_MODEL* mdl, s32 type, f32 alpha, const f32* dir);
void DrawMdlShadowPos(_PS2_MODEL* mdl, s32 type, f32 alpha, const f32* dir, f32 x, f32 y, f32 z);
// Frees every queued shadow without drawing.
void DrawShadowReset();

// The matrix that flattens points onto the plane p x + q y + r z = 1: along
// the direction `light` (point 0) or from the light position `light`
// (homogeneous result). 0, and m untouched, for a parallel light along the
// plane (p lx + q ly + r lz = 0); 1 otherwise.
s32 sceVu0DropShadowMatrix(Mtx44 m, const f32 light[3], s32 point, f32 p, f32 q, f32 r);

struct _OBJECT;
struct _PRIM_LIST;

// One caster flattened onto the floor under it (and mirrored on mirror
// floors); 1 when the model qualified (set up, not hidden or culled, drawn
// this frame), 0 otherwise.
s32 obj_shadow_sub(_OBJECT* obj, _PS2_MODEL* mdl, s32 type, s32 color, const f32 dir[4]);
// The frame's shadow pass into FloorTransPrim: the red channel saved, the
// casters of the object ring and of the queue into it as a mask, the mask
// copied, the red channel put back and the mask laid over the screen as
// black. Empties the queue.
void DrawShadowAll();
void obj_flat_shadow_draw2();
// The full-screen passes: the red channel to 0; back from the saved copy
// tex (640 x 480, 8-bit); the mask tex laid over as black with it as alpha.
void ClearStencil(_PRIM_LIST* plist, u32 z);
void RestoreStencil(_PRIM_LIST* plist, void* tex, u32 z);
void DrawShadowTex(_PRIM_LIST* plist, void* tex);
