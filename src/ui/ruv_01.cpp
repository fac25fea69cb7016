// Menu page 01: one party member's status.
#include "ui/ruv_01.h"
#include <cstring>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
// Shows one party member's sprites, photo, rank marks and value texts as a page with its own task.
// init_menu_01 creates the task and its RUV_01_WORK, ctrl_menu_01 builds the contents and then
// steps a state number through slide-in, fade-in, input and fade-out, and dest_menu_01 frees
// everything. Sprites and fonts read alpha_scale and the text buffers inside the work by pointer,
// so the work has to outlive them. Left and right replace the page with another member's or with
// page 09, and cancel hands control back.
constexpr f32 kPlateTurn = -1.5708f;
// The marks are sprites 3 to 9 and the 21 value texts are fonts 28 to 48, so these constants must
// follow the order of the tables below.
constexpr s32 kMarks = 7, kFirstMark = 3, kFirstValue = 28;
constexpr u32 kWhite = 0xffffffffu, kLabel = 0xffccffccu;
}  // namespace

const s32 slide_part_no_01[2] = {10, 11};

const _EASY_SPR_TBL spr_tbl_01[12] = {
    {527, 68, 16, 16, 0, 0, 64, 64, kWhite, 255, 13, 60, 0},   // 0 member icon
    {128, 140, 94, 85, 0, 0, 128, 128, kWhite, 255, 0, 60, 0},  // 1 photo
    {33, 404, 174, 32, 0, 0, 128, 32, kWhite, 255, 40, 60, 0},  // 2 name plate
    {314, 117, 12, 12, 0, 0, 16, 16, kWhite, 255, 23, 60, 0},   // 3..9 rank marks
    {326, 117, 12, 12, 0, 0, 16, 16, kWhite, 255, 23, 60, 0},
    {338, 117, 12, 12, 0, 0, 16, 16, kWhite, 255, 23, 60, 0},
    {350, 117, 12, 12, 0, 0, 16, 16, kWhite, 255, 23, 60, 0},
    {362, 117, 12, 12, 0, 0, 16, 16, kWhite, 255, 23, 60, 0},
    {374, 117, 12, 12, 0, 0, 16, 16, kWhite, 255, 23, 60, 0},
    {386, 117, 12, 12, 0, 0, 16, 16, kWhite, 255, 23, 60, 0},
    {344, 358, 248, 6, 0, 0, 0, 0, 0xff3495fau, 255, 0, 55, 0},  // 10 bar (its left edge)
    {592, 358, 8, 12, 0, 0, 0, 0, 0xff3495fau, 255, 0, 55, 0},   // 11 its end cap
};

#define L(x, y, s) {s16(x), s16(y), 18, 18, kLabel, 255, 0, 50, s, {}}
#define V(x, y) {s16(x), s16(y), 18, 18, kWhite, 255, 0x200, 51, "", {}}
// Value text i lands in entry 28 + i: text 0 at (230, 240) belongs to the label at (80, 240), and
// text 20 at (560, 400) stands before the day label of entry 25.
const _EASY_FNT_TBL fnt_tbl_01[49] = {
    {537, 68, 20, 20, kWhite, 255, 0, 50, "", {}},  // 0 name
    L(206, 117, "住民ランク"), L(206, 147, "スタイル"),
    L(80, 240, "レベル"), L(80, 268, "ＨＰ"), L(180, 268, "／"), L(80, 296, "ＦＰ"), L(180, 296, "／"),
    L(80, 316, "攻撃力"), L(80, 338, "守備力"),
    L(250, 190, "パワー"), L(250, 218, "スピード"), L(250, 246, "集中力"), L(250, 274, "頭の良さ"), L(250, 302, "運の良さ"),
    L(430, 190, "健康度"), L(430, 218, "愛情"), L(430, 246, "誠実さ"), L(430, 274, "知名度"), L(430, 302, "芸術性"),
    L(250, 330, "経験値"), L(250, 376, "次まで"), L(250, 400, "vuredi星滞在日数"),
    L(0, 0, ""), L(0, 0, ""), L(566, 400, "日"), L(0, 0, ""),
    {400, 117, 18, 18, kWhite, 255, 0, 51, "", {}},  // 27 rank name
    V(230, 240), V(176, 268), V(230, 268), V(176, 296), V(230, 296), V(230, 316), V(230, 338),
    V(410, 190), V(410, 218), V(410, 246), V(410, 274), V(410, 302),
    V(600, 190), V(600, 218), V(600, 246), V(600, 274), V(600, 302),
    V(600, 330), V(600, 376), V(0, 0), V(560, 400),
};
#undef L
#undef V

void people_rank_icon_set(_EASY_SPR** spr, s32 first, s32 rank) {
  for (s32 k = 0; k < kMarks; ++k) {
    _EASY_SPR* s = spr[first + k];
    if (!s) continue;
    if (rank < 0) {
      s->inf.alpha_max = 0.0f;
      continue;
    }
    // A rank of 3 gives stars to k = 0, 1 and 2, which are sprites 3 to 5 on this page, and
    // ten.tpl to sprites 6 to 9.
    ruv_spr_tex_name(s, k < rank ? "star.tpl" : "ten.tpl");
    s->inf.alpha_max = 255.0f;
  }
}

