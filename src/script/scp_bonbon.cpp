// The scripts' hold on the bonbon beside a party character: its work is the
// owner's `user`, made by the bonbon object module. An object without it,
// or a part outside 0..7, leaves everything as it is.
#include <cstring>
#include "game/obj.h"
#include "game/pc_param.h"
#include "script/scp_battle.h"

namespace {
_FLD_BONBON_WORK* work_of(_OBJECT* obj) { return obj ? static_cast<_FLD_BONBON_WORK*>(obj->user) : nullptr; }
bool part_ok(s32 n) { return n >= 0 && n < kBonbonMax; }
}  // namespace

void scp_bonbon_switch(_OBJECT* obj, s32 sw) {
  if (_FLD_BONBON_WORK* w = work_of(obj)) w->flag = sw ? (w->flag | 1) : (w->flag & ~1);
}

void scp_bonbon_get_null(_OBJECT* obj, s32 n, f32 out[4]) {
  _FLD_BONBON_WORK* w = work_of(obj);
  if (w && out && part_ok(n)) std::memcpy(out, w->bon_mot_pos[n], sizeof w->bon_mot_pos[n]);
}

void scp_bonbon_set_pos(_OBJECT* obj, s32 n, const f32 pos[4]) {
  _FLD_BONBON_WORK* w = work_of(obj);
  if (w && pos && part_ok(n)) std::memcpy(w->bon_pos[n], pos, sizeof w->bon_pos[n]);
}

f32 scp_bonbon_get_scale(_OBJECT* obj) {
  _FLD_BONBON_WORK* w = work_of(obj);
  return w && w->param ? pc_param_bonbon_scale(w->param, 0) : 1.0f;
}
