// Menu pages 02 and 02B: the forces (see ruv_02.h).
#include "ui/ruv_02.h"
#include <algorithm>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_data.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
// Runs the two force pages, 02 for the field and 02B for battle, through one task body and one
// work; a Form holds the tables and indices in which they differ. run steps proc: 0 rebuilds the
// list, 1 the details, 2 waits for a sub page, 3 slides in, 4 fades in, 5 takes input, 6 and 7
// fade out and leave. States 0 and 1 continue at next, so code that enters them sets next too. A
// chosen force travels in w's use_act fields to the sub page, and use_force_no remembers it for a
// later visit.
struct Form {
  const _EASY_SPR_TBL* spr;
  s32 nspr;
  const _EASY_FNT_TBL* fnt;
  s32 nfnt;
  const _EASY_FNT_TBL* list;
  s32 rows;
  const _EASY_LINE_TBL* line;
  s32 nline;
  const s32* parts;
  s32 nparts;
  // Sprite indices of the arrow, the bar, the first row icon and the first stripe. Stripes, arrow
  // and bar must be adjacent in the table, since build walks from stripe to bar.
  s32 arrow, bar, icon, stripe, nstripe;
  s32 data_fnt[3];  // fonts printing fnt_data [0] .. [2]
  s32 supple_fnt, desc_fnt;
};
const Form k02 = {spr_tbl_02, 28, fnt_tbl_02, 16, &fnt_tbl_02_list, RUV_02_ROWS, line_tbl_02, 26, slide_part_no_02,
                  10, 14, 15, 16, 8, 6, {2, 4, 9}, 5, 10};
const Form k02B = {spr_tbl_02B, 22, fnt_tbl_02B, 15, &fnt_tbl_02B_list, RUV_02B_ROWS, line_tbl_02B, 24,
                   slide_part_no_02B, 8, 11, 12, 13, 6, 5, {1, 3, 8}, 4, 9};
// Sprite 5 is the thumb on page 02 only, and 3 and 4 are the turn icons on 02B only; in the other
// table these indices are different parts.
constexpr s32 kSprKnob = 5, kSprTurnL = 3, kSprTurnR = 4, kKnobTop = 114;
constexpr u8 kNoForces[32] = {};

const Form& form(const RUV_02_WORK* p) { return p->battle ? k02B : k02; }
_PC_PARAM_WORK* record(const RUV_02_WORK* p) { return pc_param_rec(p->id); }
// Never null: a character without a record or save data gets 256 clear bits, which gives an empty
// list.
const u8* known(const RUV_02_WORK* p) {
  const _PC_PARAM_WORK* pc = record(p);
  return pc && pc->save ? pc->save->equip.force : kNoForces;
}
// The entry under the cursor, 0 for none.
s32 under_cursor(const RUV_02_WORK* p) {
  const s32 e = p->scroll + p->row;
  // 02B does not scroll, so its cursor reaches the first nine entries.
  const s32 n = p->battle ? std::min(p->count, RUV_02B_ROWS) : p->count;
  return e >= 0 && e < n ? p->force_type[e] : 0;
}
// Field and battle each remember their own last force, and only ids 1 to 3 have a slot.
u8* use_force_no(const RUV_02_WORK* p) {
  return p->id >= 1 && p->id <= 3 ? &GameEnv.use_force_no[p->id - 1][p->battle] : nullptr;
}
_EASY_SPR* spr(RUV_02_WORK* p, s32 k) { return p->spr_ctrl[k]; }

void arrow_to_row(RUV_02_WORK* p, bool jump) {
  _EASY_SPR* a = spr(p, form(p).arrow);
  if (!a) return;
  const f32 y = f32(RUV_LIST_Y + RUV_LIST_PITCH * p->row);
  // Writing both position and destination leaves nothing to glide over; row 3 is at y 117 + 23 * 3
  // = 186.
  if (jump) a->inf.pos[1] = a->inf.destination[1] = y;
  else easy_cmn_pos_reset(&a->inf, 2, a->inf.pos[0], y);
}
void cursor_shown(RUV_02_WORK* p) {
  const Form& F = form(p);
  for (s32 k : {F.arrow, F.bar})
    if (_EASY_SPR* s = spr(p, k)) {
      s->inf.alpha_max = p->count > 0 ? f32(F.spr[k].a_max) : 0.0f;
      // Clearing alpha_now as well hides the cursor at once instead of letting it fade.
      if (p->count <= 0) s->inf.alpha_now = 0.0f;
    }
}

