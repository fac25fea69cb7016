// The menu task and its entry points (see ruv_main.h).
#include "ui/ruv_main.h"
#include <cstring>
#include <utility>
#include <vector>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "menu/ruv_pages.h"
#include "platform/snd_if.h"
#include "script/scp_event.h"
#include "script/scp_talk.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_pages.h"
#include "ui/scp_msg.h"

_TsSys* ruv_ts;
s32 ruv_ts_flg;
s32 ruv_action_type, ruv_action_no;
ruv_ret_work ruv_ret;

// The two-choice window's rows (the buying window; the save page's
// overwrite question renames them).
const _EASY_FNT_TBL kWindowFnt5[2] = {
    {-24, -11, 18, 18, 0x00ffffffu, 255, 0, 102, "買う", {}},
    {-24, 11, 18, 18, 0x00ffffffu, 255, 0, 102, "やめる", {}},
};

namespace {
constexpr s32 kModeGps = 65, kModeLoad = 37;
constexpr s32 kItemGps = 247;
constexpr u32 kFlagNet = 3776, kFlagTv = 191, kFlagWatch = 3851;
constexpr s32 kMsgNetShop = 720040, kMsgNetShopEnd = 720042, kMsgTv = 720044, kMsgTvEnd = 720046, kMsgGps = 720057;
constexpr s32 kPauseFrames = 15;
constexpr s32 kSlots = 6, kSlotPitch = 122, kSlotY = 143, kEntryY = 178, kEntryPitch = 39;
constexpr s32 kSlotX0 = 76;  // slot 0 shows the previous category, slot 1 the current
constexpr s32 kLateFree = 32;
constexpr f32 kHighlightGrow = 2.4583f;

// Fonts: 0..5 category titles, 6 heading, 7..9 bottom bar, 10 explanation.
const _EASY_FNT_TBL kFnt[11] = {
    {kSlotX0, kSlotY, 20, 20, 0xb2ffffffu, 178, 0x100, 50, "", {}},
    {kSlotX0 + kSlotPitch, kSlotY, 20, 20, 0xffffffffu, 255, 0x100, 50, "", {}},
    {kSlotX0 + 2 * kSlotPitch, kSlotY, 20, 20, 0xb2ffffffu, 178, 0x100, 50, "", {}},
    {kSlotX0 + 3 * kSlotPitch, kSlotY, 20, 20, 0xb2ffffffu, 178, 0x100, 50, "", {}},
    {kSlotX0 + 4 * kSlotPitch, kSlotY, 20, 20, 0xb2ffffffu, 178, 0x100, 50, "", {}},
    {kSlotX0 + 5 * kSlotPitch, kSlotY, 20, 20, 0xb2ffffffu, 178, 0x100, 50, "", {}},
    {70, 68, 22, 22, 0x00ffffffu, 0, 0, 61, "", {}},
    {70, 441, 18, 18, 0xffffffffu, 255, 0, 91, nullptr, {}},
    {270, 441, 18, 18, 0xffffffffu, 255, 0, 91, "とじる", {}},
    {570, 441, 18, 18, 0xffffffffu, 255, 0x200, 91, nullptr, {}},
    {320, 400, 18, 18, 0xffffffffu, 255, 0x100, 50, "", {}},
};
// An entry's icon stands left of its title, both inside the slot's 122
// pixels: the icon's left edge 46 pixels left of the slot's centre (so the
// slot beyond the right edge, at x 686, shows nothing), the title from 22
// pixels left of it, one pixel tighter, room for six characters.
constexpr s32 kEntryIconDx = -36, kEntryTextDx = -22;
const _EASY_FNT_TBL kEntryFnt = {0, kEntryY, 18, 18, 0xffffffffu, 255, 0x800, 51, "", {}};
const _EASY_SPR_TBL kEntryIcon = {0, kEntryY, 20, 20, 0, 32, 24, 24, 0xffffffffu, 255, 5, 51, 0};
const _EASY_SPR_TBL kWindowSpr[3][2] = {
    {{28, 0, 162, 106, 0, 0, 64, 64, 0x00ffffffu, 255, 9, 100, 0}, {-44, -33, 32, 32, 0, 0, 32, 32, 0x00ffffffu, 255, 29, 101, 0}},
    {{16, 16, 106, 106, 0, 0, 64, 64, 0x00ffffffu, 255, 9, 100, 0}, {-28, -17, 32, 32, 0, 0, 32, 32, 0x00ffffffu, 255, 29, 101, 0}},
    {{10, 0, 127, 60, 0, 0, 64, 64, 0x00ffffffu, 255, 9, 100, 0}, {-44, -11, 32, 32, 0, 0, 32, 32, 0x00ffffffu, 255, 29, 101, 0}},
};

// The pop-up windows' texts, relative to sub_win_pos: 3 the action window,
// 4 the member window (the members' names), 5 the buying window.
const _EASY_FNT_TBL kWindowFnt3[3] = {
    {-24, -33, 18, 18, 0x00ffffffu, 255, 0, 102, "つかう", {}},
    {-24, -11, 18, 18, 0x00ffffffu, 255, 0, 102, "バトル", {}},
    {-24, 11, 18, 18, 0x00ffffffu, 255, 0, 102, "すてる", {}},
};
const _EASY_FNT_TBL kWindowFnt4[3] = {
    {-8, -17, 18, 18, 0x00ffffffu, 255, 0, 102, "", {}},
    {-8, 5, 18, 18, 0x00ffffffu, 255, 0, 102, "", {}},
    {-8, 27, 18, 18, 0x00ffffffu, 255, 0, 102, "", {}},
};

// The carousel's title slots: rank 0 (the previous category) at x 76, the
// current at 198, four more to the right; rank -1 and 6 lie beyond the
// screen's edges, where a wrapping slot comes in from.
s32 slot_x(s32 rank) { return kSlotX0 + kSlotPitch * rank; }
s32 slot_rank(const _RUV_WORK* w, s32 slot) { return (slot - w->slot_rot + 2 * kSlots) % kSlots; }
s32 wrap_cat(s32 c) { return ((c % RUV_CATS) + RUV_CATS) % RUV_CATS; }
bool battle_mode(s32 mode) { return mode == 2 || mode == 3 || mode == 5; }

// A refused opening: the record cleared and closed at once, so that a
// caller waiting on ret goes on. Refusals other than the GPS test's are
// faults of the caller: a development line names them.
ruv_ret_work* refuse(const char* why, s32 mode, bool dev = true) {
  if (dev) debug_print_addf("RUV mode %d: %s", mode, why);
  gh_trace("menu refused %d %s", mode, why);
  ruv_ret = {};
  ruv_ret.ret = 1;
  return &ruv_ret;
}

const MAPFLAG_PARAM_SHEET_TAG* map_row() {
  return CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
}
bool hover_usable() {
  if (!ruv_hover_held() || !Player1) return false;
  f32 v[4] = {};
  return obj_get_atb_auto_nml(Player1, v) == 0;
}

bool has_title(s32 c, s32 e) { return ruv_font_main_set[c][1 + e].name[0] != 0; }

void show_explain(_RUV_WORK* w) {
  if (_EASY_FNT* f = w->fnt_ctrl[10]) f->str = ruv_font_main_set[w->cat][1 + w->entry].explain;
  if (_EASY_SPR* s = w->spr_ctrl[22]) s->inf.destination[1] = f32(kEntryY + kEntryPitch * w->entry);
}

// Every object of carousel slot `slot` (its title, category icon, entry
// titles and icons) eased towards the slot's place at x; snap puts it
// there at once.
void slot_place(_RUV_WORK* w, s32 slot, s32 x, bool snap) {
  auto go = [&](_EASY_CMN* o, s32 dx) {
    o->destination[0] = f32(x + dx);
    if (snap) o->pos[0] = o->destination[0];
    o->flg |= EASY_MOVE;
  };
  if (_EASY_FNT* f = w->fnt_ctrl[slot]) go(&f->inf, 0);
  if (_EASY_SPR* i = w->spr_ctrl[23 + slot]) go(&i->inf, 0);
  for (s32 e = 0; e < RUV_ENTRIES; ++e) {
    if (_EASY_FNT* f = w->fnt_ctrl2[slot * RUV_ENTRIES + e]) go(&f->inf, kEntryTextDx);
    if (_EASY_SPR* i = w->spr_ctrl2[slot * RUV_ENTRIES + e]) go(&i->inf, kEntryIconDx);
  }
}

// The carousel on the current category: the titles of the six slots, the
// category icons, the highlight's colour.
void carousel(_RUV_WORK* w) {
  for (s32 s = 0; s < kSlots; ++s) {
    const s32 rank = slot_rank(w, s);
    const s32 c = wrap_cat(w->cat + rank - 1);
    if (_EASY_FNT* f = w->fnt_ctrl[s]) {
      f->str = ruv_font_main_set[c][0].name;
      f->inf.alpha_max = rank == 1 ? 255.0f : 178.0f;
    }
    if (_EASY_SPR* i = w->spr_ctrl[23 + s]) {
      i->spr.u = 24 * c;
      i->inf.alpha_max = rank == 1 ? 255.0f : 178.0f;
    }
    set_before_sub_icon(w, s, c, w->cat);
  }
  if (_EASY_SPR* h = w->spr_ctrl[19]) {
    h->inf.col = w->cat == 0 ? 0xe941ffu : 0xffc810u;
    h->inf.alpha_max = w->cat == 0 ? 179.0f : 128.0f;
  }
  show_explain(w);
}

// The three pop-up windows: frame, cursor arrow and texts on sub_win_pos,
// each on its own alpha factor (0 until a page shows it).
void build_windows(_RUV_WORK* w) {
  _EASY_SPR** wspr[3] = {w->spr_ctrl3, w->spr_ctrl4, w->spr_ctrl5};
  _EASY_FNT** wfnt[3] = {w->fnt_ctrl3, w->fnt_ctrl4, w->fnt_ctrl5};
  const _EASY_FNT_TBL* rows[3] = {kWindowFnt3, kWindowFnt4, kWindowFnt5};
  const s32 texts[3] = {3, 3, 2};
  f32* wscale[3] = {&w->alpha_scale3, &w->alpha_scale4, &w->alpha_scale5};
  auto on_window = [&](_EASY_CMN* o) {
    o->ppos = w->sub_win_pos;
    o->flg |= EASY_PARENT_ADD;
  };
  for (s32 k = 0; k < 3; ++k) {
    for (s32 i = 0; i < 2; ++i)
      if ((wspr[k][i] = ruv_spr_make(&kWindowSpr[k][i], wscale[k]))) on_window(&wspr[k][i]->inf);
    for (s32 i = 0; i < texts[k]; ++i)
      if ((wfnt[k][i] = ruv_fnt_make(&rows[k][i], wscale[k]))) on_window(&wfnt[k][i]->inf);
  }
  for (s32 i = 0; i < 3; ++i)
    if (_EASY_FNT* f = w->fnt_ctrl4[i]) f->str = i < w->party_num ? ruv_party_name(w, i) : "";
}

// The highlight grows with the top menu's alpha: its drawn scale is taken
// from the object's own scale every frame.
void highlight_scale(_RUV_WORK* w) {
  if (_EASY_SPR* h = w->spr_ctrl[19]) h->inf.scale = 1.0f + kHighlightGrow * w->alpha_scale;
}

void build_objects(_RUV_WORK* w) {
  f32* as = &w->alpha_scale;
  for (s32 k = 0; k < RUV_SPR_NUM; ++k) {
    const bool own = k == 0 || (k >= 1 && k <= 16);  // wallpaper, panels, heading icon, bottom bar
    w->spr_ctrl[k] = ruv_spr_make(&spr_tbl[k], own ? nullptr : as);
  }
  for (s32 k = 0; k < 11; ++k) w->fnt_ctrl[k] = ruv_fnt_make(&kFnt[k], k >= 6 && k <= 9 ? nullptr : as);
  for (s32 s = 0; s < kSlots; ++s)
    for (s32 e = 0; e < RUV_ENTRIES; ++e) {
      _EASY_FNT_TBL f = kEntryFnt;
      f.x = s16(slot_x(s) + kEntryTextDx);
      f.y = s16(kEntryY + kEntryPitch * e);
      w->fnt_ctrl2[s * RUV_ENTRIES + e] = ruv_fnt_make(&f, as);
      _EASY_SPR_TBL i = kEntryIcon;
      i.px = s16(slot_x(s) + kEntryIconDx);
      i.py = f.y;
      i.u1 = s16(24 * e);
      w->spr_ctrl2[s * RUV_ENTRIES + e] = ruv_spr_make(&i, as);
    }
  for (s32 s = 0; s < kSlots; ++s) slot_place(w, s, slot_x(s), true);
  build_windows(w);
  if (battle_mode(w->mode) && w->spr_ctrl[0]) w->spr_ctrl[0]->inf.alpha_max = 0.0f;
  for (s32 k = 7; k <= 9; ++k)
    if (_EASY_SPR* s = w->spr_ctrl[k]) s->inf.flg |= EASY_MIRROR_U;
  highlight_scale(w);
  if (w->spr_ctrl[22]) {
    w->spr_ctrl[22]->inf.flg |= EASY_MOVE;
    w->cur_tp = ruv_cursor_anime(w->spr_ctrl[22]);
  }
  if (w->fnt_ctrl[7]) w->fnt_ctrl[7]->str = "";
  if (w->fnt_ctrl[9]) w->fnt_ctrl[9]->str = "";
  carousel(w);
}

// The objects a menu over a battle hid: the battle keeps the field's own
// saved stat (`stat_tmp`) until it ends, so the menu must not write it.
std::vector<_OBJECT*> s_battle_hidden;

bool in_battle() { return (GameFlag & GAME_FLAG_BATTLE_SCENE) != 0; }

bool still_listed(const _OBJECT* o) {
  for (const _OBJECT* p = ObjectRoot.next; p != &ObjectRoot; p = p->next)
    if (p == o) return true;
  return false;
}

// The field's pause: objects hidden with their stat saved, script tasks and
// field drawing stopped. Over a battle the scripts stay as the battle holds
// them, and the objects hidden are remembered by the menu itself.
void field_pause(_RUV_WORK* w) {
  GameFlag |= GAME_FLAG_MENU;
  if (in_battle()) {
    s_battle_hidden.clear();
    for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next)
      if (o->stat & OBJ_STAT_VISIBLE) {
        o->stat &= ~OBJ_STAT_VISIBLE;
        s_battle_hidden.push_back(o);
      }
  } else {
    obj_stat_del(1);
    scp_task_switch_all(0);
  }
  if (CurrentFld && CurrentFld->fld) CurrentFld->fld->flag |= FLD_NO_DRAW;
  w->flg |= RUV_FLG_PAUSED;
  gh_trace("menu pause on");
}
void field_resume() {
  GameFlag &= ~GAME_FLAG_MENU;
  if (in_battle()) {
    for (_OBJECT* o : s_battle_hidden)
      if (still_listed(o)) o->stat |= OBJ_STAT_VISIBLE;
    s_battle_hidden.clear();
  } else {
    obj_stat_clr();
    scp_task_switch_all(1);
  }
  if (CurrentFld && CurrentFld->fld) CurrentFld->fld->flag &= ~FLD_NO_DRAW;
  gh_trace("menu pause off");
}

