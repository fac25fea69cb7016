// Menu page 44: the settings. Every change goes straight into the option
// bytes and takes effect at once; the wallpaper chosen is loaded once it
// has stood a moment (menu/ruv_44_wall.cpp).
#include "menu/ruv_44.h"
#include <algorithm>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "menu/ruv_pages.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_data.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

// Runs the settings page as a task. init_menu_44 creates it and copies the option bytes into
// setting_info_tbl; ctrl_menu_44 builds the parts and then steps once a frame through slide-in,
// fade-in, input and fade-out; dest_menu_44 frees what was built. A left or right key changes
// column 1 of the cursor's row, setting_exec redraws that row, and ruv_44_apply copies the column
// back to GameEnv. The wallpaper picture lags behind its option byte: wall_follow compares the
// byte with draw_wall_no every frame and starts the load when they have differed long enough.
s8 setting_info_tbl[RUV_44_ROWS][4] = {{0, 0, 0, 11}, {3, 0, 0, 11}, {6, 0, 0, 11}, {9, 0, 0, 3},
                                       {13, 0, 0, 3}, {17, 0, 0, 2}, {20, 0, 0, 10}};

namespace {
constexpr s32 kSprArrow = 2, kSprPreview = 3, kSprButton = 4;
constexpr s32 kSlideParts[2] = {0, 1};
enum : s32 { kSlideIn = 1, kFadeIn, kInput, kFadeOut };
}  // namespace

s8* ruv_44_option(s32 row) {
  switch (row) {
    case 0: return &GameEnv.opt_vol_bgm;
    case 1: return &GameEnv.opt_vol_se;
    case 2: return &GameEnv.opt_msg_spd;
    case 3: return &GameEnv.opt_item_sort;
    case 4: return &GameEnv.opt_stat_draw;
    case 5: return &GameEnv.opt_key;
    default: return &GameEnv.opt_bg_type;
  }
}

// The top is the number of values less one: row 3 has 3 values, so 7 becomes 2 and -1 becomes 0.
s32 ruv_44_clamp(s32 row, s32 value) { return std::clamp(value, 0, setting_info_tbl[row][3] - 1); }

void ruv_44_info_init() {
  for (s32 r = 0; r < RUV_44_ROWS; ++r) {
    s8* opt = ruv_44_option(r);
    const s32 v = ruv_44_clamp(r, *opt);
    if (v != *opt) gh_trace("menu settings option %d: %d held to %d", r, *opt, v);
    *opt = s8(v);
    setting_info_tbl[r][1] = setting_info_tbl[r][2] = s8(v);
  }
}

s32 ruv_44_wall_flags() {
  s32 flg = 0;
  for (s32 k = 0; k < RUV_44_WALLS; ++k)
    if (check_item_num_all(wall_item_no[k]) > 0) flg |= 1 << k;
  // Bit 0 is forced on, so the first wallpaper can be chosen without its item and ruv_44_step has
  // at least one place to stop.
  return flg | 1;
}

s32 ruv_44_step(s32 row, s32 value, s32 dir, s32 wall_flg) {
  const s32 n = setting_info_tbl[row][3];
  // The second "+ n" is there because % keeps the sign: from 0 with dir -1 and 11 values, -1 % 11
  // is -1, and adding 11 gives 10.
  if (row != RUV_44_WALL_ROW) return ((value + dir) % n + n) % n;
  // Without a set bit among the low n the loop below would not end. With flags 0b1001, a step up
  // from 0 passes 1 and 2 and stops at 3; with bit 0 alone it goes all the way round and returns 0
  // again.
  if (!(wall_flg & ((1 << n) - 1))) return 0;
  do value = ((value + dir) % n + n) % n;
  while (!(wall_flg & (1 << value)));
  return value;
}

void ruv_44_apply() {
  // The whole column is written, not just the row that changed, so ruv_44_info_init must have
  // filled the table before this is called.
  for (s32 r = 0; r < RUV_44_ROWS; ++r) *ruv_44_option(r) = setting_info_tbl[r][1];
  ExecSettingSoundMode(0);
  ExecSettingBgmVolume(0);
  ExecSettingSeVolume(0);
  gh_trace("menu settings output mode %d", SndGetOutPutMode());
}

