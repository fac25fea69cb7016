// Menu pages 03 and 03B: the equipment (see ruv_03.h).
#include "ui/ruv_03.h"
#include <algorithm>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "battle/btl_hud.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
// Runs the equipment page as a task: start fills the work, run builds the sprites, fonts and lines
// once and then takes one state step per frame, and free_all releases them. The states in proc
// bring the page in, let the player pick a slot, trade the statistics panel for the item list,
// change the item and leave. Both forms share this path; battle picks the tables and the steps
// that differ. Fonts point at buffers in the work, so the helpers mostly just rewrite text. A
// changed slot needs pc_equip_update before the statistics are shown again.
constexpr s32 kSprArrow = 15, kSprBar = 16, kSprKnob = 19, kSprStripe = 22, kFirstMark = 2;
constexpr u32 kSlotWhite = 0xffffff, kSlotLit = 0x98ffff;
constexpr s32 kLineLists = 8;  // lines 8 .. 15 belong to the list
constexpr s32 kListSlot = 5;   // the list's cursor position

struct Form {
  const _EASY_SPR_TBL* spr;
  const _EASY_FNT_TBL* fnt;
  const _EASY_FNT_TBL* list;
  const _EASY_LINE_TBL* line;
  const s16 (*csr)[2];
};
const Form k03 = {spr_tbl_03, fnt_tbl_03, fnt_tbl_03_list, line_tbl_03, csr_pos_tbl_03};
const Form k03B = {spr_tbl_03B, fnt_tbl_03B, fnt_tbl_03B_list, line_tbl_03B, csr_pos_tbl_03B};
const Form& form(const RUV_03_WORK* p) { return p->battle ? k03B : k03; }
u8* slot_rec(RUV_03_WORK* p, s32 k) {
  _PC_PARAM_WORK* pc = ruv_03_record(p);
  return pc ? ruv_03_slot(pc->save->equip, k) : nullptr;
}
s32 slot_item(RUV_03_WORK* p, s32 k) {
  const u8* r = slot_rec(p, k);
  return r ? r[0] : 0;
}
void exp_info(RUV_03_WORK* p, s32 item, s32 mode) { menu_03_exp_info_update(p, item, slot_rec(p, p->slot), mode); }

void slot_names(RUV_03_WORK* p) {
  for (s32 k = 0; k < RUV_03_SLOTS; ++k) {
    p->slot_name[k][0] = 0;
    if (const ITEM_PARAM_SHEET_TAG* r = slot_item(p, k) ? find_ITEM_PARAM_SHEET(slot_item(p, k)) : nullptr)
      ruv_sheet_text(p->slot_name[k], r->name);
  }
}

// Sets only the destination, so the arrow glides there. Positions 2 to 4 are the right column,
// where the arrow is mirrored; position 5 is the list, the only one used with a row other than 0.
void arrow_at(RUV_03_WORK* p, s32 pos, s32 row) {
  _EASY_SPR* a = p->spr_ctrl[kSprArrow];
  if (!a) return;
  const s16* c = form(p).csr[pos];
  a->inf.destination[0] = c[0];
  a->inf.destination[1] = f32(c[1] + RUV_LIST_PITCH * row);
  if (pos >= 2 && pos <= 4) a->inf.flg |= EASY_MIRROR_U;
  else a->inf.flg &= ~EASY_MIRROR_U;
}

// Rank 3 gives sprites 2 to 4 star.tpl and 5 to 11 ten.tpl. Without a row, rank_name stays as it
// was.
void rank_marks(RUV_03_WORK* p) {
  const BONBON_RANK_PARAM_SHEET_TAG* row = nullptr;
  p->rank = ruv_03_rank(ruv_03_record(p), &row);
  if (row) ruv_sheet_text(p->rank_name, row->name);
  // Ten marks whatever the rank: the sprites hold no more.
  for (s32 k = 0; k < RUV_03_MARKS; ++k) ruv_spr_tex_name(p->spr_ctrl[kFirstMark + k], k < p->rank ? "star.tpl" : "ten.tpl");
}

