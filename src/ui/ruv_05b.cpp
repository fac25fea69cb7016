// Menu page 05B: the acting member's personal items in a battle menu, nine
// to a page; an item and its target are picked through the target select
// page.
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_05.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_item_layout.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

using namespace ruv_item_layout;

namespace {
constexpr s32 kTexPage = 39;
constexpr s32 kBottom = kTop + RUV_LIST_PITCH * RUV_05B_ROWS;  // 324
constexpr s32 kDescBottom = 393;
// These index spr_tbl_05B and the next line indexes fnt_tbl_05B, so reordering a table row means
// changing them too. The nine row icons fill 13 to 21 and the two other members' icons 22 and 23.
constexpr s32 kSprCursor = 11, kSprHigh = 12, kSprIcon = 13, kSprOther = 22;
constexpr s32 kFntUse = 5, kFntOther = 6, kFntCount = 8, kFntText = 10;
}  // namespace

#define OTHER(k) {s16(kPanelX + 16), s16(kMemTop + 64 + 22 * k), 16, 16, 0, 0, 64, 64, kWhite, 255, 13, 44, 0}
// The panel rows give x as the left edge but y as the middle, with the full height beside it;
// build() changes the horizontal origin to match. OTHER steps by 22, the same distance as the
// member names in fnt_tbl_05B.
const _EASY_SPR_TBL spr_tbl_05B[24] = {
    {527, 68, 16, 16, 0, 0, 64, 64, kWhite, 255, 13, 60, 0},
    {kPanelX, (kMemTop + kMemBottom) / 2, kPanelW, kMemBottom - kMemTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kPanelX, (kDescTop + kDescBottom) / 2, kPanelW, kDescBottom - kDescTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {80, kBottom + 20, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexPage, 45, 0},
    {292, kBottom + 20, 24, 24, 32, 0, 32, 32, kWhite, 255, kTexPage, 45, 0},
    {kListX, (kTop + kBottom) / 2, kListW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    RUV_ITEM_STRIPE(0), RUV_ITEM_STRIPE(1), RUV_ITEM_STRIPE(2), RUV_ITEM_STRIPE(3), RUV_ITEM_STRIPE(4),
    {44, RUV_LIST_Y, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 45, 0},
    {kListX + 4 + 126, RUV_LIST_Y, 252, RUV_LIST_PITCH, 0, 0, 0, 0, 0x603495fau, 96, 0, 42, 0},
    RUV_ITEM_ICON(0), RUV_ITEM_ICON(1), RUV_ITEM_ICON(2), RUV_ITEM_ICON(3), RUV_ITEM_ICON(4), RUV_ITEM_ICON(5), RUV_ITEM_ICON(6), RUV_ITEM_ICON(7), RUV_ITEM_ICON(8),
    OTHER(0), OTHER(1),
};
#undef OTHER

const _EASY_FNT_TBL fnt_tbl_05B[16] = {
    RUV_ITEM_TXT(180, kBottom + 12, 0x200, ""), RUV_ITEM_TXT(186, kBottom + 12, 0, "／"), RUV_ITEM_TXT(240, kBottom + 12, 0x200, ""),
    {537, 68, 20, 20, kWhite, 255, 0, 50, "", {}},
    {kPanelX + 8, kMemTop + 8, 18, 18, kLabel, 255, 0, 50, "使用場面", {}},
    RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 8, 0x200, ""),
    RUV_ITEM_TXT(kPanelX + 30, kMemTop + 56, 0, ""), RUV_ITEM_TXT(kPanelX + 30, kMemTop + 78, 0, ""),
    RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 56, 0x200, ""), RUV_ITEM_TXT(kPanelX + kPanelW - 12, kMemTop + 78, 0x200, ""),
    RUV_ITEM_TXT(kPanelX + 10, kDescTop + 10, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 36, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 62, 0, ""),
    RUV_ITEM_TXT(kPanelX + 10, kDescTop + 88, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 114, 0, ""), RUV_ITEM_TXT(kPanelX + 10, kDescTop + 140, 0, ""),
};
// One template serves the nine rows; build() copies it and replaces y for each.
const _EASY_FNT_TBL fnt_tbl_05B_list = {80, RUV_LIST_Y, 18, 18, kWhite, 255, 0, 50, "", {}};

