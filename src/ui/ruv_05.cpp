// Menu page 05: one member's personal items in the field menu.
#include "ui/ruv_05.h"
#include <cstdio>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_data.h"
#include "ui/ruv_item_layout.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"
#include "ui/scp_msg.h"

using namespace ruv_item_layout;

namespace {
constexpr s32 kTexBar = 42;
constexpr s32 kBottom = kTop + RUV_LIST_PITCH * RUV_05_ROWS;  // 393
constexpr s32 kRailX = 328, kRailTop = 114;
// Indices into spr_ctrl, one higher than on page 04 because sprite 0 is the icon beside the title.
// Row icons run from 16 to 27, the other members' icons are 28 and 29.
constexpr s32 kSprKnob = 5, kSprCursor = 14, kSprHigh = 15, kSprIcon = 16, kSprOther = 28;
constexpr s32 kFntUse = 5, kFntOther = 6, kFntCount = 8, kFntText = 10;
// Results 0 and 1 index jump. hand_over treats values from kResultSub upward as a sub-page.
constexpr s32 kResultSub = 1000, kResultClose = -1;
constexpr s32 kMsgUsed = 999102, kMsgThrowAsk = 720069, kMsgThrown = 720070, kSlotName = 5;
}  // namespace

// Panels, rail, list background and stripes. The title icon, number 0, does not slide.
const s32 slide_part_no_05[10] = {1, 2, 3, 7, 8, 9, 10, 11, 12, 13};

#define OTHER(k) {s16(kPanelX + 16), s16(kMemTop + 64 + 22 * k), 16, 16, 0, 0, 64, 64, kWhite, 255, 13, 44, 0}
const _EASY_SPR_TBL spr_tbl_05[30] = {
    {527, 68, 16, 16, 0, 0, 64, 64, kWhite, 255, 13, 60, 0},
    {kPanelX, (kMemTop + kMemBottom) / 2, kPanelW, kMemBottom - kMemTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kPanelX, (kDescTop + kBottom) / 2, kPanelW, kBottom - kDescTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kRailX - 6, kRailTop + RUV_05_RAIL / 2, 12, RUV_05_RAIL, 0, 0, 16, 64, kWhite, 160, kTexBar, 41, 0},
    {kRailX, kRailTop - 6, 12, 12, 0, 64, 16, 16, kWhite, 255, kTexBar, 42, 0},
    {kRailX, kRailTop, 10, RUV_05_RAIL, 16, 0, 16, RUV_05_RAIL, kWhite, 255, kTexBar, 43, 0},
    {kRailX, kRailTop + RUV_05_RAIL + 6, 12, 12, 0, 80, 16, 16, kWhite, 255, kTexBar, 42, 0},
    {kListX, (kTop + kBottom) / 2, kListW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    RUV_ITEM_STRIPE(0), RUV_ITEM_STRIPE(1), RUV_ITEM_STRIPE(2), RUV_ITEM_STRIPE(3), RUV_ITEM_STRIPE(4), RUV_ITEM_STRIPE(5),
    {44, RUV_LIST_Y, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 45, 0},
    {kListX + 4 + 126, RUV_LIST_Y, 252, RUV_LIST_PITCH, 0, 0, 0, 0, 0x603495fau, 96, 0, 42, 0},
    RUV_ITEM_ICON(0), RUV_ITEM_ICON(1), RUV_ITEM_ICON(2), RUV_ITEM_ICON(3), RUV_ITEM_ICON(4), RUV_ITEM_ICON(5), RUV_ITEM_ICON(6), RUV_ITEM_ICON(7), RUV_ITEM_ICON(8), RUV_ITEM_ICON(9), RUV_ITEM_ICON(10), RUV_ITEM_ICON(11),
    OTHER(0), OTHER(1),
};
#undef OTHER

const _EASY_FNT_TBL fnt_tbl_05[16] = {
    RUV_ITEM_TXT(250, 400, 0x200, ""), RUV_ITEM_TXT(256, 400, 0, "／"), RUV_ITEM_TXT(310, 400, 0x200, ""),
    {537, 68, 20, 20, kWhite, 255, 0, 50, "", {}},
    {kPanelX + 8, kMemTop + 8, 18, 18, kLabel, 255, 0, 50, "使用場面", {}},
    RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 8, 0x200, ""),
    RUV_ITEM_TXT(kPanelX + 30, kMemTop + 56, 0, ""), RUV_ITEM_TXT(kPanelX + 30, kMemTop + 78, 0, ""),
    RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 56, 0x200, ""), RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 78, 0x200, ""),
    RUV_ITEM_TXT(kPanelX + 10, kDescTop + 10, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 36, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 62, 0, ""),
    RUV_ITEM_TXT(kPanelX + 10, kDescTop + 88, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 114, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 140, 0, ""),
};
// The rows have a name font and no count column, since a row stands for a single slot.
const _EASY_FNT_TBL fnt_tbl_05_list = {80, RUV_LIST_Y, 18, 18, kWhite, 255, 0, 50, "", {}};

