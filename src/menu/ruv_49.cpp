// The first-start settings dialog: the two volumes and the message speed
// on the settings page's sliders, left by "旅をはじめる" or "もどる".
#include <new>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "menu/ruv_44.h"
#include "menu/ruv_first_start.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_data.h"

// Runs the first-start dialog as a single task that edits three options with the settings page's
// sliders. FarstStartSetting allocates the work, creates the task and loads the option bytes into
// setting_info_tbl_49; ctrl_menu_49 then goes through slide-in, fade-in, input and fade-out. The
// answer is kept in a global, not in the work, so GetFarstStartSettingStat can still be asked
// after dest_menu_49 has freed everything.
_TsSys* FarstStartSettingWork;
s32 FarstStartSettingRetWork;
s8 setting_info_tbl_49[3][4] = {{0, 0, 0, 11}, {3, 0, 0, 11}, {6, 0, 0, 11}};

namespace {
constexpr s32 kSprArrow = 4;
constexpr s32 kSlideParts[2] = {2, 3};
constexpr s32 kBands[2] = {0, 1};
enum : s32 { kSlideIn = 1, kFadeIn, kInput, kFadeOut };

s8* option(s32 row) { return ruv_44_option(row); }  // the dialog's rows are the page's first three

void build(_FARST_SETTING_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_49, 8, as);
  // The bands stay off the page's fade while the dialog opens; faded_in puts them back on it so
  // that they fade out with the rest.
  for (s32 k : kBands)
    if (_EASY_SPR* s = p->spr_ctrl[k]) s->inf.flg &= ~EASY_ALPHA_SCALE;
  for (s32 k : kSlideParts)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->spr.org[0] = -1.0f;
      s->inf.flg &= ~EASY_ALPHA_SCALE;
    }
  if (_EASY_SPR* a = p->spr_ctrl[kSprArrow]) {
    a->inf.flg |= EASY_MOVE;
    a->inf.move_spd = 2.0f;
  }
  // These text rows are the labels in column 0 of setting_info_tbl_49, which input also uses to
  // place the arrow.
  const s32 y[3] = {fnt_tbl_49[0].y, fnt_tbl_49[3].y, fnt_tbl_49[6].y};
  ruv_sliders_make(p->spr_ctrl2, spr_tbl2_49, y, as);
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_49, 13, as);
  for (_EASY_FNT* f : p->fnt_ctrl)
    if (f) f->inf.alpha_spd = 2.0f;
  ruv_line_make_all(p->line_ctrl, line_tbl_49, 5, nullptr);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprArrow]);
  // The sliders need their segments, so this comes after ruv_sliders_make.
  setting_exec_49(p, -1);
  ruv_length_scale = 0.0f;
}

void faded_in(_FARST_SETTING_WORK* p) {
  ruv_page_faded_in(p->spr_ctrl, kSlideParts, 2, p->line_ctrl, 5, &p->alpha_scale);
  for (s32 k : kBands)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      // From here on the bands follow alpha_scale, which is at the end of its fade-in.
      s->inf.alpha_scale = &p->alpha_scale;
      s->inf.flg |= EASY_ALPHA_SCALE;
    }
}

void leave(_FARST_SETTING_WORK* p, s32 result, s32 se) {
  PlaySe(0, se);
  // The result can be read from this moment, while the dialog is still fading out. A caller that
  // needs the screen clear must also wait for FarstStartSettingWork to become null.
  FarstStartSettingRetWork = result;
  gh_trace("first start setting result %d", result);
  p->proc = kFadeOut;
}