// The thumb: length L = max(32, int(259 min(1, 12 / n))), half-height
// L / 2 in whole pixels, (258 - L) / (n - 12) a scrolled row.
void knob(RUV_02_WORK* p) {
  _EASY_SPR* k = spr(p, kSprKnob);
  if (!k) return;
  const s32 len = ruv_list_knob_len(p->count, RUV_02_ROWS, RUV_02_RAIL);
  // With 20 entries len is 155 and the step is (258 - 155) / 8 = 12, so scroll 8 puts the thumb at
  // 114 + 96 = 210. Up to 12 entries the step is 0, which also avoids dividing by zero.
  const s32 step = p->count > RUV_02_ROWS ? (RUV_02_SPAN - len) / (p->count - RUV_02_ROWS) : 0;
  k->spr.size[1] = f32(len / 2);
  k->spr.vw = len;
  k->inf.destination[1] = f32(kKnobTop + p->scroll * step);
}

void rows(RUV_02_WORK* p, s32 cat) {
  const Form& F = form(p);
  for (s32 r = 0; r < F.rows; ++r) {
    const s32 e = p->scroll + r;
    _EASY_SPR* icon = spr(p, F.icon + r);
    if (e < p->count) {
      const FORCE_PARAM_SHEET_TAG* f = find_FORCE_PARAM_SHEET(p->force_type[e]);
      if (f) ruv_sheet_text(p->name[r], f->name);
      else p->name[r][0] = 0;
      // Page 02 passes -1 and takes each force's first category, so a force listed under two
      // categories shows the same icon both times; max keeps a -1 from indexing the table.
      const s32 c = cat >= 0 ? cat : std::max(ruv_force_category(f), 0);
      if (icon) {
        if (void* d = ruv_tex_no_data(force_icon_no_table[c])) easy_spr_tex_set(icon, d, 1);
        icon->inf.alpha_max = 255.0f;
      }
    } else {
      p->name[r][0] = 0;
      if (icon) icon->inf.alpha_max = icon->inf.alpha_now = 0.0f;
    }
  }
}

void page_turn_icons(RUV_02_WORK* p) {
  _RUV_WORK* w = p->w;
  const bool show = p->page_num > 1;
  for (s32 k : {kSprTurnL, kSprTurnR})
    show ? easy_spr_ctrl_cmd_unset(p->spr_ctrl, k, EASY_FADE_OUT) : easy_spr_ctrl_cmd_set(p->spr_ctrl, k, EASY_FADE_OUT);
  for (s32 k : {29, 30}) {
    // The main menu's icons 29 and 30 sit 23 above their table position while this page is up.
    if (_EASY_SPR* s = w->spr_ctrl[k]) s->inf.pos[1] = s->inf.destination[1] = f32(spr_tbl[k].py - 23);
    show ? easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FADE_OUT) : easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  }
}

void build_list_02(RUV_02_WORK* p) {
  s32 k = -1;
  p->count = ruv_02_collect(known(p), p->force_type, p->start_force, &k);
  if (p->start_force && k >= 0) {
    ruv_02_place(k, p->count, &p->row, &p->scroll);
    arrow_to_row(p, true);
  }
  // Cleared after its first use, so a later rebuild, such as after scrolling, keeps the cursor
  // where the player left it.
  p->start_force = 0;
  if (p->count == 0) p->row = p->scroll = 0;
  cursor_shown(p);
  knob(p);
  rows(p, -1);
  ruv_list_stripes(p->spr_ctrl, spr_tbl_02, 8, 6, p->scroll);
  const _PC_PARAM_WORK* pc = record(p);
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", pc && pc->save ? pc->save->fp : 0);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", pc ? pc->now.force_max : 0);
}

