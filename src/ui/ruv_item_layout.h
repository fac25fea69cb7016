// The layout the item pages 04, 05 and 05B and the shop pages (menu/ruv_22,
// 26 to 28) share: their colours, the list's and the side panels' places,
// and the row makers of their sprite, text and line tables. Only those
// pages' units include this header.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"
#include "ui/ruv_list.h"

namespace ruv_item_layout {
inline constexpr u32 kBack = 0x66c98b47u, kStripe = 0x40ffffffu, kFrame = 0x66e2cdd4u, kWhite = 0xffffffffu;
inline constexpr u32 kLabel = 0xffccffccu;
inline constexpr s32 kTexCursor = 29;
// Rows centred on 117 + 23 r from kTop (106).
inline constexpr s32 kListX = 56, kListW = 260, kTop = RUV_LIST_Y - RUV_LIST_PITCH / 2;
inline constexpr s32 kPanelX = 344, kPanelW = 256, kMemTop = 106, kMemBottom = 206, kDescTop = 214;

// An object shown or hidden at once (no fade).
inline void set_alpha(_EASY_CMN* o, f32 a) {
  if (o) o->alpha_max = o->alpha_now = a;
}
}  // namespace ruv_item_layout

// Sprite rows: every second list row's stripe, a list row's item icon.
#define RUV_ITEM_STRIPE(i) \
  {kListX, s16(RUV_LIST_Y + 2 * RUV_LIST_PITCH * i), kListW, RUV_LIST_PITCH, 0, 0, 0, 0, kStripe, 64, 0, 41, 0}
#define RUV_ITEM_ICON(r) {67, s16(RUV_LIST_Y + RUV_LIST_PITCH * r), 18, 18, 0, 0, 32, 32, kWhite, 255, 0, 44, 0}
// A text row in white.
#define RUV_ITEM_TXT(x, y, f, s) {s16(x), s16(y), 18, 18, kWhite, 255, f, 50, s, {}}
// Line rows: one frame line, a box of four, a list row's separator, a
// separator inside the side panel.
#define RUV_ITEM_FRAME(x0, y0, x1, y1) {s16(x0), s16(y0), s16(x1), s16(y1), kFrame, 102, 0, 45, {}}
#define RUV_ITEM_BOX(x0, y0, x1, y1)                                                     \
  RUV_ITEM_FRAME(x0, y0, x1, y0), RUV_ITEM_FRAME(x0, y1, x1, y1), RUV_ITEM_FRAME(x0, y0, x0, y1), \
      RUV_ITEM_FRAME(x1, y0, x1, y1)
#define RUV_ITEM_SEP(i) \
  RUV_ITEM_FRAME(kListX, kTop + RUV_LIST_PITCH * (i), kListX + kListW, kTop + RUV_LIST_PITCH * (i))
#define RUV_ITEM_MSEP(y) RUV_ITEM_FRAME(kPanelX + 8, y, kPanelX + kPanelW - 8, y)