void input(_FARST_SETTING_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  // Decide and cancel are tested before the movement keys, so leaving changes no value. Cancel
  // gives -1 but does not restore the options, which were written at each change.
  if (trg & RUV_KEY_DECIDE) return leave(p, 1, RUV_SE_DECIDE);
  if (trg & RUV_KEY_CANCEL) return leave(p, -1, RUV_SE_CANCEL);
  if (rpt & (RUV_KEY_UP | RUV_KEY_DOWN)) {
    // Up adds 2 modulo 3, which is one row back: 0 goes to 2, and 2 goes to 1.
    p->row = (p->row + ((rpt & RUV_KEY_UP) ? 2 : 1)) % 3;
    PlaySe(0, RUV_SE_MOVE);
    if (_EASY_SPR* a = p->spr_ctrl[kSprArrow])
      easy_cmn_pos_reset(&a->inf, 2, 0.0f, f32(fnt_tbl_49[setting_info_tbl_49[p->row][0]].y));
    return;
  }
  if (!(rpt & (RUV_KEY_LEFT | RUV_KEY_RIGHT))) return;
  // The wallpaper flags passed to the step are 0, which has no effect because rows 0 to 2 are
  // plain wrapping values: from 10 a step right gives 0.
  s8* v = &setting_info_tbl_49[p->row][1];
  *v = s8(ruv_44_step(p->row, *v, (rpt & RUV_KEY_LEFT) ? -1 : 1, 0));
  PlaySe(0, RUV_SE_MOVE);
  setting_exec_49(p, p->row);
  for (s32 r = 0; r < 3; ++r) *option(r) = setting_info_tbl_49[r][1];
  gh_trace("first start setting %d = %d", p->row, *v);
  ExecSettingBgmVolume(0);
  ExecSettingSeVolume(0);
}
}  // namespace

_TsSys* FarstStartSetting() {
  // One dialog at a time: a second call gets null until dest_menu_49 has cleared the pointer.
  if (FarstStartSettingWork) {
    gh_dev_line("Error!! FarstStartSetting 多重起動");
    return nullptr;
  }
  // The work is taken before the task, so that when the task cannot be created there is just this
  // block to give back.
  void* work = _vq_malloc(sizeof(_FARST_SETTING_WORK));
  if (!work) return nullptr;
  _TsSys* tp = _TsCreate(&TsCtrlGrp0, ctrl_menu_49, RUV_PAGE_BLOCK);
  if (!tp) {
    _vq_free(work);
    return nullptr;
  }
  auto* p = new (work) _FARST_SETTING_WORK{};
  // The work starts zeroed, and a proc of 0 would run the fade-out, so the first state is set
  // here.
  p->proc = kSlideIn;
  tp->work = p;
  tp->done_func = dest_menu_49;
  FarstStartSettingWork = tp;
  // 0 stands for no answer yet; an old result would otherwise be read as this dialog's.
  FarstStartSettingRetWork = 0;
  for (s32 r = 0; r < 3; ++r) {
    s8* opt = option(r);
    *opt = s8(ruv_44_clamp(r, *opt));
    // Copied after the clamp, so the sliders get a value within 0 to 10.
    setting_info_tbl_49[r][1] = setting_info_tbl_49[r][2] = *opt;
  }
  gh_trace("first start setting start");
  return tp;
}

s32 GetFarstStartSettingStat() { return FarstStartSettingRetWork; }

void setting_exec_49(_FARST_SETTING_WORK* p, s32 row) {
  for (s32 r = 0; r < 3; ++r)
    if (row < 0 || row == r) ruv_slider_show(p->spr_ctrl2 + RUV_SLIDER_SEGS * r, setting_info_tbl_49[r][1]);
}

void ctrl_menu_49(_TsSys* tp) {
  auto* p = static_cast<_FARST_SETTING_WORK*>(tp->work);
  build(p);
  for (;;) {
    switch (p->proc) {
      case kSlideIn:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_49, kSlideParts, 2, p->line_ctrl, line_tbl_49, nullptr, 5))
          p->proc = kFadeIn;
        break;
      case kFadeIn:
        if (ruv_fade_in(&p->alpha_scale)) {
          faded_in(p);
          p->proc = kInput;
        }
        break;
      case kInput: input(p); break;
      default:
        // Ending the task is left to TsDoneOne; the parts are freed by dest_menu_49, registered as
        // done_func.
        if (ruv_fade_out(&p->alpha_scale)) TsDoneOne(tp);
        break;
    }
    TsWait(1);
  }
}

void dest_menu_49(_TsSys* tp) {
  auto* p = static_cast<_FARST_SETTING_WORK*>(tp->work);
  if (p) {
    ruv_task_end(&p->cur_tp);
    ruv_spr_free_all(p->spr_ctrl, 8);
    ruv_spr_free_all(p->spr_ctrl2, 30);
    ruv_fnt_free_all(p->fnt_ctrl, 13);
    ruv_line_free_all(p->line_ctrl, 5);
    _vq_free(p);
    tp->work = nullptr;
  }
  // Outside the test above, so the dialog can be started again even if the task had no work. The
  // comparison leaves another task's pointer alone.
  if (FarstStartSettingWork == tp) FarstStartSettingWork = nullptr;
}
