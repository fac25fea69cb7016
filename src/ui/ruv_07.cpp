// Menu page 07: the target of an item or force used outside battle.
#include "ui/ruv_07.h"
#include "base/trace.h"
#include "battle/btl_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/pc_block.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_09.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_items.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"
#include "ui/scp_msg.h"

namespace {
// Lets an item or force act on party members outside battle. The page task builds three columns,
// then goes through fade-in, input and fade-out as proc rises from 0 to 2. A decide reaches use(),
// which records each target, lets the map calculation alter the character and asks diff_map_status
// whether the result counts. Changes that count are reported and paid for, while an item's
// uncounted effects are put back. The fonts hold pointers into the page work, so refilling a
// buffer is enough to change their text.
constexpr s32 kCols = 3, kColX = 120, kColW = 136, kColPitch = 144, kColTop = 104, kColBottom = 320;
constexpr s32 kRowY[7] = {118, 150, 178, 206, 234, 262, 290};
constexpr u32 kCol = 0x66c98b47u, kTitle = 0x663495fau, kFrame = 0x66e2cdd4u, kLabel = 0xffccffccu, kWhite = 0xffffffffu;
constexpr f32 kQuarter = 1.5708f;
constexpr s32 kMsgLevel = 750007, kMsgForce = 750008, kMsgChange = 760001, kMsgParam = 999106, kMsgNone = 999110;
constexpr s32 kSlotForce = 9, kSlotChange = 15, kSlotOldLv = 17, kSlotNewLv = 18, kSlotLvName = 22, kSlotName = 23,
              kSlotWhat = 25;
}  // namespace

const s16 font_07_pos_tbl[3] = {0, 144, 288};

// Four sprites make one column, in a fixed order: panel, plate, icon, cursor. build and cursors
// find them as 4 * k + 0 to 3, so a sprite added or moved here shifts those indexes as well.
#define COLUMN(k)                                                                                                      \
  {s16(kColX + kColPitch * k), (kColTop + kColBottom) / 2, kColW, kColBottom - kColTop, 0, 0, 0, 0, kCol, 102, 0, 40, 0}, \
      {s16(kColX + kColPitch * k + 18), 210, 174, 32, 0, 0, 128, 32, kWhite, 255, 40, 41, 0},                          \
      {s16(kColX + kColPitch * k + 20), kRowY[0], 16, 16, 0, 0, 64, 64, kWhite, 255, 13, 42, 0},                       \
      {s16(125 + 144 * k), kColTop - 14, 24, 24, 0, 0, 32, 32, kWhite, 255, 29, 45, 0}
const _EASY_SPR_TBL spr_tbl_07[12] = {COLUMN(0), COLUMN(1), COLUMN(2)};
#undef COLUMN

#define LABEL(y, s) {30, s16(y), 18, 18, kLabel, 255, 0, 50, s, {}}
// Entries 0, 9 and 10 are empty because build gives them their strings: the caption, the title and
// the number.
const _EASY_FNT_TBL fnt_tbl_07[11] = {
    {420, 372, 18, 18, kWhite, 255, 0, 50, "", {}},
    LABEL(kRowY[1], "レベル"), LABEL(kRowY[2], "ＨＰ"), LABEL(kRowY[3], "ＦＰ"),
    LABEL(kRowY[4], "占い"), LABEL(kRowY[5], "攻撃力"), LABEL(kRowY[6], "守備力"),
    {30, 340, 18, 18, kWhite, 0, 0, 50, "カード", {}},
    {306, 372, 18, 18, kWhite, 255, 0, 50, "をつかう", {}},
    {300, 372, 18, 18, kWhite, 255, 0x200, 50, "", {}},
    {600, 372, 18, 18, kWhite, 255, 0x200, 50, "", {}},
};
#undef LABEL

// The per-slot fonts are the status page's.
const _EASY_FNT_TBL (&fnt_tbl2_07)[11] = fnt_tbl2_09;