const _EASY_LINE_TBL line_tbl_05[26] = {
    RUV_ITEM_BOX(kListX, kTop, kListX + kListW, kBottom),
    RUV_ITEM_SEP(1), RUV_ITEM_SEP(2), RUV_ITEM_SEP(3), RUV_ITEM_SEP(4), RUV_ITEM_SEP(5), RUV_ITEM_SEP(6), RUV_ITEM_SEP(7), RUV_ITEM_SEP(8), RUV_ITEM_SEP(9), RUV_ITEM_SEP(10), RUV_ITEM_SEP(11),
    RUV_ITEM_BOX(kPanelX, kMemTop, kPanelX + kPanelW, kMemBottom),
    RUV_ITEM_BOX(kPanelX, kDescTop, kPanelX + kPanelW, kBottom),
    RUV_ITEM_MSEP(kMemTop + 30), RUV_ITEM_MSEP(kMemTop + 52), RUV_ITEM_MSEP(kMemTop + 96),
};

// Puts the core's centre label back under the given alpha factor, or empties it outside mode 0.
// With more than one member it also withdraws the fade-out command from the four core sprites that
// init_menu_05 fades outside mode 0.
void ruv_05_bar_back(_RUV_WORK* w, f32* alpha_scale) {
  if (w->mode == 0) ruv_bar_label(w, 8, "ＲＵＶメニュー", alpha_scale);
  else if (_EASY_FNT* f = w->fnt_ctrl[8]) f->str = nullptr;
  if (w->party_num != 1)
    for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FADE_OUT);
}

