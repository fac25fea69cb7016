// Scene modules and the scene change (docs/scenes.md).
//
// Every place of the game is a scene module "dll/<name>.dll" whose entry
// table gives read_main (declare and read the scene's data) and main_ctrl
// (the scene's main task). The loaded modules are kept in a circular list of
// records; a scene change is a task that fades out, tears the old scene
// down, brings the new one up in a fixed order and fades back in.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _DLL_HANDLE;
struct _OBJECT;

struct _MAIN_FUNC_INFO {
  _MAIN_FUNC_INFO* next;
  _MAIN_FUNC_INFO* prev;
  char name[32];
  _DLL_HANDLE* dll;
  s32 proc;  // 0 while read and linked, 1 once ready
  _TsSys* tp;
};

// What a scene module's _DLL_ENTRY returns. The table is compiled into the
// module, so its words are native pointers.
struct _MAIN_FUNC_ENTRY {
  void (*read_main)();
  void (*main_ctrl)(_TsSys* task);
};

// A scene-change request: the work of the change task.
struct _MAIN_FUNC_REQUEST {
  char name[32];
  s32 mode, time, time2, free;
};

// Mode bits of a scene change.
enum : s32 {
  MAIN_FUNC_FADE_IN = 0x1,     // fade in over time2 frames at the end
  MAIN_FUNC_FADE_OUT = 0x2,    // fade out over time frames at the start
  MAIN_FUNC_FADE_WAIT = 0x4,   // wait for the fade-in before the change ends
  MAIN_FUNC_CROSS_FADE = 0x8,  // hold the old picture and fade it out over time2
};

inline constexpr s32 kMainFuncNameSize = 32;
// The scene that runs when a module file is missing or a name is refused
// (the map viewer).
inline constexpr const char* kMainFuncFallback = "scene268";
// The first scene of the standard start: it has no module, so the fallback
// runs (quietly: that is how the start is meant to go).
inline constexpr const char* kMainFuncStartScene = "m_null";
// No scene change is shorter than this, on the OS clock.
inline constexpr f32 kMainFuncMinMs = 666.667f;
inline constexpr s32 kObjReleaseMax = 50;

extern _MAIN_FUNC_INFO main_func_root;  // list head; next is the newest record
extern _MAIN_FUNC_INFO* CurrentMainFunc;
extern _MAIN_FUNC_INFO* InitializeFunc;
extern s32 cantnt_Alloc;  // -1 while a preload runs a module's read_main
extern _OBJECT* obj_release_tbl[kObjReleaseMax];
// MainFuncInitFlag is with the run-time state words in game/game_env.h.
// The scene-module list empty and no current scene, as at process start:
// for a test that starts after others in the same process, when the records
// lay in game memory that has been mapped anew.
void main_func_test_reset();

// Copies a scene name into a 32-byte field. A name that does not fit with its
// terminator, climbs out of its folder ("..") or is absolute is refused: the
// fallback scene is copied instead and a development line is added. Returns
// 1 when the name was taken.
s32 main_func_name_set(char* dst, const char* name);
// Whether main_func_name_set would take the name.
bool main_func_name_ok(const char* name);

_TsSys* main_func_change2(const char* name, s32 mode, s32 time, s32 time2, s32 free);
void main_func_change2_ctrl(_TsSys* task);  // the change task main_func_change2 starts
void main_func_change(const char* name, s32 mode, s32 time, s32 time2, s32 free);  // yields: tasks only
_MAIN_FUNC_INFO* main_func_dll_read(const char* name, s32 _new);
_MAIN_FUNC_INFO* main_func_dll_find(const char* name);
// A change enters a scene whose module is missing: the fallback runs in its
// place, which is said (a development line), unless that is meant: the
// standard start's first scene has no module, and the map viewer's fields
// are scenes of their own name that need none (a change from the viewer
// runs the viewer again).
void main_func_say_fallback(const _MAIN_FUNC_INFO* info);
void main_func_dll_read_ctrl(_TsSys* task);
void _main_func_dll_read(_MAIN_FUNC_INFO* info);  // yields: tasks only
void main_func_dll_clean(s32 free);
// The entry table of a linked record, null while it is not ready.
const _MAIN_FUNC_ENTRY* main_func_entry(const _MAIN_FUNC_INFO* info);

void obj_delay_free_set(_OBJECT* obj);
void obj_delay_free();
