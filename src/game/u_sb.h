// Screen-copy effects for models: fake alpha (the background saved before a
// model is drawn is laid back over it) and the outline pass, both working
// on copies of the screen area the model covers. Everything is recorded
// into the list NormalPrim points at, at the model's sort depth
// gDrawModelZ; the copies that must come before the model go into entries
// the caller reserved (ReservePrim) before drawing it.
#pragma once
#include "base/types.h"

struct _PS2_MODEL;
struct _PRIM_LIST;

// The developer switch that marks every outlined area with a rectangle.
inline constexpr u32 kOutlineMarkFlag = 3865;
// The marker's colour: a translucent magenta.
inline constexpr u32 kOutlineMarkColor = 0xFF00FF50;

// A screen rectangle (left, top, right, bottom) aligned for the copy unit:
// every edge rounded down to a multiple of 4, then right and bottom moved
// out by 4 where they were not multiples of 4. False (nothing to copy) when
// it is empty after rounding down.
bool u_sb_rect_align(s32 rect[4]);
// The model's screen rectangle (calc_mdl_fill_rect), aligned.
bool u_sb_rect(s32 rect[4], _PS2_MODEL* mdl);

// Saves the background under the model (into a reserved entry).
void nise_alpha_start(_PS2_MODEL* mdl, s32 rect[4]);
// Saves the background (reserved entry) and lays it back over the drawn
// model, so that the model shows with opacity a.
void nise_alpha_end(_PS2_MODEL* mdl, s32 rect[4], f32 a);
// Saves the background (reserved entry); with clear, the area is then
// cleared to black, alpha 0 and the far depth for the model to draw on.
void outline_start(_PS2_MODEL* mdl, s32 rect[4], s32 clear);
// The outline pass after the model was drawn: mode non-zero draws a black
// outline (variant 0 tested against depth, other variants on top); alpha
// below 255 lets the background show through.
void outline_draw(_PS2_MODEL* mdl, s32 rect[4], s32 variant, u32 mode, s32 alpha);

// Called at start-up and by the object and battle drawing; they do nothing.
void u_sb_focus_init();
void u_sb_end(_PRIM_LIST* list);
void model_fill_color(_PS2_MODEL* mdl, s32 rect[4], u32 color, s32 mode);
