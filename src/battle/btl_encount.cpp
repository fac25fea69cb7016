// The random-encounter switch of the saved game.
#include "battle/btl_if.h"
#include "game/game_env.h"

void encounut_off() { GameEnv.flag |= 1u; }
void encounut_on() { GameEnv.flag &= ~1u; }
