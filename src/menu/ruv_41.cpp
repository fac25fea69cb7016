// Menu page 41: secret keys exchanged for items. What a key is called and
// what it buys is its row of the code sheet; a key without a row, or whose
// row offers nothing, is listed and buys nothing.
#include "menu/ruv_41.h"
#include <algorithm>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_items.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

namespace {
// Runs the page as one task driven by proc: init_menu_41 creates the work, ctrl_menu_41 builds the
// sprites, texts and lines once and then steps through the states, and dest_menu_41 frees them.
// The key list and the key's offers take input in separate states. When the cursor or the list
// changes, rebuild sends the page through a build state, and next_proc names the state that
// follows. The row and offer texts point into buffers of the work, so the builds change them by
// rewriting those buffers.
constexpr s32 kSprKnob = 4, kSprStripe = 7, kSprArrow = 11, kSprHigh = 12;
constexpr s32 kFntName = 3, kFntPrice = 6;
constexpr s32 kItemX = 230, kItemY = 324, kListX = 80;
constexpr s32 kBagMax = 99;
constexpr s32 kMsgAsk = 720033, kMsgDone = 720034, kMsgShort = 720037;
constexpr s32 kSlotItem = 5, kSlotPrice = 12, kSlotKey = 28;
constexpr s32 kSeExchange = 103;

void build(_KEY_EXCHANGE_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_list_sprites(p->spr_ctrl, spr_tbl_41, 16, slide_part_no_41, 8, kSprKnob, kSprArrow, as);
  for (_EASY_SPR* s : p->spr_ctrl)
    if (s) s->inf.alpha_spd = 1.0f;
  // Sprites 7 to 10, the stripes, move at speed 1; the arrow (11) and the highlight bar (12) move
  // at 2.
  for (s32 k = kSprStripe; k <= kSprHigh; ++k)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg |= EASY_MOVE;
      s->inf.move_spd = k < kSprArrow ? 1.0f : 2.0f;
    }
  if (_EASY_SPR* knob = p->spr_ctrl[kSprKnob]) knob->inf.flg |= EASY_MOVE;
  ruv_fnt_list_make(p->fnt_list_ctrl, &fnt_tbl_41_list, RUV_41_ROWS, RUV_LIST_PITCH, as);
  ruv_fnt_list_make(p->fnt_list_ctrl2, &fnt_tbl_41_list2, RUV_41_ROWS, RUV_LIST_PITCH, as);
  // The objects keep pointers to the row buffers, which are still unfilled here; the first list
  // build writes them.
  for (s32 r = 0; r < RUV_41_ROWS; ++r) {
    if (p->fnt_list_ctrl[r]) p->fnt_list_ctrl[r]->str = p->name[r];
    if (p->fnt_list_ctrl2[r]) p->fnt_list_ctrl2[r]->str = p->fnt_data[r];
  }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_41, 9, as);
  for (s32 i = 0; i < 3; ++i) {
    if (p->fnt_ctrl[kFntName + i]) p->fnt_ctrl[kFntName + i]->str = p->item_name[i];
    if (p->fnt_ctrl[kFntPrice + i]) p->fnt_ctrl[kFntPrice + i]->str = p->fnt_price[i];
  }
  ruv_line_make_all(p->line_ctrl, line_tbl_41, 19, nullptr);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprArrow]);
  // Needs the sprites made above, since the bar is tied to the arrow's position by pointer.
  ruv_41_highlight(p, true);
  ruv_length_scale = 0.0f;
}

// Changes a text of the menu that owns the page, not one of the page's own. The pointer is kept,
// so s must outlive the call, as a literal does.
void frame_label(_KEY_EXCHANGE_WORK* p, const char* s) {
  if (_EASY_FNT* f = p->w->fnt_ctrl[8]) f->str = s;
}

// Puts arrow, bar and label back as the list has them. proc is left to the caller, because an
// exchange may need a list rebuild first.
void leave_items(_KEY_EXCHANGE_WORK* p) {
  ruv_41_arrow_to(p, f32(kListX), ruv_41_row_y(p->row), 3);
  ruv_41_highlight(p, true);
  frame_label(p, p->w->mode == 0 ? "ＲＵＶメニュー" : "");
}

