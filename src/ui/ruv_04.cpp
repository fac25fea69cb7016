// Menu page 04: the item bag.
#include "ui/ruv_04.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "menu/ruv_pages.h"
#include "platform/snd_if.h"
#include "script/scp_state.h"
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
constexpr u32 kBar = 0x60ffe080u;
constexpr s32 kTexBar = 42;
constexpr s32 kBottom = kTop + RUV_LIST_PITCH * RUV_04_ROWS;  // 393
constexpr s32 kRailX = 328, kRailTop = 114;
// Indices into spr_ctrl, in the order of spr_tbl_04: the row icons run from 15 to 26 and the
// member icons from 27 to 29. Inserting a sprite into the table shifts these numbers, the entries
// of slide_part_no_04 and the literal 7 .. 12 used for the stripes.
constexpr s32 kSprKnob = 4, kSprCursor = 13, kSprBar = 14, kSprIcon = 15, kSprMember = 27;
constexpr s32 kFntMemberName = 5, kFntCount = 8, kFntText = 11;
// Results 0 and 1 are used as well: they index jump for left and right, so these values must stay
// clear of both.
constexpr s32 kResultSub = 1000, kResultPack = 2000, kResultClose = -1;
constexpr s32 kMsgUsed = 999102, kMsgThrowAsk = 720069, kMsgThrown = 720070;
constexpr s32 kSlotName = 5;
}  // namespace

// Panels, rail, list background and stripes take part in the slide. The knob, its end caps, the
// cursor, its bar and the icons are left out.
const s32 slide_part_no_04[10] = {0, 1, 2, 6, 7, 8, 9, 10, 11, 12};

#define MEMBER(k) {s16(kPanelX + 16), s16(kMemTop + 42 + 22 * k), 16, 16, 0, 0, 64, 64, kWhite, 255, 13, 44, 0}
const _EASY_SPR_TBL spr_tbl_04[30] = {
    {kPanelX, (kMemTop + kMemBottom) / 2, kPanelW, kMemBottom - kMemTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kPanelX, (kDescTop + kBottom) / 2, kPanelW, kBottom - kDescTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kRailX - 6, kRailTop + RUV_04_RAIL / 2, 12, RUV_04_RAIL, 0, 0, 16, 64, kWhite, 160, kTexBar, 41, 0},
    {kRailX, kRailTop - 6, 12, 12, 0, 64, 16, 16, kWhite, 255, kTexBar, 42, 0},
    {kRailX, kRailTop, 10, RUV_04_RAIL, 16, 0, 16, RUV_04_RAIL, kWhite, 255, kTexBar, 43, 0},
    {kRailX, kRailTop + RUV_04_RAIL + 6, 12, 12, 0, 80, 16, 16, kWhite, 255, kTexBar, 42, 0},
    {kListX, (kTop + kBottom) / 2, kListW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    RUV_ITEM_STRIPE(0), RUV_ITEM_STRIPE(1), RUV_ITEM_STRIPE(2), RUV_ITEM_STRIPE(3), RUV_ITEM_STRIPE(4), RUV_ITEM_STRIPE(5),
    {44, RUV_LIST_Y, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 45, 0},
    {kListX + 4 + 126, RUV_LIST_Y, 252, RUV_LIST_PITCH, 0, 0, 0, 0, kBar, 96, 0, 42, 0},
    RUV_ITEM_ICON(0), RUV_ITEM_ICON(1), RUV_ITEM_ICON(2), RUV_ITEM_ICON(3), RUV_ITEM_ICON(4), RUV_ITEM_ICON(5), RUV_ITEM_ICON(6), RUV_ITEM_ICON(7), RUV_ITEM_ICON(8), RUV_ITEM_ICON(9), RUV_ITEM_ICON(10), RUV_ITEM_ICON(11),
    MEMBER(0), MEMBER(1), MEMBER(2),
};
#undef MEMBER

const _EASY_FNT_TBL fnt_tbl_04[17] = {
    RUV_ITEM_TXT(250, 400, 0x200, ""), RUV_ITEM_TXT(256, 400, 0, "／"), RUV_ITEM_TXT(310, 400, 0x200, ""),
    {537, 68, 20, 20, kWhite, 255, 0, 50, "ぜんいん", {}},
    {kPanelX + 8, kMemTop + 8, 18, 18, kLabel, 255, 0, 50, "個人用にセットしてある数", {}},
    RUV_ITEM_TXT(kPanelX + 30, kMemTop + 34, 0, ""), RUV_ITEM_TXT(kPanelX + 30, kMemTop + 56, 0, ""), RUV_ITEM_TXT(kPanelX + 30, kMemTop + 78, 0, ""),
    RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 34, 0x200, ""), RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 56, 0x200, ""),
    RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 78, 0x200, ""),
    RUV_ITEM_TXT(kPanelX + 10, kDescTop + 10, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 36, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 62, 0, ""),
    RUV_ITEM_TXT(kPanelX + 10, kDescTop + 88, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 114, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 140, 0, ""),
};
const _EASY_FNT_TBL fnt_tbl_04_list = {80, RUV_LIST_Y, 18, 18, kWhite, 255, 0, 50, "", {}};
const _EASY_FNT_TBL fnt_tbl_04_list2 = {303, RUV_LIST_Y, 18, 18, kWhite, 255, 0x200, 50, "", {}};

