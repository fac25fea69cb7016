// Fuzzes the character pack of the object-data loader: the input is placed
// against the end of a bank (so that ASan or the page end catches a read
// past it) and checked with btl_check against its size; a pack that passes
// is prepared as obj_data_init prepares it (the model and the two motion
// lists, each bounded by its entry size), every motion of the lists is read,
// the model's names are looked up and it is freed. A second check of the
// prepared pack must still pass (preparation stays inside the entries).
#include <cstdint>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "fuzz/gh_fuzz_face.h"
#include "fuzz/gh_fuzz_heap.h"
#include "fuzz/gh_fuzz_image.h"
#include "fuzz/gh_fuzz_undrawn.h"
#include "game/map_data.h"
#include "sdk/os_arena.h"

// What preparation takes from other units, reduced to what it needs.
void fs_dev_line(const char*, ...) {}
s32 debug_print_addf(const char*, ...) { return 0; }
u32 vq_block_size(const void*) { return 0; }
u32 vq_file_size(const void*) { return 0; }
void* _vq_mallocf(u32 size, u8 fill) { return std::memset(_vq_malloc(size), fill, size); }

static volatile u32 g_sink;

static void read_list(void* list) {
  auto* ml = static_cast<_PS2_MOTION_LIST*>(list);
  if (!ml) return;
  for (s32 i = 0; i < ml->nmot; ++i)
    if (_PS2_MOTION* m = GetMotion(ml, i))
      if (motion_prepared(m)) g_sink = g_sink + u32(m->nobj) + (m->end_frame > m->start_frame ? 1u : 0u);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  g_next = static_cast<u8*>(OSGetMEM2ArenaLo());
  BtlEntries e;
  if (!btl_check(image, size, &e)) return 0;
  _PS2_MODEL* mdl = nullptr;
  void *mol = nullptr, *mol_m = nullptr;
  btl_prepare(e, &mdl, &mol, &mol_m);
  read_list(mol);
  read_list(mol_m);
  if (mdl) {
    GetModelObjID(mdl, "head");
    GetModelObjID(mdl, "Frame_turn1");
    FreeModelData(mdl);
  }
  BtlEntries again;
  if (!btl_check(image, size, &again)) __builtin_trap();
  return 0;
}
