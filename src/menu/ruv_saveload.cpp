// What the save and load pages share: the opening, the slot lines, the
// details panel, the objects and the slide, fade and cursor steps.
#include "menu/ruv_saveload.h"
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "platform/jx_record.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

u32 save_count;
s8 saveload_cur_pos;
s32 Loaded_flag;

void set_save_count(u32 count) {
  save_count = count;
  gh_trace("save count %u", count);
}

namespace {
constexpr u32 kChordLR = 0x40 | 0x20;  // L and R triggers of the first controller
constexpr s32 kMsgOld = 999304, kMsgOldDeleted = 999306, kMsgOldKept = 999308;
// Object numbers on page 45; page 46 adds p->o.
constexpr s32 kSprArrow = 6, kSprHigh = 7, kSprCurIcon = 11;
constexpr s32 kFntCurPlace = 16, kFntCurDays = 23;
constexpr s32 kFntData[6] = {10, 11, 12, 15, 20, 23};

using ruv_sl_detail::spr;
using ruv_sl_detail::fnt;
using ruv_sl_detail::str;
using ruv_sl_detail::fnt_alpha;
// p->o is 0 on page 45 and 1 on page 46, so it serves both as the offset of object numbers and as
// the choice of table; page 46 has one sprite and one text more.
s32 n_spr(const RUV_SAVELOAD_WORK* p) { return RUV_SL_SPR_45 + p->o; }
s32 n_fnt(const RUV_SAVELOAD_WORK* p) { return RUV_SL_FNT_45 + p->o; }
const _EASY_SPR_TBL* spr_rows(const RUV_SAVELOAD_WORK* p) { return p->o ? spr_tbl_46 : spr_tbl_45; }
const s32* slide_parts(const RUV_SAVELOAD_WORK* p) { return p->o ? slide_part_no_46 : slide_part_no_45; }

bool old_version_saved() {
  // Slots without data are skipped; a single slot with a lower version than GAME_SAVE_DATA_VER is
  // enough.
  for (s32 s = 0; s < RUV_SL_SLOTS; ++s)
    if (const tRECORD_SLOT* d = ruv_sl_data(s))
      if (d->headline.save_data_ver < GAME_SAVE_DATA_VER) return true;
  return false;
}

}  // namespace

bool ruv_sl_direct(const RUV_SAVELOAD_WORK* p) { return p->w->mode != 0; }

void ruv_sl_opening(RUV_SAVELOAD_WORK* p) {
  // Both bits must be set: one trigger alone leaves the masked value different from the chord.
  // This comes before the setup loop, so the check below already sees the result of a wipe.
  if ((CnData[0].cnt & kChordLR) == kChordLR) {
    if (flag_bit(DSW_SAVE_WIPE)) {
      gh_dev_line("menu page %d: L+R held, every save deleted", p->page);
      tRECORD_RemoveSaveDataAll();
      gh_trace("menu page %d wipe", p->page);
    } else {
      gh_trace("menu page %d chord ignored", p->page);
    }
  }
  // Each pass runs the setup to its end, a frame at a time, and then looks for old saves. The loop
  // ends when saving is not possible, when no old save is found or when the player declines the
  // deletion.
  while (tRECORD_GetSavePossible()) {
    tRECORD_StartSttup();
    while (!tRECORD_ExeSttup()) TsWait(1);
    scp_message_close();
    gh_trace("menu page %d check", p->page);
    // Whether saving is possible is asked again because the setup has run since the loop condition
    // was tested.
    if (!tRECORD_GetSavePossible() || !old_version_saved()) break;
    scp_message(kMsgOld);
    const bool yes = scp_message_YN() == 1;
    gh_trace("menu page %d purge %s", p->page, yes ? "yes" : "no");
    if (yes) {
      tRECORD_RemoveSaveDataAll();
      scp_message(kMsgOldDeleted);
      scp_message_close();
      // After a deletion the setup and the check run again, so the page opens on the state the
      // deletion left.
      continue;
    }
    scp_message(kMsgOldKept);
    scp_message_close();
    break;
  }
}