// Collects the list anew and fills the six visible rows from scroll on, then passes to the state
// in next: 5 when the list opens, 6 after a scroll.
void list_rows(RUV_03_WORK* p) {
  const s32 n = ruv_03_collect(p);
  for (s32 r = 0; r < RUV_03_ROWS; ++r) {
    const s32 e = p->scroll + r;
    p->name[r][0] = p->num_str[r][0] = 0;
    _EASY_FNT* cnt = p->fnt_list_ctrl2[r];
    if (e >= n) {
      if (cnt) cnt->inf.alpha_max = 0.0f;
      continue;
    }
    if (p->item_type[e] == 0) {
      ruv_sheet_text(p->name[r], "そうびをはずす");
      continue;
    }
    if (const ITEM_PARAM_SHEET_TAG* it = find_ITEM_PARAM_SHEET(p->item_type[e])) ruv_sheet_text(p->name[r], it->name);
    ruv_fmt_zen(p->num_str[r], sizeof p->num_str[r], "%d", std::clamp(p->item_num[e], 0, 99));
    if (cnt) cnt->inf.alpha_max = 255.0f;
  }
  const s32 len = ruv_list_knob_len(n, RUV_03_ROWS, RUV_03_RAIL);
  // The thumb's spare travel divided among the scroll steps, rounded down: a length of 62 with 16
  // entries gives (122 - 62) / 10 = 6 pixels a step. The test also keeps six entries from dividing
  // by zero.
  const s32 step = n > RUV_03_ROWS ? (RUV_03_SPAN - len) / (n - RUV_03_ROWS) : 0;
  if (_EASY_SPR* k = p->spr_ctrl[kSprKnob]) {
    k->spr.size[1] = f32(len / 2);
    k->spr.vw = len;
    k->inf.destination[1] = f32(form(p).spr[kSprKnob].py + p->scroll * step);
  }
  ruv_list_stripes(p->spr_ctrl, form(p).spr, kSprStripe, 3, p->scroll);
  if (_EASY_SPR* b = p->spr_ctrl[kSprBar]) b->inf.alpha_max = n > 0 ? f32(form(p).spr[kSprBar].a_max) : 0.0f;
  p->proc = p->next;
}

void build(RUV_03_WORK* p) {
  const Form& F = form(p);
  // Must come first, since the rank and the statistics below read the values it works out.
  pc_equip_update(p->id);
  if (const _PC_PARAM_WORK* pc = ruv_03_record(p); pc && pc->chara_tag) ruv_sheet_text(p->member_name, pc->chara_tag->name);
  for (s32 k = 0; k < 25; ++k) {
    // Sprites 1 to 11 fade with the statistics panel and 16 to 24 with the list. The others follow
    // the whole page, so they stay while those two trade places.
    f32* as = k >= 1 && k <= 11 ? &p->alpha_scale0 : k >= 16 ? &p->alpha_scale1 : &p->alpha_scale;
    if (!(p->spr_ctrl[k] = ruv_spr_make(&F.spr[k], as))) continue;
    p->spr_ctrl[k]->inf.alpha_spd = 1.0f;
  }
  rank_marks(p);
  for (s32 k : {15, 16, 17, 19, 22, 23, 24})
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg |= EASY_MOVE;
      s->inf.move_spd = k <= 16 ? 1.6f : 1.0f;
    }
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprArrow]);
  if (_EASY_SPR* a = p->spr_ctrl[kSprArrow]) {
    a->inf.pos[0] = a->inf.destination[0] = F.csr[0][0];
    a->inf.pos[1] = a->inf.destination[1] = F.csr[0][1];
  }
  for (s32 k : slide_part_no_03)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      // With org at -1 the table's x is the part's left edge: sprite 1 and the list frame both
      // begin at x 50.
      s->spr.org[0] = -1.0f;
      // On page 03 these parts slide in before the fade-in, so they must ignore alpha_scale until
      // state 3 is done.
      if (!p->battle) s->inf.flg &= ~EASY_ALPHA_SCALE;
    }
  if (_EASY_SPR* k = p->spr_ctrl[kSprKnob]) k->spr.org[1] = -1.0f;
  if (_EASY_SPR* b = p->spr_ctrl[kSprBar]) b->inf.col = ruv_member(p->id).col;
  ruv_spr_tex_name(p->spr_ctrl[0], ruv_member(p->id).icon);
  // Ids 1, 2 and 3 give textures 44, 45 and 46; any other id gets 44.
  if (void* d = ruv_tex_no_data(p->id >= 1 && p->id <= 3 ? 43 + p->id : 44)) easy_spr_tex_set(p->spr_ctrl[14], d, 1);

  ruv_fnt_list_make(p->fnt_list_ctrl, &F.list[0], RUV_03_ROWS, RUV_LIST_PITCH, &p->alpha_scale1);
  ruv_fnt_list_make(p->fnt_list_ctrl2, &F.list[1], RUV_03_ROWS, RUV_LIST_PITCH, &p->alpha_scale1);
  for (s32 r = 0; r < RUV_03_ROWS; ++r) {
    if (p->fnt_list_ctrl[r]) p->fnt_list_ctrl[r]->str = p->name[r];
    if (p->fnt_list_ctrl2[r]) p->fnt_list_ctrl2[r]->str = p->num_str[r];
  }
  for (s32 k = 0; k < 42; ++k) {
    f32* as = k >= 6 && k <= 23 ? &p->alpha_scale0 : &p->alpha_scale;
    if ((p->fnt_ctrl[k] = ruv_fnt_make(&F.fnt[k], as)) && p->battle) p->fnt_ctrl[k]->inf.alpha_spd = 1.0f;
  }
  // Entry i is the font that shows fnt_data[i]: 0 to 3 the current statistics, 4 to 7 the
  // equipment's share, 8 and 9 the attack and defence change. The info functions write by the same
  // indices.
  const s32 data_fnt[12] = {12, 13, 14, 15, 20, 21, 22, 23, 38, 39, 40, 41};
  for (s32 i = 0; i < 12; ++i)
    if (_EASY_FNT* f = p->fnt_ctrl[data_fnt[i]]) f->str = p->fnt_data[i];
  if (p->fnt_ctrl[0]) p->fnt_ctrl[0]->str = p->member_name;
  if (p->fnt_ctrl[11]) p->fnt_ctrl[11]->str = p->rank_name;
  for (s32 i = 0; i < 6; ++i)
    if (_EASY_FNT* f = p->fnt_ctrl[24 + i]) f->str = p->desc[i];
  slot_names(p);
  for (s32 k = 0; k < RUV_03_SLOTS; ++k)
    if (_EASY_FNT* f = p->fnt_ctrl[1 + k]) {
      f->str = p->slot_name[k];
      if (k == 0) f->inf.col = kSlotLit;
    }
  menu_03_bonbon_info_update(p);
  exp_info(p, slot_item(p, 0), 1);
  for (s32 k = 0; k < 16; ++k) {
    // List lines take the list's share. On page 03 the first eight get no scale until the fade-in
    // ends, so the slide shows them unfaded.
    f32* as = k >= kLineLists ? &p->alpha_scale1 : p->battle ? &p->alpha_scale : nullptr;
    if ((p->line_ctrl[k] = ruv_line_make(&F.line[k], as)) && p->battle) p->line_ctrl[k]->inf.alpha_spd = 1.0f;
  }
  ruv_length_scale = 0.0f;
  p->share0 = 1.0f;
  p->share1 = 0.0f;
  p->slot = 0;
  p->proc = p->battle ? 3 : 2;
}