namespace {
void se(s32 id) { PlaySe(0, id); }
_PC_SAVE* save_of(const RUV_05_WORK* p) { return ruv_05_save(p->w, p->member); }
// A negative member gives id 0.
s32 member_id(const RUV_05_WORK* p) { return p->member >= 0 ? p->w->party_id[p->member] : 0; }
// Turns the cursor position into the slot number in the member's record. The two differ, because
// item_slot holds the collected order; a position out of range falls back to the last slot.
s32 cur_slot(const RUV_05_WORK* p) {
  const s32 k = p->scroll + p->row;
  return k >= 0 && k < RUV_05_SLOTS ? p->item_slot[k] : RUV_05_SLOTS - 1;
}

// Creates the page's objects once. The fonts point at buffers in the work, which list and details
// rewrite, so the work must outlive them.
void build(RUV_05_WORK* p) {
  f32* as = &p->alpha_scale;
  _RUV_WORK* w = p->w;
  ruv_list_sprites(p->spr_ctrl, spr_tbl_05, 30, slide_part_no_05, 10, kSprKnob, kSprCursor, as);
  // Stripes 8 to 13 move at speed 1, the cursor and the highlight (14 and 15) at 2.
  for (s32 k = 8; k <= kSprHigh; ++k)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg |= EASY_MOVE;
      s->inf.move_spd = k >= kSprCursor ? 2.0f : 1.0f;
    }
  const s32 id = member_id(p);
  // The highlight takes the colour of the member shown, replacing the one in the table.
  if (_EASY_SPR* hl = p->spr_ctrl[kSprHigh]) hl->inf.col = ruv_member(id).col;
  ruv_spr_tex_name(p->spr_ctrl[0], ruv_05_equip_icon(id));
  for (s32 r = 0; r < RUV_05_ROWS; ++r) {
    _EASY_FNT_TBL a = fnt_tbl_05_list;
    a.y = s16(RUV_LIST_Y + RUV_LIST_PITCH * r);
    if ((p->fnt_list_ctrl[r] = ruv_fnt_make(&a, as))) p->fnt_list_ctrl[r]->str = p->names[r];
  }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_05, 16, as);
  // Font numbers in the order of fnt_data: position, number of slots, then the two other members'
  // counts.
  static constexpr s32 kData[4] = {0, 2, 8, 9};
  for (s32 i = 0; i < 4; ++i)
    if (p->fnt_ctrl[kData[i]]) p->fnt_ctrl[kData[i]]->str = p->fnt_data[i];
  if (p->fnt_ctrl[3]) p->fnt_ctrl[3]->str = p->title;
  for (s32 i = 0; i < 6; ++i)
    if (p->fnt_ctrl[kFntText + i]) p->fnt_ctrl[kFntText + i]->str = p->text[i];
  s32 c = 0;
  // k walks the party positions and c the two display places. Skipping the shown member takes c
  // back by one, which the loop adds again: with member 1, k = 0 fills place 0 and k = 2 fills
  // place 1.
  for (s32 k = 0; k < 3 && c < 2; ++k, ++c) {
    if (k == p->member) {
      --c;
      continue;
    }
    _EASY_SPR* icon = p->spr_ctrl[kSprOther + c];
    _EASY_FNT* name = p->fnt_ctrl[kFntOther + c];
    if (k < w->party_num) {
      ruv_spr_tex_name(icon, ruv_05_chara_icon(w->party_id[k]));
      if (name) name->str = ruv_party_name(w, k);
      continue;
    }
    // No such party member: icon, name and count are held at alpha 0. With two members and member
    // 0 shown, this hides place 1.
    for (_EASY_CMN* o : {icon ? &icon->inf : nullptr, name ? &name->inf : nullptr,
                         p->fnt_ctrl[kFntCount + c] ? &p->fnt_ctrl[kFntCount + c]->inf : nullptr})
      if (o) o->alpha_max = 0.0f;
  }
  ruv_line_make_all(p->line_ctrl, line_tbl_05, 26, nullptr);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
  ruv_length_scale = 0.0f;
}