const _EASY_LINE_TBL line_tbl_05B[24] = {
    RUV_ITEM_BOX(kListX, kTop, kListX + kListW, kBottom),
    RUV_ITEM_SEP(1), RUV_ITEM_SEP(2), RUV_ITEM_SEP(3), RUV_ITEM_SEP(4), RUV_ITEM_SEP(5), RUV_ITEM_SEP(6), RUV_ITEM_SEP(7), RUV_ITEM_SEP(8),
    RUV_ITEM_BOX(kPanelX, kMemTop, kPanelX + kPanelW, kMemBottom),
    RUV_ITEM_BOX(kPanelX, kDescTop, kPanelX + kPanelW, kDescBottom),
    RUV_ITEM_MSEP(kMemTop + 30), RUV_ITEM_MSEP(kMemTop + 52), RUV_ITEM_MSEP(kMemTop + 96), RUV_ITEM_FRAME(kListX, kBottom + 36, kListX + kListW, kBottom + 36),
};

namespace {
// A negative member gives id 0, which selects the fourth icon in the icon tables.
s32 member_id(const RUV_05B_WORK* p) { return p->member >= 0 ? p->w->party_id[p->member] : 0; }
// Turns a row of the current page into a record slot: page 1, row 2 reads item_slot[11]. The
// result is a slot number 0..17, not a list position, and -1 where the list has ended.
s32 entry(const RUV_05B_WORK* p, s32 row) {
  const s32 k = RUV_05B_ROWS * p->page + row;
  return k >= 0 && k < RUV_05_SLOTS ? p->item_slot[k] : -1;
}

// Creates the page's objects once and points their strings at buffers in the work. list() and
// details() then change what is shown by rewriting those buffers, so the work has to outlive the
// objects. Each object is tested before use, since creation may yield null.
void build(RUV_05B_WORK* p) {
  f32* as = &p->alpha_scale;
  _RUV_WORK* w = p->w;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_05B, 24, as);
  // The panels, the list and its stripes are placed by their left edges.
  for (s32 k : {1, 2, 5, 6, 7, 8, 9, 10})
    if (_EASY_SPR* s = p->spr_ctrl[k]) s->spr.org[0] = -1.0f;
  for (s32 k : {kSprCursor, kSprHigh})
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg |= EASY_MOVE;
      s->inf.move_spd = 2.0f;
    }
  ruv_spr_tex_name(p->spr_ctrl[0], ruv_05_equip_icon(member_id(p)));
  for (s32 r = 0; r < RUV_05B_ROWS; ++r) {
    _EASY_FNT_TBL a = fnt_tbl_05B_list;
    a.y = s16(RUV_LIST_Y + RUV_LIST_PITCH * r);
    if ((p->fnt_list_ctrl[r] = ruv_fnt_make(&a, as))) p->fnt_list_ctrl[r]->str = p->names[r];
  }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_05B, 16, as);
  // Maps fnt_data to text objects: entries 0 and 1 are the page and page count, 2 and 3 the other
  // members' counts. details() relies on this when it passes &fnt_data[2].
  static constexpr s32 kData[4] = {0, 2, 8, 9};
  for (s32 i = 0; i < 4; ++i)
    if (p->fnt_ctrl[kData[i]]) p->fnt_ctrl[kData[i]]->str = p->fnt_data[i];
  if (p->fnt_ctrl[3]) p->fnt_ctrl[3]->str = p->title;
  for (s32 i = 0; i < 6; ++i)
    if (p->fnt_ctrl[kFntText + i]) p->fnt_ctrl[kFntText + i]->str = p->text[i];
  // Walks the members in the same order as ruv_05_details, so each count lands beside its own
  // name.
  s32 c = 0;
  for (s32 k = 0; k < 3 && c < 2; ++k) {
    if (k == p->member) continue;
    _EASY_SPR* icon = p->spr_ctrl[kSprOther + c];
    _EASY_FNT* name = p->fnt_ctrl[kFntOther + c];
    if (k < w->party_num) {
      ruv_spr_tex_name(icon, ruv_05_chara_icon(w->party_id[k]));
      if (name) name->str = ruv_party_name(w, k);
    } else {
      // An absent member's icon, name and count stay allocated but have their maximum alpha set to
      // 0.
      for (_EASY_CMN* o : {icon ? &icon->inf : nullptr, name ? &name->inf : nullptr,
                           p->fnt_ctrl[kFntCount + c] ? &p->fnt_ctrl[kFntCount + c]->inf : nullptr})
        if (o) o->alpha_max = 0.0f;
    }
    ++c;
  }
  ruv_line_make_all(p->line_ctrl, line_tbl_05B, 24, as);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
}

