// STAND-IN for the battle's enemy cursor steps until battle is built:
// target_select answers from the target lists (battle_ene_enum) and the
// cursor, and leaves a trace line; an enemy is named by its slot.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"

namespace {
// "x y z" of an enemy's slot, or "-1".
struct SlotName {
  char s[40];
  explicit SlotName(const _BATTLE_OBJECT* o) {
    if (o) std::snprintf(s, sizeof s, "%d %d %d", o->x, o->y, o->z);
    else std::snprintf(s, sizeof s, "-1");
  }
};
}  // namespace

// Left and right step through the enemy list, up stays; down answers 2
// (no enemy lower down in this stand-in).
s32 target_select(s32) {
  const u32 trg = MPadData[0].trg;
  _BATTLE_OBJECT* cur = GetTargetCur();
  s32 r = 0;
  if (trg & 0x2200) {
    r = 2;
  } else if ((trg & 0xcc00) && btl_obj_enum_c > 0) {
    s32 k = 0;
    for (s32 i = 0; i < btl_obj_enum_c; ++i)
      if (btl_obj_enum[i] == cur) k = i;
    k = (k + ((trg & 0x4400) ? btl_obj_enum_c - 1 : 1)) % btl_obj_enum_c;
    cur = btl_obj_enum[k];
    SetTargetCur(cur, -1);
    PlaySe(0, 106);
    r = 1;
  }
  if (r) gh_trace("target_select %d ene %s", r, SlotName(cur).s);
  return r;
}