// A box takes four lines, so the 26 entries are 3 * 4 for the boxes, 11 between the rows and 3
// inside the member panel.
const _EASY_LINE_TBL line_tbl_04[26] = {
    RUV_ITEM_BOX(kListX, kTop, kListX + kListW, kBottom),
    RUV_ITEM_SEP(1), RUV_ITEM_SEP(2), RUV_ITEM_SEP(3), RUV_ITEM_SEP(4), RUV_ITEM_SEP(5), RUV_ITEM_SEP(6), RUV_ITEM_SEP(7), RUV_ITEM_SEP(8), RUV_ITEM_SEP(9), RUV_ITEM_SEP(10), RUV_ITEM_SEP(11),
    RUV_ITEM_BOX(kPanelX, kMemTop, kPanelX + kPanelW, kMemBottom),
    RUV_ITEM_BOX(kPanelX, kDescTop, kPanelX + kPanelW, kBottom),
    RUV_ITEM_MSEP(kMemTop + 30), RUV_ITEM_MSEP(kMemTop + 52), RUV_ITEM_MSEP(kMemTop + 74),
};

namespace {
void se(s32 id) { PlaySe(0, id); }

// Creates the page's objects once, before the first state runs. Fonts are pointed at buffers
// inside the work, so later states change what is shown by rewriting those buffers and leave the
// fonts alone. A sprite or font that could not be made is null and is skipped.
void build(RUV_04_WORK* p) {
  f32* as = &p->alpha_scale;
  _RUV_WORK* w = p->w;
  ruv_list_sprites(p->spr_ctrl, spr_tbl_04, 30, slide_part_no_04, 10, kSprKnob, kSprCursor, as);
  // Stripes 7 to 12 move at speed 1, the cursor and its bar (13 and 14) at 2.
  for (s32 k = 7; k <= kSprBar; ++k)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg |= EASY_MOVE;
      s->inf.move_spd = k >= kSprCursor ? 2.0f : 1.0f;
    }
  if (_EASY_SPR* s = p->spr_ctrl[kSprKnob]) {
    s->inf.flg |= EASY_MOVE;
    s->inf.move_spd = 1.0f;
  }
  // The cursor bar follows the arrow up and down.
  if (_EASY_SPR* b = p->spr_ctrl[kSprBar])
    if (_EASY_SPR* a = p->spr_ctrl[kSprCursor]) {
      // The bar keeps a pointer to the arrow's position, so the arrow has to live as long as the
      // bar does.
      b->inf.ppos = a->inf.pos;
      b->inf.flg |= EASY_PARENT_OWN_X;
    }
  for (s32 r = 0; r < RUV_04_ROWS; ++r) {
    // The table entries are constant templates; the copies get the y of row r, for example
    // RUV_LIST_Y + 2 * RUV_LIST_PITCH for the third row.
    _EASY_FNT_TBL a = fnt_tbl_04_list, b = fnt_tbl_04_list2;
    a.y = b.y = s16(RUV_LIST_Y + RUV_LIST_PITCH * r);
    if ((p->fnt_list_ctrl[r] = ruv_fnt_make(&a, as))) p->fnt_list_ctrl[r]->str = p->names[r];
    if ((p->fnt_list_ctrl2[r] = ruv_fnt_make(&b, as))) p->fnt_list_ctrl2[r]->str = p->num_str[r];
  }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_04, 17, as);
  // The page's sprites and fonts take their alpha at once.
  for (_EASY_SPR* s : p->spr_ctrl)
    if (s) s->inf.alpha_spd = 1.0f;
  for (_EASY_FNT* f : p->fnt_ctrl)
    if (f) f->inf.alpha_spd = 1.0f;
  // Font numbers in the order of fnt_data: entry 3, the second member's count, goes to font 9.
  static constexpr s32 kData[5] = {0, 2, 8, 9, 10};
  for (s32 i = 0; i < 5; ++i)
    if (p->fnt_ctrl[kData[i]]) p->fnt_ctrl[kData[i]]->str = p->fnt_data[i];
  for (s32 i = 0; i < 6; ++i)
    if (p->fnt_ctrl[kFntText + i]) p->fnt_ctrl[kFntText + i]->str = p->text[i];
  // Positions beyond the party keep their objects but get a maximum alpha of 0. With two members,
  // k = 2 hides icon 29, name 7 and count 10.
  for (s32 k = 0; k < 3; ++k) {
    _EASY_SPR* icon = p->spr_ctrl[kSprMember + k];
    _EASY_FNT* name = p->fnt_ctrl[kFntMemberName + k];
    if (k < w->party_num) {
      ruv_spr_tex_name(icon, ruv_member(w->party_id[k]).icon);
      if (name) name->str = ruv_party_name(w, k);
      continue;
    }
    if (icon) icon->inf.alpha_max = 0.0f;
    if (name) name->inf.alpha_max = 0.0f;
    if (_EASY_FNT* c = p->fnt_ctrl[kFntCount + k]) c->inf.alpha_max = 0.0f;
  }
  ruv_line_make_all(p->line_ctrl, line_tbl_04, 26, nullptr);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
  ruv_length_scale = 0.0f;
}

