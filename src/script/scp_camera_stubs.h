// STAND-INS for the message window's advance check and the room-name
// display, until their units land (script/scp_camera_stubs.cpp).
#pragma once
#include "base/types.h"

// 1 when the message-advance input is present this frame (virtual pad 0:
// newly pressed 0x8 or 0x10, or held 0x2200), else 0.
s32 MessageSendTrgCheck();