void build_list_02b(RUV_02_WORK* p) {
  const s32 cat = p->page_num > 0 ? p->page_tbl[p->page] : 0;
  p->count = ruv_02b_collect(known(p), p->force_type, cat);
  const s32 n = std::min(p->count, RUV_02B_ROWS);
  // Turning from row 7 to a page of three forces moves the cursor to row 2.
  if (p->turned && n > 0 && p->row >= n) {
    p->row = n - 1;  // stepping upwards reaches the last filled row
    arrow_to_row(p, false);
  }
  p->turned = 0;
  if (p->start_force) {
    const s32* e = std::find(p->force_type, p->force_type + p->count, p->start_force);
    if (e != p->force_type + p->count) {
      const s32 k = s32(e - p->force_type);
      // A force beyond the nine visible rows has no row to point at, so the cursor starts at the
      // top.
      p->row = k < RUV_02B_ROWS ? k : 0;
      arrow_to_row(p, true);
    }
  }
  p->start_force = 0;
  if (n == 0) p->row = 0;
  cursor_shown(p);
  rows(p, cat);
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", p->page + 1);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", std::max(p->page_num, 1));
  page_turn_icons(p);
}

void build(RUV_02_WORK* p) {
  const Form& F = form(p);
  f32* as = &p->alpha_scale;
  ruv_spr_make_all(p->spr_ctrl, F.spr, F.nspr, as);
  for (s32 i = 0; i < F.nparts; ++i)
    if (_EASY_SPR* s = spr(p, F.parts[i])) {
      // These parts slide in before the fade-in, so they ignore alpha_scale until state 4 sets the
      // flag again.
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      s->spr.org[0] = -1.0f;
    }
  if (!p->battle)
    if (_EASY_SPR* k = spr(p, kSprKnob)) {
      k->spr.org[1] = -1.0f;
      k->inf.flg |= EASY_MOVE;
    }
  for (s32 k = F.stripe; k <= F.bar; ++k)
    if (_EASY_SPR* s = spr(p, k)) {
      s->inf.flg |= EASY_MOVE;
      s->inf.move_spd = k >= F.arrow ? 2.0f : 1.0f;
    }
  _EASY_SPR* arrow = spr(p, F.arrow);
  if (_EASY_SPR* bar = spr(p, F.bar)) {
    bar->inf.col = ruv_member(p->id).col;
    if (arrow) {
      // The bar takes its y from the arrow's live position and keeps its own x, so moving the
      // arrow is enough to move both.
      bar->inf.ppos = arrow->inf.pos;
      bar->inf.flg |= EASY_PARENT_OWN_X;
    }
  }
  ruv_spr_tex_name(spr(p, 0), ruv_member(p->id).icon);
  ruv_fnt_list_make(p->fnt_list_ctrl, F.list, F.rows, RUV_LIST_PITCH, as);
  for (s32 r = 0; r < F.rows; ++r)
    if (_EASY_FNT* f = p->fnt_list_ctrl[r]) {
      // Each row's font points at name[r], so rows() changes the display by rewriting the buffer.
      f->str = p->name[r];
      f->inf.alpha_spd = 1.0f;
    }
  ruv_fnt_make_all(p->fnt_ctrl, F.fnt, F.nfnt, as);
  for (s32 i = 0; i < 3; ++i)
    if (_EASY_FNT* f = p->fnt_ctrl[F.data_fnt[i]]) f->str = p->fnt_data[i];
  if (_EASY_FNT* f = p->fnt_ctrl[0]) f->str = p->member_name;
  if (_EASY_FNT* f = p->fnt_ctrl[F.supple_fnt]) f->str = p->detail[0];
  for (s32 i = 0; i < 6; ++i)
    if (_EASY_FNT* f = p->fnt_ctrl[F.desc_fnt + i]) f->str = p->detail[1 + i];
  // The lines get no alpha scale yet; state 4 ties them to it once the slide-in is over.
  ruv_line_make_all(p->line_ctrl, F.line, F.nline, nullptr);
  if (p->battle) {
    for (s32 k = 0; k < F.nspr; ++k)
      if (p->spr_ctrl[k]) p->spr_ctrl[k]->inf.alpha_spd = 1.0f;
    for (s32 k = 0; k < F.nfnt; ++k)
      if (p->fnt_ctrl[k]) p->fnt_ctrl[k]->inf.alpha_spd = 1.0f;
    for (s32 k = 0; k < F.nline; ++k)
      if (p->line_ctrl[k]) p->line_ctrl[k]->inf.alpha_spd = 1.0f;
  }
  p->cur_tp = ruv_cursor_anime(arrow);
}

