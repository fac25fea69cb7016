// What the controller read needs of other parts of the game.
#pragma once
#include "engine/frame_stubs.h"
#include "platform/jx_home.h"
