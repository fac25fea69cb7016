// The battle command window (three commands over the member's gauge that
// open the menu's battle pages) and the damage numbers that bounce out of a
// combatant. Main thread, inside the task system. See docs/battle.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"
#include "ui/ruv_main.h"

struct _TsSys;
struct _EASY_SPR;
struct _EASY_FNT;
struct _EASY_SPR_TBL;
struct _EASY_FNT_TBL;

// What the window hands back: `ret` 0 while it runs, 1 a command was chosen
// (the menu's record copied), -1 cancelled or aborted.
struct _BTL_CMD_RET {
  s32 ret;
  ::ruv_ret_work ruv_ret_work;
};

struct _BTL_CMD_WORK {
  f32 pos[4];
  _BTL_CHARA_STATE* state;
  _TsSys* tp;
  _TsSys* cur_tp;
  s32 proc;  // 0 choosing, 1 a menu page open, 2 finished
  f32 alpha_scale;
  s32 ruv;
  s8 csr;  // 0 force, 1 bonbon, 2 item
  s8 id;   // the saved command's slot, -1 none
  _EASY_SPR* spr_ctrl[2];
  _EASY_FNT* fnt_ctrl[3];
  _BTL_CMD_RET* ret;
  ::ruv_ret_work* page;  // the record of the page the window opened
};

inline constexpr s32 BTL_CMD_NUM = 3;
namespace btl_cmd {
inline constexpr s32 FORCE = 0, BONBON = 1, ITEM = 2;
}  // namespace btl_cmd

namespace btl_cmd {
extern _BTL_CMD_RET ret_work;
extern _BTL_CMD_WORK* work;  // the open window, or null
}  // namespace btl_cmd
extern const char* const btl_cmd_tex_name[4];
extern const _EASY_SPR_TBL btl_cmd_spr_tbl[2];
extern const _EASY_FNT_TBL btl_cmd_fnt_tbl[BTL_CMD_NUM];

// Opens the window for state as a child of ts (an open one ends first) and
// answers ret_work, which the caller polls. A window that cannot be made
// answers -1 at once.
_BTL_CMD_RET* battle_command(_BTL_CHARA_STATE* state, _TsSys* ts);
void battle_command_ctrl(_TsSys* tp);
void battle_command_done(_TsSys* tp);
// The saved command's slot of a character id: 0..2 for ids 1..3, 0 for 7,
// -1 for any other (nothing read or written then).
s32 btl_cmd_slot(s32 chara_id);
// The saved command of a slot: outside 0..2 (a damaged save) it counts as 0.
s32 btl_cmd_saved(s32 slot);
// Keeps command csr (0..2) for a slot 0..2; anything else writes nothing.
void btl_cmd_store(s32 slot, s32 csr);

// A damage number.
struct _BTL_NUM_WORK {
  s32 proc;  // 0 showing, 1 vanishing, 2 finished
  f32 alpha_scale;
  s32 no;
  s32 opt;
  s32 count;
  s32 y;
  s32 digit;  // 1..3
  f32 pos2d[4];
  f32 pos3d[4];
  _EASY_SPR* spr_ctrl[3];  // ones, tens, hundreds
};
namespace btl_num_opt {
inline constexpr s32 SHIFT = 0x1, DRAIN = 0x2, FP = 0x4;
}  // namespace btl_num_opt
inline constexpr s32 BTL_NUM_BOUNCE = 20, BTL_NUM_FRAMES = 30;
inline constexpr f32 BTL_NUM_RIGHT = 613.0f;
extern const char* const num_tex_name[11];
extern const _EASY_SPR_TBL btl_num_spr_tbl[3];
extern const s8 btl_num_bounce[BTL_NUM_BOUNCE];

// Pops num up at world position pos, the num_no-th number of one action;
// opt as btl_num_opt (a negative number shows 0).
void battle_num(const f32 pos[4], s32 num, s32 num_no, s32 opt);
void battle_num_ctrl(_TsSys* tp);
void battle_num_done(_TsSys* tp);
// The digits a number shows: ones, tens, hundreds (a thousand and more
// show 9 hundreds, below 0 shows 0); their count 1..3.
s32 btl_num_digits(s32 num, s32 out[3]);

// Back to a fresh machine (tests): no window.
void btl_cmd_test_reset();