// State 1: the window kept full, the thumb, the rows and the stripes.
void show_rows(RUV_04_WORK* p) {
  // The fit comes first because the texts, the knob and the icons below read the scroll it may
  // change.
  ruv_04_fit(p);
  ruv_04_texts(p);
  const s32 len = ruv_list_knob_len(p->num, RUV_04_ROWS, RUV_04_RAIL);
  if (_EASY_SPR* k = p->spr_ctrl[kSprKnob]) {
    // The sprite size holds half the length, while the texture height takes the full one.
    k->spr.size[1] = f32(len) / 2.0f;
    k->spr.vw = len;
    k->inf.destination[1] = f32(kRailTop) + f32(p->scroll) * ruv_list_knob_step(p->num, RUV_04_ROWS, RUV_04_SPAN, len);
  }
  // The test k < num guards the read of item_type. Rows past the end keep their old icon texture
  // and are hidden through their alpha.
  for (s32 r = 0; r < RUV_04_ROWS; ++r) {
    const s32 k = p->scroll + r;
    const bool on = k < p->num;
    _EASY_SPR* icon = p->spr_ctrl[kSprIcon + r];
    if (on && icon)
      if (const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(p->item_type[k])) ruv_spr_tex_name(icon, ruv_item_icon(row->icon_no));
    set_alpha(icon ? &icon->inf : nullptr, on ? 255.0f : 0.0f);
    set_alpha(p->fnt_list_ctrl[r] ? &p->fnt_list_ctrl[r]->inf : nullptr, on ? 255.0f : 0.0f);
    set_alpha(p->fnt_list_ctrl2[r] ? &p->fnt_list_ctrl2[r]->inf : nullptr, on ? 255.0f : 0.0f);
  }
  // Stripes cover alternate rows, so an odd scroll moves them down one row to stay with their
  // items: scroll 3 shifts by one pitch, scroll 4 by nothing.
  const f32 shift = (p->scroll & 1) ? f32(RUV_LIST_PITCH) : 0.0f;
  for (s32 i = 7; i <= 12; ++i)
    if (_EASY_SPR* s = p->spr_ctrl[i]) s->inf.destination[1] = f32(spr_tbl_04[i].py) + shift;
}

