// The countdown clock in the top right corner: a dial, an orange pie of the
// time left and the minutes and seconds. A battle feeds it every frame; a
// script timer counts down by itself and outlives scene changes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "battle/btl_hud.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "engine/vq_sys.h"
#include "sdk/gx.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"

// Runs one on-screen countdown at a time: timer_work points to it, and both start functions do
// nothing while it is set. start_timer gives a task a _TIMER_WORK record and hangs the control,
// draw and done functions on it. A script timer counts its own seconds in ctrl_battle_timer, while
// a battle clock changes only through SetBattleTimer. Each draw rebuilds the pie and the digits
// from time and max. The done function releases the parts and the record, so ending a timer means
// ending its task.
_TIMER_WORK* timer_work;

const _EASY_SPR_TBL spr_timer_tbl[1] = {{0, 0, 67, 61, 0, 56, 67, 61, 0xFFFFFF, 255, 1, 0, 0}};
const _EASY_FNT_TBL fnt_timer_tbl[3] = {
    {-7, 8, 18, 18, 0xFFFFFF, 255, 0x200, 1, nullptr, {}},
    {-5, 8, 18, 18, 0xFFFFFF, 255, 0x100, 1, "：", {}},
    {24, 8, 18, 18, 0xFFFFFF, 255, 0x1200, 1, nullptr, {}},
};

namespace {
constexpr auto kFmt = GXVtxFmt(kPrimVtxFmt);
constexpr s32 kFramesPerSecond = 30;
constexpr s32 kMinutesMax = 999;  // three full-width digits fill the text
constexpr u32 kPieColour = 0xFF9800B4;
// 100 / 64 percent goes with kStepAngle = 65536 / 64, so change the two together.
constexpr f32 kStep = 1.5625f;  // percent a step: 64 steps a turn
// Angles run 65536 to a turn. At kUp the sine is 0 and the cosine -1, which puts the rim point
// above the centre because screen y grows downwards.
constexpr s32 kTurn = 65536, kUp = 32768, kStepAngle = 1024;
constexpr f32 kRimX = 30.0f, kRimY = 28.0f;

// The shift maps a turn onto 8192 table entries. Going through u32 lets negative angles wrap:
// -32768 and 32768 both give entry 4096.
f32 sin_a(s32 a) { return SinTbl[(u32(a) >> 3) & 0x1FFF]; }
f32 cos_a(s32 a) { return SinTbl[((u32(a) >> 3) + 2048) & 0x1FFF]; }

void attach(_EASY_CMN* c, f32* parent) {
  c->ppos = parent;
  c->flg |= EASY_PARENT_ADD;
}

// On failure timer_work stays null, which is how the callers know whether to trace a start.
void start_timer(s32 time, s32 max, s32 flg) {
  _TsSys* tp = (flg & TIMER_SCRIPT) ? _TsCreate(&TsCtrlGrp1, ctrl_battle_timer, 6144)
                                    : _TsChild(TsCtrlGrp1_Dest, ctrl_battle_timer, 6144);
  if (!tp) return;
  auto* w = static_cast<_TIMER_WORK*>(_vq_malloc(sizeof(_TIMER_WORK)));
  if (!w) {
    TsDoneOne(tp);
    return;
  }
  std::memset(w, 0, sizeof *w);
  w->tp = tp;
  w->time = time;
  w->max = max;
  w->flg = flg;
  w->pos[0] = 600.0f;
  w->pos[1] = 56.0f;
  w->pos[3] = 1.0f;
  tp->work = w;
  tp->done_func = dest_battle_timer;
  tp->draw_func = draw_battle_timer;
  if ((w->spr_ctrl[0] = easy_spr_init_one(&spr_timer_tbl[0], 1))) {
    u32 size = 0;
    void* pack = get_ruv_data(&size);
    if (void* tex = n_vqfa_search(pack, size, tex_name2[spr_timer_tbl[0].tex_no]))
      easy_spr_tex_set(w->spr_ctrl[0], tex, 0);
    attach(&w->spr_ctrl[0]->inf, w->pos);
  }
  for (s32 k = 0; k < 3; ++k)
    if ((w->fnt_ctrl[k] = easy_fnt_init_one(&fnt_timer_tbl[k], 1))) attach(&w->fnt_ctrl[k]->inf, w->pos);
  // The fonts hold pointers into the record, so the draw step only rewrites the buffers. The
  // middle font keeps the colon from its table.
  if (w->fnt_ctrl[0]) w->fnt_ctrl[0]->str = w->str[0];
  if (w->fnt_ctrl[2]) w->fnt_ctrl[2]->str = w->str[1];
  timer_work = w;
}
}  // namespace

// Negative time shows as zero. 125 gives "2" and "05" before the digits are widened.
void timer_texts(char min[8], char sec[8], s32 time) {
  time = std::max(time, 0);
  std::snprintf(min, 8, "%d", std::min(time / 60, kMinutesMax));
  std::snprintf(sec, 8, "%02d", time % 60);
  strnum_han2zen(min, 8, 0);
  strnum_han2zen(sec, 8, 0);
}

// Whole steps only, rounded down: 30 percent is 19.2 steps and gives 19; 100 gives 64.
s32 timer_steps(f32 percent) { return s32(std::clamp(percent, 0.0f, 100.0f) / kStep); }

// The far edge of wedge k. The last wedge ends at the exact percentage: at 30 percent, 19 full
// steps reach 13312 and the closing edge lies at 13107.
s32 timer_angle(s32 k, s32 n, f32 percent) {
  if (k >= n) return s32(f32(kUp) - f32(kTurn) * std::clamp(percent, 0.0f, 100.0f) / 100.0f);
  return kUp - kStepAngle * (k + 1);
}

