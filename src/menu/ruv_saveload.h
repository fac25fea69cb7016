// The save page (45) and the load page (46): the same slot list and details
// panel, built from the same rows; the load page puts a backdrop before the
// sprites and a title before the texts, so every sprite and text number of
// page 46 is one higher than on page 45 (the lines are the same).
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;
struct tRECORD_SLOT;

inline constexpr s32 RUV_SL_SLOTS = 8;
inline constexpr s32 RUV_SL_SPR_45 = 13, RUV_SL_FNT_45 = 24, RUV_SL_LINES = 22, RUV_SL_SLIDE = 7;
inline constexpr s32 RUV_SL_ROW_Y = 117, RUV_SL_ROW_PITCH = 23;

extern const _EASY_SPR_TBL spr_tbl_45[RUV_SL_SPR_45];
extern const _EASY_FNT_TBL fnt_tbl_45[RUV_SL_FNT_45];
extern const _EASY_FNT_TBL fnt_tbl2_45[4];
extern const _EASY_LINE_TBL line_tbl_45[RUV_SL_LINES];
extern const s32 slide_part_no_45[RUV_SL_SLIDE];
extern const _EASY_SPR_TBL spr_tbl_46[RUV_SL_SPR_45 + 1];
extern const _EASY_FNT_TBL fnt_tbl_46[RUV_SL_FNT_45 + 1];
extern const _EASY_FNT_TBL* const fnt_tbl2_46;  // page 45's rows
extern const _EASY_LINE_TBL* const line_tbl_46;
extern const s32 slide_part_no_46[RUV_SL_SLIDE];

// The work of either page, sized for page 46; page 45 uses the first 13
// sprites and 24 texts. `o` is the shift of the object numbers.
struct RUV_SAVELOAD_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[RUV_SL_SPR_45 + 1];
  _EASY_FNT* fnt_ctrl[RUV_SL_FNT_45 + 1];
  _EASY_FNT* fnt_ctrl2[4 * RUV_SL_SLOTS];
  _EASY_LINE* line_ctrl[RUV_SL_LINES];
  char fnt_data[6][16];
  char fnt_data2[3 * RUV_SL_SLOTS][16];
  s32 page;  // 45 or 46
  s32 o;     // 0 on page 45, 1 on page 46
  s32 proc, next_proc;
  s32 cursor, choice;
  // Texts copied out of sheet rows (fixed-width there): the details'
  // situation and place names, the current game's place names.
  char situ[2][33];
  char place[2][49];
  char cur_place[2][49];
};

// Page objects by page-45 number k (page 46 adds o); null when not made.
namespace ruv_sl_detail {
inline _EASY_SPR* spr(RUV_SAVELOAD_WORK* p, s32 k) { return p->spr_ctrl[k + p->o]; }
inline _EASY_FNT* fnt(RUV_SAVELOAD_WORK* p, s32 k) { return p->fnt_ctrl[k + p->o]; }
inline void str(RUV_SAVELOAD_WORK* p, s32 k, const char* s) {
  if (_EASY_FNT* f = fnt(p, k)) f->str = s;
}
inline void fnt_alpha(_EASY_FNT* f, f32 a) {
  if (f) f->inf.alpha_max = a;
}
}  // namespace ruv_sl_detail

// Opened in a direct mode (the menu work's mode non-zero).
bool ruv_sl_direct(const RUV_SAVELOAD_WORK* p);

// The slot's headline when the slot holds data (state 2), else null.
const tRECORD_SLOT* ruv_sl_data(s32 slot);
// The character name of a headline party id; null outside 1..19 or
// without a character row.
const char* ruv_sl_member_name(s32 id);

// Slot line texts 2 and 3 of `slot`: the save page's (`can_save` from the
// service; states 0 and 4 "セーブ出来ません") or the load page's (states 0
// and 4 "謎").
void set_save_data_info(RUV_SAVELOAD_WORK* p, s32 slot);
void set_save_data_info2(RUV_SAVELOAD_WORK* p, s32 slot);
// The details panel for `slot` (the same on both pages, shifted).
void set_save_data_active_info(RUV_SAVELOAD_WORK* p, s32 slot);
void set_save_data_active_info2(RUV_SAVELOAD_WORK* p, s32 slot);

// The save page's current-game panel: the leader's icon, name and level,
// the field's place names, the day (menu/ruv_saveload_text.cpp with the
// slot lines and details).
void ruv_sl_current_game(RUV_SAVELOAD_WORK* p);

// The opening, run in the page task before anything is shown: the L + R
// chord (under the developer switch), the start-up check and the purge
// offer of old-version saves.
void ruv_sl_opening(RUV_SAVELOAD_WORK* p);
// The page's objects, the cursor task; state 0, next state 2.
void ruv_sl_build(RUV_SAVELOAD_WORK* p);
// The arrow on `cursor` and the details for it.
void ruv_sl_cursor_show(RUV_SAVELOAD_WORK* p);
// States 2 (slide-in) and 3 (fade-in); true when the step was one of them.
bool ruv_sl_slide_fade(RUV_SAVELOAD_WORK* p);
// Up or down of the select state: the cursor over 0..7 with wrap, sound 80,
// the arrow and the details following. True when it moved.
bool ruv_sl_cursor_keys(RUV_SAVELOAD_WORK* p);
// The select state's keys after decide: cancel (sound 79, state 7), else
// up or down.
void ruv_sl_select_keys(RUV_SAVELOAD_WORK* p);
// State 7, the fade-out: at its end the page hands back and ends.
void ruv_sl_fade_out(_TsSys* tp, RUV_SAVELOAD_WORK* p);
// The page's objects and work freed (both pages' done function).
void ruv_sl_dest(_TsSys* tp);
// The page task and its work, with the bottom bar's centre label `label`.
_TsSys* ruv_sl_create(_RUV_WORK* w, s32 page, void (*ctrl)(_TsSys*), const char* label);
