// The task of a page built on the buying list (28 buying, 42 the point
// exchange): the rows, the details, the wipe-in and fade-in, the list's
// keys and the quantity step; each page gives what limits the quantity,
// what decide does in the quantity step and where the page goes when it
// has faded out.
#pragma once
#include "base/types.h"
#include "menu/ruv_shop.h"
#include "menu/ruv_shop_view.h"

struct _TsSys;
struct _RUV_WORK;
struct RuvBuyPage;

struct RuvBuyPageOps {
  void (*goods)(RuvBuyPage*);    // the list, when the page opens
  s64 (*funds)();                // what q x price may reach
  void (*decide)(RuvBuyPage*);   // decide in the quantity step
  bool cancel_sound;             // cancel in the quantity step plays sound 79
  void (*leave)(_TsSys*);        // after the fade-out (ends the task)
};

enum : s32 { RUV_BUY_ROWS_STEP, RUV_BUY_DETAILS, RUV_BUY_SLIDE, RUV_BUY_FADE_IN, RUV_BUY_LIST, RUV_BUY_QUANTITY,
             RUV_BUY_FADE_OUT };

struct RuvBuyPage {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];
  f32 alpha_scale;
  RuvShopView v;
  RuvBuyList l;
  s32 proc;
  const RuvBuyPageOps* ops;
};

// The page task of `ctrl` and `done` with a cleared work bound to w and ops;
// the menu's bar as list pages have it, the two-choice texts `decide` and
// "やめる". Null when it cannot be had.
_TsSys* ruv_buy_page_create(_RUV_WORK* w, void (*ctrl)(_TsSys*), void (*done)(_TsSys*), const RuvBuyPageOps* ops,
                            bool points, const char* decide);
// The page's states from the first: money, bank and points held to their
// ranges, the goods listed, the objects made.
[[noreturn]] void ruv_buy_page_run(_TsSys* tp);
// q back to 1, the list's input resumed, the details refreshed.
void ruv_buy_page_back_to_list(RuvBuyPage* p);
// The entry under the cursor, or -1.
s32 ruv_buy_page_entry(const RuvBuyPage* p);
// The cursor task ended, the objects and the work freed.
void ruv_buy_page_free(_TsSys* tp);
