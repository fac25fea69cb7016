// Sparks, trail lines, the screen wipe and the queued hit flash.
#include "battle/btl_line.h"
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/u_effect.h"
#include "game/u_etc.h"
#include "ui/scp_picture.h"

// Each visual runs as tasks whose per-tick function moves it and whose draw function turns its
// state into strips or picture tiles. Spark bursts and owner-driven trails keep points newest
// first and share one strip routine with one static work area, so a strip is calculated, coloured
// and drawn before the next begins. Sparks and wipe tiles own heap work that their done functions
// release. Starting a wipe raises the shared tile count and each finished tile lowers it, which is
// how a caller polls for the end. The hit flash is a list entry that waits, plays once and deletes
// itself.
s32 wipe_count;
s32 wipe_pause;

namespace {
constexpr s32 kSparkFreeDelay = 4;  // frames the ended work stays readable
constexpr u32 kStripFlags = 0x48;
// 8 columns and 6 rows of 80-pixel tiles cover exactly the 640 x 480 picture that the tile draw
// samples.
constexpr s32 kWipeCols = 8, kWipeRows = 6;
constexpr f32 kWipeTile = 80.0f;

// The strips' work area: colours, then the projected points and offsets.
alignas(16) u8 g_scratch[16384];
_LINE3D_WORK* scratch() { return reinterpret_cast<_LINE3D_WORK*>(g_scratch); }
// The work header and the largest trail share the buffer: 32 points need 16 + 8 bytes each, 768
// bytes beyond the header.
static_assert(sizeof(_LINE3D_WORK) + kLinePointMax * (sizeof(s32[4]) + sizeof(s32[2])) <= sizeof g_scratch);

u32 rand30() { return u32(game_rand()) << 15 | u32(game_rand()); }
// Points a trail of random extra length r keeps: r is taken as 0..27, so
// the result stays inside the trail.
s32 rand_len(s32 r) { return s32(rand30() % u32(std::clamp(r, 0, kLineLenRandMax) + 1)); }
// Alpha is the low byte, so the clamp keeps an out-of-range value from spilling into blue.
u32 with_alpha(u32 col, s32 a) { return (col & ~0xFFu) | u32(std::clamp(a, 0, 255)); }

// A strip through c points of a trail, head colour `head`, tail `tail`.
void strip(const f32 (*v)[4], s32 scl_on, s32 c, f32 width, u32 head, u32 tail) {
  // The current matrix is replaced for the projection, so push and pop must stay paired on every
  // path. Fewer than two usable points make no strip and draw nothing.
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  const s32 n = u_Eff_3DLineCalc(scratch(), v, scl_on, c, width);
  if (n >= 2) {
    u_Eff_3DLineSetColor(scratch(), head, 0, tail, 0);
    u_Eff_3DLineDraw(scratch(), c, 0, n, 1.0f, kStripFlags);
  }
  PopMatrix();
}

// Both sides are reduced to true or false first, so differing non-zero values still count as a
// match.
bool demo_mismatch(const _SPARK_WORK* w) { return (w->demo != 0) != (demo_check() != 0); }

void spark_end(_TsSys* task, _SPARK_WORK* w) {
  w->end = 1;
  TsDoneOne(task);
}
}  // namespace

