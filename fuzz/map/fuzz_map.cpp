// Fuzzes field set-up: the input, a ".map" image, is copied into game
// memory right against the end of a bank (so that ASan or the page end
// catches a read past it), set up in place with field lighting (models,
// textures, the texture table, clones, prelighting, hide planes), its part
// walls made and removed, and freed; a second set-up of the same bytes is
// tried too. Texture binding and the wall copy read every byte they are
// given, so that an extent past the image shows.
#include <cstdint>
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fld_impl.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "fuzz/gh_fuzz_heap.h"
#include "fuzz/gh_fuzz_draw.h"
#include "fuzz/gh_fuzz_image.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "sdk/os_arena.h"
#include "sdk/os_sema.h"
#include "sdk/tpl.h"

_GAME_ENV GameEnv;  // the hide-wall switch reads a story flag
void* FsAllocWX(const char*, s32*) { return nullptr; }
static volatile u8 g_sink;
static void read_all(const void* p, u64 n) {
  const auto* b = static_cast<const u8*>(p);
  for (u64 i = 0; i < n; i += 61) g_sink = g_sink + b[i];
  if (n) g_sink = g_sink + b[n - 1];
}
_PSI_TEX* PsiTexInit(_PSI_TEX* rec, void* img, u32 size) {
  read_all(img, size);
  return rec;
}
// Decoding at the back of the heap, refused above 4 MB as a small heap would.
void* sld_decode2(const void* data) {
  const u32 n = sld_decode_size(data);
  if (n > (4u << 20)) return nullptr;
  void* out = _vq_malloc(n);
  sld_decode(data, out, 0, nullptr);
  return out;
}
static _TEX_LIST g_list;
static _PSI_TEX g_rec;
_TEX_LIST* vq_tex_list_create(void*, u32, s32 ntex, _LinearHeap*) {
  g_list = _TEX_LIST{ntex, s32(sizeof(_PSI_TEX)), 1, 0};
  return &g_list;
}
_PSI_TEX* vq_tex_list_get(_TEX_LIST*, s32) { return &g_rec; }
void vq_tex_list_free(_TEX_LIST*) {}
// Walls: the source chunk is read whole, as the copy would.
_ATB_KAB_HD* g_atb_hd_kab;
_ATB_KAB_HD* atb_create_common_wall(const _ATB_KAB_HD* src, s32, const f32[4][4], s32) {
  if (src) read_all(src, load_be32(src));
  return nullptr;
}
void atb_delete_common_wall(s32) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  gh_fuzz_draw_reset();
  ClearMatrix();
  ClearHidePlane();
  auto* hdr = reinterpret_cast<_FLD_HDR*>(image);
  _FLD_ENV* f = fld_init2_size(hdr, size, 1);
  if (!f) return 0;
  fld_atb_set(f);
  fld_atb_set2(f, 1);
  fld_atb_del(f);
  for (s32 i = 0; i < f->map->nobj; ++i) {
    fld_get_common_id(f, i | 0x8000);
    fld_get_common_uid(f, i);
  }
  // Set-up again over the prepared image: refused, or (without offsets) harmless.
  fld_term(fld_init2_size(hdr, size, 1));
  fld_term(f);
  return 0;
}
