// STAND-INS for the room-name display until its unit lands
// (script/scp_camera_stubs.cpp). The message window's advance check is
// ui/n_message.h's.
#pragma once
#include "base/types.h"
#include "ui/n_message.h"