_SPARK_WORK* spark_effect(const f32 pos[4], f32 floor, const _SPARK_PARAM* p, s32 demo) {
  // Checked before anything is allocated because the per-line arrays have 32 slots. A negative
  // count passes here and becomes 0 further down.
  if (p->line_c > kSparkLineMax) {
    gh_trace("battle spark refused: %d lines", p->line_c);
    return nullptr;
  }
  _TsSys* parent = demo ? TsCtrlGrp2_Dest : TsCtrlBGrp2_Dest;
  auto* w = static_cast<_SPARK_WORK*>(_vq_malloc(sizeof(_SPARK_WORK)));
  if (!w || !parent) {
    if (w) _vq_free(w);
    gh_trace("battle spark refused: no work");
    return nullptr;
  }
  std::memset(w, 0, sizeof *w);
  std::memcpy(w->pos, pos, sizeof w->pos);
  w->g = p->g;
  w->f = p->f;
  w->af = p->af;
  w->e = p->e;
  w->life = p->life;
  w->line_alpha_sub = p->line_alpha_sub;
  w->type = p->type;
  w->line_c = std::max<s32>(p->line_c, 0);
  w->demo = demo;
  w->floor = floor;
  w->cola = line_colour_pack(p->cola);
  w->colb = line_colour_pack(p->colb);
  w->frame = s32(FrameCtrlCount);
  for (s32 i = 0; i < w->line_c; ++i) {
    f32* lp = w->line_pos[i];
    lp[0] = pos[0], lp[1] = pos[1], lp[2] = pos[2], lp[3] = 1.0f;
    w->line_len_max[i] = rand_len(p->line_len_r) + 5;
    // The cleared work starts with length 0. Repeating the start point gives the strip points to
    // work with, all on one spot, before the line has moved.
    for (s32 k = 0; k < 3; ++k) w->line_len[i] = vec_insert0(w->line[i], w->line_len[i], w->line_len_max[i], lp);
    w->line_width[i] = p->width + p->width_r * float_rand();
    w->line_alpha[i] = 1.0f;
    f32 d[3];
    for (f32& c : d) c = vq_sin(game_rand() << 1);
    NormalizeXYZ(d, d);
    const f32 speed = p->pow + p->pow_r * float_rand();
    // The direction has been normalised, so the random speed sets its length; the common velocity
    // is added afterwards and is not scaled.
    for (s32 k = 0; k < 3; ++k) w->line_mv[i][k] = d[k] * speed + p->mv[k];
  }
  _TsSys* t = _TsChild(parent, spark_effect_ctrl, 0);
  // From here the task's done function releases the work; the returned pointer is only borrowed.
  t->work = w;
  t->draw_func = spark_effect_draw;
  t->done_func = spark_effect_done;
  return w;
}

void spark_effect_ctrl(_TsSys* task) {
  auto* w = static_cast<_SPARK_WORK*>(task->work);
  if (MainFuncInitFlag == 0 || demo_mismatch(w)) return spark_end(task, w);
  // The unsigned difference survives a wrap of the tick counter. With life 10 and 0.25 taken off a
  // tick, alpha is 0.75 at tick 10 and reaches 0 at tick 13, where the burst ends in the same
  // call.
  if (s32(FrameCtrlCount - u32(w->frame)) >= w->life) {
    bool lit = false;
    for (s32 i = 0; i < w->line_c; ++i) {
      w->line_alpha[i] = std::max(w->line_alpha[i] - w->line_alpha_sub, 0.0f);
      lit = lit || w->line_alpha[i] > 0.0f;
    }
    if (!lit) return spark_end(task, w);
  }
  for (s32 i = 0; i < w->line_c; ++i) {
    f32* p = w->line_pos[i];
    f32* v = w->line_mv[i];
    // The position is stored before it moves, so the newest trail point is one step behind the
    // line.
    w->line_len[i] = vec_insert0(w->line[i], w->line_len[i], w->line_len_max[i], p);
    v[1] += w->g;
    // Y grows downward, so at or past the floor means a greater or equal y. With y and floor 10,
    // speed 4 after gravity, e 0.5 and af 1, the speed becomes -2, y goes to 8 here and to 6 in
    // the common step below.
    if (w->type == 1 && p[1] >= w->floor) {
      v[1] = -w->e * v[1];
      p[1] += v[1];
      v[0] *= w->f;
      v[2] *= w->f;
    }
    for (s32 k = 0; k < 3; ++k) {
      v[k] *= w->af;
      p[k] += v[k];
    }
  }
}

