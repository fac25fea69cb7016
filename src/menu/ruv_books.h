// The three books of the menu: the enemy book (kill records), the art
// catalogue and the word list. One family of list pages (33, 34, 35) shows
// them twenty entries a page in two columns; the catalogue's detail page 38
// shows a work's picture and texts, the word detail page 37 a word and its
// explanation. init_menu_33/34/35 are declared in menu/ruv_if.h.
#pragma once
#include <cstddef>
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

enum : s32 { RUV_BOOK_ENEMY = 0, RUV_BOOK_CATALOG = 1, RUV_BOOK_WORD = 2 };
inline constexpr s32 RUV_BOOK_PAGE = 20;   // entries a page, two columns of ten
inline constexpr u32 RUV_BOOK_OPEN_ALL = 3882;  // system flag: every enemy entry known
inline constexpr s32 RUV_CATALOG_MAX = 127;     // the catalogue's seen rows end here

struct RUV_BOOK_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[8];        // 0 panel, 1-5 bands, 6 arrow, 7 highlight bar
  _EASY_SPR* spr_list_ctrl[20];  // stars
  _EASY_FNT* fnt_ctrl[4];        // title, page number, "／", page count
  _EASY_FNT* fnt_list_ctrl[20];  // names
  _EASY_LINE* line_ctrl[18];
  char fnt_data[2][7];
  // Ours: which book, the state, the cursor and what the entries show.
  s32 book;
  s32 proc;
  s32 count, pages;
  s32 page, column, row;
  s32 chosen;  // 1-based entry confirmed, 0 after cancel
  char name[RUV_BOOK_PAGE][33];
};

extern const _EASY_SPR_TBL spr_tbl_33[8], spr_tbl_34[8], spr_tbl_35[8];
extern const _EASY_FNT_TBL fnt_tbl_33[4], fnt_tbl_34[4], fnt_tbl_35[4];
extern const _EASY_LINE_TBL line_tbl_33[18], line_tbl_34[18], line_tbl_35[18];
extern const _EASY_SPR_TBL spr_tbl_33_list, spr_tbl_34_list, spr_tbl_35_list;
extern const _EASY_FNT_TBL fnt_tbl_33_list, fnt_tbl_34_list, fnt_tbl_35_list;
extern const s32 slide_part_no_33[6];

// Whether entry n of a book is known; the number of entries (sheet rows).
bool ruv_book_known(s32 book, s32 n);
// The enemy id of enemy-book entry n (0 without a row) and its kill count
// (0 for an id outside 0..255).
s32 ruv_book_enemy_id(s32 n);
u32 ruv_book_kills(s32 enemy_id);
s32 ruv_book_count(s32 book);
// The 20 entries of page `page`.
void update_enemy_page(RUV_BOOK_WORK* p, s32 page);
void update_raisonne_page(RUV_BOOK_WORK* p, s32 page);
void update_word_page(RUV_BOOK_WORK* p, s32 page);
// The first frame of a list page: objects, cursor from view_party_no, texts.
void ruv_book_build(RUV_BOOK_WORK* p);
// One frame of state 4: 1 after confirm on a known entry (sound 78), -1
// after cancel (sound 79), else 0.
s32 ruv_book_input(RUV_BOOK_WORK* p);
// Everything the page made, freed (the work itself is left).
void ruv_book_free(RUV_BOOK_WORK* p);
void ctrl_menu_33(_TsSys* tp);
void ctrl_menu_34(_TsSys* tp);
void ctrl_menu_35(_TsSys* tp);
void dest_menu_33(_TsSys* tp);
void dest_menu_34(_TsSys* tp);
void dest_menu_35(_TsSys* tp);

// ---- the detail pages ----
struct RUV_38_WORK {
  _RUV_WORK* w;
  f32 alpha_scale;
  void* data;  // the picture shown, null when none
  _EASY_SPR* spr_ctrl[3];  // title bar, text panel, picture
  _EASY_FNT* fnt_ctrl[15];
  _EASY_LINE* line_ctrl[1];
  char fnt_data[32];
  _TsSys* tp;  // the running picture loader
  s32 cnt;     // picture requests made
  s32 smf;     // loaders alive
  s32 proc;
  s32 count;   // catalogue rows
  char text[12][33];  // name, author, year, seven lines
};
struct RUV_37_WORK {
  _RUV_WORK* w;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[4];
  _EASY_FNT* fnt_ctrl[14];
  _EASY_LINE* line_ctrl[1];
  char fnt_data[32];
  s32 proc;
  s32 count;  // word rows
  char text[11][65];  // the word, ten lines
};
static_assert(offsetof(RUV_37_WORK, alpha_scale) == offsetof(RUV_38_WORK, alpha_scale));
// The picture loader's work.
struct RUV_38_READ_WORK {
  s32 no;
  s32 cancel;
  s32 cnt;
  RUV_38_WORK* w;  // null once the page has gone
};

extern const _EASY_SPR_TBL spr_tbl_38[3];
extern const _EASY_FNT_TBL fnt_tbl_38[15];
extern const _EASY_LINE_TBL line_tbl_38[1];
extern const _EASY_SPR_TBL spr_tbl_37[4];
extern const _EASY_FNT_TBL fnt_tbl_37[14];
extern const _EASY_LINE_TBL line_tbl_37[1];

_TsSys* init_menu_37(_RUV_WORK* w);
_TsSys* init_menu_38(_RUV_WORK* w);
void ctrl_menu_37(_TsSys* tp);
void ctrl_menu_38(_TsSys* tp);
void dest_menu_37(_TsSys* tp);
void dest_menu_38(_TsSys* tp);
void update_ruv_37_info(RUV_37_WORK* p);
void update_ruv_38_info(RUV_38_WORK* p);
// The first frame of a detail page (38 also starts its loader).
void ruv_37_build(RUV_37_WORK* p);
void ruv_38_build(RUV_38_WORK* p);
// One frame of state 4: true after cancel (sound 79).
bool ruv_37_input(RUV_37_WORK* p);
bool ruv_38_input(RUV_38_WORK* p);
void ruv_37_free(RUV_37_WORK* p);
void ruv_38_free(RUV_38_WORK* p);
// The next known entry from `from` in steps of dir (at most count steps;
// below 0 at count, above count at wrap): `from` itself without a find.
s32 ruv_book_step(s32 book, s32 from, s32 dir, s32 count, s32 wrap);
// The key guides of a detail page: text 8 `back`; with two or more known
// entries the page arrows and "前へ" / "次へ", else the icons faded out.
void ruv_detail_bar(_RUV_WORK* w, const char* back, bool several, f32* alpha_scale);

// The picture loader (control group 1): started for entry `no`.
void ruv_38_obj_read_start(RUV_38_WORK* p, s32 no);
void ruv_38_obj_read_ctrl(_TsSys* tp);
// Every loader of the page cancelled and cut loose from it.
void ruv_38_obj_read_cancel_all(RUV_38_WORK* p);
// Loaders alive (tests).
s32 ruv_38_loaders_alive();
