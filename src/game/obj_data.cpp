// Object data: the ring of packs, shared by id, released by residency type
// (docs/obj_data.md). The load itself is obj_data_load.cpp.
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_dll.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/map_data.h"
#include "game/u_etc.h"
#include "game/u_resource.h"
#include "base/trace.h"

// Loads each id once and hands the same pack to everyone who asks for it. obj_data_read links a
// pack as LOADING and starts a task, obj_data_read_ctrl runs the load there, and obj_data_init
// fills the pack and marks it READY. obj_data_find_wait yields until the load is over, so it
// belongs in tasks. Release goes by the pack's type against a mask, and a pack still loading is
// only marked for it.
_OBJECT_DATA_PACK ObjectDataRoot = {&ObjectDataRoot, &ObjectDataRoot};
// Loads under way: raised when obj_data_read starts one, lowered by obj_data_init. Asking for a
// pack already in the ring does not count.
s32 ObjectDataReadSmf;

namespace {
constexpr s32 kLoadStack = 0x2000;
// Handed from obj_data_read to the load task, which frees it.
struct LoadWork {
  _OBJECT_DATA_PACK* pack;
  s32 dll;
};
}  // namespace

// The lower type wins, so a later request can strengthen a pack's stay but not weaken it: 4 then 2
// gives 2, and 2 then 4 stays 2. A temporary pack takes the new type outright.
s32 obj_data_type_rule(s32 have, s32 want) { return have == OBJ_DATA_TEMP || have > want ? want : have; }

// Temporary packs go with every release, even one with mask 0.
bool obj_data_release_takes(s32 type, s32 mask) { return type == OBJ_DATA_TEMP || (type & mask); }

void null_ctrl(_TsSys*) {}

// Returns packs in any state, loading and failed ones included; whoever needs the contents uses
// obj_data_find_wait.
_OBJECT_DATA_PACK* obj_data_find(s32 model_id) {
  for (_OBJECT_DATA_PACK* p = ObjectDataRoot.next; p != &ObjectDataRoot; p = p->next)
    if (p->model_id == model_id) return p;
  return nullptr;
}

_OBJECT_DATA_PACK* obj_data_find_wait(s32 model_id) {
  _OBJECT_DATA_PACK* p = obj_data_find(model_id);
  while (p && p->proc == OBJ_DATA_LOADING) {
    TsWait(1);
    // Looked up afresh after each yield, since the pack may have been released meanwhile and the
    // old pointer would be stale.
    p = obj_data_find(model_id);
  }
  // A pack whose load failed is never ready: the wait ends without it.
  if (p && p->proc != OBJ_DATA_READY) {
    debug_print_addf("object data %d: its load failed", model_id);
    return nullptr;
  }
  return p;
}

// Does not wait: the returned pack may still be loading. Null means that no load could be started.
_OBJECT_DATA_PACK* obj_data_read(s32 model_id, s32 type, s32 dll) {
  vq_heap_reset_current();
  if (_OBJECT_DATA_PACK* p = obj_data_find(model_id)) {
    p->type = obj_data_type_rule(p->type, type);
    // Asked for again while a release waits for its load: it stays.
    if (p->proc == OBJ_DATA_LOADING) p->flag &= ~OBJ_DATA_RELEASE_REQ;
    return p;
  }
  auto* p = static_cast<_OBJECT_DATA_PACK*>(_vq_mallocf(sizeof(_OBJECT_DATA_PACK), 0));
  auto* w = static_cast<LoadWork*>(_vq_small_alloc(sizeof(LoadWork)));
  // A failed allocation also ends as a null task, so one branch undoes everything. The pack is
  // linked only after this, and a failure leaves the ring as it was.
  _TsSys* t = p && w ? _TsCreate(&TsDrawGrp0, obj_data_read_ctrl, kLoadStack) : nullptr;
  if (!t) {
    debug_print_addf("obj_data_read(%d): no memory for the load", model_id);
    if (w) _vq_free(w);
    if (p) _vq_free(p);
    return nullptr;
  }
  p->next = ObjectDataRoot.next;
  p->prev = &ObjectDataRoot;
  ObjectDataRoot.next->prev = p;
  ObjectDataRoot.next = p;
  p->proc = OBJ_DATA_LOADING;
  p->model_id = model_id;
  p->type = type;
  ObjectDataReadSmf += 1;
  *w = LoadWork{p, dll};
  t->work = w;
  return p;
}

