// The runtime tasks every scene starts beside the script tasks
// (script/scp_debug.cpp): the developers' placement tool and two tasks that
// only wait.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _OBJECT;

// Story flag 3847: the developers' debug switch.
inline constexpr u32 kScpDebugFlag = 3847;

// Once a frame: with no scene change running, the debug switch set and a
// player, runs the editor on the player until debug mode ends.
void scp_debug_ctrl(_TsSys* task);
void scp_system_ctrl(_TsSys* task);
void scp_system_ctrl2(_TsSys* task);
// The placement and event-camera editor (task code). STAND-IN: a trace
// line, then it waits, editing nothing, until debug mode ends (the switch
// cleared, a scene change, no current camera).
void scp_dbg_obj_move(_OBJECT* obj);
