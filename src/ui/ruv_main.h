// The menu's work and its result record, shared by the menu task, its pages
// and the menu services (ui/ruv_data.h).
#pragma once
#include "base/types.h"
#include "battle/btl_if.h"
#include "ui/n_easy.h"

struct _TsSys;

// The menu work: allocated and cleared when a menu starts, handed to every
// page, freed late when the menu ends.
struct _RUV_WORK {
  s32 mode;  // 0 the field menu, else 16 x category + entry (battle forms 2, 3, 5)
  s32 proc;  // state 0..9
  s32 flg;   // 0x1 page running, 0x2 page asks to close, 0x8 field paused, 0x10 closing
  s32 time;
  f32 alpha_scale;
  f32 alpha_scale3, alpha_scale4, alpha_scale5;
  _TsSys* sub_ctrl_ts;
  _TsSys* sub_ctrl_ts2;
  s32 party_num;
  s32 party_id[3];
  s32 view_party_no;
  s32 use_act_type;  // 1 force, 2 item carried by a member, 3 bag item
  s32 use_act_mode;  // its target type
  s32 use_act_no;
  f32 sub_win_pos[4];
  _EASY_SPR* spr_ctrl[31];
  _EASY_SPR* spr_ctrl2[30];
  _EASY_SPR* spr_ctrl3[2];
  _EASY_SPR* spr_ctrl4[2];
  _EASY_SPR* spr_ctrl5[2];
  _EASY_FNT* fnt_ctrl[11];
  _EASY_FNT* fnt_ctrl2[30];
  _EASY_FNT* fnt_ctrl3[3];
  _EASY_FNT* fnt_ctrl4[3];
  _EASY_FNT* fnt_ctrl5[2];
  // The top menu of this opening: entries per category (closed up), the
  // current category and entry, the carousel's frame counters.
  s32 cat;
  s32 entry;
  s32 start_frames;  // frames since the start (the pause waits for 15)
  s32 cat_hold;      // a held right/left stopped at category 0
  _TsSys* cur_tp;  // the entry cursor's flip-book
  // The carousel's turn: object slot `slot_rot` stands at the left (the
  // previous category), the next ones to its right; a turn moves every
  // slot 122 pixels and the one that wraps comes in from beyond the edge.
  s32 slot_rot;
};
enum : s32 {
  RUV_FLG_PAGE = 0x1,
  RUV_FLG_CLOSE = 0x2,
  RUV_FLG_NO_PAUSE = 0x4,
  RUV_FLG_PAUSED = 0x8,
  RUV_FLG_CLOSING = 0x10,
};

// The menu's result record, cleared at every start: `ret` 0 while the menu
// runs, 1 once it has closed; the battle action chosen.
struct ruv_ret_work {
  s32 ret;
  s32 action;    // 1 when a battle action was chosen
  s16 act_type;  // 1 force, 2 item
  s8 act_chara;  // the acting member's character id
  s8 act_slot;   // the battle-item slot used
  s32 act_no;    // force or item id
  _BTL_TGT_WORK w;  // the action work of the battle formulas
};

// The two-choice window's text rows, relative to sub_win_pos.
extern const _EASY_FNT_TBL kWindowFnt5[2];

// The top menu's sprite rows.
inline constexpr s32 RUV_SPR_NUM = 31;
extern const _EASY_SPR_TBL spr_tbl[RUV_SPR_NUM];

// One entry of the top menu: its page's init function and background set;
// its texts.
using RuvPageInit = _TsSys* (*)(_RUV_WORK*);
struct RUV_INIT_FUNC {
  RuvPageInit func;
  s32 bg_type;
};
struct RUV_FONT_SET {
  const char* name;
  const char* sub_name;
  const char* explain;
};
inline constexpr s32 RUV_CATS = 5, RUV_ENTRIES = 5;
extern const RUV_INIT_FUNC _init_func_info[RUV_CATS][RUV_ENTRIES];
extern const RUV_FONT_SET _ruv_font_main_set[RUV_CATS][1 + RUV_ENTRIES];  // [0] the category title
// The tables of this opening: skipped entries closed up (null func and name
// past the last).
extern RUV_INIT_FUNC init_func_info[RUV_CATS][RUV_ENTRIES];
extern RUV_FONT_SET ruv_font_main_set[RUV_CATS][1 + RUV_ENTRIES];
extern const s32 card_item_no[4];
extern const s16 mini_icon_tbl[RUV_CATS][2];

extern _TsSys* ruv_ts;
extern s32 ruv_ts_flg;
extern s32 ruv_action_type, ruv_action_no;
extern ruv_ret_work ruv_ret;  // the one result record

ruv_ret_work* _StartRUV(s32 mode, s32 opt);
ruv_ret_work* StartRUV(s32 opt);
ruv_ret_work* StartBattleMenu(s32 mode, s32 opt);
// The menu and a watcher task that keeps story flag 3851 set until the
// menu has closed (mode 37 with an action then loads the saved game).
ruv_ret_work* StartBattleMenuTs(s32 mode, s32 opt);
s32 get_ruv_ts_run();
void DestRUV();
s32 GetRUVSelectAction(s32* no);
void InitRUVSelectAction();
void ruv_ctrl_func(_TsSys* tp);
void ruv_done_func(_TsSys* tp);
// The entry titles of carousel slot `slot` (an object slot 0..5) from
// category `cat`; the current category bright, the others dimmed.
void set_before_sub_icon(_RUV_WORK* w, s32 slot, s32 cat, s32 current);
// 1 when the party holds the item: bag count or a member's battle items
// (ui/ruv_texts.cpp, with the two below).
s32 ruv_party_holds(s32 item_no);
// 1 when the party holds the hover board (item 120 or 121).
s32 ruv_hover_held();
// init_func_info and ruv_font_main_set of this opening from the tables:
// categories 0 and 2 whole, "のりもの" only with the board held, category
// 3's first two by story flags 4 and 3776, the cards held; closed up.
void ruv_top_tables();
// The members of the party: valid GameEnv party entries (1..19) in order.
s32 ruv_party_list(s32 ids[3]);

void ruv_main_test_reset();
