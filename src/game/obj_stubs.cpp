// STAND-IN for the object drawing until it is built: of the draw pass only
// the field and its player lights (step 5); no object is drawn.
#include "engine/vq_fld_run.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"

void obj_draw_update() {
  if ((GameFlag & GAME_FLAG_MOVIE) || !MainFuncInitFlag) return;
  if (_FLD_ENV* f = obj_active_field(&_FLD_SLOT::draw)) {
    fld_draw(f);
    fld_set_player_light(f);
  }
}