// The build runs on a later pass of ctrl_menu_41 and takes that frame, so no input is read until
// next is reached. Starting from RUV_41_LIST_BUILD runs both builds; RUV_41_DETAIL_BUILD leaves
// the rows alone.
void rebuild(_KEY_EXCHANGE_WORK* p, s32 from, s32 next) {
  p->proc = from;
  p->next_proc = next;
}

void list_input(_KEY_EXCHANGE_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if ((trg & RUV_KEY_DECIDE) && p->num > 0) {
    if (p->item_num == 0) {  // a key that buys nothing: there is nothing to choose
      PlaySe(0, RUV_SE_REFUSED);
      return;
    }
    PlaySe(0, RUV_SE_DECIDE);
    p->item = 0;
    p->proc = RUV_41_ITEMS;
    // The bar is pinned to the key's row before the arrow leaves for the items; otherwise it would
    // follow the arrow there.
    ruv_41_highlight(p, false);
    ruv_41_arrow_to(p, f32(kItemX), f32(kItemY), 3);
    frame_label(p, "キャンセル");
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    p->proc = RUV_41_FADE_OUT;
    return;
  }
  const s32 dir = (rpt & RUV_KEY_UP) ? -1 : (rpt & RUV_KEY_DOWN) ? 1 : 0;
  const s32 row = p->row, offset = p->offset;
  if (ruv_cur_ctrl(dir, &p->row, &p->offset, RUV_41_ROWS, p->num) < 0) return;
  if (p->row == row && p->offset == offset) return;
  PlaySe(0, RUV_SE_MOVE);
  if (p->row != row) ruv_41_arrow_to(p, f32(kListX), ruv_41_row_y(p->row), 2);
  // A scroll changes the key on the screen rows, so their texts are rewritten; a move within the
  // view only needs the new key's offers.
  if (p->offset != offset) rebuild(p, RUV_41_LIST_BUILD, RUV_41_LIST);
  else rebuild(p, RUV_41_DETAIL_BUILD, RUV_41_LIST);
}

// Reached only from RUV_41_ITEMS, which list_input enters with num and item_num above 0. That
// keeps key from being -1 as an index and offer[item] within the filled entries. Each refusal or a
// "no" leaves proc unchanged, so the player is still choosing an item.
void exchange(_KEY_EXCHANGE_WORK* p) {
  const s32 key = ruv_41_key(p);
  const RUV_41_OFFER o = p->offer[p->item];
  char key_name[33] = "";
  if (const CODE_PARAM_SHEET_TAG* row = ruv_41_key_row(key)) ruv_sheet_text(key_name, row->name);
  scp_message_val_str_set(kSlotKey, key_name);
  const s32 held = GameEnv.secret_key[key];
  if (o.price > held) {
    gh_dev_line("ひみつキーの数が足りません");
    scp_message(kMsgShort);
    scp_message_close();
    return;
  }
  if (ruv_bag_count(o.item) >= kBagMax) {
    gh_dev_line("アイテムがいっぱいで交換出来ません");
    return;
  }
  PlaySe(0, RUV_SE_DECIDE);
  scp_message_val_int_set(kSlotPrice, o.price);
  scp_message_val_str_set(kSlotItem, p->item_name[p->item]);
  scp_message(kMsgAsk);
  if (scp_message_YN() != 1) {
    scp_message_close();
    return;
  }
  PlaySe(0, kSeExchange);
  scp_message(kMsgDone);
  scp_message_close();
  map_item_add(o.item, 1);
  // The price is above 0 and at most held, so the result lies between 0 and held - 1: 5 keys at a
  // price of 3 leave 2.
  GameEnv.secret_key[key] = s8(held - o.price);
  gh_trace("menu page 41 exchange key %d item %d price %d: keys %d bag %d", key, o.item, o.price,
           GameEnv.secret_key[key], GameEnv.item[o.item]);
  leave_items(p);
  // With keys left, only this row's count has changed and the offers still stand. When the last
  // one is spent the key drops out of the list, so the rows, cursor and offers are all built
  // again.
  if (GameEnv.secret_key[key] > 0) {
    ruv_41_count_text(p, p->row);
    p->proc = RUV_41_LIST;
  } else {
    rebuild(p, RUV_41_LIST_BUILD, RUV_41_LIST);
  }
}