// Makes the objects, fills the slot lines and leaves the page ready to slide in. An object that
// could not be made stays null, hence the test before each use.
void ruv_sl_build(RUV_SAVELOAD_WORK* p) {
  f32* as = &p->alpha_scale;
  const _EASY_SPR_TBL* rows = spr_rows(p);
  for (s32 k = 0; k < n_spr(p); ++k)
    if ((p->spr_ctrl[k] = ruv_spr_make(&rows[k], as))) p->spr_ctrl[k]->inf.alpha_spd = 1.0f;
  _EASY_SPR* arrow = spr(p, kSprArrow);
  if (arrow) {
    arrow->inf.flg |= EASY_MOVE;
    arrow->inf.move_spd = 2.0f;
  }
  if (_EASY_SPR* high = spr(p, kSprHigh); high && arrow) {
    // The highlight takes its parent position from the arrow, so moving the arrow is enough to
    // move both; without an arrow it keeps its own place.
    high->inf.ppos = arrow->inf.pos;
    high->inf.flg |= EASY_PARENT_OWN_X;
  }
  for (s32 i = 0; i < RUV_SL_SLIDE; ++i)
    if (_EASY_SPR* s = p->spr_ctrl[slide_parts(p)[i]]) {
      s->spr.org[0] = -1.0f;
      // The sliding parts are taken off the page's alpha factor, because the slide (proc 2) runs
      // before the fade-in (proc 3) raises that factor.
      s->inf.flg &= ~EASY_ALPHA_SCALE;
    }
  const _EASY_FNT_TBL* frows = p->o ? fnt_tbl_46 : fnt_tbl_45;
  for (s32 k = 0; k < n_fnt(p); ++k)
    if ((p->fnt_ctrl[k] = ruv_fnt_make(&frows[k], as))) p->fnt_ctrl[k]->inf.alpha_spd = 2.0f;
  for (s32 i = 0; i < 6; ++i) str(p, kFntData[i], p->fnt_data[i]);
  for (s32 s = 0; s < RUV_SL_SLOTS; ++s) {
    for (s32 t = 0; t < 4; ++t) {
      // The row is copied because the table describes the first slot only: slot 2 lies two pitches
      // lower, and its four texts take fnt_ctrl2[8] to [11].
      _EASY_FNT_TBL row = fnt_tbl2_45[t];
      row.y = s16(row.y + RUV_SL_ROW_PITCH * s);
      if ((p->fnt_ctrl2[4 * s + t] = ruv_fnt_make(&row, as))) p->fnt_ctrl2[4 * s + t]->inf.alpha_spd = 2.0f;
    }
    ruv_fmt_zen(p->fnt_data2[2 * s], 16, "%d", s + 1);
    // The text points into the work's own buffer, so the buffer must live as long as the text
    // does.
    if (_EASY_FNT* f = p->fnt_ctrl2[4 * s]) f->str = p->fnt_data2[2 * s];
    if (p->o) set_save_data_info2(p, s);
    else set_save_data_info(p, s);
  }
  if (p->o) {
    // The load page has no current game to show: its first text becomes the prompt, and the icon
    // and the remaining texts are made invisible.
    str(p, kFntCurPlace, "旅のきろくを　えらんでください");
    if (_EASY_SPR* s = spr(p, kSprCurIcon)) s->inf.alpha_max = 0.0f;
    for (s32 k = kFntCurPlace + 1; k <= kFntCurDays; ++k) fnt_alpha(fnt(p, k), 0.0f);
  } else {
    ruv_sl_current_game(p);
  }
  ruv_line_make_all(p->line_ctrl, line_tbl_45, RUV_SL_LINES, nullptr);
  p->cur_tp = ruv_cursor_anime(arrow);
  ruv_length_scale = 0.0f;
  // With proc at 0, ruv_sl_slide_fade does nothing; the slide starts once proc has become 2.
  p->proc = 0;
  p->next_proc = 2;
}

void ruv_sl_cursor_show(RUV_SAVELOAD_WORK* p) {
  if (_EASY_SPR* arrow = spr(p, kSprArrow))
    easy_cmn_pos_reset(&arrow->inf, 2, 0.0f, f32(RUV_SL_ROW_Y + RUV_SL_ROW_PITCH * p->cursor));
  if (p->o) set_save_data_active_info2(p, p->cursor);
  else set_save_data_active_info(p, p->cursor);
}