// Step 0: the slots collected, the rows, the knob and the stripes.
void list(RUV_05_WORK* p) {
  const _PC_SAVE* save = save_of(p);
  // Collected on each entry to this step, so a used, moved or dropped item shows up after go(p, 0,
  // ...). n is the number of filled positions.
  p->n = ruv_05_collect(save, p->item_slot, RUV_05_SLOTS - 1);
  // The list length is fixed at RUV_05_SLOTS, blanks included, so the knob keeps its length and
  // just its position follows the scroll.
  const s32 len = ruv_list_knob_len(RUV_05_SLOTS, RUV_05_ROWS, RUV_05_RAIL);
  ruv_list_knob(p->spr_ctrl[kSprKnob], spr_tbl_05[kSprKnob], len,
                ruv_list_knob_step(RUV_05_SLOTS, RUV_05_ROWS, RUV_05_SPAN, len), p->scroll);
  for (s32 r = 0; r < RUV_05_ROWS; ++r) {
    const s32 k = p->scroll + r;
    const s32 slot = k < RUV_05_SLOTS ? p->item_slot[k] : -1;
    // Positions from n on have no row, which leaves the name empty and hides the icon.
    const ITEM_PARAM_SHEET_TAG* row = k < p->n ? ruv_item_row(ruv_05_slot_item(save, slot)) : nullptr;
    p->names[r][0] = 0;
    _EASY_SPR* icon = p->spr_ctrl[kSprIcon + r];
    if (row) {
      ruv_sheet_text(p->names[r], row->name);
      // An attached item shows the member's equipment icon in place of its own.
      const bool attached = item_entry_attached(save->equip.btl_item[slot]);
      ruv_spr_tex_name(icon, attached ? ruv_05_equip_icon(member_id(p)) : ruv_item_icon(row->icon_no));
    }
    set_alpha(icon ? &icon->inf : nullptr, row ? 255.0f : 0.0f);
  }
  ruv_list_stripes(p->spr_ctrl, spr_tbl_05, 8, 6, p->scroll);
  // Four bytes per slot hold a blank and up to three digits, as in " 255"; the extra byte is for
  // the terminator.
  char ids[RUV_05_SLOTS * 4 + 1] = {};
  for (s32 k = 0, at = 0; k < p->n; ++k)
    at += std::snprintf(ids + at, sizeof ids - size_t(at), " %d", ruv_05_slot_item(save, p->item_slot[k]));
  gh_trace("menu page 05 items%s", ids);
}

// Step 1: the slot under the cursor.
void details(RUV_05_WORK* p) {
  const char* use = "";
  ruv_05_details(p->w, p->member, cur_slot(p), &use, &p->fnt_data[2], p->text);
  // The font keeps this pointer, so the text handed back by ruv_05_details has to stay valid after
  // the call.
  if (p->fnt_ctrl[kFntUse]) p->fnt_ctrl[kFntUse]->str = use;
  // Counted from 1 over slots, blanks included: scroll 2 and row 3 show 6.
  ruv_fmt_zen(p->fnt_data[0], 7, "%d", p->row + p->scroll + 1);
  ruv_fmt_zen(p->fnt_data[1], 7, "%d", RUV_05_SLOTS);
  ruv_list_cursor(p->spr_ctrl[kSprCursor], p->spr_ctrl[kSprHigh], RUV_05_SLOTS, p->row);
}

// Step 0 rebuilds list and detail, step 1 the detail alone; next is where the page goes on
// afterwards.
void go(RUV_05_WORK* p, s32 step, s32 next) {
  p->proc = step;
  p->next = next;
}

// An attached item taken off the bonbon before it leaves the slot.
void detach(RUV_05_WORK* p, s32 slot) {
  _PC_SAVE* save = save_of(p);
  if (!save || slot < 0 || slot >= RUV_05_SLOTS) return;
  auto& e = save->equip.btl_item[slot];
  if (!item_entry_attached(e)) return;
  const u8 id = item_entry_id(e);
  // The two coatings are searched first, then the three parts.
  u8(*const parts[5])[2] = {&save->equip.bonbon_coating[0], &save->equip.bonbon_coating[1],
                            &save->equip.bonbon_parts[0], &save->equip.bonbon_parts[1], &save->equip.bonbon_parts[2]};
  for (auto* part : parts)
    if ((*part)[0] == id) {
      (*part)[0] = (*part)[1] = 0;
      break;
    }
  // Called after the pair is cleared, so the update no longer finds the part in the record.
  pc_equip_update(member_id(p));
  // Drops the attached bit and keeps the other bits of the byte.
  e[1] = u8(e[1] & ~ITEM_ENTRY_ATTACHED);
}