void set_up(RUV_02_WORK* p) {
  const PC_PARAM_SHEET_HEAD_TAG* tag = record(p) ? record(p)->chara_tag : nullptr;
  if (tag) ruv_sheet_text(p->member_name, tag->name);
  // 4 * 63 entries plus the closing 0 make 253. If the allocation fails, list_state returns early
  // and no list is built.
  p->force_type = static_cast<s32*>(_vq_malloc(RUV_02_LIST * sizeof(s32)));
  if (p->force_type) std::fill(p->force_type, p->force_type + RUV_02_LIST, 0);
  build(p);
  if (const u8* u = use_force_no(p)) p->start_force = *u;
  ruv_length_scale = 0.0f;
  if (p->battle) {
    p->page_num = ruv_02b_pages(known(p), p->page_tbl);
    p->page = 0;
    const s32 c = p->start_force ? ruv_force_category(find_FORCE_PARAM_SHEET(p->start_force)) : -1;
    // Opens on the page of the last force used; c = -1 matches no entry and leaves page 0.
    for (s32 k = 0; k < p->page_num; ++k)
      if (p->page_tbl[k] == c) p->page = k;
  }
  // State 0 runs before the slide-in, so the texts and icons are filled by the time the parts
  // move.
  p->proc = 0;
  p->next = 3;
}

void list_state(RUV_02_WORK* p) {
  if (!p->force_type) return;
  p->battle ? build_list_02b(p) : build_list_02(p);
}
void detail_state(RUV_02_WORK* p) {
  ruv_02_detail(p, under_cursor(p));
  p->proc = p->next;
}

bool decide_02(RUV_02_WORK* p, const FORCE_PARAM_SHEET_TAG* f) {
  const _PC_PARAM_WORK* pc = record(p);
  // The cost is checked against the saved FP here, while decide_02b checks the battle state's.
  if (f->use_type == 0 || f->use_type == 2 || !ruv_item_force_use_check(p->w, f->target_type) || !pc || !pc->save ||
      pc->save->fp < f->fp_use) {
    PlaySe(0, RUV_SE_REFUSED);
    return false;
  }
  // Only target types 1 and 3, an ally or all allies, lead on to page 07; the rest do nothing,
  // without a sound.
  if (f->target_type != 1 && f->target_type != 3) return false;
  PlaySe(0, RUV_SE_DECIDE);
  if (u8* u = use_force_no(p)) *u = u8(f->id);
  gh_trace("menu use_force_no %d 0 %d", p->id, f->id);
  p->result = RUV_02_RESULT_USE;
  return true;
}