void spark_effect_draw(_TsSys* task) {
  auto* w = static_cast<_SPARK_WORK*>(task->work);
  if (!w || w->end || demo_mismatch(w)) return;
  const s32 a = s32(w->cola & 0xFF);
  for (s32 i = 0; i < w->line_c; ++i) {
    // Only the head fades: alpha 128 at line alpha 0.5 gives 64, while the tail colour is passed
    // unchanged.
    const u32 head = with_alpha(w->cola, f2i_sat(f32(a) * w->line_alpha[i]));
    strip(w->line[i], 1, w->line_len[i], w->line_width[i], head, w->colb);
  }
}

void spark_effect_done(_TsSys* task) {
  auto* w = static_cast<_SPARK_WORK*>(task->work);
  // Clearing the pointer makes a later draw return early. The memory itself is released with a
  // delay so that a holder of the pointer can still read `end`.
  task->work = nullptr;
  if (!w) return;
  w->end = 1;
  _vq_delay_free(w, VQ_ATTR_DELAY, kSparkFreeDelay);
}

s32 d3line_one_init(_D3LINE_WORK* w, const f32 pos[4], const _D3LINE_ARG* arg) {
  w->end = 0;
  w->cola = line_colour_pack(arg->cola);
  w->colb = line_colour_pack(arg->colb);
  w->life = arg->life;
  w->alpha_sub = arg->alpha_sub;
  w->type = arg->type;
  std::memcpy(w->pos, pos, sizeof w->pos);
  // The clamp protects the 32-point array: len 10 with the full random 27 and the fixed 5 makes
  // 42, held to 32.
  w->len_max = std::clamp(arg->len + rand_len(arg->len_r) + 5, 2, kLinePointMax);
  w->len = vec_insert0(w->vtx, 0, w->len_max, w->pos);
  w->alpha = 1.0f;
  w->width = arg->width + arg->width_r * float_rand();
  for (s32 k = 0; k < 4; ++k) w->user[k] = 0;
  return 0;
}

s32 d3line_one_update(_D3LINE_WORK* w, s32 mode) {
  if (w->end) return 1;
  // A life of 2 is used up by two updates and fading starts on the third. A negative life enters
  // neither branch, so alpha stays as it is.
  if (w->life == 0) {
    w->alpha = std::max(w->alpha - w->alpha_sub, 0.0f);
    if (!(w->alpha > 0.0f)) {
      w->end = 1;
      return 1;
    }
  } else if (w->life > 0) {
    --w->life;  // counted down to the fading state
  }
  if (mode == 0) {
    w->len = vec_insert0(w->vtx, w->len, w->len_max, w->pos);
  } else {
    // Slot 0 is reserved for the live head, so history starts at slot 1 and its limit is one point
    // smaller.
    w->len = vec_insert0(w->vtx + 1, w->len, w->len_max - 1, w->pos);
    std::memcpy(w->vtx[0], w->pos, sizeof w->vtx[0]);
  }
  return 0;
}

void d3line_one_draw(_D3LINE_WORK* w) {
  // Unlike a spark, head and tail both fade. The owner must have set `scale` before drawing, since
  // the init leaves it alone.
  auto fade = [&](u32 c) { return with_alpha(c, f2i_sat(f32(c & 0xFF) * w->alpha)); };
  strip(w->vtx, 0, w->len, w->width * w->scale, fade(w->cola), fade(w->colb));
}

// ---- the wipe