void item_input(_KEY_EXCHANGE_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) return exchange(p);
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    leave_items(p);
    p->proc = RUV_41_LIST;
    return;
  }
  if (!(rpt & (RUV_KEY_UP | RUV_KEY_DOWN)) || p->item_num <= 0) return;
  // Stepping up adds item_num - 1 instead of subtracting 1, so the remainder never turns negative:
  // with 3 offers, item 0 goes to (0 + 2) % 3 = 2.
  p->item = (p->item + ((rpt & RUV_KEY_UP) ? p->item_num - 1 : 1)) % p->item_num;
  PlaySe(0, RUV_SE_MOVE);
  // Flag 2 sets y alone, so the 0.0 given for x is not used.
  ruv_41_arrow_to(p, 0.0f, f32(kItemY + RUV_LIST_PITCH * p->item), 2);
}
}  // namespace

_TsSys* init_menu_41(_RUV_WORK* lw) {
  _TsSys* tp = ruv_page_create(lw, ctrl_menu_41, dest_menu_41, sizeof(_KEY_EXCHANGE_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<_KEY_EXCHANGE_WORK*>(tp->work);
  // Both builds run before the slide-in, so the texts are filled by the time the page appears.
  rebuild(p, RUV_41_LIST_BUILD, RUV_41_SLIDE_IN);
  ruv_list_page_bar(lw, &p->alpha_scale, true);
  gh_trace("menu page 41 start");
  return tp;
}

void ctrl_menu_41(_TsSys* tp) {
  auto* p = static_cast<_KEY_EXCHANGE_WORK*>(tp->work);
  build(p);
  for (;;) {
    switch (p->proc) {
      // A new list can put another key under the cursor, so its offers are always rebuilt as well.
      case RUV_41_LIST_BUILD:
        ruv_41_list_build(p);
        [[fallthrough]];
      case RUV_41_DETAIL_BUILD:
        ruv_41_detail_build(p);
        p->proc = p->next_proc;
        break;
      case RUV_41_SLIDE_IN:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_41, slide_part_no_41, 8, p->line_ctrl, line_tbl_41, nullptr, 19))
          p->proc = RUV_41_FADE_IN;
        break;
      case RUV_41_FADE_IN:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_page_faded_in(p->spr_ctrl, slide_part_no_41, 8, p->line_ctrl, 19, &p->alpha_scale);
          // From here the slide parts take their alpha from alpha_scale too, which lets the
          // fade-out carry them along.
          for (s32 k : slide_part_no_41)
            if (_EASY_SPR* s = p->spr_ctrl[k]) s->inf.alpha_scale = &p->alpha_scale;
          p->proc = RUV_41_LIST;
        }
        break;
      case RUV_41_LIST: list_input(p); break;
      case RUV_41_ITEMS: item_input(p); break;
      // RUV_41_FADE_OUT lands here and repeats each frame until the fade reports its end.
      default:
        if (ruv_fade_out(&p->alpha_scale)) ruv_page_hand_back(tp, 0);
        break;
    }
    TsWait(1);
  }
}

// The cursor task ends before the arrow sprite it was started on is freed, and the work goes last
// because the objects point into it. Clearing tp->work makes a second call return at once.
void dest_menu_41(_TsSys* tp) {
  auto* p = static_cast<_KEY_EXCHANGE_WORK*>(tp->work);
  if (!p) return;
  ruv_task_end(&p->cur_tp);
  ruv_spr_free_all(p->spr_ctrl, 16);
  ruv_fnt_free_all(p->fnt_ctrl, 9);
  ruv_fnt_free_all(p->fnt_list_ctrl, RUV_41_ROWS);
  ruv_fnt_free_all(p->fnt_list_ctrl2, RUV_41_ROWS);
  ruv_line_free_all(p->line_ctrl, 19);
  _vq_free(p);
  tp->work = nullptr;
}
