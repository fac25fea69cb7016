// STAND-INS for the force runtime until it is built, each with a trace line.
#include "force/force_if.h"
#include "base/trace.h"
#include "battle/btl.h"

_EFFECT_PLAY_WORK* force_eff_call(_BTL_CHARA_STATE* bw, s32 null_id, s32 id, s32 type) {
  gh_trace("stub force_eff_call pc %d null %d id %d type %d", bw ? bw->party_id : -1, null_id, id, type);
  return nullptr;
}
