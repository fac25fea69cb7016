// The head node of the party's character placed as the drawing leaves it:
// its world matrix a translation to 10 units above the object's feet (y
// grows downwards). For tests and benchmarks that pose without drawing.
#pragma once
#include <cstring>
#include "engine/vq_gs_mdl.h"
#include "game/obj.h"

inline void scp_place_head_node(_OBJECT* o) {
  const s32 id = GetModelObjID(o->mdl, "Frame_turn2");
  if (id < 0) return;
  f32(&m)[4][4] = o->mdl->root_obj[id].lw_mtx;
  std::memset(m, 0, sizeof m);
  for (int i = 0; i < 4; ++i) m[i][i] = 1.0f;
  m[0][3] = o->pos[0];
  m[1][3] = o->pos[1] - 10.0f;
  m[2][3] = o->pos[2];
}