void ruv_slider_show(_EASY_SPR** seg, s32 value) {
  for (s32 k = 0; k < RUV_SLIDER_SEGS; ++k) {
    _EASY_SPR* s = seg[k];
    if (!s) continue;
    const bool on = k < value;
    ruv_spr_tex_name(s, on ? "bon_blue.tpl" : "ten.tpl");
    s->spr.uw = s->spr.vw = on ? 64 : 16;  // the two pictures' sizes
  }
}

void ruv_sliders_make(_EASY_SPR** seg, const _EASY_SPR_TBL& row, const s32 y[3], f32* alpha_scale) {
  for (s32 s = 0; s < 3; ++s)
    for (s32 k = 0; k < RUV_SLIDER_SEGS; ++k) {
      // A copy of the shared table row, since the position differs per segment: the last one, k =
      // 9, stands at x 445.
      _EASY_SPR_TBL r = row;
      r.px = s16(337 + 12 * k);
      r.py = s16(y[s]);
      seg[RUV_SLIDER_SEGS * s + k] = ruv_spr_make(&r, alpha_scale);
    }
}

void setting_exec(_SETTING_WORK* p, s32 row) {
  // A negative row redraws the whole page, as build does once its parts exist.
  if (row < 0) {
    for (s32 r = 0; r < RUV_44_ROWS; ++r) setting_exec(p, r);
    return;
  }
  // Column 0 is the row's label in fnt_ctrl, and its value texts follow directly after. Row 4 has
  // its label at 13 and values at 14 to 16; row 6 has its label at 20 and values at 21 to 30, the
  // last of the 31 texts. Changing a count or the order of fnt_tbl_44 means changing
  // setting_info_tbl with it.
  const s32 first = setting_info_tbl[row][0], v = setting_info_tbl[row][1], n = setting_info_tbl[row][3];
  if (row <= 2) {
    ruv_slider_show(p->spr_ctrl2 + RUV_SLIDER_SEGS * row, v);
    return;
  }
  // The button pictures are bright for value 1 and dimmed for value 0; the row's two texts are
  // then lit below like those of the other rows.
  if (row == 5)
    for (s32 k : {kSprButton, kSprButton + 1})
      if (_EASY_SPR* s = p->spr_ctrl[k]) s->inf.alpha_max = v == 1 ? 255.0f : 128.0f;
  for (s32 k = 0; k < n; ++k) {
    _EASY_FNT* f = p->fnt_ctrl[first + 1 + k];
    if (!f) continue;
    // Three levels on this row: chosen, available, and not available.
    if (row == RUV_44_WALL_ROW) f->inf.alpha_max = k == v ? 255.0f : (p->wall_flg & (1 << k)) ? 128.0f : 32.0f;
    else f->inf.alpha_max = k == v ? 255.0f : 128.0f;
  }
}

_TsSys* init_menu_44(_RUV_WORK* lw) {
  _TsSys* tp = ruv_page_create(lw, ctrl_menu_44, dest_menu_44, sizeof(_SETTING_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<_SETTING_WORK*>(tp->work);
  ruv_44_info_init();
  // Has to be set, because a proc of 0 would land in the default case of ctrl_menu_44, which is
  // the fade-out.
  p->proc = kSlideIn;
  ruv_list_page_bar(lw, &p->alpha_scale, true);
  gh_trace("menu page 44 start");
  return tp;
}

namespace {
void build(_SETTING_WORK* p) {
  f32* as = &p->alpha_scale;
  p->wall_flg = ruv_44_wall_flags();
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_44, 6, as);
  if (_EASY_SPR* a = p->spr_ctrl[kSprArrow]) {
    a->inf.flg |= EASY_MOVE;
    a->inf.move_spd = 2.0f;
  }
  if (_EASY_SPR* s = p->spr_ctrl[kSprPreview]) s->inf.alpha_spd = 3.0f;
  for (s32 k : {kSprButton, kSprButton + 1})
    if (_EASY_SPR* s = p->spr_ctrl[k]) s->inf.alpha_spd = 2.0f;
  // The sliding parts are taken off the page's fade, as the slide comes before alpha_scale is
  // faded in. The same list goes to ruv_page_faded_in once that fade is done.
  for (s32 k : kSlideParts)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->spr.org[0] = -1.0f;
      s->inf.flg &= ~EASY_ALPHA_SCALE;
    }
  // Text rows 0, 3 and 6 are the labels named in column 0 of the first three table rows.
  const s32 y[3] = {fnt_tbl_44[0].y, fnt_tbl_44[3].y, fnt_tbl_44[6].y};
  ruv_sliders_make(p->spr_ctrl2, spr_tbl2_44, y, as);
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_44, 31, as);
  for (_EASY_FNT* f : p->fnt_ctrl)
    if (f) f->inf.alpha_spd = 2.0f;
  ruv_line_make_all(p->line_ctrl, line_tbl_44, 5, nullptr);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprArrow]);
  setting_exec(p, -1);
  ruv_length_scale = 0.0f;
  // Starting equal to the option byte keeps wall_follow from loading a wallpaper on opening.
  p->draw_wall_no = GameEnv.opt_bg_type;
  p->row = 0;
}