// Step 0: the slots collected and the page's rows; the cursor moved up
// onto an entry.
void list(RUV_05B_WORK* p) {
  const _PC_SAVE* save = ruv_05_save(p->w, p->member);
  // The fill of -1 is what entry() hands on as "no entry", so unused rows need no separate count
  // check.
  p->n = ruv_05_collect(save, p->item_slot, -1);
  const s32 pages = ruv_05b_pages(p->n);
  // The page is clamped in case the list has shrunk: with 9 items left there is one page, and page
  // 1 becomes page 0.
  if (p->page >= pages) p->page = pages - 1;
  for (s32 r = 0; r < RUV_05B_ROWS; ++r) {
    const s32 slot = entry(p, r);
    const ITEM_PARAM_SHEET_TAG* row = slot >= 0 ? ruv_item_row(ruv_05_slot_item(save, slot)) : nullptr;
    // Cleared before the row test so that an empty row doesn't keep the name from the previous
    // page.
    p->names[r][0] = 0;
    _EASY_SPR* icon = p->spr_ctrl[kSprIcon + r];
    if (row) {
      ruv_sheet_text(p->names[r], row->name);
      // save can be read without a test here: a null save collects nothing, every entry is then -1
      // and row is null.
      const bool attached = item_entry_attached(save->equip.btl_item[slot]);
      ruv_spr_tex_name(icon, attached ? ruv_05_equip_icon(member_id(p)) : ruv_item_icon(row->icon_no));
    }
    set_alpha(icon ? &icon->inf : nullptr, row ? 255.0f : 0.0f);
  }
  // With 12 items, page 1 fills rows 0 to 2, so a cursor arriving on row 6 steps 5, 4, 3 and stops
  // on 2. From row 0 it wraps to 8. The n > 0 test and the nine-step limit end the search on an
  // empty list.
  for (s32 i = 0; i < RUV_05B_ROWS && p->n > 0 && entry(p, p->row) < 0; ++i) p->row = p->row > 0 ? p->row - 1 : RUV_05B_ROWS - 1;
}

// Step 1: the details, the page counter and the page buttons.
void details(RUV_05B_WORK* p) {
  _RUV_WORK* w = p->w;
  const char* use = "";
  // An entry of -1 is allowed: ruv_05_slot_item turns it into item 0, which blanks the use word
  // and the counts.
  ruv_05_details(w, p->member, entry(p, p->row), &use, &p->fnt_data[2], p->text);
  if (p->fnt_ctrl[kFntUse]) p->fnt_ctrl[kFntUse]->str = use;
  const s32 pages = ruv_05b_pages(p->n);
  ruv_fmt_zen(p->fnt_data[0], 7, "%d", p->page + 1);
  ruv_fmt_zen(p->fnt_data[1], 7, "%d", pages);
  ruv_list_cursor(p->spr_ctrl[kSprCursor], p->spr_ctrl[kSprHigh], p->n, p->row);
  for (s32 k : {3, 4}) {
    if (pages > 1) easy_spr_ctrl_cmd_unset(p->spr_ctrl, k, EASY_FADE_OUT);
    else easy_spr_ctrl_cmd_set(p->spr_ctrl, k, EASY_FADE_OUT);
  }
  // These two sprites belong to the menu's shared work, not to this page, so they are placed again
  // on each pass, 23 above their table position. Position and destination are written together so
  // that the two agree.
  for (s32 k : {29, 30}) {
    if (_EASY_SPR* s = w->spr_ctrl[k]) s->inf.pos[1] = s->inf.destination[1] = f32(spr_tbl[k].py - 23);
    if (pages > 1) easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FADE_OUT);
    else easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  }
}