void se(s32 id) { PlaySe(0, id); }

// Moves to the next (d > 0) or previous entry that has a title, wrapping.
void entry_step(_RUV_WORK* w, s32 d) {
  s32 e = w->entry;
  for (s32 i = 0; i < RUV_ENTRIES; ++i) {
    e = (e + d + RUV_ENTRIES) % RUV_ENTRIES;
    if (has_title(w->cat, e)) break;
  }
  if (e == w->entry || !has_title(w->cat, e)) return;
  w->entry = e;
  se(RUV_SE_MOVE);
  show_explain(w);
}
void first_entry(_RUV_WORK* w) {
  w->entry = 0;
  for (s32 e = 0; e < RUV_ENTRIES; ++e)
    if (has_title(w->cat, e)) {
      w->entry = e;
      break;
    }
}

void window_message(s32 first, s32 last) {
  scp_message2(first, last);
  scp_message_close();
}

// The entry under the cursor is decided. True when its page is to start.
bool decide(_RUV_WORK* w, const RUV_INIT_FUNC& f, bool hover_entry) {
  const bool field_menu = w->mode == 0;
  if (hover_entry) {
    if (hover_usable()) {
      se(RUV_SE_DECIDE);
      scp_hover_sys(0);
      w->proc = 7;
    } else {
      se(RUV_SE_REFUSED);
    }
    return false;
  }
  if (!f.func) return false;
  if (f.func == init_menu_22 && field_menu) {
    const auto* row = map_row();
    if (!row || !param_bits_get(row, MAPFLAG_BITS[2])) {
      se(RUV_SE_REFUSED);
      return false;
    }
    if (!flag_bit(kFlagNet)) {
      window_message(kMsgNetShop, kMsgNetShopEnd);
      return false;
    }
  }
  if (f.func == init_menu_21 && !flag_bit(kFlagTv)) {
    window_message(kMsgTv, kMsgTvEnd);
    return false;
  }
  if (f.func == init_menu_31 && !CheckGPSDisplay()) {
    if (field_menu) window_message(kMsgGps, kMsgGps);
    return false;
  }
  if (f.func == init_menu_45 && !CurrentFld) {
    se(RUV_SE_REFUSED);
    return false;
  }
  if (field_menu) se(RUV_SE_DECIDE);
  if (_EASY_SPR* s = w->spr_ctrl[15]) {
    s->inf.pos[0] = s->inf.destination[0] = 47.0f;
    s->inf.pos[1] = s->inf.destination[1] = 68.0f;
    s->spr.u = mini_icon_tbl[w->cat][0];
    s->spr.v = mini_icon_tbl[w->cat][1];
  }
  // A direct mode names its entry by the whole table: the closed-up one of
  // this opening may have moved it.
  const auto& titles = field_menu ? ruv_font_main_set : _ruv_font_main_set;
  if (_EASY_FNT* h = w->fnt_ctrl[6]) h->str = titles[w->cat][1 + w->entry].sub_name;
  if (battle_mode(w->mode)) {
    for (_EASY_CMN* o : {w->spr_ctrl[15] ? &w->spr_ctrl[15]->inf : nullptr, w->fnt_ctrl[6] ? &w->fnt_ctrl[6]->inf : nullptr})
      if (o) o->alpha_max = o->alpha_now = 0.0f;
    ruv_bg_plus_onoff(w, 1, 2);
  } else {
    for (_EASY_CMN* o : {w->spr_ctrl[15] ? &w->spr_ctrl[15]->inf : nullptr, w->fnt_ctrl[6] ? &w->fnt_ctrl[6]->inf : nullptr})
      if (o) o->alpha_max = o->alpha_now = 255.0f;
    ruv_bg_plus_onoff(w, 1, f.bg_type);
  }
  return true;
}