// State 2: the cursor on its row (hidden for an empty list).
void detail(RUV_04_WORK* p) {
  // A cursor move without scrolling enters here directly, skipping state 1, so the texts must be
  // rebuilt in this state too.
  ruv_04_texts(p);
  ruv_list_cursor(p->spr_ctrl[kSprCursor], p->spr_ctrl[kSprBar], p->num, p->row);
}

// alpha_scale3 belongs to the action window and alpha_scale4 to the member window.
void popup_hide(_RUV_WORK* w) { w->alpha_scale3 = w->alpha_scale4 = 0.0f; }

// Leaves the request in the shared menu work, where it outlasts this call. Type 3 goes with an
// item id in use_act_no; page 05 uses type 2 and stores a slot there. An id without a sheet row
// gives mode 0.
void set_use(RUV_04_WORK* p, s32 id) {
  _RUV_WORK* w = p->w;
  const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(id);
  w->view_party_no = -1;
  w->use_act_type = 3;
  w->use_act_no = id;
  w->use_act_mode = row ? row->target_type : 0;
}

// Runs states 0, 1 and 2 again, one per frame, before going on to next. Needed after a change to
// the bag, since the listed ids and counts are copies.
void rebuild(RUV_04_WORK* p, s32 next) {
  p->proc = 0;
  p->next = next;
}

// Starts the way out: state 9 sends the arrows off, state 10 fades, and ending then acts on the
// result.
void leave(RUV_04_WORK* p, s32 result) {
  p->result = result;
  p->proc = 9;
}

// Source 0 goes with an item id, meaning the bag; page 05 passes a member's id and a slot to the
// same call. The target is the first party member.
void bag_use_one(RUV_04_WORK* p, s32 id) { map_item_use(0, p->w->party_id[0], id); }

// The move pack: its story and map conditions, then page 08.
void use_move_pack(RUV_04_WORK* p, s32 id) {
  // A refusal is itself the number of the message to show; 0 lets the item through.
  if (const s32 msg = ruv_04_move_pack_refusal()) {
    scp_message(msg);
    if (msg == RUV_MSG_PACK_STORY) scp_message_wait();
    scp_message_close();
    // Nothing was used up, so the list needs no rebuild. The caller has already hidden the
    // windows.
    p->proc = 6;
    return;
  }
  set_use(p, id);
  leave(p, kResultPack);
}

// Three ways out: an item without a map effect goes to page 07, the move pack to page 08 or a
// refusal, and the rest take effect here. The caller has checked that the action is allowed.
void decide_use(RUV_04_WORK* p, s32 id) {
  _RUV_WORK* w = p->w;
  se(RUV_SE_DECIDE);
  popup_hide(w);
  if (!ruv_item_map_use(id)) {
    set_use(p, id);
    leave(p, kResultSub);
    return;
  }
  if (id == RUV_ITEM_MOVEPACK) {
    use_move_pack(p, id);
    return;
  }
  // The return value decides both the item's fate and the menu's. 0 closes and takes nothing here,
  // 1 reports and takes one, 3 takes one silently, 4 takes one and closes; other values take
  // nothing and go back to the list.
  switch (ruv_map_item_use(id)) {
    case 0:
      // The flag is read in ending, after the fade, and passed to ruv_page_hand_back.
      w->flg |= RUV_FLG_CLOSE;
      leave(p, kResultClose);
      return;
    case 1:
      // The name has to be in its slot before the message is started.
      if (const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(id)) scp_message_val_str_set(kSlotName, row->name);
      scp_message(kMsgUsed);
      scp_message_close();
      bag_use_one(p, id);
      break;
    case 3:
      bag_use_one(p, id);
      break;
    case 4:
      bag_use_one(p, id);
      w->flg |= RUV_FLG_CLOSE;
      leave(p, kResultClose);
      return;
    default:
      break;
  }
  // Using the last one removes its entry, so the list is sorted afresh and state 1 refits the
  // window.
  rebuild(p, 6);
}

