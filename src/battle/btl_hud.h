// The battle heads-up display: one gauge per party member (HP and FP bars,
// the energy disc and its percentage, the figures) following the member on
// screen, the lock-on cursor that glides from target to target with its
// marks and name label, the draw-flag word that lets menus hide them, and
// the countdown clock (battle/btl_timer.cpp).
//
// Colours of the tables are 24-bit values with red in the low byte; the
// easy objects take them as they are. Main thread only, inside the task
// system: the gauge task runs in control group 0, drawing in its draw step.
#pragma once
#include "base/types.h"
#include "ui/n_field.h"

struct _BATTLE_OBJECT;
struct _BTL_CHARA_STATE;
struct _EASY_SPR;
struct _EASY_FNT;
struct _EASY_SPR_TBL;
struct _EASY_FNT_TBL;
struct _TsSys;
struct _GAUGE_WORK;

inline constexpr s32 GAUGE_NUM = 3;
inline constexpr s32 GAUGE_SPR_NUM = 8;
inline constexpr s32 GAUGE_FNT_NUM = 7;
inline constexpr s32 GAUGE_MARK_NUM = 5;  // status letters
inline constexpr s32 TARGET_SUB_NUM = 37;

// Bits of a gauge's `flg` and `cmd`.
enum : s32 {
  GAUGE_HIDDEN = 0x1,
  GAUGE_TROUGH = 0x10,     // energy trough latched
  GAUGE_PEAK = 0x20,       // energy peak latched
  GAUGE_PROJECTED = 0x40,  // screen anchor already projected
  GAUGE_VALUES_SET = 0x80, // HP/FP display values initialised
  GAUGE_CMD_HIDE = 0x1,
  GAUGE_CMD_SHOW = 0x2,    // show and snap the displayed values
  GAUGE_CMD_SHAKE = 0x4,
};
// Bits of the cursor's `flg`.
enum : s32 { TCUR_ON = 0x1, TCUR_FADING = 0x2, TCUR_SETTLED = 0x4 };
// Bits of Btl2DDrawFlg.
enum : s32 { BTL2D_CURSOR = 0x1, BTL2D_GAUGES = 0x2, BTL2D_TIMER = 0x4 };

struct _GAUGE_CTRL {
  s32 flg, cmd;
  s32 mode;         // colour index 0..3, -1 unassigned
  f32 pos[4];       // the member's projected screen position
  f32 vib[4];       // shake offset
  s32 max[3];       // energy, HP, FP
  f32 destination[3];
  f32 now[3];
  f32 history[4];   // the last energy targets, newest first
  s32 lv;
  _GAUGE_WORK* work;
  _BTL_CHARA_STATE* state;
  s32 low, hi;      // latched energy trough and peak
  s32 eng;          // displayed energy percentage
  s32 a;
};

struct _TARGET_CUR {
  s32 flg;
  s32 mode;  // gauge of the member who aims
  _BATTLE_OBJECT* obj;
  _BATTLE_OBJECT* bak;  // target of the previous drawn frame
  f32 pos[4];
  f32 destination[4];
  _BTL_CHARA_STATE* btl;
  f32 a_scl;
  f32 scl[2];  // drawn scale, scale it eases to
  _BATTLE_OBJECT* tgt[TARGET_SUB_NUM];
  _BTL_CHARA_STATE* tgt_btl[TARGET_SUB_NUM];
};

struct _GAUGE_WORK {
  _GAUGE_CTRL ctrl[GAUGE_NUM];
  _TARGET_CUR target;
  f32 alpha_scale[8];
  f32 pos[8][4];
  _EASY_SPR* spr_ctrl[GAUGE_NUM][GAUGE_SPR_NUM];
  char str[GAUGE_NUM][3][16];
  _EASY_FNT* fnt_ctrl[GAUGE_NUM][GAUGE_FNT_NUM];
  _EASY_FNT* fnt_ctrl___[GAUGE_NUM][GAUGE_MARK_NUM];
  s32 prc;  // 0 objects not built, 1 running, 3 ended
  s32 end;  // released: the task ends
  s32 smf;  // hold count
  s32 use;  // gauges assigned
};

struct _ENE_GAUGE_WORK {
  _EASY_FNT* fnt_ctrl[GAUGE_MARK_NUM];
  f32 ene_pos_2d[4];
  _BATTLE_OBJECT* obj;
};

// The gauge module's work (null without one) and its tables, in a
// namespace of their own: the menus have tables of these names.
namespace btl_hud {
extern _GAUGE_WORK* work;
extern const _EASY_SPR_TBL spr_tbl[GAUGE_SPR_NUM];
extern const _EASY_FNT_TBL fnt_tbl[GAUGE_FNT_NUM];
extern const _EASY_FNT_TBL gauge_fnt_tbl[GAUGE_MARK_NUM];
extern const _EASY_FNT_TBL gauge_fnt_tbl2[GAUGE_MARK_NUM];
extern const u32 chara_color_tbl2[4];
extern const s32 spr_no_tbl[6];
extern const s32 fnt_no_tbl[4];
}  // namespace btl_hud
extern s32 Btl2DDrawFlg;
extern s32 lockon_alpha;
extern s32 lockon_width;
extern const f32 zpos_scale_tbl[3];
extern const s16 lockon_pos[4][6][2];
extern const s16 lockon_move[4][2];
extern f32 kira_draw_pos[GAUGE_NUM][2];

