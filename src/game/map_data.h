// Map fields and object data: the field slots and the object-data packs.
// The loader itself comes with the map unit; so far the records and the
// calls the scene change and the game flow make exist.
#pragma once
#include "engine/types.h"

struct _FLD_ENV;
struct _PS2_MODEL;
struct _TsSys;
struct _DLL_HANDLE;

struct _FLD_SLOT {
  char name[128];
  char name2[128];
  void* fld_data;
  _FLD_ENV* fld;
  void* atb_data;
  void* atb;
  s32 type;   // 0 current, 1 read ahead
  s32 opt;
  s32 proc;   // 0 loading, 1 loaded, 2 installed, 4 free when loaded
  s32 draw;   // 1: drawn by the draw pass
  s32 ctrl;   // 1: advanced by the control pass
  void* map_flag;
};

struct _OBJECT_DATA_PACK {
  _OBJECT_DATA_PACK* next;
  _OBJECT_DATA_PACK* prev;
  void* data;
  void* atb;
  s32 model_id;
  s16 proc;   // 0 loading, 1 ready, 2 failed
  s16 smf;
  s32 type;   // residency type 0, 1, 2, 4, 8
  s32 flag;
  _PS2_MODEL* mdl;
  void* mol;
  void* mol_m;
  void* eff_res;
  _DLL_HANDLE* dll;
  _TsSys* tp;
};

extern _FLD_SLOT* CurrentFld;
extern _FLD_SLOT* NextFld;

// Map slots: read "%s.map" and "%s.atb" of a map into the current (type 0)
// or read-ahead slot, install the current slot, the installed field of a slot.
void map_fld_read(const char* name, s32 type, s32 opt);
void map_fld_set();
_FLD_ENV* map_fld_get(s32 type);

_OBJECT_DATA_PACK* obj_data_read(s32 model_id, s32 type, s32 dll);
void obj_data_all_release(s32 mask);
void obj_data_all_type_change(s32 from, s32 to);