// Turns the carousel to the next (d 1) or previous (d -1) category: every
// slot moves one place, 122 pixels, and the slot that wraps round comes in
// from beyond the far edge, filled with the category it now shows.
void carousel_turn(_RUV_WORK* w, s32 d) {
  w->cat = wrap_cat(w->cat + d);
  w->slot_rot = (w->slot_rot + d + kSlots) % kSlots;
  for (s32 s = 0; s < kSlots; ++s) {
    const s32 rank = slot_rank(w, s);
    const bool wrapped = d > 0 ? rank == kSlots - 1 : rank == 0;
    if (wrapped) slot_place(w, s, slot_x(rank + d), true);
    slot_place(w, s, slot_x(rank), false);
  }
  first_entry(w);
  se(RUV_SE_MOVE);
  carousel(w);
}

void top_menu(_RUV_WORK* w) {
  if (w->mode != 0) {
    const s32 c = w->mode >> 4, e = (w->mode & 15) - 1;
    if (decide(w, _init_func_info[c][e], false)) w->proc = 3;
    else if (w->proc == 2) w->proc = 6;  // a refused direct entry closes the menu
    return;
  }
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CLOSE);
    w->proc = 7;
    return;
  }
  const u32 turn = w->cat == 0 ? trg : rpt;
  s32 d = 0;
  if (turn & RUV_KEY_LEFT) d = -1;
  else if (turn & RUV_KEY_RIGHT) d = 1;
  if (d) {
    carousel_turn(w, d);
    return;
  }
  if (rpt & RUV_KEY_UP) entry_step(w, -1);
  else if (rpt & RUV_KEY_DOWN) entry_step(w, 1);
  if (trg & RUV_KEY_DECIDE) {
    const bool hover = w->cat == 1 && !init_func_info[1][w->entry].func && has_title(1, w->entry);
    if (decide(w, init_func_info[w->cat][w->entry], hover)) w->proc = 3;
  }
}

