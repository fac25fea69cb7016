// Clones (models sharing the loaded data of another, owning only what they
// change) and the release of models and clones.
#include <cstdint>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_face.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_tex.h"

namespace {
constexpr u32 up16(u64 n) { return u32((n + 15) & ~u64{15}); }

void copy_dma_tables(_PS2_MODEL* c, const _PS2_MODEL* src, s32 opt) {
  for (u32 i = 0; i < c->nobj; ++i) {
    _PS2_OBJ& o = c->root_obj[i];
    const _PS2_OBJ& so = src->root_obj[i];
    if (so.child) o.child = c->root_obj + (so.child.get() - src->root_obj);
    if (so.sibling) o.sibling = c->root_obj + (so.sibling.get() - src->root_obj);
    if (!(o.flag & OBJ_MESHSET) || !o.meshset) continue;
    const u32 n = o.meshset->nmesh * sizeof(_PS2_DMA);
    auto* dma = static_cast<_PS2_DMA*>(linear_heap_alloc(c->heap, 4, n));
    _PS2_MESHSET* ms = o.meshset.get();
    if (opt & 0x1) {
      // A mesh's display list starts at the next 32-byte boundary behind its
      // head, so the copy keeps the original's place within 32 bytes.
      const u32 skew = u32(reinterpret_cast<std::uintptr_t>(so.meshset.get()) & 31);
      auto* at = static_cast<u8*>(linear_heap_alloc(c->heap, 32, u32(o.meshset->size) + skew));
      ms = at ? reinterpret_cast<_PS2_MESHSET*>(at + skew) : nullptr;
    }
    if (!dma || !ms) {
      fs_dev_line("CreateCloneModel: no memory for object %u", i);
      o.flag &= ~OBJ_MESHSET;
      o.meshset = nullptr;
      o.dma_data = nullptr;
      continue;
    }
    std::memcpy(dma, so.dma_data.get(), n);
    o.dma_data = dma;
    if (ms != o.meshset.get()) std::memcpy(static_cast<void*>(ms), so.meshset.get(), u32(so.meshset->size));
    o.meshset = ms;
  }
}

// The common part of releasing a model or a clone: eye and head programs, the
// texture table when the model owns it, the shadow model, the heap.
void free_work(_PS2_MODEL* mdl, bool own_tex) {
  del_face_anime(mdl);
  if ((mdl->flag & MDL_SHADOW) && mdl->shadow_mdl) FreeModelWork(mdl->shadow_mdl);
  if (own_tex) FreeModelTexture(mdl);
  if (mdl->flag & MDL_CLONE) mdl->flag = 0;
  linear_heap_term(mdl->heap, 2);
}
}  // namespace

_PS2_MODEL* CreateCloneModel(_PS2_MODEL* org, s32 opt) {
  _PS2_MODEL* src = (org->flag & MDL_CLONE) && org->org_mdl ? org->org_mdl : org;
  u64 size = sizeof(_PS2_MODEL) + up16(u64(src->nobj) * sizeof(_PS2_OBJ));
  const u32 mtl_bytes = up16(u64(src->nmtl) * sizeof(_PS2_MATERIAL));
  if (opt & 0x2) size += 2 * u64(mtl_bytes);
  if (src->nmorph > 0) size += up16(u64(src->nmorph) * sizeof(_PS2_MORPH)) + up16(u64(src->nmorph) * 4);
  _LinearHeap* heap = _linear_heap_init(u32(size) + MDL_HEAP_SIZE);
  auto* block = heap ? static_cast<u8*>(linear_heap_alloc(heap, 32, u32(size))) : nullptr;
  if (!block) {
    fs_dev_line("CreateCloneModel: no memory for %llu bytes", static_cast<unsigned long long>(size));
    if (heap) linear_heap_term(heap, 0);
    return nullptr;
  }
  if (src->tex_list) ++src->tex_list->ref;
  auto* c = reinterpret_cast<_PS2_MODEL*>(block);
  std::memcpy(static_cast<void*>(c), src, sizeof *c);
  u8* p = block + sizeof(_PS2_MODEL);
  c->heap = heap;
  c->eye_anime = nullptr;
  c->org_mdl = src;
  c->root_obj = src->nobj ? reinterpret_cast<_PS2_OBJ*>(p) : nullptr;
  if (src->nobj) std::memcpy(static_cast<void*>(c->root_obj), src->root_obj, src->nobj * sizeof(_PS2_OBJ));
  p += up16(u64(src->nobj) * sizeof(_PS2_OBJ));
  copy_dma_tables(c, src, opt);
  c->flag |= MDL_CLONE;
  if (opt & 0x1) c->flag |= MDL_OWN_MESHSET;
  // The texture table and the shadow model stay the source's: releasing the
  // clone must not free them.
  c->flag &= ~(MDL_OWN_TEX | MDL_SHADOW);
  c->shadow_mdl = nullptr;
  if ((opt & 0x2) && src->nmtl) {
    for (int k = 0; k < 2; ++k, p += mtl_bytes) {
      c->mtl[k] = reinterpret_cast<_PS2_MATERIAL*>(p);
      std::memcpy(static_cast<void*>(c->mtl[k]), src->mtl[0], src->nmtl * sizeof(_PS2_MATERIAL));
    }
  }
  if (src->nmorph > 0) {
    auto* heads = reinterpret_cast<_PS2_MORPH*>(p);
    p += up16(u64(src->nmorph) * sizeof(_PS2_MORPH));
    c->morph = reinterpret_cast<ptr32<_PS2_MORPH>*>(p);
    for (s32 i = 0; i < src->nmorph; ++i) {
      heads[i] = *src->morph[i];
      c->morph[i] = heads + i;
    }
  }
  set_eye_anime(c, -1);
  linear_heap_fix(heap);
  return c;
}

s32 FreeModelWork(_PS2_MODEL* mdl) {
  const bool clone = mdl->flag & MDL_CLONE;
  free_work(mdl, !clone || (mdl->flag & MDL_OWN_TEX));
  return clone ? 1 : 0;
}

void FreeModelData(_PS2_MODEL* mdl) {
  void* arc = mdl->arc;
  if (FreeModelWork(mdl) == 0 && arc && vq_is_heap(arc)) _vq_delay_free(arc, VQ_ATTR_DELAY, 2);
}

void DeleteCloneModel(_PS2_MODEL* mdl) { free_work(mdl, mdl->flag & MDL_OWN_TEX); }