// A result of -1 hands the page back; 0 or 1 is the index into jump of the member to view next.
void leave(RUV_03_WORK* p, s32 result) {
  p->result = result;
  p->proc = 8;
}

void slot_input(RUV_03_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  const s32 old = p->slot;
  if (trg & RUV_KEY_DECIDE) {
    PlaySe(0, RUV_SE_DECIDE);
    p->row = p->scroll = 0;
    arrow_at(p, kListSlot, 0);
    if (_EASY_SPR* b = p->spr_ctrl[kSprBar]) b->inf.destination[1] = f32(form(p).csr[kListSlot][1]);
    ruv_buttonbar_onoff(p->w, 0);
    p->list_type = p->slot < 2 ? 1 : 2;
    // State 0 fills the rows and then goes on to 5, so the list has its text before it begins to
    // appear.
    p->next = 5;
    p->proc = 0;
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    return leave(p, -1);
  }
  // The first matching key acts: up, down, then left, right.
  if (rpt & RUV_KEY_UP) {
    p->slot = p->slot == 0 ? RUV_03_SLOTS - 1 : p->slot - 1;
  } else if (rpt & RUV_KEY_DOWN) {
    p->slot = p->slot == RUV_03_SLOTS - 1 ? 0 : p->slot + 1;
  } else if (trg & (RUV_KEY_LEFT | RUV_KEY_RIGHT)) {
    const s32 side = (trg & RUV_KEY_LEFT) ? 0 : 1;
    s32 nb = ruv_03_key_map[p->slot][side];
    // With no neighbour on that side, page 03 leaves for the member in jump, unless that is the
    // one already shown. Otherwise the cursor goes round to the other column: left from slot 1
    // gives 4.
    if (nb < 0) {
      if (!p->battle && p->jump[side] != p->member) {
        PlaySe(0, RUV_SE_MOVE);
        return leave(p, side);
      }
      nb = ruv_03_key_map[p->slot][1 - side];
    }
    if (nb >= 0) p->slot = nb;
  }
  if (p->slot == old) return;
  PlaySe(0, RUV_SE_MOVE);
  exp_info(p, slot_item(p, p->slot), 1);
  arrow_at(p, p->slot, 0);
  if (_EASY_FNT* f = p->fnt_ctrl[1 + old]) f->inf.col = kSlotWhite;
  if (_EASY_FNT* f = p->fnt_ctrl[1 + p->slot]) f->inf.col = kSlotLit;
}