_TsSys* start_page(_RUV_WORK* w) {
  switch (w->mode) {
    case 3: return init_menu_02b(w);
    case 2: return init_menu_03b(w);
    case 5: return init_menu_05b(w);
    case 0:
      w->view_party_no = 0;
      return init_func_info[w->cat][w->entry].func(w);
    default: return _init_func_info[w->mode >> 4][(w->mode & 15) - 1].func(w);
  }
}

// Every object of the menu work, the pop-up windows' too; keep marks the
// background and the bottom bar's sprites.
void all_objects(_RUV_WORK* w, void (*fn)(_EASY_CMN*, _RUV_WORK*, bool)) {
  for (s32 k = 0; k < RUV_SPR_NUM; ++k)
    if (w->spr_ctrl[k]) fn(&w->spr_ctrl[k]->inf, w, k == 0 || (k >= 10 && k <= 14) || k == 16);
  for (s32 k = 0; k < 11; ++k)
    if (w->fnt_ctrl[k]) fn(&w->fnt_ctrl[k]->inf, w, false);
  for (s32 k = 0; k < 30; ++k) {
    if (w->spr_ctrl2[k]) fn(&w->spr_ctrl2[k]->inf, w, false);
    if (w->fnt_ctrl2[k]) fn(&w->fnt_ctrl2[k]->inf, w, false);
  }
  for (_EASY_SPR** spr : {w->spr_ctrl3, w->spr_ctrl4, w->spr_ctrl5})
    for (s32 k = 0; k < 2; ++k)
      if (spr[k]) fn(&spr[k]->inf, w, false);
  for (auto [fnt, n] : {std::pair{w->fnt_ctrl3, 3}, std::pair{w->fnt_ctrl4, 3}, std::pair{w->fnt_ctrl5, 2}})
    for (s32 k = 0; k < n; ++k)
      if (fnt[k]) fn(&fnt[k]->inf, w, false);
}

