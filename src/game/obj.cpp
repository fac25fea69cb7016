// Field objects: the ring, creation and release, and the operations on all
// objects.
#include "game/obj.h"
#include <cstring>
#include <utility>
#include "battle/btl_if.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_dll.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/u_etc.h"
#include "base/trace.h"
#include "platform/snd_if.h"

// An empty ring: the head points at itself both ways.
_OBJECT ObjectRoot{&ObjectRoot, &ObjectRoot};
// obj_release clears this when the released object carries OBJ_STAT_LEADER; it does not compare
// pointers, so the bit has to be on the object this points to.
_OBJECT* Player1;
void* maze_work;
void* maze_work2;
_OBJECT* Player2;
_OBJECT* MapObject;
s32 total_obj_max;
s32 obj_all_release_flag;
f32 ObjAlphaScale = 1.0f;

namespace {
void set4(f32 v[4], f32 x) { v[0] = v[1] = v[2] = v[3] = x; }

// The module task forgets itself in its object when it ends, whoever ends it.
void module_task_done(_TsSys* t) {
  auto* obj = static_cast<_OBJECT*>(t->work);
  // A tp that no longer names this task is left as it is, so a late end cannot wipe the link to
  // another task.
  if (obj && obj->tp == t) obj->tp = nullptr;
}

// The control function of a pack's module: the first word of its entry
// table; null without a module, an entry table or that word.
TsFunc module_ctrl(const _OBJECT_DATA_PACK* pack) {
  if (!pack->dll || !pack->dll->entry) return nullptr;
  return *static_cast<const TsFunc*>(pack->dll->entry.get());
}

// Without a module or a free task the object simply lives on with tp null; obj_release copes with
// that.
void start_module(_OBJECT* obj, _OBJECT_DATA_PACK* pack) {
  TsFunc ctrl = module_ctrl(pack);
  if (!ctrl) return;
  _TsSys* t = _TsCreate(&TsCtrlBGrp2, ctrl, OBJ_MODULE_STACK);
  if (!t) {
    fs_dev_line("obj %d: no task for the module of %d", obj->id, pack->model_id);
    return;
  }
  // module_task_done finds the object through work, so work has to keep pointing at it until the
  // task ends.
  t->work = obj;
  t->done_func = module_task_done;
  obj->tp = t;
}

// An effect still playing for the object is cut loose and stopped.
void stop_effect(_OBJECT* obj) {
  auto* e = static_cast<_EFFECT_PLAY_WORK*>(obj->eff);
  // eff_back is tested before e is followed: once it is non-zero, obj->eff may no longer name a
  // live effect. The last test leaves alone an effect that now belongs to another object.
  if (!e || obj->eff_back || e->obj != obj) return;
  // The effect holds the address of obj->eff_back, inside a record about to be freed. The links
  // are cut before the stop so that nothing is written there afterwards.
  e->eff_back = nullptr;
  e->obj = nullptr;
  e->btl_obj = nullptr;
  effect_stop(e);
}
}  // namespace

_OBJECT* obj_create(s32 id) {
  // The count is of live objects: with 63 alive one more is made, with 64 the call returns null.
  if (total_obj_max >= OBJ_MAX) return nullptr;
  auto* obj = static_cast<_OBJECT*>(_vq_malloc(sizeof(_OBJECT)));
  if (!obj) {
    fs_dev_line("obj_create(%d): no memory for the object", id);
    return nullptr;
  }
  // The zeros matter: obj_release relies on dest, tp, tp_scp, eff and mdl_ori being 0 for an
  // object that never got them.
  std::memset(obj, 0, sizeof *obj);
  ++total_obj_max;
  obj->prev = &ObjectRoot;
  obj->next = ObjectRoot.next;
  // The old first object gets its back link before ObjectRoot.next is overwritten, since that is
  // the only way to reach it. In an empty ring it is ObjectRoot itself, and the same lines hold.
  ObjectRoot.next->prev = obj;
  ObjectRoot.next = obj;

  set4(obj->scale, 1.0f);
  set4(obj->color, 1.0f);
  set4(obj->light_scale, 1.0f);
  obj->id = static_cast<s16>(id);
  obj->model_id = -1;
  obj->motlnk.spd = OBJ_LINK_SPD;
  obj->fspd = 1.0f;
  obj->shadow_col = 64;
  obj->outline_col = 0x161605FF;
  obj->friction = 0.85f;
  obj->atb_index = -1;
  // pos is still all zero here; obj_ctrl_update hands the actor the current position on each pass,
  // and obj_release ends it.
  obj->sound_hd = Start3DActor(obj->pos);
  obj->turn_mot = OBJ_MOTNUM_WALK;
  return obj;
}

