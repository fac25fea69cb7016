/*
 * Loads a particle set as a texture pack plus a resource record, and registers the pair with the
 * particle effect manager. effect_bref_data_read reads the texture first and leaves it in the
 * record's user area, where bref_data_file_init finds it and passes it to CC_EFM_BrefEntry. The
 * first set registered also builds the manager. bref_sys_work remembers which set holds which
 * slot, so bref_data_file_done removes a set only from a slot it still holds.
 */
#include "effect/effect_bref.h"
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_pkt.h"
#include "game/u_resource.h"

BrefSysWork _bref_sys_work;
BrefSysWork* bref_sys_work;
_RESOURCE_WORK bref_data_res_root;

s32 bref_data_slot_get(const char* name) {
  constexpr struct {
    const char* name;
    s32 slot;
  } kSlots[] = {{"_force", 0}, {"force", 1}, {"monster", 4}, {"hit", 5}, {"map", 0}};
  // A name outside the list gets slot 6; _force and map share slot 0, so whichever registers
  // second gets -1 while the first holds it.
  for (const auto& s : kSlots)
    if (std::strcmp(name, s.name) == 0) return s.slot;
  return 6;
}

_RESOURCE_WORK* effect_bref_data_read(const char* name, s32 keep) {
  if (!name || resource_find(&bref_data_res_root, 0, name)) return nullptr;
  char path[2 * kResourceNameSize];
  std::snprintf(path, sizeof path, "effects/bref/%s.breft", name);
  s32 size = 0;
  void* tex = FsAllocWX(path, &size);
  if (!tex || size <= 0) {
    gh_dev_line("%s is unreadable: particle set %.31s refused", path, name);
    if (tex) _vq_free(tex);
    return nullptr;
  }
  std::snprintf(path, sizeof path, "effects/bref/%s.breff", name);
  _RESOURCE_WORK* rec = resource_read(&bref_data_res_root, path, 0, name, sizeof(BrefDataUser),
                                      keep ? RES_RESIDENT : 0, bref_data_file_init, bref_data_file_done, 0);
  // From here on the record owns the texture; without a record it must be freed here.
  if (!rec) {
    _vq_free(tex);
    return nullptr;
  }
  auto* u = static_cast<BrefDataUser*>(rec->user);
  // bref_data_file_init reads these fields, so they must be set before it runs.
  u->tex = tex;
  u->tex_size = size;
  u->slot = bref_data_slot_get(name);
  return rec;
}

void bref_data_file_init(_RESOURCE_WORK* rec) {
  auto* u = static_cast<BrefDataUser*>(rec->user);
  const s32 r = CC_EFM_BrefEntry(rec->file, u->tex, u32(u->tex_size), u->slot);
  u->registered = r == 1;
  gh_trace("bref %s slot %d: %d", rec->name, u->slot, r);
  u->flag |= 0x1;
}

void bref_data_file_done(_RESOURCE_WORK* rec) {
  auto* u = static_cast<BrefDataUser*>(rec->user);
  if (bref_sys_work && u->registered && bref_sys_work->breff[u->slot] == rec->file) {
    CC_EFM_ResRemove(u->slot);
    bref_sys_work->breff[u->slot] = nullptr;
    bref_sys_work->breft[u->slot] = nullptr;
  }
  u->registered = 0;
  if (u->tex) _vq_delay_free(u->tex, VQ_ATTR_DELAY, 2);  // the last draw list may still read it
  u->tex = nullptr;
}

s32 CC_EFM_BrefEntry(const void* Breff, void* Breft, u32 BreftSize, s32 Slot) {
  if (Slot < 0 || Slot >= kEfmSlots) return 0;
  if (!bref_sys_work) {
    const u32 size = CC_EFM_CalcMemorySize();
    void* block = _vq_malloc(size);
    const s32 r = block ? CC_EFM_Init(Breff, Breft, BreftSize, block, size, Slot) : 0;
    vq_heap_reset_current();
    // The block stays allocated only when the manager was made; a failure gives it back and leaves
    // bref_sys_work null.
    if (r != 1) {
      if (block) _vq_free(block);
      gh_dev_line("particles: no manager yet (%s)", block ? "the set was refused" : "no block");
      return r;
    }
    for (s32 i = 0; i < kEfmSlots; ++i) _bref_sys_work.breff[i] = nullptr, _bref_sys_work.breft[i] = nullptr;
    bref_sys_work = &_bref_sys_work;
    effect_sys_set_prim(TransPrim);
    bref_sys_work->breff[Slot] = Breff;
    bref_sys_work->breft[Slot] = Breft;
    return r;
  }
  if (bref_sys_work->breff[Slot]) return -1;
  const s32 r = CC_EFM_ResAdd(Breff, Breft, BreftSize, Slot);
  // A refused set must not mark the slot, or later sets would get -1 for it.
  if (r == 1) {
    bref_sys_work->breff[Slot] = Breff;
    bref_sys_work->breft[Slot] = Breft;
  }
  return r;
}

void bref_test_reset() {
  efm_test_reset();
  resource_head_init(&bref_data_res_root);
  bref_sys_work = nullptr;
  _bref_sys_work = {};
}