void throw_away(RUV_04_WORK* p, s32 id) {
  popup_hide(p->w);
  if (const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(id)) scp_message_val_str_set(kSlotName, row->name);
  scp_message(kMsgThrowAsk);
  // Answers other than 1 leave the bag as it is. One piece is removed at a time, not the whole
  // stack.
  if (scp_message_YN() == 1) {
    map_item_add(id, -1);
    scp_message(kMsgThrown);
  }
  scp_message_close();
  rebuild(p, 6);
}

// Labels and enables the three rows. Positions outside the party get an empty label and, through
// ruv_04_member_open, a disabled entry; a member without a free slot keeps the name but is
// disabled as well.
void open_members(RUV_04_WORK* p) {
  _RUV_WORK* w = p->w;
  for (s32 k = 0; k < 3; ++k) {
    const bool in = k < w->party_num;
    ruv_popup_str(w, 1, k, in ? ruv_party_name(w, k) : "");
    ruv_popup_entry(w, 1, k, ruv_04_member_open(w, k));
  }
  p->mem_cur = 0;
  ruv_popup_cursor(w, 1, 0);
  // The action window stays visible at half strength behind the member window; cancelling there
  // sets it back to 1.
  w->alpha_scale3 = 0.5f;
  w->alpha_scale4 = 1.0f;
  p->proc = 8;
}

// Decide, cancel and side keys act on a fresh press, up and down on the repeating input. The tests
// run in that order and the first match ends the frame's input.
void list_input(RUV_04_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  _RUV_WORK* w = p->w;
  if (trg & RUV_KEY_DECIDE) {
    const s32 id = ruv_04_current(p);
    // On an empty list the key does nothing, without a sound.
    if (id < 0) return;
    se(RUV_SE_DECIDE);
    bool on[3];
    ruv_04_actions(w, id, on);
    ruv_popup_at_row(w, p->row);
    for (s32 k = 0; k < 3; ++k) ruv_popup_entry(w, 0, k, on[k]);
    p->act_cur = 0;
    w->alpha_scale3 = 1.0f;
    p->proc = 7;
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    leave(p, kResultClose);
    return;
  }
  // Side pages exist in mode 0 only. The result becomes the index into jump; left wins if both
  // keys arrive together.
  if (w->mode == 0 && (trg & (RUV_KEY_LEFT | RUV_KEY_RIGHT))) {
    se(RUV_SE_MOVE);
    leave(p, (trg & RUV_KEY_LEFT) ? 0 : 1);
    return;
  }
  const s32 dir = (rpt & RUV_KEY_UP) ? -1 : (rpt & RUV_KEY_DOWN) ? 1 : 0;
  // The old position shows whether the cursor really moved; at an end that stays put there is
  // neither sound nor redraw.
  const s32 r0 = p->row, s0 = p->scroll;
  if (ruv_cur_ctrl(dir, &p->row, &p->scroll, RUV_04_ROWS, p->num) < 0 || (p->row == r0 && p->scroll == s0)) return;
  se(RUV_SE_MOVE);
  p->next = 6;
  // A scroll change redraws the rows from state 1, a cursor move just the detail from state 2.
  // Sorting is skipped because the bag is unchanged.
  p->proc = p->scroll != s0 ? 1 : 2;
}

void action_input(RUV_04_WORK* p) {
  _RUV_WORK* w = p->w;
  const u32 trg = MPadData[0].trg;
  const s32 id = ruv_04_current(p);
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    w->alpha_scale3 = 0.0f;
    p->proc = 6;
    return;
  }
  if (trg & RUV_KEY_DECIDE) {
    bool on[3];
    // The flags are worked out again instead of being kept from the opening of the window. The
    // cursor may rest on a disabled row, so this is where the choice is turned down.
    ruv_04_actions(w, id, on);
    if (!on[p->act_cur]) {
      se(RUV_SE_REFUSED);
      return;
    }
    // decide_use plays the decide sound itself, unlike the other two branches.
    if (p->act_cur == 0) decide_use(p, id);
    else if (p->act_cur == 1) {
      se(RUV_SE_DECIDE);
      open_members(p);
    } else {
      se(RUV_SE_DECIDE);
      throw_away(p, id);
    }
    return;
  }
  const s32 k = ruv_popup_move(p->act_cur, 3);
  if (k != p->act_cur) {
    p->act_cur = k;
    ruv_popup_cursor(w, 0, k);
  }
}