// Carries out the action under the cursor: 0 uses, 1 returns the item to the bag, anything else
// throws it away. Slot and id are read first, since the actions below can change the slot.
void choice_decide(RUV_05_WORK* p) {
  _RUV_WORK* w = p->w;
  const s32 slot = cur_slot(p);
  const s32 id = ruv_05_slot_item(save_of(p), slot);
  bool on[3];
  ruv_05_actions(w, id, on);
  if (!on[p->act_cur]) {
    se(RUV_SE_REFUSED);
    return;
  }
  se(RUV_SE_DECIDE);
  // Moving or throwing takes the entry out of its slot, and the equipment must not go on naming
  // it. Using the item skips this.
  if (p->act_cur != 0) detach(p, slot);
  const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(id);
  if (p->act_cur == 0 && ruv_item_map_use(id)) {
    // 0 closes the menu without taking the item here, 1 takes it and reports, 2 takes nothing and
    // returns to a fresh list.
    switch (ruv_map_item_use(id)) {
      case 0:
        w->alpha_scale3 = 0.0f;
        w->flg |= RUV_FLG_CLOSE;
        p->result = kResultClose;
        p->proc = 7;
        return;
      case 1:
        map_item_use(member_id(p), w->party_id[0], slot);
        // The row belongs to the item sheet, not to the slot, so the name can still be read after
        // the item is gone.
        if (row) scp_message_val_str_set(kSlotName, row->name);
        scp_message(kMsgUsed);
        scp_message_close();
        break;
      case 2:
        break;
      default:
        return;  // the window stays open
    }
  } else if (p->act_cur == 0) {
    // Type 2 tells the sub-page that use_act_no is a slot; page 04 uses type 3 with an item id.
    w->use_act_type = 2;
    w->use_act_no = slot;
    w->use_act_mode = row ? row->target_type : 0;
    w->alpha_scale3 = 0.0f;
    p->result = kResultSub;
    p->proc = 7;
    return;
  } else if (p->act_cur == 1) {
    // Target 0 is the bag, the reverse of the move on page 04.
    map_item_move(member_id(p), slot, 0, -1);
  } else {
    if (row) scp_message_val_str_set(kSlotName, row->name);
    scp_message(kMsgThrowAsk);
    if (scp_message_YN() == 1) {
      map_chara_item_sub(member_id(p), slot, 0);
      scp_message(kMsgThrown);
    }
    scp_message_close();
  }
  w->alpha_scale3 = 0.0f;
  // Collects the slots again before input resumes, as the item may have left its slot.
  go(p, 0, 5);
}

// Returns true when a side key was taken, even if the page stays, so the caller skips its
// remaining input. If the jump leads to the member already shown, there is no sound and no change.
bool side(RUV_05_WORK* p, u32 trg) {
  if (p->w->mode != 0 || !(trg & (RUV_KEY_LEFT | RUV_KEY_RIGHT))) return false;
  p->result = (trg & RUV_KEY_LEFT) ? 0 : 1;
  if (p->member != p->jump[p->result]) {
    se(RUV_SE_MOVE);
    p->w->alpha_scale3 = 0.0f;
    p->proc = 7;
  }
  return true;
}

void choice_input(RUV_05_WORK* p) {
  const u32 trg = MPadData[0].trg;
  if (trg & RUV_KEY_DECIDE) return choice_decide(p);
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    p->w->alpha_scale3 = 0.0f;
    p->proc = 5;
    return;
  }
  // Side keys also work with the action window open; side hides it before the page leaves.
  if (side(p, trg)) return;
  const s32 k = ruv_popup_move(p->act_cur, 3);
  if (k != p->act_cur) {
    p->act_cur = k;
    ruv_popup_cursor(p->w, 0, k);
  }
}