void state_step(_TsSys* tp, _RUV_WORK* w) {
  switch (w->proc) {
    case 0:
      w->proc = 1;
      break;
    case 1:
      if (--w->time <= 0) w->proc = 2;
      break;
    case 2:
      top_menu(w);
      break;
    case 3:
      if (ruv_fade_out(&w->alpha_scale)) {
        _TsSys* page = start_page(w);
        gh_trace("menu page start %d %d", w->cat, w->entry);
        w->sub_ctrl_ts = page;
        if (page) w->flg |= RUV_FLG_PAGE;
        w->proc = 4;
      }
      break;
    case 4:
      if (w->flg & RUV_FLG_PAGE) break;
      gh_trace("menu page back %d", (w->flg & RUV_FLG_CLOSE) ? 1 : 0);
      if (w->mode != 0 || (w->flg & RUV_FLG_CLOSE)) {
        if (!battle_mode(w->mode) && w->mode != kModeLoad) se(RUV_SE_CLOSE);
        w->proc = 6;
      } else {
        ruv_bg_plus_onoff(w, 0, 0);
        for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FADE_OUT);
        for (s32 k = 7; k <= 9; ++k)
          if (_EASY_FNT* f = w->fnt_ctrl[k]) {
            f->str = k == 8 ? kFnt[8].str : "";
            f->inf.alpha_scale = nullptr;
            f->inf.flg &= ~EASY_ALPHA_SCALE;
            f->inf.alpha_max = 255.0f;
          }
        w->proc = 5;
      }
      break;
    case 5: {
      const bool done = ruv_fade_in(&w->alpha_scale);
      highlight_scale(w);
      if (done) w->proc = 2;
      break;
    }
    case 6:
      all_objects(w, [](_EASY_CMN* o, _RUV_WORK*, bool keep) {
        if (!keep) o->alpha_max = o->alpha_now = 0.0f;
      });
      if (w->mode > 5 && w->mode != kModeLoad) w->alpha_scale = 1.0f;
      w->proc = 7;
      break;
    case 7:
      all_objects(w, [](_EASY_CMN* o, _RUV_WORK* rw, bool) {
        // A pop-up window its page left hidden (factor 0) stays hidden on
        // the menu's factor.
        const f32* own = o->alpha_scale;
        if ((own == &rw->alpha_scale3 || own == &rw->alpha_scale4 || own == &rw->alpha_scale5) && *own == 0.0f)
          o->alpha_max = o->alpha_now = 0.0f;
        o->alpha_scale = &rw->alpha_scale;
        o->flg |= EASY_ALPHA_SCALE;
      });
      if (w->flg & RUV_FLG_PAUSED) field_resume();
      w->flg |= RUV_FLG_CLOSING;
      w->proc = 8;
      break;
    case 8:
      if (ruv_fade_out(&w->alpha_scale, 0.02f)) {
        ruv_ret.ret = 1;
        gh_trace("menu ret 1");
        w->proc = 9;
      }
      break;
    default:
      TsDoneOne(tp);
      break;
  }
}

