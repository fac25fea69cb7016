// The shadow queue and the projection onto a plane.
#include "engine/vq_sdw.h"
#include <cmath>
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "game/debug_print.h"

// Head of a stack: queue pushes at next, and shadow_casters or DrawShadowReset pops and frees.
_SHADOW_BUF ShadowBuf;
f32 ShadowVector[4] = {0.0f, 1.0f, 0.0f, 0.0f};
f32 ShadowColorScale = 1.0f;

namespace {
u32 g_dropped_frame = ~0u;  // the frame of the last "dropped" line

// The pose is copied now but mdl is kept as a pointer, so the model must outlive the queue entry.
void queue(_PS2_MODEL* mdl, s32 type, f32 alpha, const f32* dir, const f32 pos[3]) {
  auto* s = static_cast<_SHADOW_BUF*>(_vq_malloc(sizeof(_SHADOW_BUF)));
  if (!s) {
    // Limits the message to one per frame, however many shadows are dropped.
    if (g_dropped_frame != FrameCount2) {
      g_dropped_frame = FrameCount2;
      debug_print_addf("DrawMdlShadow: no memory, shadow dropped");
    }
    return;
  }
  std::memcpy(s->pos, pos, 3 * sizeof(f32));
  s->pos[3] = mdl->pos[3];
  std::memcpy(s->rot, mdl->rot, sizeof s->rot);
  std::memcpy(s->scl, mdl->scl, sizeof s->scl);
  // Either bit of SDW_OWN_DIR selects dir, which must then hold four floats.
  std::memcpy(s->dir, (type & SDW_OWN_DIR) && dir ? dir : ShadowVector, sizeof s->dir);
  s->mdl = mdl;
  s->type = type;
  s->color = s32(128.0f * alpha * ShadowColorScale);
  s->next = ShadowBuf.next;
  ShadowBuf.next = s;
}
}  // namespace

void DrawMdlShadow(_PS2_MODEL* mdl, s32 type, f32 alpha, const f32* dir) { queue(mdl, type, alpha, dir, mdl->pos); }

void DrawMdlShadowPos(_PS2_MODEL* mdl, s32 type, f32 alpha, const f32* dir, f32 x, f32 y, f32 z) {
  const f32 pos[3] = {x, y, z};
  queue(mdl, type, alpha, dir, pos);
}

void DrawShadowReset() {
  while (_SHADOW_BUF* s = ShadowBuf.next) {
    ShadowBuf.next = s->next;
    _vq_free(s);
  }
}

s32 sceVu0DropShadowMatrix(Mtx44 m, const f32 light[3], s32 point, f32 p, f32 q, f32 r) {
  const f32 n[3] = {p, q, r};
  const f32 d = p * light[0] + q * light[1] + r * light[2];
  if (point) {
    // With light (0, 4, 0) and plane y = 2 (q = 0.5), the point (1, 3, 0) gives (-1, -1, 0) with w
    // -0.5, which is (2, 2, 0) after the divide.
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = n[j] * light[i] + (i == j ? 1.0f - d : 0.0f);
      m[i][3] = -light[i];
    }
    m[3][0] = p, m[3][1] = q, m[3][2] = r, m[3][3] = -d;
    return 1;
  }
  // A light along the plane never reaches it.
  if (d == 0.0f || !std::isfinite(d)) return 0;
  // With light (0, 1, 0) and q = 0.5, d is 0.5: row 1 becomes 0, 0, 0, 2, so each point lands at y
  // = 2 with x and z unchanged.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = ((i == j ? d : 0.0f) - n[j] * light[i]) / d;
    m[i][3] = light[i] / d;
  }
  m[3][0] = m[3][1] = m[3][2] = 0.0f, m[3][3] = 1.0f;
  return 1;
}