#define FRAME(x0, y0, x1, y1, c) {s16(x0), s16(y0), s16(x1), s16(y1), c, 102, 0, 45, {}}
// The four lines of column k sit at 4 * k + 0 to 3, the same spacing as its sprites, which lets
// build hide an empty column's sprites and frame in one loop.
#define BOX(k)                                                                                     \
  FRAME(kColX + kColPitch * k, kColTop, kColX + kColPitch * k + kColW, kColTop, kFrame),           \
      FRAME(kColX + kColPitch * k, kColBottom, kColX + kColPitch * k + kColW, kColBottom, kFrame), \
      FRAME(kColX + kColPitch * k, kColTop, kColX + kColPitch * k, kColBottom, kFrame),            \
      FRAME(kColX + kColPitch * k + kColW, kColTop, kColX + kColPitch * k + kColW, kColBottom, kFrame)
const _EASY_LINE_TBL line_tbl_07[12] = {BOX(0), BOX(1), BOX(2)};
#undef BOX
#undef FRAME

namespace {
void se(s32 id) { PlaySe(0, id); }
bool is_force(const _RUV_WORK* w) { return w->use_act_type == 1; }
// Any type other than 1 and 2 is handled as a bag item, not just 3.
bool is_bag(const _RUV_WORK* w) { return w->use_act_type != 1 && w->use_act_type != 2; }
// Gives 0 when view_party_no lies outside the party or the three columns, so the bag's -1 ends up
// as "no owner" without a separate test.
s32 owner_id(const _RUV_WORK* w) {
  return w->view_party_no >= 0 && w->view_party_no < w->party_num && w->view_party_no < 3 ? w->party_id[w->view_party_no]
                                                                                            : 0;
}
_PC_SAVE* owner_save(const _RUV_WORK* w) {
  _PC_PARAM_WORK* pc = pc_param_rec(owner_id(w));
  return pc ? pc->save : nullptr;
}
const FORCE_PARAM_SHEET_TAG* force_row(const _RUV_WORK* w) { return find_FORCE_PARAM_SHEET(w->use_act_no); }

// Refills the title and number buffers in place. It runs again after an item is used, so that the
// remaining count stays right; an item in a personal slot is shown as 1.
void title(RUV_07_WORK* p) {
  _RUV_WORK* w = p->w;
  p->title[0] = 0;
  if (is_force(w)) {
    const FORCE_PARAM_SHEET_TAG* f = force_row(w);
    if (f) ruv_sheet_text(p->title, f->name);
    ruv_fmt_zen(p->fnt_data[2], 16, "%d", f ? f->fp_use : 0);
  } else {
    const s32 id = ruv_07_item(w);
    if (const ITEM_PARAM_SHEET_TAG* r = ruv_item_row(id)) ruv_sheet_text(p->title, 33, r->name, sizeof r->name);
    ruv_fmt_zen(p->fnt_data[2], 16, "%d", is_bag(w) ? ruv_bag_count(id) : 1);
  }
}

void cursors(RUV_07_WORK* p) {
  for (s32 k = 0; k < kCols; ++k) {
    _EASY_SPR* c = p->spr_ctrl[4 * k + 3];
    if (!c) continue;
    bool on = false;
    // Type 3 lights each party column and type 5 each one but the owner's, matching what
    // ruv_07_targets returns. The literal 4 asks ruv_07_start_col for the owner's column, which it
    // would not give for type 5 itself.
    if (p->type == 3) on = k < p->w->party_num;
    else if (p->type == 5) on = k < p->w->party_num && k != ruv_07_start_col(p->w, 4);
    else on = k == 0;
    c->inf.alpha_max = on ? 255.0f : 0.0f;
    if (!on) c->inf.alpha_now = 0.0f;
  }
  // With a single target, column 0's cursor sprite serves for all columns and is sent to the
  // chosen one: column 2 gives x = 125 + 288 = 413.
  if (p->type != 3 && p->type != 5)
    if (_EASY_SPR* c = p->spr_ctrl[3]) c->inf.destination[0] = f32(125 + 144 * p->col);
}

void build(RUV_07_WORK* p) {
  // Sprites and fonts are given the address of this one value, so the fades in ctrl_menu_07 drive
  // them together.
  f32* as = &p->alpha_scale;
  _RUV_WORK* w = p->w;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_07, 12, as);
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_07, 11, as);
  for (s32 k = 0; k < kCols; ++k) {
    // The plate is 174 wide and 32 high in the table, more than the 136 of a column, so it is
    // turned a quarter to stand upright.
    if (_EASY_SPR* s = p->spr_ctrl[4 * k + 1]) s->spr.rot = kQuarter;
    for (s32 i = 0; i < 11; ++i) {
      // Works on a copy because the table is shared with the status page. Column 2, for example,
      // adds 120 + 288 to the row's x.
      _EASY_FNT_TBL r = fnt_tbl2_07[i];
      r.x = s16(r.x + kColX + font_07_pos_tbl[k]);
      p->fnt_ctrl2[k][i] = ruv_fnt_make(&r, as);
    }
  }
  ruv_line_make_all(p->line_ctrl, line_tbl_07, 12, nullptr);
  if (_EASY_SPR* c = p->spr_ctrl[3]) {
    // Column 0's cursor is the one that changes column, so it alone gets the move flag.
    c->inf.flg |= EASY_MOVE;
    c->inf.move_spd = 2.0f;
  }
  for (s32 k = 0; k < kCols; ++k) {
    p->cur_tp[k] = ruv_cursor_anime(p->spr_ctrl[4 * k + 3]);
    // Columns past the party's size count as id 0 and have their sprites and frame lines hidden.
    const s32 id = k < w->party_num ? w->party_id[k] : 0;
    if (!id) {
      for (s32 i = 0; i < 4; ++i) {
        if (p->spr_ctrl[4 * k + i]) p->spr_ctrl[4 * k + i]->inf.alpha_max = 0.0f;
        if (p->line_ctrl[4 * k + i]) p->line_ctrl[4 * k + i]->inf.alpha_max = 0.0f;
      }
      continue;
    }
    for (s32 i = 9; i <= 10; ++i)
      if (_EASY_FNT* f = p->fnt_ctrl2[k][i]) f->inf.alpha_max = f->inf.alpha_now = 255.0f;
    ruv_spr_tex_name(p->spr_ctrl[4 * k + 2], ruv_member(id).icon);
    // The plate texture holds one 32-high strip per character for ids 1 to 3, so id 3 starts at v
    // = 64. Other ids fall back to the first strip.
    if (_EASY_SPR* plate = p->spr_ctrl[4 * k + 1]) plate->spr.v = id >= 1 && id <= 3 ? 32 * (id - 1) : 0;
  }
  if (p->fnt_ctrl[0]) p->fnt_ctrl[0]->str = is_force(w) ? "使用ＦＰ" : "残り個数";
  if (p->fnt_ctrl[9]) p->fnt_ctrl[9]->str = p->title;
  if (p->fnt_ctrl[10]) p->fnt_ctrl[10]->str = p->fnt_data[2];
  ruv_07_chara_info_update(p);
  title(p);
  cursors(p);
}