// Gauges. Every call does nothing (getters 0) while there is no work.
void n_Init_Gauge();
// Binds the next free gauge to the member; its index, or -1 when all three
// are taken.
s32 n_InitGaugeUser(s32 player_id, _BTL_CHARA_STATE* state);
// ORs command bits into a gauge; an index outside 0..2 is ignored.
void n_SetGaugeCmd(s32 gauge, s32 bits);
// The state of the gauge whose colour index is n - 1 (1: character 1 or 7,
// 2 and 3: those characters, 4: anyone else), or null.
_BTL_CHARA_STATE* get_pc_gauge_btl(s32 n);
// While the cursor is on: the aiming member's gauge position into out, 1.
s32 get_gauge_target_pos(f32 out[4]);
void n_CalcPosGauge();
void n_Dest_Gauge();
// A sparkle on the energy disc of a gauge (outside 0..2: nothing).
void n_GaugeKiraEffect(s32 gauge);
void n_InitGaugeEnemy(_BATTLE_OBJECT* obj);
void hpfp_onoff(_GAUGE_WORK* w, s32 gauge, s32 on);
// The tasks' steps (their names are common ones: kept in the namespace).
namespace btl_hud {
void ctrl_func(_TsSys* tp);
void draw_func(_TsSys* tp);
void done_func(_TsSys* tp);
void ene_ctrl_func(_TsSys* tp);
void ene_draw_func(_TsSys* tp);
void ene_done_func(_TsSys* tp);
}  // namespace btl_hud

// Figures of the gauges: value printed with fmt into out (16 bytes), held
// to 0..9999999, digits full-width.
void gauge_figure(char out[16], const char* fmt, s32 value);

// The target cursor. A null target clears the cursor's object and state;
// a null mark adds nothing.
void InitTargetCur(_TARGET_CUR* t);
s32 IsTargetCurOn();
void TargetCurOn();
void TargetCurOff();
void SetTargetCur(_BATTLE_OBJECT* obj, s32 mode);
void SetTargetCurPC(_BTL_CHARA_STATE* bw, s32 mode);
_BATTLE_OBJECT* GetTargetCur();
_BTL_CHARA_STATE* GetTargetCurBtl();
// The cursor's state, then every mark's, into out (room for 38); their
// number, -1 without a work.
s32 GetTargetAll(_BTL_CHARA_STATE** out);
void SetSubTargetCur(_BATTLE_OBJECT* obj);
void SetSubTargetCurPC(_BTL_CHARA_STATE* bw);
void SubTargetCurOffAll();
// Once a frame from the gauge draw step.
void DrawTargetCur(_GAUGE_WORK* w);
// The four brackets at (x, y) in screen pixels and, unless flg bit 0x1, the
// line to (ax, ay); colour alpha << 24 | 24-bit colour.
void DrawLockOnCsr(s32 x, s32 y, s32 ax, s32 ay, f32 scale, u32 colour, s32 flg);
// Placement (battle/btl_cursor_label.cpp). The lower corner of a frame at
// x with scale `scale` nearer to ax: -1 the left one, 1 the right one.
s32 lockon_near_side(s32 x, f32 scale, s32 ax);
// Where the name label of a target at screen x with scale scl starts, for
// a text of `bytes` bytes (8 pixels each), the aiming member's anchor at gx.
s32 lockon_label_x(s32 x, f32 scl, s32 gx, s32 bytes);
// A sheet's name field as the label prints it: at most its 32 bytes (an end
// mark not needed), never ending on the lead byte of a double-byte
// character; its length.
inline constexpr s32 LOCKON_NAME_BYTES = 32;
s32 lockon_name_copy(char out[LOCKON_NAME_BYTES + 1], const char* field);

// Back to a fresh machine's state: no gauge work, no clock, all draw bits
// (tests; the old memory is gone, nothing is freed).
void btl_hud_test_reset();

void SetBtl2DDrawFlg(s32 v);
void SetOnBtl2DDrawFlg(s32 v);
void SetOffBtl2DDrawFlg(s32 v);
s32 CheckBtl2DDrawFlg(s32 v);

// The countdown clock (battle/btl_timer.cpp).
struct _EASY_SPR;
struct _TIMER_WORK {
  _EASY_SPR* spr_ctrl[1];
  _EASY_FNT* fnt_ctrl[3];  // minutes, colon, seconds
  _TsSys* tp;
  s32 max, time, count;
  s32 flg;  // 0x1 script timer, 0x2 paused
  char str[2][8];
  f32 pos[4];
};
enum : s32 { TIMER_SCRIPT = 0x1, TIMER_PAUSED = 0x2 };
extern _TIMER_WORK* timer_work;
extern const _EASY_SPR_TBL spr_timer_tbl[1];
extern const _EASY_FNT_TBL fnt_timer_tbl[3];
// Does nothing while a timer exists; flg bit 0x1 makes a script timer (it
// counts by itself and outlives a scene change).
void StartBattleTimer2(s32 time, s32 max, s32 flg);
void StartBattleTimer(s32 time, s32 max);
// Sets time when time >= 0 and max when max >= 0.
void SetBattleTimer(s32 time, s32 max);
// These three answer -1 without a timer.
s32 PauseBattleTimer();
s32 DePauseBattleTimer();
s32 GetBattleTimer();
// Ends a battle timer only; EndBattleTimer2 ends either kind.
void EndBattleTimer();
void EndBattleTimer2();
void ctrl_battle_timer(_TsSys* tp);
void draw_battle_timer(_TsSys* tp);
void dest_battle_timer(_TsSys* tp);
// The pie of percent (held to 0..100) at (x, y); colour 0xRRGGBBAA.
void DrawTimer(s32 x, s32 y, u32 colour, f32 percent);
// The clock's texts for time seconds (minutes above 999 show 999).
void timer_texts(char min[8], char sec[8], s32 time);
// The pie's steps: the angles (65536 a turn) of step k's ends; n steps.
s32 timer_steps(f32 percent);
s32 timer_angle(s32 k, s32 n, f32 percent);