// Battle: the target select page takes over while it runs (state 2).
void decide_02b(RUV_02_WORK* p, const FORCE_PARAM_SHEET_TAG* f) {
  _RUV_WORK* w = p->w;
  const _PC_PARAM_WORK* pc = record(p);
  const auto* st = pc ? static_cast<const _BTL_CHARA_STATE*>(pc->btl_stat) : nullptr;
  // Without a battle state (no battle, no gauge) there is no FP to pay from.
  if (!ruv_item_force_use_check(w, f->target_type) || !st || st->fp < f->fp_use) {
    PlaySe(0, RUV_SE_REFUSED);
    return;
  }
  if (f->use_type != 2 && f->use_type != 3) return;
  if (u8* u = use_force_no(p)) *u = u8(f->id);
  gh_trace("menu use_force_no %d 1 %d", p->id, f->id);
  w->use_act_type = 1;
  w->use_act_no = f->id;
  w->use_act_mode = f->target_type;
  w->sub_ctrl_ts2 = init_menu_tgtsel(w);
  if (!w->sub_ctrl_ts2) {
    // Must be cleared, since sub_page_back takes a nonzero use_act_no for a choice made on the
    // target page.
    w->use_act_type = w->use_act_no = w->use_act_mode = 0;
    PlaySe(0, RUV_SE_REFUSED);
    return;
  }
  PlaySe(0, RUV_SE_DECIDE);
  // Hides this page while target select runs; sub_page_back sets it back to 1.
  p->alpha_scale = 0.0f;
  for (s32 k : {29, 30}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  p->proc = 2;
}

void input(RUV_02_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  const s32 row0 = p->row, scroll0 = p->scroll, page0 = p->page;
  const s32 n = std::min(p->count, RUV_02B_ROWS);
  if (trg & RUV_KEY_DECIDE) {
    if (const FORCE_PARAM_SHEET_TAG* f = find_FORCE_PARAM_SHEET(under_cursor(p))) {
      if (!p->battle && decide_02(p, f)) p->proc = 6;
      else if (p->battle) decide_02b(p, f);
    }
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    p->result = -1;
    p->proc = 6;
    return;
  }
  // Up and down read the repeating input, so holding the key keeps moving; left and right need a
  // fresh press.
  if (rpt & (RUV_KEY_UP | RUV_KEY_DOWN)) {
    const s32 dir = (rpt & RUV_KEY_UP) ? -1 : 1;
    if (!p->battle) ruv_cur_ctrl(dir, &p->row, &p->scroll, RUV_02_ROWS, p->count);
    else if (n > 0) p->row = dir < 0 ? (p->row == 0 ? n - 1 : p->row - 1) : (p->row + 1 >= n ? 0 : p->row + 1);
  } else if (trg & (RUV_KEY_LEFT | RUV_KEY_RIGHT)) {
    const s32 side = (trg & RUV_KEY_LEFT) ? 0 : 1;
    if (!p->battle) {
      if (p->jump[side] != p->member) {
        PlaySe(0, RUV_SE_MOVE);
        p->result = side;
        p->proc = 6;
      }
      return;
    }
    // Wraps both ways: from page 0 of 3, left gives (0 + 3 - 1) % 3 = 2.
    if (p->page_num > 1) p->page = side == 0 ? (p->page + p->page_num - 1) % p->page_num : (p->page + 1) % p->page_num;
  }
  if (p->row == row0 && p->scroll == scroll0 && p->page == page0) return;
  PlaySe(0, RUV_SE_MOVE);
  if (p->row != row0) arrow_to_row(p, false);
  p->turned = p->page != page0;
  // A scrolled or turned list needs its rows rebuilt; a cursor move within the window only needs
  // new details.
  p->proc = p->scroll != scroll0 || p->turned ? 0 : 1;
  p->next = 5;
}

// Back from page 07 or the target select page.
void sub_page_back(RUV_02_WORK* p) {
  _RUV_WORK* w = p->w;
  // A nonzero use_act_no means a target was chosen, so ruv_ret gets the acting character and the
  // page closes. Zero means the player backed out, and the page is shown again.
  if (p->battle && w->use_act_no) {
    ruv_ret.act_chara = s8(p->id);
    ruv_ret.act_slot = 0;
    gh_trace("menu ruv_ret %d %d %d %d %d", ruv_ret.action, ruv_ret.act_type, ruv_ret.act_no, ruv_ret.act_chara,
             ruv_ret.act_slot);
    p->result = -1;
    p->proc = 6;
    return;
  }
  if (p->battle) p->alpha_scale = 1.0f;
  if (_EASY_FNT* f = w->fnt_ctrl[8]) {
    f->str = w->mode == 0 ? "ＲＵＶメニュー" : nullptr;
    f->inf.alpha_max = f->inf.alpha_now = 255.0f;
    f->inf.alpha_scale = &p->alpha_scale;
    f->inf.flg |= EASY_ALPHA_SCALE;
  }
  if (w->party_num > 1)
    for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FADE_OUT);
  if (p->battle) page_turn_icons(p);
  // The list and FP texts are rebuilt, as they may have changed meanwhile, and then state 4 fades
  // in without a new slide.
  p->proc = 0;
  p->next = 4;
}

void leave(_TsSys* tp, RUV_02_WORK* p) {
  _RUV_WORK* w = p->w;
  if (p->battle) {
    // The main material must stop reading this work's alpha_scale before the work is freed.
    ruv_main_material_as_change(w, &w->alpha_scale, 1);
    ruv_page_hand_back(tp, 0);
  }
  switch (p->result) {
    case RUV_02_RESULT_USE:
      // No input has run since the decision, so the cursor still names the chosen force.
      if (const FORCE_PARAM_SHEET_TAG* f = find_FORCE_PARAM_SHEET(under_cursor(p))) {
        w->use_act_type = 1;
        w->use_act_no = f->id;
        w->use_act_mode = f->target_type;
      }
      w->sub_ctrl_ts2 = init_menu_07(w);
      p->proc = 2;
      return;
    case 0:
    case 1:
      w->view_party_no = p->jump[p->result];
      ruv_page_replace(tp, init_menu_02(w));
    default:
      ruv_page_hand_back(tp, 0);
  }
}