void DrawTimer(s32 x, s32 y, u32 colour, f32 percent) {
  if (!(percent > 0.0f)) return;  // 0 and an undefined percentage draw nothing
  percent = std::min(percent, 100.0f);
  const s32 n = timer_steps(percent);
  BeginDisplayList2();
  prim_flat_state(colour);
  GXSetZMode(1, GX_ALWAYS, 0);
  // Each pass below sends four vertices, and k runs from 0 to n inclusive, so this count must
  // change with the loop. Only the first triangle of a group has area; returning to the centre
  // makes the joining ones degenerate.
  GXBegin(GX_TRIANGLESTRIP, kFmt, u16(4 * (n + 1)));
  for (s32 k = 0; k <= n; ++k) {
    const s32 a0 = kUp - kStepAngle * k, a1 = timer_angle(k, n, percent);
    GXPosition3s16(s16(f32(x) + kRimX * sin_a(a0)), s16(f32(y) + kRimY * cos_a(a0)), 0);
    GXPosition3s16(s16(x), s16(y), 0);
    GXPosition3s16(s16(f32(x) + kRimX * sin_a(a1)), s16(f32(y) + kRimY * cos_a(a1)), 0);
    GXPosition3s16(s16(x), s16(y), 0);
  }
  EndDisplayList2(WindowPrim, 0);
}

void ctrl_battle_timer(_TsSys* tp) {
  for (;;) {
    auto* w = static_cast<_TIMER_WORK*>(tp->work);
    // The increment comes last in the condition, so a pause keeps the part of a second already
    // counted.
    if (w && (w->flg & TIMER_SCRIPT) && !(w->flg & TIMER_PAUSED) && ++w->count >= kFramesPerSecond) {
      w->count = 0;
      // The countdown itself happens in this argument, so the trace line can't be dropped alone.
      // At 0 the timer stays up until it is ended.
      if (w->time > 0) gh_trace("battle timer %d", --w->time);
    }
    TsWait(1);
  }
}

void draw_battle_timer(_TsSys* tp) {
  auto* w = static_cast<_TIMER_WORK*>(tp->work);
  if (!w || !(Btl2DDrawFlg & BTL2D_TIMER)) return;
  easy_spr_draw_one(w->spr_ctrl[0]);
  // 45 of 180 gives a 25 percent pie. A max of 0 or less skips the pie, and with it the division,
  // but still shows the digits.
  if (w->max > 0) DrawTimer(s32(w->pos[0]), s32(w->pos[1]), kPieColour, 100.0f * f32(w->time) / f32(w->max));
  timer_texts(w->str[0], w->str[1], w->time);
  for (_EASY_FNT* f : w->fnt_ctrl) easy_fnt_draw_one(f);
}

// The parts refer to the record's position and text, so they are told to delete before it is
// freed.
void dest_battle_timer(_TsSys* tp) {
  auto* w = static_cast<_TIMER_WORK*>(tp->work);
  if (!w) return;
  if (_EASY_SPR* s = w->spr_ctrl[0]) {
    easy_spr_tex_free(s);
    easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
  }
  for (_EASY_FNT* f : w->fnt_ctrl)
    if (f) easy_cmn_ctrl_cmd_set(&f->inf, EASY_DELETE);
  if (w->flg & TIMER_SCRIPT) gh_trace("battle timer end");
  // The End functions have already cleared the pointer; this covers a task that is ended some
  // other way.
  if (timer_work == w) timer_work = nullptr;
  tp->work = nullptr;
  _vq_free(w);
}

void StartBattleTimer2(s32 time, s32 max, s32 flg) {
  if (timer_work) return;
  start_timer(time, max, flg);
  if (timer_work) gh_trace("battle timer start %d %d %d", time, max, flg);
}

void StartBattleTimer(s32 time, s32 max) {
  if (timer_work) return;
  start_timer(time, max, 0);
  if (timer_work) gh_trace("battle clock start %d %d", time, max);
}

// A negative argument leaves its value alone, so (-1, 90) changes only the limit.
void SetBattleTimer(s32 time, s32 max) {
  if (!timer_work) return;
  if (time >= 0 && time != timer_work->time) gh_trace("battle clock %d", time);
  if (time >= 0) timer_work->time = time;
  if (max >= 0) timer_work->max = max;
}

s32 PauseBattleTimer() {
  if (!timer_work) return -1;
  timer_work->flg |= TIMER_PAUSED;
  gh_trace("battle timer pause %d", timer_work->time);
  return timer_work->time;
}

s32 DePauseBattleTimer() {
  if (!timer_work) return -1;
  timer_work->flg &= ~TIMER_PAUSED;
  gh_trace("battle timer resume %d", timer_work->time);
  return timer_work->time;
}

s32 GetBattleTimer() { return timer_work ? timer_work->time : -1; }

// Leaves a script timer running; EndBattleTimer2 ends either kind.
void EndBattleTimer() {
  if (!timer_work || (timer_work->flg & TIMER_SCRIPT)) return;
  gh_trace("battle clock end");
  _TsSys* tp = timer_work->tp;
  timer_work = nullptr;
  TsDoneOne(tp);
}

void EndBattleTimer2() {
  if (!timer_work) return;
  _TsSys* tp = timer_work->tp;
  timer_work = nullptr;
  TsDoneOne(tp);
}