// Waits for the message before returning, because the callers reuse the same value slots for the
// next one.
void say(s32 msg) {
  scp_message(msg);
  scp_message_wait();
}

// The messages of a changed target.
void report(const RUV_07_CHANGE& d, const RUV_07_CHANGE& before, s32 id, bool force, const char* name) {
  if (d.lv > 0) {
    scp_message_val_int_set(kSlotOldLv, before.lv);
    scp_message_val_int_set(kSlotNewLv, before.lv + d.lv);
    scp_message_val_str_set(kSlotLvName, name);
    say(kMsgLevel);
    // A force can come with each level passed, so all of them are looked up: from level 4 with a
    // gain of 2, rows 5 and 6 are read. The upper end is held to PC_LV_MAX.
    const s32 last = before.lv + d.lv < PC_LV_MAX ? before.lv + d.lv : PC_LV_MAX;
    for (s32 lv = before.lv + 1 > 1 ? before.lv + 1 : 1; lv <= last; ++lv) {
      const PC_PARAM_SHEET_LV_TAG* row = find_PC_PARAM_SHEET_LV(id, lv);
      if (!row) continue;
      char f[33];
      ruv_sheet_text(f, row->force_get);
      const FORCE_PARAM_SHEET_TAG* fr = f[0] ? find_name_FORCE_PARAM_SHEET(f) : nullptr;
      if (!fr) continue;
      char fn[33];
      ruv_sheet_text(fn, fr->name);
      scp_message_val_str_set(kSlotForce, fn);
      say(kMsgForce);
    }
  }
  if (d.hp != 0) {
    scp_message_val_str_set(kSlotWhat, "ＨＰ");
    scp_message_val_int_set(kSlotChange, d.hp);
    say(kMsgChange);
  }
  // FP is left out for a force, in line with diff_map_status, which does not count it there
  // either.
  if (!force && d.fp != 0) {
    scp_message_val_str_set(kSlotWhat, "ＦＰ");
    scp_message_val_int_set(kSlotChange, d.fp);
    say(kMsgChange);
  }
  for (const RUV_07_PARAM& q : ruv_07_param) {
    // The block keeps differences as 16-bit values, so the cast brings back the sign: 0xFFFB is
    // read as -5.
    const s16 c = s16(pc_block::get(d.etc_up, q.field));
    if (c == 0) continue;
    scp_message_val_str_set(kSlotWhat, q.name);
    scp_message_val_int_set(kSlotChange, c);
    say(kMsgParam);
  }
}

