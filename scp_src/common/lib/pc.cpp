// The player's script and the hover-board exit of the scenes that have one.
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kFlagHover = 11;
constexpr s32 kHoverExit = 900, kHoverMessage = 720053, kHoverWait = 5;
// Exit wall 900's attribute as last switched (0 open, 2 while riding).
s32 hover_check = 0;
}  // namespace

namespace {
// Nothing in event mode; else the talk and check search, and when it
// started nothing the field control and the search once more.
void pc_func_body() {
  if (!Player1 || (Player1->stat & OBJ_STAT_EVENT)) return;
  if (scp_pc_check_obj() != 0) return;
  map_ctrl_func();
  scp_pc_check_obj();
}
}  // namespace

SCP_LIB void pc_func(_TsSys*) { pc_func_body(); }

// The library's body, not pc_func: a scene whose pc_func is this routine
// (SCP_PC_FUNC_FLAG) would otherwise call itself for ever.
SCP_LIB void scp_pc_func_flag(_TsSys*) {
  if (func_flag != 0) return;
  pc_func_body();
}

SCP_LIB void pcNull_func(_TsSys*) {
  if (!Player1 || (Player1->stat & OBJ_STAT_EVENT)) return;
  const bool riding = flag_bit(kFlagHover);
  if (riding && scp_map_exit_get() == kHoverExit) {
    scp_event_mode_set(Player1);
    scp_map_exit_clr();
    scp_message(kHoverMessage);
    TsWait(kHoverWait);
    _scp_event_end_ex(Player1, nullptr);
  }
  const s32 atb = riding ? 2 : 0;
  if (atb != hover_check) {
    scp_change_wall_atb(kHoverExit, atb);
    hover_check = atb;
  }
}