// The menu work outlives the menu by kLateFree frames (a small task that
// counts them without a stack of its own).
struct LateFree {
  void* work;
  s32 frames;
};
void late_free(_TsSys* tp) {
  auto* lf = static_cast<LateFree*>(tp->work);
  if (--lf->frames <= 0) TsDoneOne(tp);
}
void late_free_done(_TsSys* tp) {
  auto* lf = static_cast<LateFree*>(tp->work);
  _vq_free(lf->work);
  _vq_free(lf);
  tp->work = nullptr;
}

struct Watch {
  ruv_ret_work* ruv;
  s32 mode;
};
void watch_ctrl(_TsSys* tp) {
  auto* wt = static_cast<Watch*>(tp->work);
  while (wt->ruv->ret == 0) {
    flag_bit_set(kFlagWatch);
    TsWait(1);
  }
  flag_bit_clr(kFlagWatch);
  if (wt->mode == kModeLoad && wt->ruv->action == 1) game_load();
  TsDoneOne(tp);
}
void watch_done(_TsSys* tp) {
  _vq_free(tp->work);
  tp->work = nullptr;
  ruv_ts_flg = 0;
}
}  // namespace

void set_before_sub_icon(_RUV_WORK* w, s32 slot, s32 cat, s32 current) {
  if (slot < 0 || slot >= kSlots) return;
  cat = wrap_cat(cat);
  for (s32 e = 0; e < RUV_ENTRIES; ++e) {
    _EASY_FNT* f = w->fnt_ctrl2[slot * RUV_ENTRIES + e];
    _EASY_SPR* s = w->spr_ctrl2[slot * RUV_ENTRIES + e];
    const bool titled = has_title(cat, e), cur = cat == current;
    if (f) {
      f->str = ruv_font_main_set[cat][1 + e].name;
      f->inf.alpha_max = cur ? 255.0f : 76.0f;
    }
    if (s) {
      s->spr.v = kEntryIcon.v1 - (cur ? 0 : 32);
      s->inf.alpha_max = !titled ? 0.0f : cur ? 255.0f : 153.0f;
      if (!titled) s->inf.alpha_now = 0.0f;
    }
  }
}

