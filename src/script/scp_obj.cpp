// Placement and alpha of an object or of the party. The fades wait for their
// own unit.
#include "script/scp_obj.h"
#include <algorithm>
#include "base/dev_line.h"
#include "base/trace.h"
#include "game/obj.h"

namespace {
constexpr s32 kPartyAtOnce = 2;

// The leader, then its followers (created after it: towards prev).
template <class F>
void party_each(bool with_leader, F f) {
  if (!Player1 || !(Player1->stat & OBJ_STAT_LEADER)) return;
  if (with_leader) f(Player1);
  for (_OBJECT* o = Player1->prev; o != &ObjectRoot && (o->stat & OBJ_STAT_PARTY); o = o->prev) f(o);
}
}  // namespace

void scp_obj_posi(_OBJECT* obj, s32 rot, f32 x, f32 y, f32 z) {
  if (!obj) {
    gh_dev_line("scp_obj_posi: no object");
    return;
  }
  obj->pos[0] = x;
  obj->pos[1] = y;
  obj->pos[2] = z;
  obj->rot[1] = rot;
}

void scp_obj_set_alpha(_OBJECT* obj, s32 type, f32 value) {
  if (type != kPartyAtOnce) {
    gh_trace("stub scp_obj_set_alpha %d %d %.2f", obj ? obj->id : -1, type, double(value));
    return;
  }
  const f32 a = value > 0.0f ? std::min(value, 1.0f) : 0.0f;  // NaN reads as 0
  party_each(obj == nullptr, [a](_OBJECT* o) { o->color[3] = a; });
}