s32 entry(const RUV_03_WORK* p) { return p->scroll + p->row; }
// An empty list counts as item 0. This measures no change, because a filled slot would have added
// the removal entry, so the slot is empty too.
void entry_info(RUV_03_WORK* p) {
  const s32 e = entry(p);
  exp_info(p, e < p->count ? p->item_type[e] : 0, 0);
}

void close_list(RUV_03_WORK* p) {
  if (_EASY_SPR* b = p->spr_ctrl[kSprBar]) {
    // The bar takes over the arrow's height before the link is cut, so it does not jump to its own
    // old position. With the link kept it would follow the arrow back to the slot.
    if (b->inf.ppos) b->inf.pos[1] = b->inf.destination[1] = b->inf.ppos[1];
    b->inf.ppos = nullptr;
    b->inf.flg &= ~EASY_PARENT_OWN_X;
  }
  arrow_at(p, p->slot, 0);
  ruv_buttonbar_onoff(p->w, 1);
  exp_info(p, slot_item(p, p->slot), 1);
  p->proc = 7;
}

void list_input(RUV_03_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    PlaySe(0, RUV_SE_DECIDE);
    if (p->count == 0) return;
    // False means refused, and the list stays open. True also covers a question answered with no,
    // so the list then closes with nothing changed.
    if (!ruv_03_change(p, entry(p))) {
      PlaySe(0, RUV_SE_REFUSED);
      return;
    }
    slot_names(p);
    pc_equip_update(p->id);
    if (p->battle) {
      const _BTL_CHARA_STATE* st = static_cast<const _BTL_CHARA_STATE*>(get_pc_gauge_btl(p->id));
      btl_equip_effect_change(st ? st->bonwork : nullptr);
    }
    gh_trace("menu page 03 slot %d item %d", p->slot, slot_item(p, p->slot));
    menu_03_bonbon_info_update(p);
    return close_list(p);
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    return close_list(p);
  }
  const s32 dir = (rpt & RUV_KEY_UP) ? -1 : (rpt & RUV_KEY_DOWN) ? 1 : 0;
  const s32 row0 = p->row, scroll0 = p->scroll;
  if (!dir || ruv_cur_ctrl(dir, &p->row, &p->scroll, RUV_03_ROWS, p->count) < 0) return;
  if (p->row == row0 && p->scroll == scroll0) return;
  PlaySe(0, RUV_SE_MOVE);
  entry_info(p);
  if (p->row != row0) arrow_at(p, kListSlot, p->row);
  // The window moved, so state 0 rewrites the rows before input resumes in state 6. entry_info
  // need not wait for that, as item_type holds the whole list and not just the visible rows.
  if (p->scroll != scroll0) {
    p->proc = 0;
    p->next = 6;
  }
}

// The panel and the list trade their shares of the page.
bool share_step(f32* going, f32* coming) {
  *going *= 0.5f;
  *coming = 1.0f - *going;
  // Halving from 1 gives 0.5, 0.25, 0.125, 0.0625 and 0.03125, so the fifth call drops below 0.05,
  // sets both shares to their end values and reports completion.
  if (*going >= 0.05f) return false;
  *going = 0.0f;
  *coming = 1.0f;
  return true;
}