namespace {
void wipe_tile_ctrl(_TsSys* task) {
  auto* t = static_cast<_WIPE_TILE_WORK*>(task->work);
  // A pause stops the start delay as well as the shrinking.
  if (wipe_pause) return;
  if (t->wait > 0) {
    --t->wait;
  } else if (t->time == 0) {
    // The end comes one call after the last step. With f1 10 and f2 2, the bottom right tile waits
    // 24 calls, shrinks for 10 and ends on the 35th.
    TsDoneOne(task);
  } else {
    --t->time;
    t->scl += t->add;
  }
}

void wipe_tile_draw(_TsSys* task) {
  auto* t = static_cast<_WIPE_TILE_WORK*>(task->work);
  if (!t || !ScreenSaveBuf) return;
  // Each edge moves in by half the scale: a tile at x 80 with scale 0.5 spans 100 to 140. The same
  // numbers serve as texture coordinates, so the picture is cropped in place, not squeezed.
  const s32 l = f2i_sat(t->x + t->w * t->scl / 2), top = f2i_sat(t->y + t->h * t->scl / 2);
  const s32 r = f2i_sat(t->x + t->w - t->w * t->scl / 2), b = f2i_sat(t->y + t->h - t->h * t->scl / 2);
  const _TEX_UV uv = {u16(l), u16(top), u16(r), u16(b)};
  TexImageDraw(FBPrim, ScreenSaveBuf, GX_TF_RGBA8, 640, 480, l, top, r, b, 0, 0xFFFFFFFF, &uv, 0);
}

void wipe_tile_done(_TsSys* task) {
  if (task->work) _vq_free(task->work);
  task->work = nullptr;
  if (--wipe_count == 0) gh_trace("battle wipe ended");
}
}  // namespace

void screen_wipe_start(s32 f1, s32 f2) {
  if (!TsCtrlGrp2_Dest) return;
  gh_trace("battle wipe begun %d %d", f1, f2);
  for (s32 y = 0; y < kWipeRows; ++y)
    for (s32 x = 0; x < kWipeCols; ++x) {
      auto* t = static_cast<_WIPE_TILE_WORK*>(_vq_malloc(sizeof(_WIPE_TILE_WORK)));
      // Tiles already started keep running and count themselves down, so the wipe still ends.
      if (!t) return;
      t->x = kWipeTile * f32(x);
      t->y = kWipeTile * f32(y);
      t->w = t->h = kWipeTile;
      if (f1 > 0) {
        t->scl = 0.0f;
        t->add = 1.0f / f32(f1);
        t->time = f1;
        t->wait = f2 * (x + y);
      } else {  // no steps: the tile ends at its first
        t->scl = 1.0f;
        t->add = 0.0f;
        t->time = t->wait = 0;
      }
      _TsSys* task = _TsChild(TsCtrlGrp2_Dest, wipe_tile_ctrl, 0);
      task->work = t;
      task->draw_func = wipe_tile_draw;
      task->done_func = wipe_tile_done;
      // Paired with the decrement in the tile's done function; the two must stay balanced for the
      // count to return to 0.
      ++wipe_count;
    }
}

s32 screen_wipe_check() { return wipe_count; }
void screen_wipe_pause(s32 n) { wipe_pause = n; }
void screen_wipe_end() {}

// ---- the hit flash

void call_hit_effect(const f32 pos[4], s32 eff_id, s32 wait, s32) {
  // The entry is requested at the full work size and `cell` is the first member, so the entry
  // pointer is also the work pointer.
  auto* w = reinterpret_cast<_HIT_EFF_WORK*>(
      EntryPrgList2(&gSystemGrp[PRG_CTRL0], _call_hit_effect, nullptr, nullptr, sizeof(_HIT_EFF_WORK)));
  if (!w) return;
  std::memcpy(w->pos, pos, sizeof w->pos);
  w->wait = wait;
  w->no = eff_id;
}

void _call_hit_effect(void* addr, _PRG_CELL*) {
  auto* w = static_cast<_HIT_EFF_WORK*>(addr);
  // A wait of 3 returns on three calls and plays on the fourth; 0 plays on the first.
  if (w->wait > 0) {
    --w->wait;
    return;
  }
  static const s32 kRot[4] = {};
  const bool played = effect_play_pac(effect_pac, w->pos, kRot, 0, nullptr, w->no) != nullptr;
  gh_trace("battle flash %d %s", w->no, played ? "played" : "absent");
  // Removed whether or not the effect played, so there is no retry. This stays last because the
  // work belongs to the entry.
  DeletePrgList(&w->cell);
}

void btl_line_test_reset() { wipe_count = wipe_pause = 0; }
