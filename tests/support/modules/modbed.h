// The entry table of the bed test modules: one scene with its own sleep_sub
// and playerBed_func, one taking the library's; the table hands out the
// library's routines and the module's own state.
#pragma once
#include "base/types.h"

struct _TsSys;
struct chara_list_tag;
struct ModBedEntry {
  void (*bed_calc)(const f32 pos[4], s32 cost, s32 mode, s32 keep_place);  // _bed_func_calc
  const chara_list_tag* bed_row;  // the scene's bed row (function playerBed_func)
  void (*revival)();              // scp_init_func_save_stand
  s32 (*friend_pt)(s32 mode, s32 id, s32 value);
  s32* stand_start;
  s32* bed_func_st;
  s32* own_calls;  // what the scene's own routines counted
};
