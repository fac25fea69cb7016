// The cursor flip-book (see ruv_cursor.h).
#include "ui/ruv_cursor.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "ui/n_easy.h"

namespace {
// Steps a sprite through its cells in an endless task. The starter puts the sprite and a cell
// counter in a small heap block, and the task's done function frees that block.
struct CursorAnime {
  _EASY_SPR* spr;
  s32 n;
};
constexpr s32 kCells = 30, kPerRow = 8, kCell = 32;

void cursor_anime_ctrl(_TsSys* tp) {
  auto* w = static_cast<CursorAnime*>(tp->work);
  for (;;) {
    // The counter splits into column and row: cell 13 gives u = 32 x 5 = 160 and v = 32 x 1 = 32.
    w->spr->spr.u = kCell * (w->n % kPerRow);
    w->spr->spr.v = kCell * (w->n / kPerRow);
    if (++w->n >= kCells) w->n = 0;
    TsWait(1);
  }
}
void cursor_anime_done(_TsSys* tp) {
  _vq_free(tp->work);
  tp->work = nullptr;
}
}  // namespace

_TsSys* ruv_cursor_anime(_EASY_SPR* spr) {
  if (!spr) return nullptr;
  auto* w = static_cast<CursorAnime*>(_vq_malloc(sizeof(CursorAnime)));
  if (!w) return nullptr;
  _TsSys* tp = _TsCreate(&TsCtrlGrp0, cursor_anime_ctrl, 0x4000);
  if (!tp) {
    _vq_free(w);
    return nullptr;
  }
  *w = {spr, 0};
  tp->work = w;
  tp->done_func = cursor_anime_done;
  return tp;
}
