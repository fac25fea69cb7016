// Fuzzes model set-up and drawing: the input, a ".mdl" pack, is copied into
// game memory right against the end of a bank (so that ASan or the page end
// catches a read past it), prepared in place, then its morphs are applied,
// it is drawn (skinning included), drawn again and as a shadow, a clone is
// made, drawn and released, names are looked up, and the model is freed; a
// second set-up of the same bytes must be refused. Every mesh set is then
// prelit under a directional and a spot light, and the model drawn as a
// translucent field model (depth pre-pass) and as a prelit one.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "sdk/os_sema.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "fuzz/gh_fuzz_image.h"
#include "fuzz/gh_fuzz_face.h"
#include "fuzz/gh_fuzz_heap.h"
#include "fuzz/gh_fuzz_draw.h"
#include "sdk/os_arena.h"
#include "sdk/tpl.h"

_PSI_TEX* PsiTexInit(_PSI_TEX* rec, void*, u32) { return rec; }
// The texture table: every image of the texture pack is read end to end, as
// binding would, so that an entry outside the pack shows.
static _TEX_LIST g_list;
static _PSI_TEX g_rec;
_TEX_LIST* vq_tex_list_create(void* pack, u32 pack_size, s32 ntex, _LinearHeap*) {
  volatile u8 sink = 0;
  const s32 nfile = vqfa_check(pack, pack_size) ? std::min(ntex, vqfa_nfile(pack)) : 0;
  for (s32 i = 0; i < nfile; ++i)
    if (const s32 n = vqfa_size(pack, i)) {
      const auto* d = static_cast<const u8*>(vqfa_data(pack, i));
      sink = sink + d[0] + d[n - 1];
    }
  g_list = _TEX_LIST{ntex, s32(sizeof(_PSI_TEX)), 1, 0};
  return &g_list;
}
_PSI_TEX* vq_tex_list_get(_TEX_LIST*, s32) { return &g_rec; }
void vq_tex_list_free(_TEX_LIST*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  gh_fuzz_draw_reset();
  PktSwap(0);  // empty lists, packet cursor at the start
  ClearMatrix();
  ClearScene();
  DrawOption = DOPT_NO_CLIP;
  static const Mtx44 kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  _PS2_MODEL* m = InitModelData(image, static_cast<u32>(size));
  if (!m) return 0;
  if (m->version == 1) {
    GetModelObjID(m, "head");
    GetModelObjID(m, "Frame_turn1");
    SetDamageModel(m, 1);
    m->flag |= MDL_MORPH_CHANGED;
    DrawModel(m);
    DrawModelAgain(m, TransPrim2, kIdentity);
    DrawShadowModel(m, kIdentity, 100);
    chk_model_alpha(m);
    if (_PS2_MODEL* c = CreateCloneModel(m, 3)) {
      _PS2_MODEL* cc = CreateCloneModel(c, 0);
      SetDamageModel(c, 2);
      if (c->nobj) c->root_obj[0].rot[2] = 12345;
      DrawModel(c);
      if (cc) DeleteCloneModel(cc);
      FreeModelWork(c);
    }
    // Prelighting walks whatever mesh data every set holds.
    static const f32 kDir[4] = {0.0f, 0.6f, 0.8f, 0.0f}, kPos[4] = {0.0f, -50.0f, 0.0f, 1.0f};
    SetLight(0, LIGHT_DIRECTIONAL, kDir);
    SetLight(1, LIGHT_POINT, kDir);
    SetLightSpot(1, kPos, 2.0f, 0.5f);
    SetLightAtt(1, 1.0f, 0.01f, 0.0f);
    for (u32 i = 0; i < m->nobj; ++i)
      if (_PS2_MESHSET* ms = m->root_obj[i].meshset.get())
        if (m->root_obj[i].flag & OBJ_MESHSET) ms->flag = (ms->flag | MSET_PRELIGHT) & ~MSET_PRELIT;
    PreLightModel(m);
    fld_SetDrawModelAlpha(0.5f);
    fld_DrawModel(m, 1, 3);
    fld_SetDrawModelAlpha(1.0f);
    if (m->nobj && m->root_obj[0].meshset && (m->root_obj[0].flag & OBJ_MESHSET)) m->root_obj[0].meshset->flag |= MSET_PRELIT;
    fld_DrawModel(m, 1, 3);
    _PS2_MODEL* again = InitModelData(image, static_cast<u32>(size));
    if (again) FreeModelData(again);
  }
  FreeModelData(m);
  return 0;
}
