// The runtime tasks every scene starts beside the script tasks
// (script/scp_debug.cpp): the developers' placement tool and two tasks that
// only wait. The tool's two editors are script/scp_dbg_pos.cpp (field
// objects) and script/scp_dbg_cam.cpp (the event camera and its track).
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
// The placement and event-camera editor (task code, pad 0's raw record).
// Runs while no scene change runs, the debug switch is set and a camera is
// current: the camera editor while the script camera is current, else the
// position editor on obj (then on the objects it steps to). An edited
// object that leaves the ring is replaced by Player1; with neither the
// editor returns. Returns when debug mode ends.
void scp_dbg_obj_move(_OBJECT* obj);

// For tests: the editor's kept values and marker spin as at start-up.
void scp_dbg_test_reset();
