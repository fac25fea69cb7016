// Fuzzes the enemy book viewer's build of a model pack: the input, a decoded
// pack of enemy 1, 2 or 100, is placed against the end of a bank (so that ASan or the
// page end catches a read past it) and built into the model record and its
// object as the loader builds it (ruv_39_obj_entry, then ruv_2d_obj_entry:
// the pack check, the model, the motion and the effect entry), its motion
// is read, and the record is released. The object layer, the effect
// resources and the books are reduced to what the build touches.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vqfa.h"
#include "fuzz/gh_fuzz_face.h"
#include "fuzz/gh_fuzz_heap.h"
#include "fuzz/gh_fuzz_image.h"
#include "fuzz/gh_fuzz_undrawn.h"
#include "game/game.h"
#include "game/main_f.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_resource.h"
#include "effect/effect_res.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "menu/ruv_39.h"
#include "menu/ruv_book_detail.h"
#include "menu/ruv_books.h"
#include "sdk/os_arena.h"
#include "ui/n_easy.h"

// What the build takes from other units, reduced to what it needs.
void fs_dev_line(const char*, ...) {}
s32 debug_print_addf(const char*, ...) { return 0; }
void gh_trace(const char*, ...) {}
void gh_dev_line(const char*, ...) {}
u32 vq_block_size(const void*) { return 0; }
void* _vq_mallocf(u32 size, u8 fill) { return std::memset(_vq_malloc(size), fill, size); }
void vq_heap_reset_current() {}

static const void* g_image;
static u32 g_image_size;
static const void* g_copy;
static u32 g_copy_size;
u32 vq_file_size(const void* p) { return p == g_image ? g_image_size : p == g_copy ? g_copy_size : 0; }
void vq_set_file_size(void* p, u32 n) { g_copy = p, g_copy_size = n; }
void* n_vqfa_search(void* pack, u64 size, const char* name, s32* entry_size) {
  return vqfa_search(pack, size, name, entry_size);
}

s32 ruv_book_enemy_id(s32 n) { return n; }
u32 ruv_book_kills(s32) { return 1; }
s32 get_next_book_enemy(s32 now, s32) { return now; }
void* ruv_book_read(const char*, bool (*)(const void*), const void*, const char** why, u32*) {
  *why = "missing";
  return nullptr;
}
s32 name_motnum(const char*) { return 0; }

_OBJECT ObjectRoot;
static _OBJECT g_obj;
_OBJECT* obj_create(s32 id) {
  std::memset(&g_obj, 0, sizeof g_obj);
  g_obj.id = s16(id);
  g_obj.prev = g_obj.next = &ObjectRoot;
  ObjectRoot.next = ObjectRoot.prev = &g_obj;
  return &g_obj;
}
void obj_release(_OBJECT* obj) {
  if (obj != &g_obj) __builtin_trap();
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
}
void obj_id_release(s32) { ObjectRoot.next = ObjectRoot.prev = &ObjectRoot; }
void obj_delay_free() {}
static volatile u32 g_sink;
void obj_motion_set(_OBJECT* obj, s32 n) {
  obj->mot = GetMotion(obj->mol, n);
  if (obj->mot && motion_prepared(obj->mot)) g_sink = g_sink + u32(obj->mot->nobj);
}
void u_mdl_delete(_PS2_MODEL* mdl) {
  if (mdl) FreeModelWork(mdl);
}
static _RESOURCE_WORK g_res;
_RESOURCE_WORK* pac_file_entry(const char*, void* data, s32, u32) {
  std::memset(&g_res, 0, sizeof g_res);
  g_res.file = data;
  return &g_res;
}
void resource_free_res(_RESOURCE_WORK* r) {
  if (r && r != &g_res) __builtin_trap();
}

// The loader's task side, never run here.
_TsGrp TsCtrlGrp1;
_TsSys* TsCurID;
_TsSys* _TsCreate(_TsGrp*, TsFunc, s32) { return nullptr; }
void TsWait(s32) {}
void TsDoneOne(_TsSys*) {}
void _FsAllocWXCansel() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  g_next = static_cast<u8*>(OSGetMEM2ArenaLo());
  g_image = image;
  g_image_size = u32(size);
  g_copy = nullptr;
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  // The disc's enemies by their entry names (the entry number is the id).
  for (s32 id : {1, 2, 100}) {
    RUV_39_MDL* rec = ruv_39_obj_entry(image, id);
    if (rec && (!rec->obj || !rec->mdl || !rec->mol)) __builtin_trap();
    ruv_39_obj_free(rec);
    if (ObjectRoot.next != &ObjectRoot) __builtin_trap();
  }
  return 0;
}
