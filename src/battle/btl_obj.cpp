// The battle objects' control hook, run once a frame by the game update
// while a battle is set up: the party side's energy. (The motion frames of
// the objects join it with the battle objects' motion player.)
#include "battle/btl_if.h"
#include "battle/btl_sys.h"
#include "game/game_env.h"

void btl_obj_ctrl_update() {
  if (!MainFuncInitFlag || !bsys.init) return;
  battle_pc_energy_update();
}
