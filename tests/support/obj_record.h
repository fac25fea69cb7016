// A field object made by hand for the drawing tests and benchmarks: a
// visible record at pos with a model, full colour and scale, the default
// outline colour and no floor triangle, linked into the ring as the newest
// object.
#pragma once
#include "game/obj.h"

namespace gh_test {
inline _OBJECT* obj_record(_OBJECT* o, f32 x, f32 y, f32 z, u32 stat, _PS2_MODEL* mdl) {
  *o = _OBJECT{};
  o->pos[0] = x;
  o->pos[1] = y;
  o->pos[2] = z;
  o->pos[3] = 1.0f;
  for (int i = 0; i < 4; ++i) o->scale[i] = o->color[i] = 1.0f;
  o->outline_col = 0x161605FF;
  o->atb_index = -1;
  o->stat = OBJ_STAT_VISIBLE | stat;
  o->mdl = mdl;
  o->next = ObjectRoot.next;
  o->prev = &ObjectRoot;
  ObjectRoot.next->prev = o;
  ObjectRoot.next = o;
  return o;
}
}  // namespace gh_test
