// STAND-INS for the object find and switch operations until their unit is
// built: they answer as the scripts expect, without trace lines (the
// scripts call the finds every frame).
#include "script/scp_find_stubs.h"
#include <cstring>
#include "game/obj.h"
#include "script/scp_chara.h"

_OBJECT* scp_find_object(const char* name) {
  if (!name) return nullptr;
  // The ring holds the newest first: walk it from its oldest end.
  for (_OBJECT* o = ObjectRoot.prev; o != &ObjectRoot; o = o->prev) {
    const auto* tag = static_cast<const chara_list_tag*>(o->scp_tbl);
    if (tag && tag->name && std::strcmp(tag->name, name) == 0) return o;
  }
  return nullptr;
}

_OBJECT* scp_find_object_party(_OBJECT* obj, s32 n) {
  if (!obj || !(obj->stat & OBJ_STAT_LEADER)) return nullptr;
  _OBJECT* o = obj;
  for (s32 i = 0; i <= 3 && o && o != &ObjectRoot; ++i, o = o->prev) {
    if (!(o->stat & OBJ_STAT_PARTY)) return nullptr;
    if (i == n) return o;
  }
  return nullptr;
}

void scp_obj_shadow(_OBJECT* obj, s32 sw) {
  if (!obj) return;
  if (sw)
    obj->stat |= OBJ_STAT_SHADOW;
  else
    obj->stat &= ~u32(OBJ_STAT_SHADOW);
}