namespace {
void build(RUV_01_WORK* p, s32 id) {
  f32* as = &p->alpha_scale;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_01, 12, as);
  for (s32 k : slide_part_no_01)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      // The bar and its cap slide in before the fade-in, so they are taken off alpha_scale here
      // and put back on it in state 3.
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      // x becomes the left edge: the bar runs from 344 for 248 and so ends at 592, where the cap
      // starts.
      s->spr.org[0] = -1.0f;
    }
  if (_EASY_SPR* s = p->spr_ctrl[2]) {
    s->spr.org[0] = s->spr.org[1] = -1.0f;
    s->spr.rot = kPlateTurn;
    // The texture is read in strips 32 high, one per character, so id 3 starts at v = 64; ids
    // outside 1 to 3 use the first strip.
    s->spr.v = id >= 1 && id <= 3 ? 32 * (id - 1) : 0;
  }
  ruv_spr_tex_name(p->spr_ctrl[0], ruv_member(id).icon);
}

// Waits for the member's photo; one that failed, or that nothing is
// loading, leaves the portrait empty.
void photo(_TsSys*, RUV_01_WORK* p, s32 id) {
  if (id < 1 || id > 3) {
    if (p->spr_ctrl[1]) p->spr_ctrl[1]->inf.alpha_max = 0.0f;
    return;
  }
  // The entry is read again after each TsWait(1), so a change made meanwhile by another task ends
  // the wait.
  RUV_PHOTO_DATA& ph = ruv_photo_data[id - 1];
  while (!ph.data && !ph.failed && ph.w) TsWait(1);
  if (!p->spr_ctrl[1]) return;
  if (ph.data) easy_spr_tex_set(p->spr_ctrl[1], ph.data, 0);
  else p->spr_ctrl[1]->inf.alpha_max = 0.0f;
}

void fonts(RUV_01_WORK* p, s32 id) {
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_01, 49, &p->alpha_scale);
  ruv_01_texts(p, id);
  if (p->name[0] && p->fnt_ctrl[0]) p->fnt_ctrl[0]->str = p->name;
  for (s32 i = 0; i < 21; ++i)
    if (_EASY_FNT* f = p->fnt_ctrl[kFirstValue + i]) f->str = p->fnt_data[i];
  // The call also fills rank_name, so it comes before the font is pointed there.
  const s32 rank = ruv_01_rank(p);
  if (rank >= 0) {
    if (p->fnt_ctrl[27]) p->fnt_ctrl[27]->str = p->rank_name;
    people_rank_icon_set(p->spr_ctrl, kFirstMark, rank);
  }
}

}  // namespace

_TsSys* init_menu_01(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_01, dest_menu_01, sizeof(RUV_01_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_01_WORK*>(tp->work);
  p->member = ruv_view_member(w);
  // With no member the jumps are worked out as for index 0; ctrl_menu_01 then refuses the page.
  ruv_side_jumps(p->member < 0 ? 0 : p->member, w->party_num, p->jump);
  ruv_page_bar(w, p->jump, &p->alpha_scale);
  gh_trace("menu page 01 start %d", p->member);
  return tp;
}

void ctrl_menu_01(_TsSys* tp) {
  auto* p = static_cast<RUV_01_WORK*>(tp->work);
  if (p->member < 0) {
    PlaySe(0, RUV_SE_REFUSED);
    // Everything below indexes party_id with member, so this call is relied on not to return.
    ruv_page_hand_back(tp, 0);
  }
  const s32 id = p->w->party_id[p->member];
  build(p, id);
  photo(tp, p, id);
  fonts(p, id);
  ruv_length_scale = 0.0f;
  p->proc = 2;
  for (;;) {
    TsWait(1);
    switch (p->proc) {
      case 1:
        p->proc = 4;
        break;
      case 2:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_01, slide_part_no_01, 2, nullptr, nullptr, nullptr, 0)) p->proc = 3;
        break;
      case 3:
        if (ruv_fade_in(&p->alpha_scale)) {
          for (s32 k : slide_part_no_01)
            if (_EASY_SPR* s = p->spr_ctrl[k]) s->inf.flg |= EASY_ALPHA_SCALE;
          p->proc = 4;
        }
        break;
      case 4:
        if (const s32 r = ruv_status_input(); r != RUV_INPUT_NONE) {
          p->result = r;
          p->proc = 6;
        }
        break;
      case 6:
        ruv_page_arrows_out(p->w);
        p->proc = 5;
        break;
      case 5: {
        if (!ruv_fade_out(&p->alpha_scale)) break;
        p->proc = 7;
        _RUV_WORK* w = p->w;
        // Cancel is -1 and must not reach the jump index below, which again depends on the
        // hand-back not returning.
        if (p->result == RUV_INPUT_CANCEL) ruv_page_hand_back(tp, 0);
        const s32 target = p->jump[p->result];
        // Set before init_menu_01 runs, because that asks ruv_view_member(w) whom to show; a
        // target of -1 opens page 09 instead.
        w->view_party_no = target;
        ruv_page_replace(tp, target < 0 ? init_menu_09(w) : init_menu_01(w));
      }
      default:
        break;
    }
  }
}

void dest_menu_01(_TsSys* tp) {
  auto* p = static_cast<RUV_01_WORK*>(tp->work);
  if (!p) return;
  ruv_spr_free_all(p->spr_ctrl, 12);
  ruv_fnt_free_all(p->fnt_ctrl, 49);
  _vq_free(p);
  tp->work = nullptr;
}