void member_input(RUV_04_WORK* p) {
  _RUV_WORK* w = p->w;
  const u32 trg = MPadData[0].trg;
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    // Back to the action window, whose labels, entries and cursor are still set, so changing the
    // alphas and the state is enough.
    w->alpha_scale4 = 0.0f;
    w->alpha_scale3 = 1.0f;
    p->proc = 7;
    return;
  }
  if (trg & RUV_KEY_DECIDE) {
    // The cursor can stand on a member with no free slot, so the row is tested before the move.
    if (!ruv_04_member_open(w, p->mem_cur)) {
      se(RUV_SE_REFUSED);
      return;
    }
    se(RUV_SE_DECIDE);
    // Moves from the bag (0) to the member. Page 05 makes the opposite call, with the member as
    // source and 0 as target.
    map_item_move(0, ruv_04_current(p), w->party_id[p->mem_cur], -1);
    popup_hide(w);
    rebuild(p, 6);
    return;
  }
  const s32 k = ruv_popup_move(p->mem_cur, w->party_num);
  if (k != p->mem_cur) {
    p->mem_cur = k;
    ruv_popup_cursor(w, 1, k);
  }
}

// The core's side labels and bar for this page.
void bar(RUV_04_WORK* p) {
  _RUV_WORK* w = p->w;
  const char* str[3] = {p->name_data[0], "ＲＵＶメニュー", p->name_data[1]};
  // Core fonts 7, 8 and 9 are left, centre and right. The outer two point into this page's work.
  for (s32 i = 0; i < 3; ++i) ruv_bar_label(w, 7 + i, str[i], &p->alpha_scale);
  ruv_page_bar_arrows(w);
}

// Runs once the fade has finished. A sub-page leaves this page alive in state 3; the other results
// hand the menu back or replace the page.
void ending(_TsSys* tp, RUV_04_WORK* p) {
  _RUV_WORK* w = p->w;
  // Saved before a sub-page starts, as it may relabel the bar; i = 0 and 1 give fonts 7 and 9.
  for (s32 i = 0; i < 2; ++i) p->kept[i] = w->fnt_ctrl[7 + 2 * i] ? w->fnt_ctrl[7 + 2 * i]->str : nullptr;
  if (p->result == kResultSub || p->result == kResultPack) {
    // If no sub-page could be made the pointer is null, and back_from_sub then resumes the list at
    // once.
    w->sub_ctrl_ts2 = p->result == kResultSub ? init_menu_07(w) : init_menu_08(w);
    p->proc = 3;
    return;
  }
  if (p->result == kResultClose) ruv_page_hand_back(tp, (w->flg & RUV_FLG_CLOSE) != 0);
  // Only 0 and 1 are valid from here on, since the result indexes jump. A negative target means
  // the whole party's page.
  const s32 target = p->jump[p->result];
  w->view_party_no = target;
  ruv_page_replace(tp, target < 0 ? init_menu_04(w) : init_menu_05(w));
}

// Polled each frame in state 3 until the sub-page's pointer is cleared. The item may have been
// used meanwhile, hence the full rebuild; next is 5, so the page fades in without sliding again.
void back_from_sub(RUV_04_WORK* p) {
  _RUV_WORK* w = p->w;
  if (w->sub_ctrl_ts2) return;
  for (s32 i = 0; i < 2; ++i)
    if (_EASY_FNT* f = w->fnt_ctrl[7 + 2 * i]) f->str = p->kept[i];
  bar(p);
  w->view_party_no = -1;
  rebuild(p, 5);
}
}  // namespace

