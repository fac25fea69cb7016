// The debug viewer's file browsers (maps, effect packs, character models)
// and its model viewer program. Each opener returns 1 while its browser is
// open or was just opened, 0 once after it has closed, and 0 when the
// folder cannot be listed.
#pragma once
#include "engine/s_system.h"
#include "base/types.h"
#include "game/cam.h"
#include "game/viewer.h"

struct _DBG_SELECT;
struct _PS2_MODEL;
struct _PS2_MOTION;
struct _OBJECT;

// Browser menu ids and their place.
inline constexpr s32 kViewerBrowseId = 50;       // maps and effect packs
inline constexpr s32 kViewerCharaBrowseId = 51;  // character models
inline constexpr s32 kViewerBrowseX = 32, kViewerBrowseY = 52;

// jump 1: a chosen map jumps to its own scene when its module exists.
s32 viewer_map_select(s32 jump);
s32 viewer_effect_select();
// Clears the viewer character list when it opens the browser.
s32 viewer_chara_select();

// The browsers' item action (any newly pressed button on an entry).
void action_debug_file_select(_DBG_SELECT* tp);
// Draws the viewer character list (the child browsers' function).
void dbg_chara_select_func(_DBG_SELECT* tp);
// Loads a chosen ".mdl": as a viewer character when the list has entries
// or characters enter the field, else into the model viewer.
void viewer_model_load(const char* path);
// The turn (a 16-bit angle) of a battle viewer position's heading in radians.
s32 viewer_angle_of(f32 rad);

// The model viewer: loads g_cur_gmo and shows it in a field object of id
// 0x7FFF; without `add` the earlier viewer objects go first.
inline constexpr s32 kViewerObjId = 0x7FFF;
void gmo_change(s32 add);

// The model viewer program: a cell of control head 27 (ended with the map)
// drawn from head 43.
inline constexpr s32 kViewerPrgHead = PRG_CTRL0_DEST + 3, kViewerPrgDrawHead = PRG_DRAW0_DEST + 2;
struct _VIEWER_PRG {
  _PRG_ENTRY cell;
  _PS2_MODEL* mdl;   // the loaded model
  _PS2_MOTION* mot;  // its motion, or null
  _OBJECT* obj;      // the object showing it
  f32 frame;         // current motion frame
  char fname[kViewerPathSize];
  _CAMERA cam;
};
void viewer_prg_ctrl(void* prg, _PRG_CELL* node);
void viewer_prg_draw(void* prg, _PRG_CELL* node);
void viewer_prg_done(void* prg);