void obj_data_read_ctrl(_TsSys* task) {
  auto* w = static_cast<LoadWork*>(task->work);
  _obj_data_read(w->pack, w->dll);
  // Freed before TsDoneOne, because a task that ends itself does not come back.
  _vq_free(w);
  task->work = nullptr;
  TsDoneOne(task);
}

// No users are counted. Objects point at the pack's motion lists and data, so they have to be
// released before it.
void obj_data_release(_OBJECT_DATA_PACK* p, s32 mask) {
  if (!p) return;
  // A pack the mask does not take is left alone, loading or not: a release
  // of read-aheads must not cancel the party's loads.
  if (!obj_data_release_takes(p->type, mask)) return;
  if (p->proc == OBJ_DATA_LOADING) {
    // The load task still holds this pack through its LoadWork, so freeing it now would leave that
    // task writing to freed memory.
    p->flag |= OBJ_DATA_RELEASE_REQ;
    return;
  }
  if (p->tp) TsDoneOne(p->tp);
  u_mdl_delete(p->mdl);
  resource_free_res(static_cast<_RESOURCE_WORK*>(p->eff_res));
  // The motion lists of a character pack were prepared in place inside data, so they get no free
  // of their own.
  if (p->data) _vq_delay_free(p->data, VQ_ATTR_DELAY, 1);
  if (p->atb) _vq_delay_free(p->atb, VQ_ATTR_DELAY, 1);
  p->prev->next = p->next;
  p->next->prev = p->prev;
  if (p->dll) dll_close(p->dll);
  gh_trace("obj data released %d", p->model_id);
  _vq_free(p);
}

void obj_data_all_release(s32 mask) {
  for (_OBJECT_DATA_PACK* p = ObjectDataRoot.next; p != &ObjectDataRoot;) {
    // Read first, because the release may free p.
    _OBJECT_DATA_PACK* next = p->next;
    obj_data_release(p, mask);
    p = next;
  }
}

void obj_data_all_type_change(s32 from, s32 to) {
  // Types are compared whole here, not as bits as in the release mask.
  for (_OBJECT_DATA_PACK* p = ObjectDataRoot.next; p != &ObjectDataRoot; p = p->next)
    if (p->type == from) p->type = to;
}

void obj_data_init(_OBJECT_DATA_PACK* p, void* data, void* atb, s32 type, s32 model_id) {
  ObjectDataReadSmf -= 1;
  vq_heap_reset_current();
  p->proc = OBJ_DATA_READY;
  p->data = data;
  p->model_id = model_id;
  p->type = type;
  p->smf = 0;
  p->atb = nullptr;
  // Drops a pending release request too, so a caller that honours one must look at it before
  // calling.
  p->flag = 0;
  p->tp = _TsCreate(&TsDrawGrp0, null_ctrl, 0);
  // Ids below 1000 are a bare model with an optional attribute map; from 1000 up the data is a
  // character pack with model and motion lists.
  if (model_id < 1000) {
    p->mdl = u_mdl_init(data);
    p->atb = atb;
  } else {
    BtlEntries e{};
    // When the check refuses the pack, model and lists are not set here, yet the state is already
    // READY; obj_create2 then makes an object without a model if mdl is null.
    if (btl_check(data, vq_file_size(data), &e)) btl_prepare(e, &p->mdl, &p->mol, &p->mol_m);
  }
  gh_trace("obj data ready %d", model_id);
}