// The data is fetched before the object is made, so the wait never leaves a half-filled object in
// the ring and a failed load has nothing to undo. A failed pack still in the ring is found again
// by obj_data_read, which starts no second load, and the result is null.
_OBJECT* obj_create2(s32 id, s32 model_id) {
  _OBJECT_DATA_PACK* pack = obj_data_find_wait(model_id);
  if (!pack) {
    obj_data_read(model_id, OBJ_DATA_SCENE, 1);
    pack = obj_data_find_wait(model_id);
  }
  if (!pack) return nullptr;
  _OBJECT* obj = obj_create(id);
  if (!obj) return nullptr;
  if (pack->mdl) {
    // The object owns this clone, and obj_release deletes it through mdl_ori. The motion lists
    // below are the pack's own, so the pack must outlive the object.
    obj->mdl = obj->mdl_ori = CreateCloneModel(pack->mdl, 0);
  } else {
    fs_dev_line("obj %d: object data %d has no model", id, model_id);
  }
  obj->mol = static_cast<_PS2_MOTION_LIST*>(pack->mol);
  obj->mol_m = static_cast<_PS2_MOTION_LIST*>(pack->mol_m);
  obj->model_id = static_cast<s16>(model_id);
  obj->data = pack;
  if (pack->atb) pack->flag |= OBJ_DATA_HAS_ATB;
  // Started once model, motions and data are in place, so that the module's task finds a filled
  // object.
  start_module(obj, pack);
  gh_trace("obj created %d model %d live %d", obj->id, model_id, total_obj_max);
  return obj;
}

_OBJECT* obj_create_set(s32 id, s32 model_id, s32 group, const f32 pos[4], s32 rot) {
  _OBJECT* obj = obj_create2(id, model_id);
  if (!obj) return nullptr;
  // 0x30B is 0x200 + 0x100 + 0x8 + 0x2 + 0x1. The floor bit 0x4 is not among them, so a fresh
  // object keeps the y it is given.
  obj->stat |= OBJ_STAT_SET;
  obj->group = static_cast<s16>(group);
  obj->r = 4.0f;
  obj->char_r = 4.0f;
  obj->talk_r = 20.0f;
  obj->talk_a = 0.0f;
  // Copies 16 bytes: the caller must supply four floats, not three.
  std::memcpy(obj->pos, pos, sizeof obj->pos);
  if (obj->stat & OBJ_STAT_FLOOR) obj_update_height(obj);
  obj->rot[1] = rot;
  obj->speed = 1.2f;
  obj->stat |= OBJ_STAT_VISIBLE;
  return obj;
}

void obj_release(_OBJECT* obj) {
  if (!obj || obj == &ObjectRoot || obj->dest == 1) return;
  --total_obj_max;
  party_fade_release(obj);
  if (obj->tp) TsGrpDone(&obj->tp->child);
  // During obj_all_release the script task and its children are spared, here and at the end of the
  // function.
  if (!obj_all_release_flag && obj->tp_scp) TsGrpDone(&obj->tp_scp->child);
  if (obj->stat & OBJ_STAT_LEADER) Player1 = nullptr;
  // From here a nested or repeated release returns at once, so the live count cannot drop twice
  // for one object.
  obj->dest = 1;
  // The model serves as the key here, so this comes before the model is deleted.
  bhit_obj_delete(obj->mdl_ori);
  stop_effect(obj);
  End3DActor(obj->sound_hd);
  if (MapObject == obj) MapObject = nullptr;
  if (obj->mdl_ori) u_mdl_delete(obj->mdl_ori);
  obj->mdl = obj->mdl_ori = nullptr;
  obj->prev->next = obj->next;
  obj->next->prev = obj->prev;
  gh_trace("obj released %d live %d", obj->id, total_obj_max);
  _TsSys* first = obj_all_release_flag ? nullptr : obj->tp_scp;
  _TsSys* second = obj->tp;
  // Queued before the tasks are ended, because a call made from one of them never gets past its
  // own TsDoneOne.
  obj_delay_free_set(obj);
  // Last: either task may be the caller, and ending the running task does
  // not return, so the other one is ended first.
  if (first == TsCurID) std::swap(first, second);
  if (first) TsDoneOne(first);
  if (second) TsDoneOne(second);
}

void obj_id_release(s32 id) {
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot;) {
    // Taken before the release, so the walk does not depend on a record already handed over for
    // freeing.
    _OBJECT* next = o->next;
    if (o->id == id) obj_release(o);
    o = next;
  }
}

void obj_all_release() {
  if (CurrentFld) {
    map_fld_free(CurrentFld, 0);
    CurrentFld = nullptr;
  }
  // With the flag up a script may call this itself: ending its own task inside the loop would not
  // return, and the remaining objects would stay.
  obj_all_release_flag = 1;
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot;) {
    _OBJECT* next = o->next;
    obj_release(o);
    o = next;
  }
  obj_all_release_flag = 0;
  obj_delay_free();
  gh_trace("obj all released");
}

// ---- on every object

void obj_stat_del(u32 mask) {
  // The whole stat is saved, not just the masked bits: 0x30B with mask 0x1 leaves 0x30A and keeps
  // 0x30B in stat_tmp. There is one save per object, so a second call before obj_stat_clr
  // overwrites the first.
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) {
    o->stat_tmp = o->stat;
    o->stat &= ~mask;
  }
}

void obj_stat_clr() {
  // Puts back the complete saved word, so other bits changed since obj_stat_del are undone too.
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) o->stat = o->stat_tmp;
}

void obj_set_height_all() {
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) {
    const f32 y = o->pos[1];
    obj_update_height(o);
    // Objects without the floor bit get their own y back but keep whatever else the height update
    // found.
    if (!(o->stat & OBJ_STAT_FLOOR)) o->pos[1] = y;
  }
}

void obj_pos_push_all() {
  // One saved position per object: a second push before the pop replaces the first.
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) std::memcpy(o->pos_tmp, o->pos, sizeof o->pos);
}

void obj_pos_pop_all() {
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) std::memcpy(o->pos, o->pos_tmp, sizeof o->pos);
}
