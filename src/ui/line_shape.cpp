/*
 * Builds unit-sphere point tables and draws spheres and boxes as GX line primitives. Each draw
 * first checks that the work packet can take all its vertices, then line_begin opens a display
 * list under the placed matrix, the vertices are sent one by one, and EndDisplayList2 files the
 * list on NormalPrim. The room check has to come before line_begin, because nothing after it can
 * back out. A shape that does not fit is dropped whole and without a report.
 */
#include "ui/line_shape.h"
#include <algorithm>
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "sdk/gx.h"

namespace {
constexpr auto kFmt = GXVtxFmt(kPrimVtxFmt);
constexpr s32 kVertexBytes = 12 + 4;
constexpr s32 kStateBytes = 512;  // matrix, state and begin commands, with room to spare

// Position f32 x, y, z and an RGBA8 colour, on the world-view matrix moved
// to pos and turned by rot.
void line_begin(const f32 pos[4], const s32 rot[4]) {
  // The placement is built on a pushed matrix, so the caller's current matrix is unchanged
  // afterwards; only m carries it on.
  PushMatrix();
  SetCurMatrix(WorldViewMatrix);
  Translate(pos);
  RotateXYZ(rot);
  Mtx44 m;
  GetCurMatrix(m);
  PopMatrix();
  BeginDisplayList2();
  prim_line_state(m);
}

void vertex(f32 x, f32 y, f32 z, u32 color) {
  GXPosition3f32(x, y, z);
  GXColor1u32(color);
}

// Signed arithmetic lets the remainder go below zero when less than kStateBytes is left, which
// refuses the shape; unsigned it would wrap to a huge room.
bool room_for(s64 vertices) { return s64(GetWorkPktLeft()) - kStateBytes >= vertices * kVertexBytes; }
}  // namespace

_LINE_SPHERE* InitLineSphere(s32 _vertical, s32 _width) {
  // 16-bit vertex counts bound a strip and a ring.
  if (_vertical <= 0 || _width <= 0 || _vertical >= 0xFFFF || _width >= 0xFFFF) return nullptr;
  // Counted in 64 bits, since two counts near 65534 would overflow 32 bits before the size check.
  const u64 points = u64(_vertical + 1) * u64(_width);
  const u64 bytes = sizeof(_LINE_SPHERE) + points * sizeof(f32[3]);
  if (bytes > 0x7FFFFFFF) return nullptr;
  auto* s = static_cast<_LINE_SPHERE*>(_vq_malloc(u32(bytes)));
  if (!s) return nullptr;
  s->vertical = _vertical + 1;
  s->width = _width;
  // The points share the header's block, so one free releases both.
  s->pnt = reinterpret_cast<f32(*)[3]>(s + 1);
  for (s32 j = 0; j < _width; ++j) {
    // With _width 8 the step is 8191 and the last meridian stands at 57337: the full turn is not
    // stored again, so rings are closed by index when drawn.
    const s32 b = j * (65535 / _width);
    for (s32 i = 0; i <= _vertical; ++i) {
      // Both ends are stored, hence _vertical + 1 points: with _vertical 4, a runs 0, 8191 ..
      // 32764.
      const s32 a = i * (32767 / _vertical);
      const f32 x = vq_sin(a), y = vq_cos(a);
      f32* p = s->pnt[j * s->vertical + i];
      p[0] = x * vq_cos(b);
      p[1] = y;
      p[2] = x * vq_sin(b);
    }
  }
  return s;
}

void MakeLineSphere(const _LINE_SPHERE* sphere, const f32 pos[4], const s32 rot[4], u32 color, f32 scl) {
  if (!sphere || sphere->vertical <= 0 || sphere->width <= 0) return;
  const s32 rings = std::min(sphere->width, sphere->vertical);
  // 5 points on 8 meridians need 40 strip vertices and 5 rings of 9, 85 in all.
  if (!room_for(s64(sphere->vertical) * sphere->width + s64(rings) * (sphere->width + 1))) return;
  line_begin(pos, rot);
  for (s32 j = 0; j < sphere->width; ++j) {
    GXBegin(GX_LINESTRIP, kFmt, u16(sphere->vertical));
    for (s32 i = 0; i < sphere->vertical; ++i) {
      const f32* p = sphere->pnt[j * sphere->vertical + i];
      vertex(p[0] * scl, p[1] * scl, p[2] * scl, color);
    }
  }
  for (s32 i = 0; i < rings; ++i) {
    GXBegin(GX_LINESTRIP, kFmt, u16(sphere->width + 1));
    for (s32 j = 0; j <= sphere->width; ++j) {
      // The modulo brings j == width back to meridian 0, which closes the ring.
      const f32* p = sphere->pnt[(j % sphere->width) * sphere->vertical + i];
      vertex(p[0] * scl, p[1] * scl, p[2] * scl, color);
    }
  }
  EndDisplayList2(NormalPrim, 0);
}

void MakeLineCube(const f32 pos[4], const s32 rot[4], const f32 size[4], u32 color) {
  if (!room_for(24)) return;
  const f32 h[3] = {size[0] * 0.5f, size[1] * 0.5f, size[2] * 0.5f};
  // Corner k has x, y, z at +h where bits 0, 1, 2 of k are set.
  auto corner = [&](s32 k) { vertex(k & 1 ? h[0] : -h[0], k & 2 ? h[1] : -h[1], k & 4 ? h[2] : -h[2], color); };
  line_begin(pos, rot);
  GXBegin(GX_LINES, kFmt, 24);
  // An edge joins two corners that differ in one bit and is taken only from the corner where that
  // bit is clear: 8 * 3 / 2 = 12 edges, matching the 24 vertices announced to GXBegin.
  for (s32 k = 0; k < 8; ++k)
    for (s32 bit = 1; bit < 8; bit <<= 1)
      if (!(k & bit)) corner(k), corner(k | bit);
  EndDisplayList2(NormalPrim, 0);
}
