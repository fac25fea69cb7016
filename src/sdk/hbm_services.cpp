// What the home menu borrows from the game it runs over (pack lookup, the 2D
// vertex format, the label font): set once by the game at start-up.
#include "sdk/hbm.h"

namespace {
HBMGameServices g_game;
}  // namespace

void HBMSetGameServices(const HBMGameServices& services) { g_game = services; }
const HBMGameServices& hbm_game_services() { return g_game; }
