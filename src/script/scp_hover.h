// The start-of-scene system event and the hover board.
//
// The system event shows the room name and the status display and, after an
// elevator exit, runs the party's arrival. The hover board is a ride the
// whole party steps on: each rider (a party member without scp_stat 0x20,
// in chain order from Player1) stands on a board effect, moves faster, and
// the board hums while the player moves. Riding is story flag 11 (saved);
// the boards, the hum and the scp_stat bits are rebuilt by init_hover in
// every scene; a board ends itself once flag 11 is clear.
//
// Trace lines: "system event", "hover on SHOW", "hover off SHOW", "hover
// boards N", "hover dropped", "hover hum paused FADE", "hover hum resumed
// FADE" (FADE in frames), "hover hum stop", "hover motion ID N".
//
// Task code where noted (the show waits frames; outside a task nothing
// waits).
#pragma once
#include "base/types.h"

struct _OBJECT;
struct _EFFECT_PLAY_WORK;

// Story flags: the party rides; arrival through an elevator; skip that once.
inline constexpr u32 kFlagHoverRide = 11;
inline constexpr u32 kFlagElevatorArrive = 7;
inline constexpr u32 kFlagElevatorSkip = 8;

// One row per board: plain, and with the hover jet held.
struct HOVER_TBL {
  s32 eff_on, eff_board, eff_off;  // effect entries of the common pack
  s32 se_on, se_hum, se_off;
  f32 speed;
};
extern const HOVER_TBL hover_tbl[2];
inline constexpr f32 kHoverWalkSpeed = 3.24f;
inline constexpr f32 kHoverShift = -2.8692f;  // draw shift y per unit of the board's x scale
inline constexpr s32 kMotHoverOn = 169, kMotHoverOff = 170, kMotHoverStand = 101;

extern s32 hover_se;       // the running hum, -1 none
extern s32 hover_se_proc;  // 1 while the hum is audible
extern s32 scp_hover_sys_se_sw_flag;  // while set, getting off plays its sound

// Every module's main_ctrl calls it once the scene is set up (task code:
// blocks while an elevator exit runs).
void scp_start_system_event();
// Scene start: drops the ride on a map that forbids it, else puts a riding
// party back on its boards without the show (one frame).
void init_hover();
// Gets on when not riding, off when riding, with the show (task code). The
// word is unread.
void scp_hover_ride(s32 = 0);
// Outside a running scene's task code: only flag 11 cleared, walking speed
// and no draw shift at once, nothing played. Else as scp_hover_off2.
void scp_hover_off();
// Gets off with the show when riding (task code).
void scp_hover_off2();
// opt 0 raises the hover request for the field control; else gets on
// without the show (one frame).
void scp_hover_sys(s32 opt);
void scp_hover_sys_se_sw(s32 sw);
// n + 5 with the hover jet held, else n.
s32 scp_hover_fill(s32 n);
// The board switch: eve the show, opt getting on whatever the flag, opt2
// leaves out sounds, motions, effects and waits.
void _scp_hover_sys(s32 eve, s32 opt, s32 opt2);
// 1 when the hover jet is held.
s32 hover_jet_held();

// Board effects' control and end callbacks, and the rider's draw.
void hover_ctrl(_EFFECT_PLAY_WORK* eff);
void hover_ctrl2(_EFFECT_PLAY_WORK* eff);
void hover_done200(_EFFECT_PLAY_WORK* eff);
void hover_done201(_EFFECT_PLAY_WORK* eff);
void hover_done202(_EFFECT_PLAY_WORK* eff);
void hover_draw(_OBJECT* obj);

// The board's model: its effect's first model (null without one).
struct _PS2_MODEL;
_PS2_MODEL* hover_board_model(const _EFFECT_PLAY_WORK* e);