void input(RUV_05B_WORK* p) {
  _RUV_WORK* w = p->w;
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    const s32 slot = entry(p, p->row);
    if (slot < 0) {
      PlaySe(0, RUV_SE_REFUSED);
      return;
    }
    // Results 0 and -1 both leave the page in step 5, still taking input. On 1 the page makes
    // itself transparent and waits in step 2 while the target page runs.
    if (ruv_05_battle_use(w, p->member, slot) == 1) {
      p->alpha_scale = 0.0f;
      for (s32 k : {29, 30}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
      p->proc = 2;
    }
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    p->proc = 7;
    return;
  }
  const s32 pages = ruv_05b_pages(p->n);
  if (rpt & (RUV_KEY_LEFT | RUV_KEY_RIGHT)) {
    // The remainder of a negative number is negative in C++, hence the added pages: left from page
    // 0 of 2 gives (-1 + 2) % 2 = 1. With a single page np equals page, so nothing moves and no
    // sound plays.
    const s32 np = ((p->page + ((rpt & RUV_KEY_LEFT) ? -1 : 1)) % pages + pages) % pages;
    if (np != p->page) {
      p->page = np;
      PlaySe(0, RUV_SE_MOVE);
      // A new page needs its rows rebuilt, so control returns to step 0; a cursor move within the
      // page only needs step 1.
      p->proc = 0;
    }
    return;
  }
  const s32 d = (rpt & RUV_KEY_UP) ? -1 : (rpt & RUV_KEY_DOWN) ? 1 : 0;
  if (!d || p->n <= 1) return;
  s32 r = p->row;
  // Skips empty rows in the direction of travel: with rows 0 to 2 filled, down from 2 passes 3 to
  // 8 and lands on 0. Nine steps come back to the starting row at the latest, and the test below
  // then treats that as no move.
  for (s32 i = 0; i < RUV_05B_ROWS; ++i) {
    r = ((r + d) % RUV_05B_ROWS + RUV_05B_ROWS) % RUV_05B_ROWS;
    if (entry(p, r) >= 0) break;
  }
  if (r == p->row) return;
  p->row = r;
  PlaySe(0, RUV_SE_MOVE);
  p->proc = 1;
}

void back_from_sub(_TsSys* tp, RUV_05B_WORK* p) {
  _RUV_WORK* w = p->w;
  // Polled once per frame; nothing happens until the target page's pointer in w is cleared.
  if (w->sub_ctrl_ts2) return;
  // A use number still set means a target was chosen, so the character id and the record slot are
  // left in ruv_ret before the page hands back.
  if (w->use_act_no) {
    const s32 slot = entry(p, p->row);
    ruv_ret.act_chara = s8(member_id(p));
    ruv_ret.act_slot = s8(slot);
    ruv_main_material_as_change(w, &p->alpha_scale, 0);
    ruv_page_hand_back(tp, 0);
  }
  ruv_05_bar_back(w, &p->alpha_scale);
  // Full alpha makes step 1 go straight to input instead of fading in again, while step 0 collects
  // the slots afresh.
  p->alpha_scale = 1.0f;
  p->proc = 0;
}
}  // namespace

_TsSys* init_menu_05b(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_05B, dest_menu_05B, sizeof(RUV_05B_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_05B_WORK*>(tp->work);
  // The member has to be set before ctrl_menu_05B runs, because build() picks the icons and the
  // other members' names from it.
  p->member = ruv_view_member(w);
  ruv_sheet_text(p->title, 32, ruv_party_name(w, p->member), 31);
  gh_trace("menu page 05b start %d", p->member);
  return tp;
}

// Runs one step per frame. Step 0 lists, 1 fills in the details, 2 waits for the target page, 3
// and 4 fade in, 5 takes input, and 7 and 8 close. Opening goes 0, 1, 3, 5; a cursor move goes 5,
// 1, 5 and a page change 5, 0, 1, 5.
void ctrl_menu_05B(_TsSys* tp) {
  auto* p = static_cast<RUV_05B_WORK*>(tp->work);
  build(p);
  for (;;) {
    switch (p->proc) {
      case 0:
        list(p);
        p->proc = 1;
        break;
      case 1:
        details(p);
        p->proc = p->alpha_scale < 1.0f ? 3 : 5;
        break;
      case 2:
        back_from_sub(tp, p);
        break;
      case 3:
      case 4:
        if (ruv_fade_in(&p->alpha_scale)) {
          // Called with 1 once the fade in is complete, and with 0 when the page leaves, either in
          // step 8 or after a chosen use in back_from_sub.
          ruv_main_material_as_change(p->w, &p->alpha_scale, 1);
          p->proc = 5;
        }
        break;
      case 5:
        input(p);
        break;
      case 7:
        // Has a step of its own so that it runs once, while step 8 repeats until the fade out is
        // done.
        ruv_page_arrows_out(p->w);
        p->proc = 8;
        break;
      case 8:
        if (ruv_fade_out(&p->alpha_scale)) {
          ruv_main_material_as_change(p->w, &p->alpha_scale, 0);
          ruv_page_hand_back(tp, 0);
        }
        break;
      default:
        break;
    }
    TsWait(1);
  }
}

void dest_menu_05B(_TsSys* tp) {
  auto* p = static_cast<RUV_05B_WORK*>(tp->work);
  if (!p) return;
  // The objects go first, because their pointers are stored in the work freed next. Clearing
  // tp->work makes a second call return at the null test.
  ruv_page_objects_free(p);
  _vq_free(p);
  tp->work = nullptr;
}
