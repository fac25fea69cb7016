// The home-button menu over the game (jx_home): loads the menu's data for
// the console language, watches the remotes for HOME, opens the menu over
// the saved screen with the game's sound faded out, feeds and draws it,
// reports the choice to the reset handling and refuses HOME while a save
// is written (a blinking prohibited icon instead). Main thread only.
#pragma once
#include "base/types.h"
#include "sdk/hbm.h"

struct TPLPalette;
struct _PRG_CELL;

inline constexpr u32 THOME_MEM_SIZE = 524288;     // the menu's working block
inline constexpr u32 THOME_SE_BUF_SIZE = 119080;  // the menu sound's work block
inline constexpr s32 THOME_CELL_SIZE = 60;        // tHOME_Draw's program cell


extern HBMDataInfo tHOME_hbm_info;
extern HBMControllerData tHOME_hbm_controller;
extern s32 tHOME_init_flag;        // 1 after tHOME_Init, 0 after tHOME_Term
extern s32 tHOME_button_switch;    // 1 while the menu is open
extern s32 tHOME_sound_lv;         // 1 fading out, 2 menu sound, 3 closed and fading back
extern s64 tHOME_fade_start_tick;  // ms when the menu opened
extern s32 tHOME_ban_switch;       // 1 while HOME is refused
extern s32 tHOME_ban_lv;           // icon phase: 0 none, 1 fade in, 2 shown, 3 fade out
extern u8 tHOME_ban_alpha;
extern s64 tHOME_ban_tick;         // ms at the start of the phase
extern TPLPalette* tHOME_icon_tpl;
extern void* tHOME_se_data;
extern void* tHOME_se_buf;

void tHOME_Init();
// Lends the menu library what it borrows from the game (the pack lookup, the
// 2D vertex format, the font for its labels); tHOME_Init does it first.
void tHOME_UseGameServices();
void tHOME_Term();
// For the test entry only: the menu layer and the menu library as at process
// start (closed, nothing refused, no resources: they lay in game memory).
void tHOME_test_reset();
s32 tHOME_GetButtonMenuSwitch();
s32 tHOME_Process();
void tHOME_Check();
s32 tHOME_Exe();
void tHOME_KeyProc(s32 pad_no);
s32 tHOME_CalcDigtalCursorPos(u32 buttons, HBMVec2* pos);
void tHOME_SetBanSwitch(s32 on);
void tHOME_Draw(void* addr, _PRG_CELL* node);
void tHOME_DrawBanIcon(u8 alpha);

// The layout file of a console language (language 7 and above: the default).
const char* tHOME_LayoutName(s32 language);