void input(_SETTING_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  // Cancel is tested first, so a press that closes the page changes no value in the same frame. It
  // undoes nothing, since earlier changes are already in GameEnv.
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    p->proc = kFadeOut;
    return;
  }
  if (rpt & (RUV_KEY_UP | RUV_KEY_DOWN)) {
    // Up adds 6 instead of subtracting 1 so that the remainder stays positive: row 0 goes to 6,
    // and down from 6 goes back to 0.
    p->row = (p->row + ((rpt & RUV_KEY_UP) ? RUV_44_ROWS - 1 : 1)) % RUV_44_ROWS;
    PlaySe(0, RUV_SE_MOVE);
    if (_EASY_SPR* a = p->spr_ctrl[kSprArrow])
      easy_cmn_pos_reset(&a->inf, 2, 0.0f, f32(fnt_tbl_44[setting_info_tbl[p->row][0]].y));
    return;
  }
  if (!(rpt & (RUV_KEY_LEFT | RUV_KEY_RIGHT))) return;
  const s32 r = p->row, old = setting_info_tbl[r][1];
  const s32 v = ruv_44_step(r, old, (rpt & RUV_KEY_LEFT) ? -1 : 1, p->wall_flg);
  // The step comes back to the old value when no other wallpaper is available; then there is no
  // sound and nothing is applied.
  if (v == old) return;
  PlaySe(0, RUV_SE_MOVE);
  // Each wallpaper step restarts the wait, so running through the list does not load every picture
  // passed.
  if (r == RUV_44_WALL_ROW) p->wall_wait = 0;
  setting_info_tbl[r][1] = s8(v);
  setting_exec(p, r);
  gh_trace("menu settings option %d = %d", r, v);
  ruv_44_apply();
}

// The chosen wallpaper, once it has stood long enough, or at once when the
// cursor is elsewhere or the page closes.
void wall_follow(_SETTING_WORK* p) {
  if (GameEnv.opt_bg_type == p->draw_wall_no) return;
  ++p->wall_wait;
  // On the wallpaper row the load starts at the 13th frame of waiting. ruv_44_change_wall returns
  // the option byte even when it kept the old picture, so a failed wallpaper is not tried again
  // every frame.
  if (p->wall_wait > RUV_44_WALL_WAIT || p->row != RUV_44_WALL_ROW || p->proc == kFadeOut)
    p->draw_wall_no = ruv_44_change_wall(p);
}
}  // namespace

void ctrl_menu_44(_TsSys* tp) {
  auto* p = static_cast<_SETTING_WORK*>(tp->work);
  build(p);
  for (;;) {
    switch (p->proc) {
      case kSlideIn:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_44, kSlideParts, 2, p->line_ctrl, line_tbl_44, nullptr, 5))
          p->proc = kFadeIn;
        break;
      case kFadeIn:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_page_faded_in(p->spr_ctrl, kSlideParts, 2, p->line_ctrl, 5, &p->alpha_scale);
          p->proc = kInput;
        }
        break;
      case kInput: input(p); break;
      default:
        wall_follow(p);  // a wallpaper chosen is loaded before the page ends
        if (ruv_fade_out(&p->alpha_scale)) ruv_page_hand_back(tp, 0);
        break;
    }
    wall_follow(p);
    TsWait(1);
  }
}

void dest_menu_44(_TsSys* tp) {
  auto* p = static_cast<_SETTING_WORK*>(tp->work);
  if (!p) return;
  // The cursor task was started on the arrow sprite, so it is ended before the sprites are freed.
  ruv_task_end(&p->cur_tp);
  ruv_spr_free_all(p->spr_ctrl, 6);
  ruv_spr_free_all(p->spr_ctrl2, 30);
  ruv_fnt_free_all(p->fnt_ctrl, 31);
  ruv_line_free_all(p->line_ctrl, 5);
  _vq_free(p);
  tp->work = nullptr;
}