_TsSys* init_menu_04(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_04, dest_menu_04, sizeof(RUV_04_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_04_WORK*>(tp->work);
  w->view_party_no = -1;
  ruv_side_jumps(-1, w->party_num, p->jump);
  for (s32 i = 0; i < 2; ++i) {
    // A negative jump is labelled as everyone. Otherwise the precision caps the member's name at
    // 20 bytes, leaving room for the prefix.
    if (p->jump[i] < 0) ruv_fmt_zen(p->name_data[i], sizeof p->name_data[i], "%s", "ぜんいん");
    else ruv_fmt_zen(p->name_data[i], sizeof p->name_data[i], "個人用%.20s", ruv_party_name(w, p->jump[i]));
  }
  bar(p);
  ruv_popup_fonts(w);
  // The action window is shared with page 05, which gives row 1 a different label, so it is set on
  // each start.
  ruv_popup_str(w, 0, 1, "個人用にセット");
  ruv_popup_cursor(w, 0, 0);
  ruv_popup_cursor(w, 1, 0);
  // proc is not set here; the first pass counts on it being 0. The states then run 0, 1, 2, 4, 5,
  // 6.
  p->next = 4;
  gh_trace("menu page 04 start");
  return tp;
}

// The page's task: one state per frame, with the wait at the bottom giving way to other tasks.
// State 2 is the branching point, since it continues at whatever next holds.
void ctrl_menu_04(_TsSys* tp) {
  auto* p = static_cast<RUV_04_WORK*>(tp->work);
  // The page still runs without the arrays: ruv_04_sort then leaves num at 0 and the list is
  // empty.
  if (!ruv_04_alloc(p)) gh_trace("menu page 04 no memory for the list");
  build(p);
  for (;;) {
    switch (p->proc) {
      case 0:
        ruv_04_sort(p);
        p->proc = 1;
        break;
      case 1:
        show_rows(p);
        p->proc = 2;
        break;
      case 2:
        detail(p);
        p->proc = p->next;
        break;
      case 3:
        back_from_sub(p);
        break;
      case 4:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_04, slide_part_no_04, 10, p->line_ctrl, line_tbl_04, nullptr, 26))
          p->proc = 5;
        break;
      case 5:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_page_faded_in(p->spr_ctrl, slide_part_no_04, 10, p->line_ctrl, 26, &p->alpha_scale);
          p->proc = 6;
        }
        break;
      case 6:
        list_input(p);
        break;
      case 7:
        action_input(p);
        break;
      case 8:
        member_input(p);
        break;
      case 9:
        // Has a state of its own so that it happens once, while state 10 repeats until the fade is
        // done.
        ruv_page_arrows_out(p->w);
        p->proc = 10;
        break;
      case 10:
        if (ruv_fade_out(&p->alpha_scale)) ending(tp, p);
        break;
      default:
        break;
    }
    TsWait(1);
  }
}

// Frees the objects and arrays before the work that holds their pointers. Clearing tp->work makes
// a second call return early.
void dest_menu_04(_TsSys* tp) {
  auto* p = static_cast<RUV_04_WORK*>(tp->work);
  if (!p) return;
  ruv_page_objects_free(p);
  ruv_fnt_free_all(p->fnt_list_ctrl2, RUV_04_ROWS);
  // After a failed allocation some of the three may be null while others still need freeing.
  for (void* a : {static_cast<void*>(p->item_type), static_cast<void*>(p->item_num), static_cast<void*>(p->item_flg)})
    if (a) _vq_free(a);
  _vq_free(p);
  tp->work = nullptr;
}

// The order of the tests decides which message appears when several conditions apply: story before
// map, map before the rest.
s32 ruv_04_move_pack_refusal() {
  constexpr u32 kFlagStory = 398, kFlag31 = 31, kFlagJob = 1238;
  constexpr s32 kJob = 30, kMastered = 3;
  if (flag_bit(kFlagStory)) return RUV_MSG_PACK_STORY;
  // Without a current field the pointer is null, which gives the map refusal.
  const auto* map = CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
  if (!map || !param_bits_get(map, MAPFLAG_BITS[3])) return RUV_MSG_PACK_MAP;
  // Work value 30 at 3 refuses while flag 1238 is clear and passes once it is set. The script
  // check comes last and is reached only if the flags did not refuse.
  if (flag_bit(kFlag31) || (scp_work_info_get(kJob) == kMastered && !flag_bit(kFlagJob)) || scp_movepack_check() != 0)
    return RUV_MSG_PACK_REFUSED;
  return 0;
}
