// Particle sets: "effects/bref/NAME.breff" with its "effects/bref/NAME.breft",
// loaded as resources and registered with the particle effect manager in
// the slot their name gives.
#pragma once
#include "base/types.h"
#include "effect/wm_efm.h"

struct _RESOURCE_WORK;

struct BrefSysWork {
  const void* breff[kEfmSlots];
  void* breft[kEfmSlots];
};
extern BrefSysWork _bref_sys_work;
extern BrefSysWork* bref_sys_work;  // null until the manager exists
extern _RESOURCE_WORK bref_data_res_root;

// User area of a particle set's record. `registered` marks the record whose
// set holds its slot: only that one removes it again.
struct BrefDataUser {
  s32 flag;  // 0x1 once registered or refused
  s32 slot;
  void* tex;
  s32 tex_size;
  s32 registered;
};

s32 bref_data_slot_get(const char* name);
// Loads a set unless one of that name is listed (then null); null also when
// its texture pack cannot be read (a development line).
_RESOURCE_WORK* effect_bref_data_read(const char* name, s32 keep);
void bref_data_file_init(_RESOURCE_WORK* rec);
void bref_data_file_done(_RESOURCE_WORK* rec);
// Registers a set: the first call makes the manager (1, or 0 and no manager
// when the block or the set fails: the next call tries again); later -1 for
// a taken slot, else CC_EFM_ResAdd's result.
s32 CC_EFM_BrefEntry(const void* Breff, void* Breft, u32 BreftSize, s32 Slot);

void bref_test_reset();
