// Wire shapes of the developer overlays, drawn in world space on the
// current world-view matrix with direct graphics calls (NormalPrim).
#pragma once
#include "base/types.h"

// A sphere of `vertical` points a meridian (the half circle from top to
// bottom) and `width` meridians, unit radius; the points follow the header,
// meridian after meridian.
struct _LINE_SPHERE {
  s32 vertical;  // points a meridian: the asked count + 1
  s32 width;     // meridians
  f32 (*pnt)[3]; // vertical x width points
};

// Builds a sphere record in the current heap (null when the counts are not
// positive or there is no room); freed with vq_free.
_LINE_SPHERE* InitLineSphere(s32 _vertical, s32 _width);
// Every meridian as a line strip scaled by scl, then one closed ring per
// latitude index below min(width, vertical), at pos turned by rot (Z, Y, X).
void MakeLineSphere(const _LINE_SPHERE* sphere, const f32 pos[4], const s32 rot[4], u32 color, f32 scl);
// The 12 edges of a box of the given size (half-extents size / 2) at pos
// turned by rot (Z, Y, X), as 24 line vertices.
void MakeLineCube(const f32 pos[4], const s32 rot[4], const f32 size[4], u32 color);
