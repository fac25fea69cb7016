// Program start-up: the entry on the main game thread and the two start-up
// stages; the start-up warning screen.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _U_TEX_ENTRY;
struct _EASY_SPR;

extern char g_cur_fld[128];  // the field named by the developer start file
// When set (gamehost --scene), the start-up's first change goes to the scene
// "scp_src/" + this name in place of the standard first scene.
extern const char* game_first_scene;
// Whether the start takes a scene name (given or saved): one the scene change
// takes, printable, with no empty or trailing part of a path (a folder is no
// scene).
bool game_scene_name_ok(const char* scene);
// game_scene_name_ok of the scene a name given for the first scene makes,
// "scp_src/" + name.
bool game_first_scene_ok(const char* name);
// When 0..7 (gamehost --load-slot), the start-up enters the saved game of
// that flash-memory slot in place of the first scene; -1: none.
extern s32 game_first_slot;
// Reads `slot` through the save-record service's load machine and asks for
// the scene change into the loaded game, as a load from the menu does; a
// slot that is missing, of another size, unreadable or whose saved field
// names no scene ends the run with a line on standard error and exit code 1.
// So does a game nobody can play: a party without a valid leader, or a saved
// scene that has no module on the disc.
// On the main game thread after InitSystem.
void game_start_saved(s32 slot);
// Ends the run as game_start_saved does when the slot has no file at all:
// called before the flash memory is set up, so that a refused start makes
// no folder in it.
void game_saved_slot_check(s32 slot);

// The program's entry on the main game thread: start-up, the first scene
// request, then the main loop.
void game_entry();
void InitSystem();
// Second stage: called by every scene change, works the first time only.
// Yields while it waits: call it from a task's control function.
void InitSystemWX();
// 1 once the second stage has finished (sound system, sound-name table,
// messages): what needs those waits for it.
extern s32 InitSystemWXEnd;
// The field name of the developer start file's text: up to the first CR, LF
// or the end of the data, bounded by the name's size. Returns its length.
s32 start_fld_name(const char* data, s32 size, char* out, s32 out_size);

struct StrapWork {
  f32 level;        // brightness 0..1
  _EASY_SPR* spr[3];  // picture a, picture b, backdrop
  s32 state;
  s32* done;
  void* pack;
  s32 count;        // frames shown
  _U_TEX_ENTRY* tex[2];  // the two pictures
};
// The start-up warning screen: a task in control group 0 that sets *done
// to 1 when it has faded out. Not part of the standard start-up.
StrapWork* StartStrapWarning(s32* done);
// The warning screen once a run: the first call starts it, every later one
// does nothing and gives null. Its state lives here, not in the caller: a
// scene module is read again at each entry (its statics start over) and may
// be unloaded while the screen still runs.
StrapWork* StartStrapWarningOnce();
// Set by game_entry when the run is the developer start (the map viewer on
// "system/start_fld.txt", no scene or slot chosen): only then does
// StartStrapWarningOnce show the screen.
extern bool g_strap_at_start;
// That screen's state: 0 not started yet (2 in a run that shows none), 1 on screen, 2 gone.
s32 StrapWarningOnceState();
void strap_ctrl(_TsSys* task);
void strap_done(_TsSys* task);