// True means the opening used this frame, including the one that moves proc on to 4, so the caller
// handles input from the next frame at the earliest. Any state other than 2 and 3 gives false.
bool ruv_sl_slide_fade(RUV_SAVELOAD_WORK* p) {
  if (p->proc == 2) {
    if (ruv_slide_in_ctrl(p->spr_ctrl, spr_rows(p), slide_parts(p), RUV_SL_SLIDE, p->line_ctrl, line_tbl_45, nullptr,
                          RUV_SL_LINES))
      p->proc = 3;
    return true;
  }
  if (p->proc != 3) return false;
  if (!ruv_fade_in(&p->alpha_scale)) return true;
  ruv_page_faded_in(p->spr_ctrl, slide_parts(p), RUV_SL_SLIDE, p->line_ctrl, RUV_SL_LINES, &p->alpha_scale);
  if (p->o)
    if (_EASY_SPR* s = p->spr_ctrl[0]) s->inf.flg |= EASY_ALPHA_SCALE;
  // In a direct mode the menu's main parts follow this page's factor from here on; ruv_sl_fade_out
  // has to undo this before the work is freed.
  if (ruv_sl_direct(p)) ruv_main_material_as_change(p->w, &p->alpha_scale, 1);
  p->proc = 4;
  return true;
}

bool ruv_sl_cursor_keys(RUV_SAVELOAD_WORK* p) {
  const u32 rpt = MPadData[0].rpt;
  // Up wins when both keys are down.
  const s32 d = (rpt & RUV_KEY_UP) ? -1 : (rpt & RUV_KEY_DOWN) ? 1 : 0;
  if (!d) return false;
  // Adding the slot count keeps the remainder from going negative: up from slot 0 gives
  // RUV_SL_SLOTS - 1, and down from the last slot gives 0.
  p->cursor = (p->cursor + d + RUV_SL_SLOTS) % RUV_SL_SLOTS;
  PlaySe(0, RUV_SE_MOVE);
  ruv_sl_cursor_show(p);
  return true;
}

void ruv_sl_select_keys(RUV_SAVELOAD_WORK* p) {
  if (MPadData[0].trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    // Cancel returns before the cursor keys are read, so the cursor cannot move in the frame that
    // leaves the page.
    p->proc = 7;
    return;
  }
  ruv_sl_cursor_keys(p);
}

void ruv_sl_fade_out(_TsSys* tp, RUV_SAVELOAD_WORK* p) {
  // Called once a frame; nothing below runs until the fade has finished.
  if (!ruv_fade_out(&p->alpha_scale)) return;
  // The menu's main parts go back to the menu's own factor (0 while a page of
  // a direct mode runs, as the menu faded out to start it): this work is
  // freed with the task, and they are drawn until the menu closes.
  if (ruv_sl_direct(p)) ruv_main_material_as_change(p->w, &p->w->alpha_scale, 1);
  p->proc = 8;
  ruv_page_hand_back(tp, 0);
}

void ruv_sl_dest(_TsSys* tp) {
  auto* p = static_cast<RUV_SAVELOAD_WORK*>(tp->work);
  if (!p) return;
  // The cursor task was started on the arrow sprite, so it ends before the sprites are freed. The
  // work goes last, since the object counts are read from p->o.
  ruv_task_end(&p->cur_tp);
  ruv_spr_free_all(p->spr_ctrl, n_spr(p));
  ruv_fnt_free_all(p->fnt_ctrl, n_fnt(p));
  ruv_fnt_free_all(p->fnt_ctrl2, 4 * RUV_SL_SLOTS);
  ruv_line_free_all(p->line_ctrl, RUV_SL_LINES);
  _vq_free(p);
  tp->work = nullptr;
}

_TsSys* ruv_sl_create(_RUV_WORK* w, s32 page, void (*ctrl)(_TsSys*), const char* label) {
  _TsSys* tp = ruv_page_create(w, ctrl, ruv_sl_dest, sizeof(RUV_SAVELOAD_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_SAVELOAD_WORK*>(tp->work);
  p->page = page;
  // Any page number but 46 gets the layout of page 45. This must be set before ruv_sl_build or
  // ruv_sl_dest runs, as both take their object counts from it.
  p->o = page == 46 ? 1 : 0;
  ruv_bar_label(w, 7, nullptr, &p->alpha_scale);
  ruv_bar_label(w, 8, label, &p->alpha_scale);
  ruv_bar_label(w, 9, nullptr, &p->alpha_scale);
  for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  if (_EASY_FNT* f = w->fnt_ctrl5[0]) f->str = "上書きする";
  if (_EASY_FNT* f = w->fnt_ctrl5[1]) f->str = "やめる";
  gh_trace("menu page %d mode %d", page, w->mode);
  return tp;
}
