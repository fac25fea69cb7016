// The combatant set-up's shared steps (battle/btl_entry_impl.h).
#include "base/dev_line.h"
#include "battle/bhit.h"
#include "battle/btl_entry.h"
#include "battle/btl_entry_impl.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/map_data.h"
#include "platform/snd_if.h"

namespace btl_entry_impl {
// Builds the parts of a combatant: its data pack, a cloned model, the hit nodes and a damage
// volume. The order matters: take_model sets the model that find_nodes searches, and find_nodes
// stores the node ids from which body_volume picks its anchor. The pack is waited for one
// TsWait(1) at a time, and null comes back if it vanishes or ends up anything but ready.
_OBJECT_DATA_PACK* data_wait(s32 id) {
  _OBJECT_DATA_PACK* p = obj_data_find(id);
  if (!p) p = obj_data_read(id, OBJ_DATA_TEMP, 0);
  while (p && p->proc == OBJ_DATA_LOADING) {
    TsWait(1);
    p = obj_data_find(id);
  }
  return p && p->proc == OBJ_DATA_READY ? p : nullptr;
}

void take_model(_BATTLE_OBJECT* w, _OBJECT_DATA_PACK* data, s32 id) {
  w->mdl = data->mdl ? CreateCloneModel(data->mdl, 0) : nullptr;
  if (w->mdl)
    for (u32 i = 0; i < w->mdl->nobj; ++i) w->mdl->root_obj[i].flag |= kNodeBattle;
  // The motion list stays the pack's own, while the model is a clone that belongs to the object.
  w->mol = static_cast<_PS2_MOTION_LIST*>(data->mol);
  w->model_id = id;
  w->data = data;
  w->sound_hd = Start3DActor(w->pos);
  w->held |= btl_held::SOUND;
}

void find_nodes(_BATTLE_OBJECT* w, const char* who, bool with_kao) {
  static constexpr const char* kKao = "Frame_kao";
  for (s32 k = 0; k < (with_kao ? 5 : 4); ++k) {
    const char* name = k < 4 ? kHitNodes[k] : kKao;
    const s32 n = w->mdl ? GetModelObjID(w->mdl, name) : -1;
    // The fifth node, Frame_kao, is only checked for and reported; its id is not kept.
    if (k < 4) w->obj_id[k] = n;
    if (n >= 0) continue;
    gh_dev_line("未設定のHIT用のNULLがあります");
    // Index 6 skips the "Frame_" prefix, so Frame_kao is reported as the single letter k.
    if (with_kao) gh_dev_line("%.32s の (%c)", who, name[6]);
    else gh_dev_line("%.32s の (%s)", who, name + 6);
  }
}

void body_volume(_BATTLE_OBJECT* w, s32 group, f32 x, f32 y, f32 z) {
  if (!w->mdl) return;
  _BHIT_INFO* bh = bhit_cre(bhit_get_id(), group, 0, -1, w->mdl);
  w->bh = bh;
  if (!bh) return;
  bh->flag |= kBhitBody;
  bh->btl_obj = w;
  bh->btl_state = w->bw;
  bh->callback = default_damage_callback;
  static const f32 zero[3] = {0.0f, 0.0f, 0.0f};
  bhit_set_pos_lw(bh, zero, w->obj_id[kNodeC], w->mdl);
  bhit_set_shape_box(bh, x, y, z);
}
}  // namespace btl_entry_impl