void run(_TsSys* tp) {
  auto* p = static_cast<RUV_02_WORK*>(tp->work);
  if (p->member < 0) {
    PlaySe(0, RUV_SE_REFUSED);
    ruv_page_hand_back(tp, 0);
  }
  const Form& F = form(p);
  set_up(p);
  for (;;) {
    switch (p->proc) {
      case 0:
        list_state(p);
        [[fallthrough]];
      case 1:
        detail_state(p);
        break;
      case 2:
        // sub_ctrl_ts2 turning null is the signal that the sub page has closed.
        if (!p->w->sub_ctrl_ts2) sub_page_back(p);
        break;
      case 3:
        if (ruv_slide_in_ctrl(p->spr_ctrl, F.spr, F.parts, F.nparts, p->line_ctrl, F.line, nullptr, F.nline)) p->proc = 4;
        break;
      case 4:
        if (!ruv_fade_in(&p->alpha_scale)) break;
        for (s32 i = 0; i < F.nparts; ++i)
          if (_EASY_SPR* s = spr(p, F.parts[i])) s->inf.flg |= EASY_ALPHA_SCALE;
        for (s32 i = 0; i < F.nline; ++i)
          if (_EASY_LINE* l = p->line_ctrl[i]) {
            l->inf.alpha_scale = &p->alpha_scale;
            l->inf.flg |= EASY_ALPHA_SCALE;
          }
        if (p->battle) ruv_main_material_as_change(p->w, &p->alpha_scale, 1);
        p->proc = 5;
        break;
      case 5:
        input(p);
        break;
      case 6:
        if (p->battle) {
          for (s32 k : {29, 30}) {
            if (_EASY_SPR* a = p->w->spr_ctrl[k]) a->inf.pos[1] = a->inf.destination[1] = f32(spr_tbl[k].py - 23);
            easy_spr_ctrl_cmd_set(p->w->spr_ctrl, k, EASY_FADE_OUT);
          }
        } else {
          ruv_page_arrows_out(p->w);
        }
        p->proc = 7;
        break;
      case 7:
        if (ruv_fade_out(&p->alpha_scale)) leave(tp, p);
        break;
      default:
        break;
    }
    TsWait(1);
  }
}

_TsSys* start(_RUV_WORK* w, s32 battle) {
  _TsSys* tp = ruv_page_create(w, battle ? ctrl_menu_02B : ctrl_menu_02, battle ? dest_menu_02B : dest_menu_02,
                               sizeof(RUV_02_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_02_WORK*>(tp->work);
  p->battle = battle;
  p->member = ruv_view_member(w);
  p->id = p->member < 0 ? 0 : w->party_id[p->member];
  gh_trace("menu page %s start %d", battle ? "02b" : "02", p->member);
  return tp;
}

void free_all(_TsSys* tp) {
  auto* p = static_cast<RUV_02_WORK*>(tp->work);
  if (!p) return;
  // The cursor animation works on the arrow sprite, so its task ends before the sprites go.
  if (p->cur_tp) TsDoneOne(p->cur_tp);
  // The counts are page 02's, the larger ones, so slots that 02B does not fill have to be null.
  ruv_spr_free_all(p->spr_ctrl, 28);
  ruv_fnt_free_all(p->fnt_ctrl, 16);
  ruv_fnt_free_all(p->fnt_list_ctrl, RUV_02_ROWS);
  ruv_line_free_all(p->line_ctrl, 26);
  if (p->force_type) _vq_free(p->force_type);
  _vq_free(p);
  tp->work = nullptr;
}
}  // namespace

_TsSys* init_menu_02(_RUV_WORK* w) {
  _TsSys* tp = start(w, 0);
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_02_WORK*>(tp->work);
  // Only page 02 gets the member bar and jump targets; on 02B left and right turn pages instead.
  ruv_member_bar(w, p->member, p->jump, &p->alpha_scale);
  return tp;
}
_TsSys* init_menu_02b(_RUV_WORK* w) { return start(w, 1); }
void ctrl_menu_02(_TsSys* tp) { run(tp); }
void ctrl_menu_02B(_TsSys* tp) { run(tp); }
void dest_menu_02(_TsSys* tp) { free_all(tp); }
void dest_menu_02B(_TsSys* tp) { free_all(tp); }
