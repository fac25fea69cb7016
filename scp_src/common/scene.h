// What every scene module includes: the exported headers of the script
// interface, the module globals and the shared scene library that the plug-in
// build merges into each module (scp_src/common/lib/), and the template
// pieces. See docs/modules.md and docs/scripts.md.
#pragma once
#include "base/types.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/obj.h"
#include "script/scp_chara.h"
#include "script/scp_if.h"
#include "script/scp_find.h"
#include "script/scp_look.h"
#include "script/scp_place.h"
#include "script/scp_walk.h"

// A definition of the shared library: weak, so that a scene's own definition
// of the same name replaces it when the module is linked.
#define SCP_LIB __attribute__((weak))

// ---- Module globals: one set per module, fresh at every load ----
// 0 before the scene's set-up and after done_func; 1 entered from a loaded
// save; 2 a normal entry.
extern s32 init_func_flag;
// State shared between a module's own scripts; 0 idle.
extern s32 func_flag;
// Pet-message state (sib_petmsg starts as 1).
extern s32 sib_petmsg, sib_petflag, scp_skip_pet_dashiire_msg;
// Revival state of the save stand.
extern s32 stand_start, zenmetsu_tiryoudai, zenmetsu_genYokin;

// ---- Scene entry points and script functions of the library ----
// The standard done_func: init_func_flag 0, story flag 13 cleared, and the
// five carried flags (each set source sets its target; nothing is cleared).
// scp_done_func is the same body.
void done_func(_TsSys* task = nullptr);
void scp_done_func();
// One body under many names: when requested (the object in event mode), the
// talk ends at once.
void npc1_func(_TsSys* task);
void npc2_func(_TsSys* task);
void npc3_func(_TsSys* task);
void npc4_func(_TsSys* task);
void npc5_func(_TsSys* task);
void npc6_func(_TsSys* task);
void npc7_func(_TsSys* task);
void npc8_func(_TsSys* task);
void null3_func(_TsSys* task);
// Starts a walk along n points once: nothing before the scene's set-up
// (init_func_flag 0) or when *done is set; else *done = 1, the object placed
// at the first point with its facing (normal entry) or turned towards it (a
// loaded save), and the walk started (scp_obj_move_atb, flag 3).
void scp_obj_move_npos(_OBJECT* obj, s32 n, f32 (*pos)[4], s32 a, f32 speed, s32 b, s32* done);
// The set-up of the dolphin-ride and pod-gate scenes. The scenes that have
// them define their own; the library's defaults only add a development line.
void scp_init_func_iruka();
void scp_init_func_podgate2();

// ---- Template pieces ----
// The module's entry function (the first function of its code): returns the
// address of its entry table.
#define SCP_DLL_ENTRY(table) \
  extern "C" const decltype(table)* _DLL_ENTRY() { return &table; }
