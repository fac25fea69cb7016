// Party members' battle objects enter and leave.
#include <cstring>
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_entry.h"
#include "battle/btl_entry_impl.h"
#include "battle/btl_if.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/map_data.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

using namespace btl_entry_impl;

namespace {
// Puts a party member's battle object into its slot and takes it out again. Entry waits for the
// model data, clears the slot, gives it a task and a model, then finds the hit nodes before making
// the body volume that hangs on one of them. What was taken is recorded in the object, partly as
// held bits, and release goes by those records before it wipes the slot.
constexpr s32 kFacingEnemies = 0x8000;  // half a turn
constexpr f32 kPartyBox[3] = {10.0f, 15.0f, 10.0f};

}  // namespace

void pc_action_ctrl(_TsSys*) {}

_BATTLE_OBJECT* battle_pc_entry(s32 model_id, s32 slot) {
  _OBJECT_DATA_PACK* data = slot >= 0 && slot < BTL_PC_MAX ? data_wait(model_id) : nullptr;
  gh_trace("battle entry pc %d model %d: %s", slot, model_id, data ? "in play" : "no data");
  if (!data) return nullptr;
  _BATTLE_OBJECT* w = &battle_obj_tbl.pc[slot];
  btl_obj_ring_init(w);
  btl_obj_ring_add(w);
  btl_obj_clear(w, 0);
  w->held = 0;
  w->bw = &bsys.pc_stat[slot];
  // The task's work is a small cell holding the object's address, not the object itself. tp_data
  // keeps the cell's pointer so that release can free it.
  auto** work = static_cast<_BATTLE_OBJECT**>(_vq_mallocf(sizeof(_BATTLE_OBJECT*), 0));
  if (work) *work = w;
  w->tp_data = work;
  w->tp = _TsCreate(&TsCtrlGrp2, pc_action_ctrl, kTaskStack);
  if (w->tp) w->tp->work = work;
  battle_pos_get_pc(w->pos, slot);
  take_model(w, data, model_id);
  std::memcpy(w->pos_tmp, w->pos, sizeof w->pos);
  std::memcpy(w->scale_tmp, w->scale, sizeof w->scale);
  w->rot[1] = kFacingEnemies;
  if (w->mol) btl_obj_motion_set(w, btl_obj_health_idle(w));
  find_nodes(w, "pc");
  body_volume(w, kPartyGroup, kPartyBox[0], kPartyBox[1], kPartyBox[2]);
  ++bsys.pc_die_smf;
  w->held |= btl_held::PC_DIE_SMF;
  return w;
}

void battle_pc_release(_BATTLE_OBJECT* w) {
  gh_trace("battle release pc %d", s32(w - battle_obj_tbl.pc));
  if (w->held & btl_held::SOUND) End3DActor(w->sound_hd);
  if (w->bw && w->bw->bonwork) {
    // The bonbon work's cell goes with its member.
    for (_BONBON_WORK*& b : bsys.bonwork)
      if (b == w->bw->bonwork) b = nullptr;
    DeletePrgList(&w->bw->bonwork->cell);
    w->bw->bonwork = nullptr;
  }
  // The hit volume is looked up by its model, so it has to go before the model does.
  bhit_obj_delete(w->mdl);
  if (w->mdl) u_mdl_delete(w->mdl);
  btl_obj_ring_del(w);
  // The memset below wipes these two fields, so they are copied out first.
  _TsSys* t = w->tp;
  void* work = w->tp_data;
  std::memset(w, 0, sizeof *w);
  btl_obj_ring_init(w);
  // The task lets go of the cell before the cell is freed.
  if (t) t->work = nullptr;
  if (work) _vq_free(work);
  if (t) TsDoneOne(t);
}
