// Menu page 04: the shared item bag, in the player's sort order, with each
// item's description and how many of it each member carries; an item is
// used, handed to a member or thrown away through the menu's action
// window. init_menu_04 is declared in ui/ruv_pages.h; the counters other
// parts use in menu/ruv_pages.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"
#include "ui/ruv_items.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_04_ROWS = 12;
inline constexpr s32 RUV_04_RAIL = 259;  // the thumb's reference length
inline constexpr s32 RUV_04_SPAN = 258;  // its travel reference

struct RUV_04_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];  // party index of left / right
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[30];
  _EASY_FNT* fnt_ctrl[17];
  _EASY_FNT* fnt_list_ctrl[RUV_04_ROWS];
  _EASY_FNT* fnt_list_ctrl2[RUV_04_ROWS];
  _EASY_LINE* line_ctrl[26];
  char num_str[RUV_04_ROWS][7];
  char fnt_data[5][7];  // position, entries, the three members' carried counts
  char name_data[2][32];
  char item_max_str[7], item_now_str[7];
  // One entry per item id: the listed ids, their bag counts, and the ids
  // placed while sorting.
  s32* item_type;
  s8* item_num;
  u8* item_flg;
  s32 num;  // entries listed
  s32 row, scroll;
  s32 proc, next;  // state, and the one after the detail
  s32 result;      // how the page leaves
  s32 act_cur, mem_cur;
  char names[RUV_04_ROWS][32];
  char text[6][33];
  const char* kept[2];  // the core's side labels while a sub-page runs
};

extern const _EASY_SPR_TBL spr_tbl_04[30];
extern const _EASY_FNT_TBL fnt_tbl_04[17];
extern const _EASY_FNT_TBL fnt_tbl_04_list, fnt_tbl_04_list2;
extern const _EASY_LINE_TBL line_tbl_04[26];
extern const s32 slide_part_no_04[10];


void ctrl_menu_04(_TsSys* tp);
void dest_menu_04(_TsSys* tp);

// The page's list and texts, from the game state and the item sheet alone
// (ui/ruv_04_list.cpp):
// the three arrays (one entry per item id); false without memory.
bool ruv_04_alloc(RUV_04_WORK* p);
// The list in the sort order of GameEnv.opt_item_sort; num set.
void ruv_04_sort(RUV_04_WORK* p);
// The window kept full after items ran out: the scroll steps back by one,
// or the cursor when it stands past the last entry.
void ruv_04_fit(RUV_04_WORK* p);
// The rows' names and counts, the description, the position and count.
void ruv_04_texts(RUV_04_WORK* p);
// The item under the cursor, or -1 for an empty list.
s32 ruv_04_current(const RUV_04_WORK* p);
// Which of the three actions the item allows (use, hand over, throw away).
void ruv_04_actions(const _RUV_WORK* w, s32 id, bool out[3]);
// Party position k of the member window takes an item: inside the party and
// with a free carried slot (fewer than 18 items).
bool ruv_04_member_open(const _RUV_WORK* w, s32 k);
// The messages that refuse the move pack: the story forbids it (16102), the
// map has no move-pack bit or there is no map (760007), flag 31, job 30
// mastered without flag 1238 or the move pack switched off (760022); 0
// when it may be used.
inline constexpr s32 RUV_MSG_PACK_STORY = 16102, RUV_MSG_PACK_MAP = 760007, RUV_MSG_PACK_REFUSED = 760022;
s32 ruv_04_move_pack_refusal();
