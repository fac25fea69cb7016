// STAND-IN for the field-object passes until the object units are built:
// of the control pass only the field's frame (step 3), of the draw pass only
// the field and its player lights (step 5); no object moves or is drawn.
#include "engine/vq_fld_run.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"

namespace {
constexpr s32 kSlotInstalled = 2;

// The current field when its slot is installed and the given switch is on.
_FLD_ENV* active_field(s32 _FLD_SLOT::*sw) {
  _FLD_SLOT* slot = CurrentFld;
  if (!slot || slot->proc != kSlotInstalled || !(slot->*sw)) return nullptr;
  return slot->fld;
}
}  // namespace

void obj_ctrl_update() {
  if ((GameFlag & GAME_FLAG_MOVIE) || !MainFuncInitFlag) return;
  if (_FLD_ENV* f = active_field(&_FLD_SLOT::ctrl)) fld_update(f);
}

void obj_draw_update() {
  if ((GameFlag & GAME_FLAG_MOVIE) || !MainFuncInitFlag) return;
  if (_FLD_ENV* f = active_field(&_FLD_SLOT::draw)) {
    fld_draw(f);
    fld_set_player_light(f);
  }
}
