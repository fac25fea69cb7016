// STAND-INS of the force runtime until the choreographies with steps of
// their own are built: their rows of the force table run this one, with a
// trace line.
#include "base/trace.h"
#include "force/eff_func.h"
#include "game/p_param_rows.h"

void force_stand_in(_FORCE_WORK* w) {
  gh_trace("force %d stand-in", w->t->force ? s32(w->t->force->id) : -1);
  force_apply_once(w);
}
