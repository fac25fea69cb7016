// The sparkle (ef_kira.h).
#include "effect/ef_kira.h"
#include "base/trace.h"
#include "effect/eff_model_find.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_qlist.h"
#include "game/debug_print.h"
#include "ui/n_easy.h"

namespace {
constexpr s32 kKiraStack = 0x4000;
}

// The cell owns a private task group: ef_ctrl_kira runs the group, and ef_main_kira inside it
// moves prc forward. pos is copied. Returns null if the cell or the task can't be made.
_TsSys* ef_init_kira(const f32* pos, s32 wait) {
  gh_trace("======== KIRA EFFECT START ========");
  auto* w = reinterpret_cast<_KIRA_WORK*>(
      EntryPrgList2(&gSystemGrp[PRG_CTRL0 + 2], ef_ctrl_kira, nullptr, ef_dest_kira, sizeof(_KIRA_WORK)));
  if (!w) return nullptr;
  SetDrawPrgList(&gSystemGrp[PRG_DRAW_EFFECT], ef_draw_kira, &w->cell);
  init_qlist(&w->EfTsGrp);
  for (int i = 0; i < 4; ++i) w->pos[i] = pos[i];
  w->time = wait;
  w->prc = 0;
  _TsSys* tp = _TsCreate(&w->EfTsGrp, ef_main_kira, kKiraStack);
  if (!tp) {
    DeletePrgList(&w->cell);
    return nullptr;
  }
  tp->work = w;
  return tp;
}

// The cell is deleted here, on the call after prc reaches 3, and not by the task that lives in its
// group.
void ef_ctrl_kira(void* addr, _PRG_CELL*) {
  auto* w = static_cast<_KIRA_WORK*>(addr);
  if (w->prc < 3) TsGrpExec(&w->EfTsGrp);
  else DeletePrgList(&w->cell);
}

void ef_draw_kira(void* addr, _PRG_CELL*) {
  auto* w = static_cast<_KIRA_WORK*>(addr);
  if (w->prc == 1 && w->obj) n_draw_obj_2d(w->obj, w->pos);
}

void ef_dest_kira(void* addr) {
  auto* w = static_cast<_KIRA_WORK*>(addr);
  if (w->obj) n_dest_obj(w->obj);
  w->obj = nullptr;
  TsGrpDone(&w->EfTsGrp);
}

void ef_main_kira(_TsSys* tp) {
  auto* w = static_cast<_KIRA_WORK*>(tp->work);
  if (w->time > 0) TsWait(w->time);
  _PS2_MODEL* mdl = effect_model_find(kKiraModel, 0);
  if (!mdl || !mdl->motion) {
    // Nothing to play: the cell goes at the next control call.
    debug_print_addf("sparkle: %s %s", kKiraModel, mdl ? "has no motion" : "is not loaded");
    w->prc = 3;
    for (;;) TsWait(1);
  }
  w->obj = n_init_obj(mdl, nullptr, 1);
  if (w->obj) {
    w->obj->mot = mdl->motion;
    _PS2_MODEL* m = w->obj->mdl;
    // The model sits at the origin because the draw call supplies the screen position.
    m->pos[0] = m->pos[1] = m->pos[2] = 0.0f;
    m->pos[3] = 1.0f;
    for (int i = 0; i < 3; ++i) m->scl[i] *= 0.01f;
  }
  // Set only once the object is ready, as it lets ef_draw_kira draw.
  w->prc = 1;
  w->time = 0;
  // time now counts frames: an end_frame of 30 plays 29 steps. It advances even without an object,
  // so the cell still gets removed.
  while (f32(w->time) < mdl->motion->end_frame - 1.0f) {
    if (w->obj) w->obj->f += 1.0f;
    TsWait(1);
    w->time += 1;
  }
  // Stops the drawing one frame before removal is asked for.
  w->prc = 2;
  TsWait(1);
  w->prc = 3;
  // Idles until ef_dest_kira ends the group.
  for (;;) TsWait(1);
}
