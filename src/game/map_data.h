// Map fields and object data: the field slots and the object-data packs.
// The object-data loader is game/obj_data*.cpp (docs/obj_data.md), the field
// slots' loader game/map_data.cpp (docs/map_fld.md).
#pragma once
#include <cstddef>
#include "base/types.h"

struct _FLD_ENV;
struct _PS2_MODEL;
struct _TsSys;
struct _DLL_HANDLE;

// Bytes of a slot's map path, terminator included.
inline constexpr size_t kMapPathMax = 128;

struct _FLD_SLOT {
  char name[kMapPathMax];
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
  void* map_flag;  // MAPFLAG_PARAM_SHEET_TAG of the map, or the built-in "不明" row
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

// Residency types of object-data packs; a release mask is a set of them.
enum : s32 {
  OBJ_DATA_TEMP = 0,        // battle or temporary: every release takes it
  OBJ_DATA_RESIDENT = 1,    // the party, loaded with the global data
  OBJ_DATA_SCENE = 2,       // the current scene
  OBJ_DATA_PRELOAD = 4,     // read ahead while the next scene's module is preloaded
  OBJ_DATA_PRELOAD_OLD = 8, // a read-ahead of an earlier preload
  OBJ_DATA_ALL = -1,        // release mask of every type
  OBJ_DATA_SCENE_CHANGE_MASK = 0x1A,  // the scene change's release: 0, 2 and 8 go
};
enum : s16 { OBJ_DATA_LOADING = 0, OBJ_DATA_READY = 1, OBJ_DATA_FAILED = 2 };
enum : s32 { OBJ_DATA_RELEASE_REQ = 0x2, OBJ_DATA_HAS_ATB = 0x1 };

// The type a pack of type `have` takes when asked for with `want`: a lower
// number wins, and a pack of type 0 always takes the request.
s32 obj_data_type_rule(s32 have, s32 want);
// Whether a release with `mask` takes a pack of residency type `type`.
bool obj_data_release_takes(s32 type, s32 mask);

extern _OBJECT_DATA_PACK ObjectDataRoot;  // sentinel of the ring, newest first
extern s32 ObjectDataReadSmf;             // loads started and not yet ended
// Forgets the loads in their file phase (their tasks went with the memory
// a test reset); for tests only.
void obj_data_load_test_reset();

// Map slots: read "%s.map" and "%s.atb" of a map into the current (type 0)
// or read-ahead slot (a loaded read-ahead of the same name is taken over),
// wait for a slot's load (tasks only), install the current slot (tasks
// only: it waits for the load), the installed field of a slot, free a slot
// (one still loading is freed when its load ends; opt non-zero keeps an
// installed slot's attribute data). map_fld_read_ctrl is the load task.
void map_fld_read(const char* name, s32 type, s32 opt);
void map_fld_read_ctrl(_TsSys* task);
void map_fld_wait(s32 type);
void map_fld_set();
_FLD_ENV* map_fld_get(s32 type);
void map_fld_free(_FLD_SLOT* slot, s32 opt);

_OBJECT_DATA_PACK* obj_data_read(s32 model_id, s32 type, s32 dll);
_OBJECT_DATA_PACK* obj_data_find(s32 model_id);
_OBJECT_DATA_PACK* obj_data_find_wait(s32 model_id);  // yields: tasks only
void obj_data_release(_OBJECT_DATA_PACK* pack, s32 mask);
void obj_data_all_release(s32 mask);
void obj_data_all_type_change(s32 from, s32 to);
void obj_data_init(_OBJECT_DATA_PACK* pack, void* data, void* atb, s32 type, s32 model_id);
void _obj_data_read(_OBJECT_DATA_PACK* pack, s32 dll);
void obj_data_read_ctrl(_TsSys* task);
void null_ctrl(_TsSys* task);

// The object-data files of an id: false when the id makes no valid name.
struct ObjDataFiles {
  char data[32];    // model or ".btl" pack
  char atb[32];     // attribute image (map objects), else empty
  char dll[32];     // code module
  char effect[32];  // character effect pack, empty when the number has none
};
bool obj_data_files(s32 model_id, ObjDataFiles* out);

// A character pack (".btl") checked against its loaded size: the directory
// inside the image, entry 0 (the model) present, entries 1 and 2 (motion
// list, motion-event list) absent or at least a list head, each used entry 4-aligned,
// after the directory and apart from the others (they are prepared in
// place). Sizes are 0 for absent entries.
struct BtlEntries {
  void* data[3];
  u32 size[3];
};
bool btl_check(const void* pack, u64 size, BtlEntries* out);
// Prepares a checked pack's entries in place: the model, and the motion
// lists (null when absent).
void btl_prepare(const BtlEntries& e, _PS2_MODEL** mdl, void** mol, void** mol_m);
