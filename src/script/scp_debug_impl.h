// What the editor's units share (script/scp_debug.cpp, scp_dbg_pos.cpp,
// scp_dbg_cam.cpp). Not exported.
#pragma once
#include "base/types.h"

struct _OBJECT;

// The script camera's camera type.
inline constexpr u16 kScpDbgScriptCamera = 3;

// Debug mode holds: no scene change, the debug switch set, a current camera.
bool scp_dbg_running();
// 1, doubled while L is held, times 4 while R is held.
f32 scp_dbg_speed(u32 held);
// The flat direction a stick points at, seen from the current camera
// (radians, brought once into -pi..pi); only its direction counts.
f32 scp_dbg_stick_dir(s16 x, s16 y);
// Names the editor's mode in the trace when it changed.
void scp_dbg_mode(const char* mode);

// The camera editor, until the script camera stops being current or debug
// mode ends (script/scp_dbg_cam.cpp).
void scp_dbg_cam_edit();
void scp_dbg_cam_reset();
// The position editor, while debug mode holds and the edited object is out
// of event mode; answers the object edited last, null when it left the ring
// and there is no player to edit instead (script/scp_dbg_pos.cpp).
_OBJECT* scp_dbg_pos_edit(_OBJECT* obj);
// obj when it is in the ring of live objects, else Player1 when that is,
// else null (a script may release the object under edit).
_OBJECT* scp_dbg_live(_OBJECT* obj);
