// Floating screen texts: short words that bounce up over a point and fade
// out after their life (the battles' pop-up words).
#include <algorithm>
#include <cstring>
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "ui/wfnt.h"

const s8 dmy_text_bounce[kDmyTextBounce] = {-7, -7, -7, -7, 2, 2, -2, -2, -2, 2, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {
// The floating texts live in control level 3 and in the draw list after
// draw level 2, over the field and the battle.
constexpr s32 kCtrlHead = PRG_CTRL0 + 3;
constexpr s32 kDrawHead = PRG_DRAW0 + 2;
}  // namespace

_DMY_TEXT* dmy_text_set(const char* text, s32 font_w, s32 font_h, s32, s32 life, s32 type, f32 x, f32 y, f32 z) {
  auto* t = reinterpret_cast<_DMY_TEXT*>(
      EntryPrgList2(&gSystemGrp[kCtrlHead], dmy_text_ctrl, nullptr, dmy_text_dest, sizeof(_DMY_TEXT)));
  if (!t) return nullptr;
  SetDrawPrgList(&gSystemGrp[kDrawHead], dmy_text_draw, &t->cell);
  t->pos[0] = x, t->pos[1] = y, t->pos[2] = z, t->pos[3] = 1.0f;
  // At most 127 bytes of the text are kept.
  const size_t n = text ? strnlen(text, sizeof t->str - 1) : 0;
  std::memcpy(t->str, text ? text : "", n);
  t->str[n] = 0;
  t->str_len = s32(n);
  t->font_w = font_w, t->font_h = font_h;
  t->type = type;
  std::fill(std::begin(t->col), std::end(t->col), 0xFF);
  t->life = life;
  return t;
}

void dmy_text_ctrl(void* cell, _PRG_CELL*) {
  auto* t = static_cast<_DMY_TEXT*>(cell);
  if (--t->life <= 0 || (GameFlag & GAME_FLAG_RESULT_FADE)) {
    DeletePrgList(&t->cell);
    return;
  }
  t->yadd += 2 * dmy_text_bounce[std::min(t->time, kDmyTextBounce - 1)];
}

void dmy_text_draw(void* cell, _PRG_CELL*) {
  auto* t = static_cast<_DMY_TEXT*>(cell);
  s32 x = s32(t->pos[0]), y = s32(t->pos[1]);
  if (t->type == 0) {
    PushMatrix();
    SetCurMatrix(WorldClipMatrix);
    s32 scr[4];
    const u32 clip = CalcScreenPos3(scr, t->pos);
    PopMatrix();
    if (clip) return;
    x = scr[0] >> 4, y = scr[1] >> 4;
  }
  x -= s32(0.5f * f32(t->str_len) * f32(t->font_w));
  y += t->yadd;
  wfnt_puts_wh_sjis2(t->str, x + 2, y + 2, 0, t->font_w, t->font_h, 0x00000080, -1);
  const u32 col = u32(t->col[0]) << 24 | u32(t->col[1]) << 16 | u32(t->col[2]) << 8 | t->col[3];
  wfnt_puts_wh_sjis2(t->str, x, y, 0, t->font_w, t->font_h, col, -1);
  ++t->time;
}

void dmy_text_dest(void*) {}
