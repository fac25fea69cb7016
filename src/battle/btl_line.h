// The battle's drawn-by-code visuals: the spark burst of a hit (bouncing
// line particles with trails), the ribbon trail an owner drives (a flying
// bonbon's), the tiled screen wipe that opens a battle from the captured
// field picture, and the queued hit flash. See docs/battle_lines.md.
//
// Colours are given as four bytes (alpha, red, green, blue) and kept packed
// in one word: red in the most significant byte, then green, blue, alpha.
#pragma once
#include "base/types.h"
#include "engine/s_system.h"

struct _TsSys;

inline constexpr s32 kSparkLineMax = 32;  // lines of a burst
inline constexpr s32 kLinePointMax = 32;  // points of a trail (a trail holds one less)
inline constexpr s32 kLineLenRandMax = 27;  // random extra length: 5 + 27 fills a trail

// The packed word of (alpha, red, green, blue) bytes.
inline u32 line_colour_pack(const u8 argb[4]) {
  return u32(argb[1]) << 24 | u32(argb[2]) << 16 | u32(argb[3]) << 8 | u32(argb[0]);
}

struct _SPARK_PARAM {
  s16 line_c;      // lines, at most kSparkLineMax
  s16 line_len_r;  // random extra trail length (taken as 0..27)
  f32 pow, pow_r;  // start speed and its random extra
  f32 width, width_r;
  s32 life;             // frames before fading
  f32 line_alpha_sub;   // alpha taken off a frame while fading
  f32 g;                // added to the y speed each frame
  f32 f;                // x and z speed factor at a bounce
  f32 af;               // speed factor each frame
  f32 e;                // bounce factor
  s32 type;             // 1 bounces on the floor
  u8 cola[4], colb[4];  // head and tail colour (alpha, red, green, blue)
  f32 mv[3];            // velocity added to every line
};

struct _SPARK_WORK {
  f32 pos[4];
  s32 end;  // 1 when over
  s32 type;
  u32 cola, colb;
  s32 demo;
  f32 g, f, af, e, floor;
  s32 life;
  s32 line_c;
  f32 line_alpha_sub;
  s32 line_len[kSparkLineMax];
  s32 line_len_max[kSparkLineMax];
  f32 line[kSparkLineMax][kLinePointMax][4];  // trail points, newest first
  f32 line_pos[kSparkLineMax][4];
  f32 line_mv[kSparkLineMax][4];
  f32 line_alpha[kSparkLineMax];
  f32 line_width[kSparkLineMax];
  s32 frame;  // control tick count at the start
};

struct _D3LINE_ARG {
  s16 len, len_r;  // length and random extra (taken as 0..27)
  f32 width, width_r;
  s32 life;  // 0 fading, negative never fades, positive counted down per update
  f32 alpha_sub;
  s32 type;
  u8 cola[4], colb[4];
};

struct _D3LINE_WORK {
  s32 end;
  s32 type;
  u32 cola, colb;
  s32 life;
  f32 alpha_sub;
  s32 len;      // points held
  s32 len_max;  // 2..32
  f32 vtx[kLinePointMax][4];  // points, newest first
  f32 pos[4];   // the head, set by the owner each frame
  f32 alpha;
  f32 width;
  f32 scale;    // width factor, set by the owner
  s32 user[16];  // the owner's
};

struct _WIPE_TILE_WORK {
  f32 x, y, w, h;  // the tile in screen pixels
  f32 scl;         // 0 -> 1
  f32 add;         // scale step
  s32 time;        // steps left
  s32 wait;        // frames before it starts
};

struct _HIT_EFF_WORK {
  _PRG_ENTRY cell;
  f32 pos[4];
  s32 wait;
  s32 no;  // entry of the system effect pack
};

// A burst at pos bouncing on the floor height `floor`; a task of the field
// group's anchor when demo is not 0, else of the battle group's. Null for
// more than 32 lines or without memory. The work stays readable for 4
// frames after `end` is set.
_SPARK_WORK* spark_effect(const f32 pos[4], f32 floor, const _SPARK_PARAM* param, s32 demo);
void spark_effect_ctrl(_TsSys* task);
void spark_effect_draw(_TsSys* task);
void spark_effect_done(_TsSys* task);

// A trail line inside its owner's work. update: 1 when the line is over.
// Mode 0 pushes `pos` as a new head; any other mode keeps the head at `pos`
// and pushes it behind.
s32 d3line_one_init(_D3LINE_WORK* w, const f32 pos[4], const _D3LINE_ARG* arg);
s32 d3line_one_update(_D3LINE_WORK* w, s32 mode);
void d3line_one_draw(_D3LINE_WORK* w);

// The wipe: 48 tiles of 80 x 80 shrinking to their centres, starting in a
// diagonal sweep from the top left (f2 frames a diagonal), each in f1 steps.
extern s32 wipe_count;  // live tiles
extern s32 wipe_pause;  // non-zero holds every tile
void screen_wipe_start(s32 f1, s32 f2);
s32 screen_wipe_check();
void screen_wipe_pause(s32 n);
void screen_wipe_end();

// Plays entry eff_id of the system effect pack at pos after `wait` frames.
void call_hit_effect(const f32 pos[4], s32 eff_id, s32 wait, s32 flg);
void _call_hit_effect(void* addr, _PRG_CELL* node);

// Tests: the wipe's counters back to their start.
void btl_line_test_reset();
