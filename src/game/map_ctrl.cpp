// The player's control on a map field: called from the player's script
// task whenever the talk search started nothing. It keeps control while the
// player walks, one frame per step.
#include "game/debug_menu.h"
#include "game/map_ctrl.h"
#include "battle/btl_if.h"
#include "engine/frame_stubs.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "ui/scp_msg.h"
#include "script/scp_chapter.h"
#include "script/scp_if.h"

namespace {
// Virtual buttons of pad 0 the loop reads.
constexpr u32 kBtnMenu = MPAD_MENU, kBtnCheck = MPAD_DECIDE2, kBtnHover = MPAD_HOVER, kBtnGps = MPAD_GPS;
constexpr u32 kCnX = 0x400;  // the developer's hover key on the first controller
constexpr s32 kMsgHoverRefused = 720050, kMsgEncountBack = 760020;
constexpr s32 kFlagPlay = 0, kFlagHoverRide = 11, kFlagNoHover = 25, kFlagAltMot = 26, kFlagStand = 31,
              kFlagEncountOff = 35, kFlagAltMot2 = 324, kFlagDevNoMenu = 3847;
constexpr s32 kIdleMot[3] = {187, 116, 185};
constexpr s32 kNoIdleModel = 2015;

// Idle state: the control tick of the last standing call, the standing ticks
// in a row, the next idle motion.
u32 g_idle_tick;
s32 g_idle_count, g_idle_index;

bool in_event(const _OBJECT* o) { return (o->stat & OBJ_STAT_EVENT) != 0; }
bool may_open_menu() { return flag_bit(kFlagPlay) && !GameDebugMenu; }

bool menu_test() {
  return scp_fld_change_time() >= 5 && !get_ruv_ts_run() && (MPadData[0].trg & (kBtnMenu | kBtnGps)) &&
         !flag_bit(kFlagDevNoMenu);
}

// The GPS page when its button is among the pressed ones, else the field
// menu; back when it has closed.
void menu_open() {
  ruv_ret_work* r = (MPadData[0].trg & kBtnGps) ? StartBattleMenu(65, 0) : StartRUV(0);
  while (r && r->ret == 0) TsWait(1);
}

// A message in event mode, then 10 frames.
void event_message(s32 msg) {
  if (Player1) scp_event_mode_set(Player1);
  scp_message(msg);
  _scp_event_end_ex(Player1, 0);
  TsWait(10);
}

void tent() {
  if (!Player1 || !(GameFlag & GAME_FLAG_TENT_REQ)) return;
  GameFlag &= ~GAME_FLAG_TENT_REQ;
  _scp_tent_event(Player1, 0);
}

bool hover_requested() {
  if ((CnData[0].trg & kCnX) && !GameDebugMenu) return true;
  if ((MPadData[0].trg & kBtnHover) && !GameDebugMenu && flag_bit(kFlagPlay))
    return scp_item_check_all("ホバージェット") || scp_item_check_all("ホバーボード");
  if (!(GameFlag & GAME_FLAG_HOVER_REQ)) return false;
  GameFlag &= ~GAME_FLAG_HOVER_REQ;
  return true;
}

bool hover_refused() {
  if (flag_bit(kFlagNoHover)) return true;
  if (const void* row = CurrentFld ? CurrentFld->map_flag : nullptr; row && param_bits_get(row, MAPFLAG_BITS[0]) != 0) return true;
  const s32 k = obj_get_floor_id(Player1);
  const s32 n = k & 0x0FFF;
  return (k & 0xF000) == 0x2000 && (n == 1 || n == 4 || n == 5 || n == 6);
}

void hover() {
  if (!Player1 || !hover_requested()) return;
  if (hover_refused()) {
    event_message(kMsgHoverRefused);
    return;
  }
  scp_hover_sys_se_sw(1);
  scp_hover_ride(0);
  scp_hover_sys_se_sw(0);
}

void link_walk() {
  const s32 mot = Player1->pad_move[3] >= 1.0f ? OBJ_MOTNUM_WALK : OBJ_MOTNUM_RUN;
  if (mot == OBJ_MOTNUM_RUN) Player1->scp_stat |= OBJ_SCP_RUN;
  else Player1->scp_stat &= ~OBJ_SCP_RUN;
  obj_motion_linkf(Player1, mot, 0.0f);
}

bool encount_over() { return flag_bit(kFlagEncountOff) && GameEnv.encount_off == 0; }

// The walk: one frame per step for as long as the player keeps moving.
// False when the player did not move.
bool walk() {
  if (!Player1 || flag_bit(kFlagStand) || !obj_pad_move(Player1, 1)) return false;
  link_walk();
  TsWait(1);
  while (Player1 && !in_event(Player1)) {
    const bool menu = menu_test() && may_open_menu();
    s32 r = 0;
    if (menu) {
      menu_open();
      if (!Player1) break;
      link_walk();
    } else {
      if ((MPadData[0].trg & kBtnCheck) && scp_check_look(Player1, 0)) break;
      r = obj_pad_move(Player1, 1);
      if (r == 0 || scp_map_move_id_get() >= 0 || encount_over()) break;
    }
    if (GameFlag & GAME_FLAG_HOVER_REQ) break;
    if (r == 1) link_walk();
    else if (r == 2) obj_motion_linkf(Player1, OBJ_MOTNUM_STAND, 0.0f);
    if (!move_hit_eve()) encount_func(0);
    TsWait(1);
  }
  if (Player1) obj_motion_linkf(Player1, OBJ_MOTNUM_STAND, 0.0f);
  return true;
}

void idle() {
  if (!Player1 || flag_bit(kFlagHoverRide) || flag_bit(kFlagAltMot) || flag_bit(kFlagAltMot2) ||
      flag_bit(kFlagStand) || Player1->model_id == kNoIdleModel)
    return;
  if (FrameCtrlCount == g_idle_tick + 1) {
    ++g_idle_count;
    if (g_idle_count > kMapIdleTicks && obj_motion_end_check(Player1)) {
      if (g_idle_index < 3) {
        obj_motion_linkf2(Player1, kIdleMot[g_idle_index++], 0.0f);
      } else {
        g_idle_count = g_idle_index = 0;
        obj_motion_linkf(Player1, OBJ_MOTNUM_STAND, 0.0f);
      }
    }
  } else {
    g_idle_count = g_idle_index = 0;
  }
  g_idle_tick = FrameCtrlCount;
}

void stand() {
  if (encount_tile_get()) {
    encount_func(0);
    return;
  }
  idle();
}

void tail() {
  if (encount_over()) {
    flag_bit_clr(kFlagEncountOff);
    event_message(kMsgEncountBack);
  }
  if (Player1 && !in_event(Player1)) scp_map_move_func(Player1);
}
}  // namespace

void map_ctrl_idle_reset() { g_idle_tick = g_idle_count = g_idle_index = 0; }

void map_ctrl_func() {
  if (GameFlag & GAME_FLAG_DEV_CHAPTER) {
    GameFlag &= ~GAME_FLAG_DEV_CHAPTER;
    setting_scp_flag();
  }
  if ((GameFlag & GAME_FLAG_SCENE_CHANGE) || !CurrentFld || !CurrentFld->fld) return;
  for (;;) {
    tent();
    hover();
    if (!(menu_test() && may_open_menu())) break;
    menu_open();
    // A tent or a hover ride chosen in the menu is taken at once.
    if (!(GameFlag & (GAME_FLAG_TENT_REQ | GAME_FLAG_HOVER_REQ))) {
      tail();
      return;
    }
  }
  if (!walk()) stand();
  tail();
}