// A decide: the use on every target. True when the page is to close.
bool use(RUV_07_WORK* p) {
  _RUV_WORK* w = p->w;
  se(RUV_SE_DECIDE);
  TsWait(10);
  s32 targets[3];
  const s32 n = ruv_07_targets(w, p->type, p->col, targets);
  // Nothing has been altered or spent at this point, so the page simply stays open.
  if (n == 0) return false;
  const bool force = is_force(w), bag = is_bag(w);
  const s32 item = force ? 0 : ruv_07_item(w);  // read once: a spend may put another item in the slot
  const s32 owner = owner_id(w);
  _PC_SAVE* os = owner_save(w);
  // An item needs a valid id, and one from a personal slot also needs its owner's record. A force
  // passes without an owner; the cost step below allows for that.
  if (!force && (item == 0 || (!bag && !os))) return false;
  s8 bag_copy[RUV_ITEM_IDS];
  u8 slot_copy[18][2];
  // Bag and slots are copied before the first calculation so that they can be restored if no
  // target changes.
  std::memcpy(bag_copy, GameEnv.item, sizeof bag_copy);
  if (os) std::memcpy(slot_copy, os->equip.btl_item, sizeof slot_copy);
  const FORCE_PARAM_SHEET_TAG* fr = force ? force_row(w) : nullptr;
  bool any = false;
  for (s32 i = 0; i < n; ++i) {
    const s32 id = w->party_id[targets[i]];
    _PC_PARAM_WORK* pc = pc_param_rec(id);
    if (!pc) continue;
    const RUV_07_CHANGE before = ruv_07_record(pc);
    const s32 exp2 = pc->save->exp2;
    // diff_map_status overwrites its record with the differences, so it gets a copy; report and
    // ruv_07_undo still need the values in before.
    RUV_07_CHANGE d = before;
    if (force) map_force_calc(id, w->use_act_no, nullptr);
    else map_item_calc(id, item);
    const bool changed = diff_map_status(pc, &d, force ? 1 : 2, item);
    ruv_07_chara_info_update(p);
    char name[33];
    ruv_sheet_text(name, 33, pc->chara_tag->name, sizeof pc->chara_tag->name);
    scp_message_val_str_set(kSlotName, name);
    if (changed) {
      any = true;
      report(d, before, id, force, name);
      // With several targets, the spend for an earlier one may already have emptied or refilled
      // the personal slot. Reading it again keeps a later target from spending a different item.
      const bool held = bag || ruv_07_item(w) == item;
      if (!force && held) map_item_use2(bag ? 0 : owner, id, w->use_act_no, 1);
    } else {
      // Needed even though nothing counted: the item may have moved a parameter that
      // diff_map_status ignores, and that must not remain.
      if (!force) ruv_07_undo(id, before, exp2);
      say(kMsgNone);
    }
    gh_trace("menu page 07 target %d hp %d fp %d changed %d", id, pc->save->hp, pc->save->fp, changed ? 1 : 0);
  }
  scp_message_close();
  ruv_07_chara_info_update(p);
  if (!any) {
    if (!force) {
      std::memcpy(GameEnv.item, bag_copy, sizeof bag_copy);
      if (os) std::memcpy(os->equip.btl_item, slot_copy, sizeof slot_copy);
    }
    return false;
  }
  if (force) {
    const s32 cost = fr ? fr->fp_use : 0;
    // The cost is taken once, after the loop, however many targets there were, and not at all if
    // none changed.
    if (os) os->fp -= cost;
    ruv_07_chara_info_update(p);
    // Closes the page when the owner cannot pay again. With cost 8 and 20 FP, the first use leaves
    // 12 and the page stays; the second leaves 4 and it closes.
    return !os || os->fp < cost;
  }
  title(p);
  // A personal item closes the page after one successful use; a bag item keeps it open while some
  // are left.
  return !bag || ruv_bag_count(item) <= 0;
}