void run(_TsSys* tp) {
  auto* p = static_cast<RUV_03_WORK*>(tp->work);
  _RUV_WORK* w = p->w;
  if (p->member < 0) {
    PlaySe(0, RUV_SE_REFUSED);
    ruv_page_hand_back(tp, 0);
  }
  build(p);
  for (;;) {
    TsWait(1);
    // Page 03 opens through 2, 3 and 4, page 03B through 3 and 4. A visit to the list runs 4, 0,
    // 5, 6, 7 and back to 4, with a detour through 0 after each scroll. Leaving takes 8 and, on
    // page 03, 9.
    switch (p->proc) {
      case 0: list_rows(p); break;
      case 1: p->proc = 4; break;
      case 2:
        if (ruv_slide_in_ctrl(p->spr_ctrl, form(p).spr, slide_part_no_03, 4, p->line_ctrl, form(p).line, nullptr, 16))
          p->proc = 3;
        break;
      case 3:
        if (p->battle) {
          p->alpha_scale = 1.0f;
          ruv_main_material_as_change(w, &p->alpha_scale, 1);
        } else if (ruv_fade_in(&p->alpha_scale)) {
          // From here the slid parts and the first eight lines follow the page's alpha, so the
          // fade-out in state 9 takes them along.
          for (s32 k : slide_part_no_03)
            if (_EASY_SPR* s = p->spr_ctrl[k]) s->inf.flg |= EASY_ALPHA_SCALE;
          for (s32 k = 0; k < kLineLists; ++k)
            if (_EASY_LINE* l = p->line_ctrl[k]) {
              l->inf.alpha_scale = &p->alpha_scale;
              l->inf.flg |= EASY_ALPHA_SCALE;
            }
        } else {
          break;
        }
        p->proc = 4;
        break;
      case 4: slot_input(p); break;
      case 5:
        if (share_step(&p->share0, &p->share1)) {
          // The bar is tied to the arrow once the list is fully in. It then reads the arrow's
          // height through the pointer and keeps its own x, so list_input moves the arrow alone.
          if (_EASY_SPR* b = p->spr_ctrl[kSprBar])
            if (_EASY_SPR* a = p->spr_ctrl[kSprArrow]) {
              b->inf.ppos = a->inf.pos;
              b->inf.flg |= EASY_PARENT_OWN_X;
            }
          entry_info(p);
          p->proc = 6;
        }
        break;
      case 6: list_input(p); break;
      case 7:
        if (share_step(&p->share1, &p->share0)) p->proc = 4;
        break;
      case 8:
        if (p->battle) {
          p->alpha_scale = 0.0f;
          ruv_main_material_as_change(w, &w->alpha_scale, 1);
          ruv_page_hand_back(tp, 0);
        }
        ruv_page_arrows_out(w);
        p->proc = 9;
        break;
      case 9:
        if (!ruv_fade_out(&p->alpha_scale)) break;
        p->proc = 10;
        // A negative result has to end here, since jump has entries only for 0 and 1.
        if (p->result < 0) ruv_page_hand_back(tp, 0);
        w->view_party_no = p->jump[p->result];
        ruv_page_replace(tp, init_menu_03(w));
      default: break;
    }
    // Worked out after each step, so panel and list follow the page's fade as well as their
    // shares: at alpha 0.5 a panel share of 0.25 gives 0.125, and the list 0.375.
    p->alpha_scale0 = p->alpha_scale * p->share0;
    p->alpha_scale1 = p->alpha_scale * p->share1;
  }
}

_TsSys* start(_RUV_WORK* w, s32 battle) {
  _TsSys* tp = ruv_page_create(w, battle ? ctrl_menu_03B : ctrl_menu_03, battle ? dest_menu_03B : dest_menu_03,
                               sizeof(RUV_03_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_03_WORK*>(tp->work);
  p->battle = battle;
  p->member = ruv_view_member(w);
  p->id = p->member < 0 ? 0 : w->party_id[p->member];
  gh_trace("menu page %s start %d", battle ? "03b" : "03", p->member);
  return tp;
}

void free_all(_TsSys* tp) {
  auto* p = static_cast<RUV_03_WORK*>(tp->work);
  if (!p) return;
  // The cursor task was given the arrow sprite, so it is dealt with before the sprites are freed.
  if (p->cur_tp) TsDoneOne(p->cur_tp);
  ruv_spr_free_all(p->spr_ctrl, 25);
  ruv_fnt_free_all(p->fnt_ctrl, 42);
  ruv_fnt_free_all(p->fnt_list_ctrl, RUV_03_ROWS);
  ruv_fnt_free_all(p->fnt_list_ctrl2, RUV_03_ROWS);
  ruv_line_free_all(p->line_ctrl, 16);
  _vq_free(p);
  tp->work = nullptr;
}
}  // namespace

_TsSys* init_menu_03(_RUV_WORK* w) {
  _TsSys* tp = start(w, 0);
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_03_WORK*>(tp->work);
  // Only page 03 needs jump; 03B never reads it, because its slot_input does not change members.
  ruv_member_bar(w, p->member, p->jump, &p->alpha_scale);
  return tp;
}
_TsSys* init_menu_03b(_RUV_WORK* w) { return start(w, 1); }
void ctrl_menu_03(_TsSys* tp) { run(tp); }
void ctrl_menu_03B(_TsSys* tp) { run(tp); }
void dest_menu_03(_TsSys* tp) { free_all(tp); }
void dest_menu_03B(_TsSys* tp) { free_all(tp); }
