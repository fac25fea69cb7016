// The damage numbers: up to three digit sprites that follow a world point
// on screen, jump 56 pixels up in four frames, bounce and rest, and vanish
// after 30 frames. Each number is a task of its own under the per-map
// anchor of control group 1, stepped once a frame without waiting.
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "battle/btl_cmd.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "engine/vq_tex.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"

namespace {
// Swaps the first and third colour bytes and keeps the middle one: 0x28E8F8 becomes 0xF8E828.
constexpr u32 bgr(u32 c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr u32 kWhite = 0xFFFFFF, kDrain = bgr(0x28E8F8), kFp = bgr(0xF830B0);
constexpr f32 kDigitStep = 18.0f, kLift = 5.0f;
constexpr f32 kStackX = 15.0f, kStackY = 25.0f, kShiftY = 24.0f, kRaise = 7.0f;
}  // namespace

const char* const num_tex_name[11] = {nullptr,       "qx_pop0.tpl", "qx_pop1.tpl", "qx_pop2.tpl",
                                      "qx_pop3.tpl", "qx_pop4.tpl", "qx_pop5.tpl", "qx_pop6.tpl",
                                      "qx_pop7.tpl", "qx_pop8.tpl", "qx_pop9.tpl"};
const _EASY_SPR_TBL btl_num_spr_tbl[3] = {
    {18, 0, 22, 24, 0, 0, 22, 24, kWhite, 255, 0, 0, 0},
    {0, 0, 22, 24, 0, 0, 22, 24, kWhite, 255, 0, 1, 0},
    {-18, 0, 22, 24, 0, 0, 22, 24, kWhite, 255, 0, 2, 0},
};
// Steps, not heights: place doubles each one and adds it up. The four -7 give 4 * -14 = -56 pixels
// and the rest sum to 0, so the number comes to rest 56 pixels up.
const s8 btl_num_bounce[BTL_NUM_BOUNCE] = {-7, -7, -7, -7, 2, 2, -2, -2, -2, 2, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0};

// Digits come out lowest first: 47 gives {7, 4, 0} and returns 2, while 105 returns 3, so its
// inner zero is shown. A 0 still counts as one digit. The cap of 9 keeps the index into
// num_tex_name in range.
s32 btl_num_digits(s32 num, s32 out[3]) {
  num = std::max(num, 0);
  out[0] = num % 10;
  out[1] = num % 100 / 10;
  out[2] = std::min(num / 100, 9);
  return out[2] ? 3 : out[1] ? 2 : 1;
}

namespace {
void project(f32 out[4], const f32 p[4]) {
  s32 s[3];
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  CalcScreenPos2(s, p);
  PopMatrix();
  // The screen position is in sixteenths of a pixel: 5120 becomes 320.
  out[0] = f32(s[0] >> 4);
  out[1] = f32(s[1] >> 4);
}

void place(_BTL_NUM_WORK* w) {
  project(w->pos2d, w->pos3d);
  f32 x = w->pos2d[0] + kStackX * f32(w->no), y = w->pos2d[1] + kStackY * f32(w->no);
  // Folds the number back at the right limit: 10 pixels beyond it become 10 pixels inside.
  if (x > BTL_NUM_RIGHT) x = BTL_NUM_RIGHT - (x - BTL_NUM_RIGHT);
  // Centres the number, as the sprites sit at +18, 0 and -18 from the lowest digit on. One digit
  // moves 18 left to 0; two move 9 left to +9 and -9.
  x -= f32(3 - w->digit) * kDigitStep / 2.0f;
  if (w->opt & btl_num_opt::SHIFT) {
    x += f32(w->digit) * kDigitStep / 2.0f;
    y += kShiftY;
  }
  y -= kRaise;
  // w->y carries the sum from frame to frame, so this must run once a frame. Past the table's end
  // its last entry, 0, is used.
  w->y += 2 * btl_num_bounce[std::min(w->count, BTL_NUM_BOUNCE - 1)];
  y += f32(w->y);
  w->pos2d[0] = x, w->pos2d[1] = y;
}
}  // namespace

void battle_num(const f32 pos[4], s32 num, s32 num_no, s32 opt) {
  gh_trace("battle_num %d at %.1f %.1f %.1f index %d opt %d", num, double(pos[0]), double(pos[1]), double(pos[2]),
           num_no, opt);
  _TsSys* tp = TsCtrlGrp1_Dest ? _TsChild(TsCtrlGrp1_Dest, battle_num_ctrl, 0) : nullptr;
  auto* w = tp ? static_cast<_BTL_NUM_WORK*>(_vq_malloc(sizeof(_BTL_NUM_WORK))) : nullptr;
  if (!w) {
    if (tp) TsDoneOne(tp);
    return;
  }
  std::memset(w, 0, sizeof *w);
  tp->work = w;
  tp->done_func = battle_num_done;
  w->alpha_scale = 1.0f;
  w->no = num_no;
  w->opt = opt;
  std::memcpy(w->pos3d, pos, sizeof w->pos3d);
  w->pos3d[1] -= kLift;
  // Gives the sprites a screen position before the task's first step.
  project(w->pos2d, w->pos3d);
  s32 d[3];
  w->digit = btl_num_digits(num, d);
  const u32 col = (opt & btl_num_opt::FP) ? kFp : (opt & btl_num_opt::DRAIN) ? kDrain : kWhite;
  u32 size = 0;
  void* pack = get_ruv_data(&size);
  for (s32 i = 0; i < 3; ++i) {
    _EASY_SPR* s = w->spr_ctrl[i] = easy_spr_init_one(&btl_num_spr_tbl[i], 0);
    if (!s) continue;
    if (i < w->digit) {
      // Entry 0 of the name table is null, so digit 7 is found at index 8.
      if (void* tex = n_vqfa_search(pack, size, num_tex_name[d[i] + 1])) easy_spr_tex_set(s, tex, 0);
      if (s->spr.tex && s->spr.tex->w) {
        s->spr.size[0] = f32(s->spr.tex->w) / 2.0f;
        s->spr.uw = s->spr.tex->w;
      }
    } else {
      s->inf.alpha_max = s->inf.alpha_now = 0.0f;
    }
    s->inf.col = col;
    // All three sprites point into w for their alpha scale and parent position, so one write there
    // moves or hides the whole number.
    s->inf.alpha_scale = &w->alpha_scale;
    s->inf.alpha_spd = 1.0f;
    s->inf.ppos = w->pos2d;
    s->inf.flg |= EASY_ALPHA_SCALE | EASY_PARENT_ADD;
  }
}

void battle_num_ctrl(_TsSys* tp) {
  auto* w = static_cast<_BTL_NUM_WORK*>(tp->work);
  if (!w) return;
  place(w);
  if (w->proc == 0) {
    if (++w->count >= BTL_NUM_FRAMES) w->proc = 1;
  } else if (w->proc == 1) {
    // Hidden on one step and ended on the next.
    w->alpha_scale = 0.0f;
    w->proc = 2;
  } else {
    TsDoneOne(tp);
  }
}

void battle_num_done(_TsSys* tp) {
  auto* w = static_cast<_BTL_NUM_WORK*>(tp->work);
  if (!w) return;
  for (_EASY_SPR*& s : w->spr_ctrl) {
    if (!s) continue;
    easy_spr_tex_free(s);
    easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
    s = nullptr;
  }
  // Cleared before the free, so that a later control step or end hook finds null and returns.
  tp->work = nullptr;
  _vq_free(w);
}