ruv_ret_work* _StartRUV(s32 mode, s32 opt) {
  gh_trace("menu start %d %d", mode, opt);
  if (mode == kModeGps && (!Player1 || !ruv_party_holds(kItemGps) || !CheckGPSDisplay()))
    return refuse("no GPS here", mode, false);
  const s32 c = mode >> 4, e = mode & 15;
  if (mode != 0 && (mode < 0 || c > 4 || e < 1 || e > 5 || !_init_func_info[c][e - 1].func))
    return refuse("no such page", mode);
  auto* w = static_cast<_RUV_WORK*>(_vq_malloc(sizeof(_RUV_WORK)));
  if (!w) return refuse("no memory", mode);
  _TsSys* tp = _TsChild(TsCtrlGrp0_Dest, ruv_ctrl_func, RUV_PAGE_BLOCK);
  if (!tp) {
    _vq_free(w);
    return refuse("no task", mode);
  }
  std::memset(w, 0, sizeof *w);
  tp->work = w;
  tp->done_func = ruv_done_func;
  ruv_ts = tp;
  w->mode = mode;
  w->alpha_scale = mode == 0 ? 1.0f : 0.0f;
  w->party_num = ruv_party_list(w->party_id);
  w->view_party_no = 0;
  if (opt != 0) {
    w->view_party_no = -1;
    for (s32 i = 0; i < w->party_num; ++i)
      if (w->party_id[i] == opt) w->view_party_no = i;
  }
  w->sub_win_pos[0] = 256.0f;
  w->sub_win_pos[1] = 224.0f;
  if (mode != 0) {
    w->cat = c;
    w->entry = e - 1;
  }
  ruv_ret = {};
  return &ruv_ret;
}