void list_input(RUV_05_WORK* p) {
  _RUV_WORK* w = p->w;
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    const s32 slot = cur_slot(p);
    // The cursor can stand on blank positions; decide does nothing there.
    if (p->scroll + p->row >= p->n || !ruv_05_slot_item(save_of(p), slot)) return;
    if (w->mode != 0) {
      // Outside mode 0 there is no action window. A result of 1 blanks the page and waits in step
      // 2 until the sub-page pointer is clear; other results leave the page as it is.
      if (ruv_05_battle_use(w, p->member, slot) == 1) {
        p->alpha_scale = 0.0f;
        p->proc = 2;
      }
      return;
    }
    se(RUV_SE_DECIDE);
    bool on[3];
    ruv_05_actions(w, ruv_05_slot_item(save_of(p), slot), on);
    ruv_popup_at_row(w, p->row);
    for (s32 k = 0; k < 3; ++k) ruv_popup_entry(w, 0, k, on[k]);
    p->act_cur = 0;
    w->alpha_scale3 = 1.0f;
    p->proc = 6;
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    p->result = kResultClose;
    p->proc = 7;
    return;
  }
  if (side(p, trg)) return;
  const s32 dir = (rpt & RUV_KEY_UP) ? -1 : (rpt & RUV_KEY_DOWN) ? 1 : 0;
  const s32 r0 = p->row, s0 = p->scroll;
  // The cursor range covers the full RUV_05_SLOTS, not just the n filled positions.
  if (ruv_cur_ctrl(dir, &p->row, &p->scroll, RUV_05_ROWS, RUV_05_SLOTS) < 0 || (p->row == r0 && p->scroll == s0)) return;
  se(RUV_SE_MOVE);
  // Scrolling redraws the rows, a plain cursor move only the detail.
  go(p, p->scroll != s0 ? 0 : 1, 5);
}

// Polled in step 2 while a sub-page exists. Outside mode 0 a nonzero use_act_no means the item was
// used, so the menu is handed back; otherwise the page returns to its list.
void back_from_sub(_TsSys* tp, RUV_05_WORK* p) {
  _RUV_WORK* w = p->w;
  if (w->sub_ctrl_ts2) return;
  if (w->mode != 0 && w->use_act_no) {
    _PC_PARAM_WORK* pc = pc_param_rec(member_id(p));
    const s32 slot = cur_slot(p);
    ITEM_PARAM_SHEET_TAG* row = const_cast<ITEM_PARAM_SHEET_TAG*>(ruv_item_row(ruv_05_slot_item(save_of(p), slot)));
    // item_lost_calc decides whether this use consumes the item. A missing record or sheet row
    // skips the consumption, not the handing back.
    if (pc && row && item_lost_calc(row)) slot_item_consumpt(slot, row, pc);
    ruv_main_material_as_change(w, &p->alpha_scale, 0);
    ruv_page_hand_back(tp, 0);
  }
  // The sub-page labelled the centre with its own alpha factor: take it back.
  ruv_05_bar_back(w, &p->alpha_scale);
  w->view_party_no = p->member;
  // list_input set the factor to 0 before waiting, so it is restored here.
  if (w->mode != 0) p->alpha_scale = 1.0f;
  // Goes on at the fade-in; the slide is not repeated.
  go(p, 0, 4);
}

// Runs when the fade-out is complete. A sub-page keeps this page waiting in step 2, closing hands
// the menu back, and a side result replaces the page.
void hand_over(_TsSys* tp, RUV_05_WORK* p) {
  _RUV_WORK* w = p->w;
  if (p->result >= kResultSub) {
    w->view_party_no = p->member;
    w->sub_ctrl_ts2 = init_menu_07(w);
    p->proc = 2;
    return;
  }
  if (p->result == kResultClose) {
    if (w->mode != 0) ruv_main_material_as_change(w, &p->alpha_scale, 0);
    ruv_page_hand_back(tp, (w->flg & RUV_FLG_CLOSE) != 0);
  }
  // The result indexes jump here, so it must be 0 or 1. A negative target leads to page 04.
  const s32 target = p->jump[p->result];
  // Set before the new page is made, because init_menu_05 picks its member through
  // ruv_view_member.
  w->view_party_no = target;
  ruv_page_replace(tp, target < 0 ? init_menu_04(w) : init_menu_05(w));
}
}  // namespace

