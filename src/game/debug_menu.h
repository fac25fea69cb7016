// Developer menu, developer switches and the developer overlays. The main
// loop calls GameDebugCtrl once a frame right after reading the pads (also
// while control is paused); the frame's drawing update calls GameDebugDraw.
// Everything here reads GameCube pad 0 (CnData[0]).
#pragma once
#include "engine/s_system.h"
#include "base/types.h"

// ---- menu state ----
using DebugMenuHandler = void (*)(s32 mode);  // mode 0 control, 1 drawing
inline constexpr s32 kDebugMenuStack = 32;

extern s32 GameDebugMenu;                  // 1 while the developer menu is open
extern DebugMenuHandler DebugMenuFuncP;    // the handler in use; null = the main menu
extern DebugMenuHandler DebugMenuFuncTmp[kDebugMenuStack];
extern s32 DebugMenuFuncTmpC;
extern s32 menu_list_rect[4];              // left, top, right, bottom of this frame's lists
// Pad 0's pressed, repeat and held words, latched by the control pass and
// 0 in the drawing pass.
extern u32 pad_trg, pad_rpt, pad_on;

// ---- developer and system switches (story flags) ----
enum : u32 {
  DSW_MENU_CTRL = 3776,   // read by the menu control
  DSW_VAL_EDIT = 3841,
  DSW_HIT_DISP = 3842,
  DSW_FREE_CAM = 3843,
  DSW_DEBUG_SPD = 3844,
  DSW_CAM_TARGET = 3845,  // the camera target's motion line
  DSW_CAM_DISP = 3846,
  DSW_SCP_DISP = 3847,
  DSW_PERFORM = 3848,
  DSW_BATTLE_SPEED = 3849,
  DSW_VIEWER_CAM = 3850,  // the viewer camera is current
  DSW_MENU_OPEN = 3851,   // a developer menu holds the pad
  DSW_WALL_HIT = 3852,
  DSW_FONT_ADJUST = 3853,
  DSW_FONT_RAMP = 3854,
  DSW_OBJ_HIT = 3855,
  DSW_FLOOR2 = 3857,
  DSW_SPEED = 3858,
  DSW_BONBON_SHOT = 3861,
  DSW_BON_SCP = 3862,
  DSW_BATTLE_START = 3863,  // START in a battle scene
  DSW_BATTLE_CTRL = 3864,
  DSW_FILL_2D = 3865,
  DSW_SCENE_CHANGE = 3866,
  DSW_FADE_TIME = 3867,
  DSW_SPOT_LGT = 3868,
  DSW_START_UP = 3869,
  DSW_NON_DMG = 3870,
  DSW_ENCOUNT = 3878,
  DSW_BOOK = 3882,
  DSW_MOTLINK = 3883,
  DSW_MOTION_LOOP = 3884,
  DSW_VIEWER_CHARA_CTRL = 3885,
  DSW_VIEWER_CHARA_DRAW = 3886,
  DSW_BATTLE_OBJ_DRAW = 3887,
  DSW_SAVE_WIPE = 3888,  // L + R held while a save or load page opens deletes every save
  DSW_VIEWER_ORBIT = 3889,
  DSW_VIEWER_ORBIT2 = 3890,
  DSW_HIDE_WALL = 3915,
};

// The developer switch list: its labels (rewritten to end in ":1" or ":0"
// before they are drawn) and switches.
inline constexpr s32 kDebugSwitchCount = 19;
inline constexpr s32 kDebugSwitchLabelBytes = 16;
extern char debug_switch_label[kDebugSwitchCount][kDebugSwitchLabelBytes];
extern const u32 debug_switch_flag[kDebugSwitchCount];

// ---- floating text: a program cell of system control list 52 ... ----
struct _DMY_TEXT {
  _PRG_ENTRY cell;
  f32 pos[4];     // world point (type 0) or screen x, y; w = 1
  char str[128];
  s32 str_len;
  s32 font_w, font_h;
  s32 type;       // 0: pos is a world point, else screen coordinates
  u8 col[4];      // RGBA, white
  s32 life;       // frames left
  s32 time;       // frames drawn
  s32 yadd;       // vertical offset in pixels
};
inline constexpr s32 kDmyTextBounce = 20;
extern const s8 dmy_text_bounce[kDmyTextBounce];

// ---- passes and menus ----
void GameDebugCtrl();
void GameDebugDraw();
void DebugMenuFunc(s32 mode);
// Draws (drawing pass) or steers (control pass) one list of `count` labels;
// returns the new cursor. `dim` shows only the cursor entry, grey.
s32 menu_list_calc(char* const* labels, s32 cursor, s32 count, s32 x, s32 y, s32 dim, s32 mode);
void _DebugMenuFunc(s32 mode);
void _DebugMenuFunc2(s32 mode);
void val_edit();
// Starts a floating text; the fourth argument is not used.
_DMY_TEXT* dmy_text_set(const char* text, s32 font_w, s32 font_h, s32 unused, s32 life, s32 type, f32 x, f32 y,
                        f32 z);
void dmy_text_ctrl(void* cell, _PRG_CELL* node);
void dmy_text_draw(void* cell, _PRG_CELL* node);
void dmy_text_dest(void* cell);
// The battle-position picker; the position it hands to the character viewer.
s32 viewer_battle_chara_select(s32 mode, s32 x, s32 y);
s32 viewer_battle_pos_get(f32 out[4]);

// The index k of DebugSpd's speed {2, 4, 8}, kept between frames.
extern s32 debug_speed_index;
// Restores the power-on state of the menu (tests).
void debug_menu_reset();