void input(RUV_07_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    if (use(p)) p->proc = 2;
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    p->proc = 2;
    return;
  }
  const s32 n = p->w->party_num;
  // Type 1 is the one type with a free choice of column; for the others the cursor stays where
  // ruv_07_start_col put it.
  if (p->type != 1 || n <= 0 || !(rpt & (RUV_KEY_LEFT | RUV_KEY_RIGHT))) return;
  // The added n is needed because % keeps the sign in C++: left from column 0 in a party of 3
  // gives -1, then 2.
  p->col = ((p->col + ((rpt & RUV_KEY_LEFT) ? -1 : 1)) % n + n) % n;
  se(RUV_SE_MOVE);
  cursors(p);
}
}  // namespace

s32 ruv_07_item(const _RUV_WORK* w) {
  if (is_bag(w)) return w->use_act_no >= 0 && w->use_act_no < RUV_ITEM_IDS ? w->use_act_no : 0;
  const _PC_SAVE* s = owner_save(w);
  return s && w->use_act_no >= 0 && w->use_act_no < 18 ? item_entry_id(s->equip.btl_item[w->use_act_no]) : 0;
}

void ruv_07_chara_info_update(RUV_07_WORK* p) {
  for (s32 k = 0; k < kCols; ++k) {
    // A column without texts is skipped and keeps its present strings.
    if (!ruv_column_texts(p->w, k, p->name[k], p->fnt_data2[k])) continue;
    if (p->fnt_ctrl2[k][0]) p->fnt_ctrl2[k][0]->str = p->name[k];
    // Font 0 is the name, so fonts 1 to 8 take data entries 0 to 7.
    for (s32 i = 1; i <= 8; ++i)
      if (p->fnt_ctrl2[k][i]) p->fnt_ctrl2[k][i]->str = p->fnt_data2[k][i - 1];
  }
}

_TsSys* init_menu_07(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_07, dest_menu_07, sizeof(RUV_07_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_07_WORK*>(tp->work);
  ruv_bar_label(w, 8, "キャンセル", &p->alpha_scale);
  for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  p->type = ruv_07_type(w->use_act_mode);
  // Must follow the line above, since the start column depends on the converted type.
  p->col = ruv_07_start_col(w, p->type);
  gh_trace("menu page 07 start %d %d %d %d", w->use_act_type, w->use_act_no, w->use_act_mode, w->view_party_no);
  return tp;
}

void ctrl_menu_07(_TsSys* tp) {
  auto* p = static_cast<RUV_07_WORK*>(tp->work);
  build(p);
  for (;;) {
    TsWait(1);
    if (p->proc == 0) {
      if (ruv_fade_in(&p->alpha_scale)) {
        ruv_page_faded_in(p->spr_ctrl, nullptr, 0, p->line_ctrl, 12, &p->alpha_scale);
        p->proc = 1;
      }
    } else if (p->proc == 1) {
      // use() waits inside this call while messages run, so the loop does not advance until they
      // are done.
      input(p);
    } else if (ruv_fade_out(&p->alpha_scale)) {
      gh_trace("menu page 07 back");
      ruv_sub_page_end(tp);
    }
  }
}

void dest_menu_07(_TsSys* tp) {
  auto* p = static_cast<RUV_07_WORK*>(tp->work);
  if (!p) return;
  // The cursor tasks work on the sprites, so they are ended before the sprites are freed.
  for (auto*& c : p->cur_tp) ruv_task_end(&c);
  ruv_spr_free_all(p->spr_ctrl, 12);
  ruv_fnt_free_all(p->fnt_ctrl, 11);
  for (auto& set : p->fnt_ctrl2) ruv_fnt_free_all(set, 11);
  ruv_line_free_all(p->line_ctrl, 12);
  _vq_free(p);
  // With work cleared, a second call returns at the null check instead of freeing twice.
  tp->work = nullptr;
}