_TsSys* init_menu_05(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_05, dest_menu_05, sizeof(RUV_05_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_05_WORK*>(tp->work);
  // The choice is written back to view_party_no, so the shared work and this page agree on the
  // member.
  p->member = ruv_view_member(w);
  w->view_party_no = p->member;
  ruv_side_jumps(p->member, w->party_num, p->jump);
  ruv_sheet_text(p->title, 32, ruv_party_name(w, p->member), 31);
  for (s32 i = 0; i < 2; ++i) {
    if (p->jump[i] < 0) ruv_fmt_zen(p->name_data[i], 32, "%s", "ぜんいん");
    else ruv_fmt_zen(p->name_data[i], 32, "個人用%.20s", ruv_party_name(w, p->jump[i]));
  }
  // The outer labels point into this work; the centre one is empty outside mode 0.
  const char* str[3] = {p->name_data[0], w->mode == 0 ? "ＲＵＶメニュー" : nullptr, p->name_data[1]};
  for (s32 i = 0; i < 3; ++i) {
    // Outside mode 0 the core's existing fonts just receive the text and are not tied to this
    // page's alpha.
    if (w->mode == 0) ruv_bar_label(w, 7 + i, str[i], &p->alpha_scale);
    else if (_EASY_FNT* f = w->fnt_ctrl[7 + i]) f->str = str[i];
  }
  if (w->mode != 0)
    for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  else ruv_page_bar_arrows(w);
  ruv_popup_fonts(w);
  // Row 1 of the shared action window carries page 04's label otherwise.
  ruv_popup_str(w, 0, 1, "個人用からもどす");
  ruv_popup_cursor(w, 0, 0);
  // After steps 0 and 1 the first pass goes on to the slide-in, then the fade-in, then input. proc
  // itself is not set and is expected to start at 0.
  p->next = 3;
  gh_trace("menu page 05 start %d", p->member);
  return tp;
}

// The page's task: one step per frame. Step 1 continues at next, which lets the same two redraw
// steps serve the start, cursor moves and the return from a sub-page.
void ctrl_menu_05(_TsSys* tp) {
  auto* p = static_cast<RUV_05_WORK*>(tp->work);
  build(p);
  for (;;) {
    switch (p->proc) {
      case 0:
        list(p);
        p->proc = 1;
        break;
      case 1:
        details(p);
        p->proc = p->next;
        break;
      case 2:
        back_from_sub(tp, p);
        break;
      case 3:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_05, slide_part_no_05, 10, p->line_ctrl, line_tbl_05, nullptr, 26))
          p->proc = 4;
        break;
      case 4:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_page_faded_in(p->spr_ctrl, slide_part_no_05, 10, p->line_ctrl, 26, &p->alpha_scale);
          // Switched on once the page is fully visible; back_from_sub and hand_over switch it off
          // again with 0 when the menu is handed back.
          if (p->w->mode != 0) ruv_main_material_as_change(p->w, &p->alpha_scale, 1);
          p->proc = 5;
        }
        break;
      case 5:
        list_input(p);
        break;
      case 6:
        choice_input(p);
        break;
      case 7:
        // A separate step, so the call is made once while the fade in step 8 repeats.
        ruv_page_arrows_out(p->w);
        p->proc = 8;
        break;
      case 8:
        if (ruv_fade_out(&p->alpha_scale)) hand_over(tp, p);
        break;
      default:
        break;
    }
    TsWait(1);
  }
}

// The objects go before the work that holds their pointers. With tp->work cleared, a second call
// does nothing.
void dest_menu_05(_TsSys* tp) {
  auto* p = static_cast<RUV_05_WORK*>(tp->work);
  if (!p) return;
  ruv_page_objects_free(p);
  _vq_free(p);
  tp->work = nullptr;
}