ruv_ret_work* StartRUV(s32 opt) { return _StartRUV(0, opt); }
ruv_ret_work* StartBattleMenu(s32 mode, s32 opt) { return _StartRUV(mode, opt); }

ruv_ret_work* StartBattleMenuTs(s32 mode, s32 opt) {
  ruv_ret_work* r = _StartRUV(mode, opt);
  auto* wt = static_cast<Watch*>(_vq_malloc(sizeof(Watch)));
  if (!wt) return r;
  _TsSys* tp = _TsChild(TsCtrlGrp0_Dest, watch_ctrl, RUV_PAGE_BLOCK);
  if (!tp) {
    _vq_free(wt);
    return r;
  }
  *wt = {r, mode};
  tp->work = wt;
  tp->done_func = watch_done;
  ruv_ts_flg = 1;
  return r;
}

s32 get_ruv_ts_run() { return ruv_ts_flg; }

void DestRUV() {
  if (!ruv_ts) return;
  ruv_ret.ret = 1;
  TsDoneOne(ruv_ts);
}

s32 GetRUVSelectAction(s32* no) {
  if (no) *no = ruv_action_no;
  return ruv_action_type;
}
void InitRUVSelectAction() { ruv_action_type = ruv_action_no = 0; }

void ruv_ctrl_func(_TsSys* tp) {
  auto* w = static_cast<_RUV_WORK*>(tp->work);
  ruv_top_tables();
  if (w->mode == 0) first_entry(w);
  build_objects(w);
  if (w->mode == 0 || w->mode == 1 || w->mode == 4 || w->mode >= 6) se(RUV_SE_OPEN);
  for (;;) {
    if (!(w->flg & (RUV_FLG_NO_PAUSE | RUV_FLG_PAUSED | RUV_FLG_CLOSING)) && w->start_frames >= kPauseFrames)
      field_pause(w);
    ++w->start_frames;
    state_step(tp, w);
    TsWait(1);
  }
}

void ruv_done_func(_TsSys* tp) {
  auto* w = static_cast<_RUV_WORK*>(tp->work);
  if (ruv_ts == tp) ruv_ts = nullptr;
  if (!w) return;
  if (w->cur_tp) TsDoneOne(w->cur_tp);
  w->cur_tp = nullptr;
  if (w->sub_ctrl_ts2) TsDoneOne(w->sub_ctrl_ts2);
  if (w->sub_ctrl_ts) TsDoneOne(w->sub_ctrl_ts);
  w->sub_ctrl_ts = w->sub_ctrl_ts2 = nullptr;
  // Ended before its closing state ran: the pause is undone here.
  if ((w->flg & RUV_FLG_PAUSED) && !(w->flg & RUV_FLG_CLOSING)) field_resume();
  ruv_spr_free_all(w->spr_ctrl, RUV_SPR_NUM);
  ruv_spr_free_all(w->spr_ctrl2, 30);
  ruv_spr_free_all(w->spr_ctrl3, 2);
  ruv_spr_free_all(w->spr_ctrl4, 2);
  ruv_spr_free_all(w->spr_ctrl5, 2);
  ruv_fnt_free_all(w->fnt_ctrl, 11);
  ruv_fnt_free_all(w->fnt_ctrl2, 30);
  ruv_fnt_free_all(w->fnt_ctrl3, 3);
  ruv_fnt_free_all(w->fnt_ctrl4, 3);
  ruv_fnt_free_all(w->fnt_ctrl5, 2);
  tp->work = nullptr;
  auto* lf = static_cast<LateFree*>(_vq_malloc(sizeof(LateFree)));
  _TsSys* lt = lf ? _TsCreate(&TsCtrlGrp0, late_free, 0) : nullptr;
  if (lt) {
    *lf = {w, kLateFree};
    lt->work = lf;
    lt->done_func = late_free_done;
  } else {
    if (lf) _vq_free(lf);
    _vq_free(w);
  }
  SetBtl2DDrawFlg(-1);
  GameFlag &= ~GAME_FLAG_MENU;
  gh_trace("menu done");
}

void ruv_main_test_reset() {
  ruv_ts = nullptr;
  ruv_ts_flg = 0;
  ruv_action_type = ruv_action_no = 0;
  ruv_ret = {};
}
