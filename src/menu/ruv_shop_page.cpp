// The buying list's page task, shared by buying and the point exchange.
#include "menu/ruv_shop_page.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_list.h"
#include "ui/n_easy.h"
#include "ui/ruv_main.h"

namespace {
// One action per pass: cancel comes before decide, and decide before a left or right step.
void quantity_input(RuvBuyPage* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_CANCEL) {
    if (p->ops->cancel_sound) PlaySe(0, RUV_SE_CANCEL);
    // Resets q to 1 and returns to the list state; the quantity display is switched off after
    // that.
    ruv_buy_page_back_to_list(p);
    ruv_buy_view_quantity(&p->v, false);
    return;
  }
  if (trg & RUV_KEY_DECIDE) {
    p->ops->decide(p);
    // decide may change proc, so the state is read again afterwards: the quantity display stays on
    // only if the page is still in that state.
    ruv_buy_view_quantity(&p->v, p->proc == RUV_BUY_QUANTITY);
    return;
  }
  const s32 dir = (rpt & RUV_KEY_RIGHT) ? 1 : (rpt & RUV_KEY_LEFT) ? -1 : 0;
  const s32 k = ruv_buy_page_entry(p);
  if (!dir || k < 0) return;
  // Worked out anew on each step from the present funds and the bag's count of this item.
  const s32 max = ruv_buy_max(p->ops->funds(), p->l.item_num[k], ruv_bag_count(p->l.item_type[k]));
  const s32 q = ruv_q_step(p->l.q, dir, max);
  // With a maximum of 1 or 0 the step ends where it began, and there is neither sound nor redraw.
  if (q == p->l.q) return;
  PlaySe(0, RUV_SE_MOVE);
  p->l.q = q;
  ruv_buy_view_details(&p->v, &p->l);
}

void list_input(RuvBuyPage* p) {
  const u32 trg = MPadData[0].trg;
  if (trg & RUV_KEY_DECIDE) {
    // An empty list has no entry to take a quantity of, so decide does nothing, not even a sound.
    if (p->l.num == 0) return;
    PlaySe(0, RUV_SE_DECIDE);
    p->proc = RUV_BUY_QUANTITY;
    ruv_buy_view_quantity(&p->v, true);
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    p->proc = RUV_BUY_FADE_OUT;
    return;
  }
  // Kept because ruv_list_move changes the scroll through its pointer. The rows are redrawn only
  // when the list scrolled, the details after every move.
  const s32 scroll = p->l.scroll;
  if (!ruv_list_move(&p->l.row, &p->l.scroll, RUV_BUY_ROWS, p->l.num)) return;
  if (p->l.scroll != scroll) ruv_buy_view_rows(&p->v, &p->l);
  ruv_buy_view_details(&p->v, &p->l);
}
}  // namespace

// The caller's ops supply what differs between the pages: the goods, the funds, the decision and
// the leaving. Returns null when no task could be made.
_TsSys* ruv_buy_page_create(_RUV_WORK* w, void (*ctrl)(_TsSys*), void (*done)(_TsSys*), const RuvBuyPageOps* ops,
                            bool points, const char* decide) {
  _TsSys* tp = ruv_page_create(w, ctrl, done, sizeof(RuvBuyPage));
  if (!tp) return nullptr;
  auto* p = static_cast<RuvBuyPage*>(tp->work);
  p->v.w = w;
  p->v.points = points;
  p->ops = ops;
  ruv_list_page_bar(w, &p->alpha_scale, true);
  if (_EASY_FNT* f = w->fnt_ctrl5[0]) f->str = decide;
  if (_EASY_FNT* f = w->fnt_ctrl5[1]) f->str = "やめる";
  return tp;
}

s32 ruv_buy_page_entry(const RuvBuyPage* p) {
  // Scroll 5 and row 3 give entry 8. An empty list gives -1, which callers must test before
  // indexing.
  const s32 k = p->l.scroll + p->l.row;
  return k >= 0 && k < p->l.num ? k : -1;
}

void ruv_buy_page_back_to_list(RuvBuyPage* p) {
  p->l.q = 1;
  p->proc = RUV_BUY_LIST;
  ruv_buy_view_details(&p->v, &p->l);
}

// Runs one state per pass with a wait after each. Input is read only in the list and quantity
// states, so keys do nothing during the slide and the fades. The loop has no exit; ops->leave is
// called once the fade-out is done.
void ruv_buy_page_run(_TsSys* tp) {
  auto* p = static_cast<RuvBuyPage*>(tp->work);
  // Before the goods and the view, so both start from amounts within range.
  ruv_shop_clamp();
  p->ops->goods(p);
  ruv_buy_view_build(&p->v, &p->alpha_scale);
  // Must follow the build, which makes the cursor sprite this task is given.
  p->cur_tp = ruv_cursor_anime(p->v.spr_ctrl[RUV_BUY_SPR_CURSOR]);
  for (;;) {
    switch (p->proc) {
      case RUV_BUY_ROWS_STEP:
        ruv_buy_view_rows(&p->v, &p->l);
        p->proc = RUV_BUY_DETAILS;
        break;
      case RUV_BUY_DETAILS:
        ruv_buy_view_details(&p->v, &p->l);
        p->proc = RUV_BUY_SLIDE;
        break;
      case RUV_BUY_SLIDE:
        if (ruv_buy_view_slide(&p->v)) p->proc = RUV_BUY_FADE_IN;
        break;
      case RUV_BUY_FADE_IN:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_buy_view_faded_in(&p->v, &p->alpha_scale);
          p->proc = RUV_BUY_LIST;
        }
        break;
      case RUV_BUY_LIST:
        list_input(p);
        break;
      case RUV_BUY_QUANTITY:
        quantity_input(p);
        break;
      case RUV_BUY_FADE_OUT:
        if (ruv_fade_out(&p->alpha_scale)) p->ops->leave(tp);
        break;
      default:
        break;
    }
    TsWait(1);
  }
}

void ruv_buy_page_free(_TsSys* tp) {
  auto* p = static_cast<RuvBuyPage*>(tp->work);
  if (!p) return;
  // The cursor task ends before the view is freed, because it works on one of the view's sprites.
  ruv_task_end(&p->cur_tp);
  ruv_buy_view_free(&p->v);
  _vq_free(p);
  // Cleared so that a second call returns at the test above.
  tp->work = nullptr;
}
