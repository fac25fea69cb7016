// Model set-up: a loaded ".mdl" pack is checked, converted in place and
// linked, and a small model record with its own linear heap describes it.
#include "engine/vq_gs_mdl.h"
#include <algorithm>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_face.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_mdl_impl.h"
#include "engine/vq_mot.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "sdk/tpl.h"

namespace {
constexpr s32 kPackEntries = 3;  // chunk stream, texture pack, motion data
constexpr s32 kOwnedMarks = MDL_CLONE | MDL_OWN_TEX | MDL_SHADOW | MDL_OWN_MESHSET | MDL_NAME_CRC;

// Bytes the pack at `data` may span: the caller's size, else the file loaded
// into the heap block holding it, else the rest of its bank of game memory.
u64 image_size(const void* data, u32 size) {
  const u64 room = tpl_bank_room(data);
  if (size != MDL_SIZE_UNKNOWN) return std::min<u64>(size, room);
  if (const u32 block = vq_file_size(data)) return std::min<u64>(block, room);
  return room;
}

// Entry i of the checked pack, or {null, 0} when the pack has no such entry.
u8* entry(void* pack, s32 i, u64& size) {
  size = 0;
  if (i >= vqfa_nfile(pack)) return nullptr;
  size = u64(vqfa_size(pack, i));
  return static_cast<u8*>(vqfa_data(pack, i));
}

// The texture pack's directory and entries inside its own entry.
bool texture_pack_ok(const u8* tex, u64 size) {
  if (mdl_pack_check(tex, size, 0x7FFFFFFF) != nullptr) return false;
  return vqfa_nfile(tex) <= 0xFFFF;
}

_PS2_MODEL* refuse(_PS2_MODEL* mdl, const char* why) {
  fs_dev_line("%s:%d:model data error %p: %s", "vq_gs_mdl.cpp", __LINE__, mdl->arc, why);
  mdl->version = 0;
  linear_heap_fix(mdl->heap);
  return mdl;
}

void take_chunks(_PS2_MODEL* mdl, u8* s, const MdlScan& sc) {
  const auto* hdr = reinterpret_cast<const _PS2_HEADER*>(s);
  mdl->version = hdr->version;
  for (int k = 0; k < 4; ++k) {
    mdl->bbox.min[k] = mdl->bbox_real.min[k] = hdr->bbox[k];
    mdl->bbox.max[k] = mdl->bbox_real.max[k] = hdr->bbox[4 + k];
  }
  // The header's flags join the model's, except the marks of what the model
  // owns or has, which only the loader and the clone code may set.
  mdl->flag |= hdr->flag & ~kOwnedMarks;
  mdl->nobj = u16(sc.nobj);
  mdl->root_obj = sc.obj >= 0 ? reinterpret_cast<_PS2_OBJ*>(s + sc.obj) : nullptr;
  mdl->nmtl = u16(sc.nmtl);
  mdl->mtl[0] = mdl->mtl[1] = sc.mtl >= 0 ? reinterpret_cast<_PS2_MATERIAL*>(s + sc.mtl) : nullptr;
  mdl->nmset = u16(sc.nmset);
  mdl->mset = sc.mset >= 0 ? reinterpret_cast<ptr32<_PS2_MESHSET>*>(s + sc.mset) : nullptr;
  mdl->base_mtx = sc.base_mtx >= 0 ? reinterpret_cast<f32(*)[4][4]>(s + sc.base_mtx) : nullptr;
  mdl->nmorph = s32(sc.nmorph);
  mdl->morph = sc.morph >= 0 ? reinterpret_cast<ptr32<_PS2_MORPH>*>(s + sc.morph) : nullptr;
  mdl->nmorph_ref = s32(sc.nmorph_ref);
  mdl->morph_ref = sc.morph_ref >= 0 ? reinterpret_cast<_PS2_MORPH_REF*>(s + sc.morph_ref) : nullptr;
  if (sc.name_crc >= 0) {
    mdl->name_crc = reinterpret_cast<_PS2_NAME_CRC*>(s + sc.name_crc);
    mdl->flag |= MDL_NAME_CRC;
  }
  if (sc.string >= 0) {
    mdl->string = reinterpret_cast<char*>(s + sc.string);
    mdl->name = mdl->string + u16(hdr->name);
  }
}

// Translucency and texture of every material (the array of odd frames).
void mark_materials(_PS2_MODEL* mdl) {
  for (u32 i = 0; i < mdl->nmtl; ++i) {
    _PS2_MATERIAL& m = mdl->mtl[1][i];
    if (m.ambient[3] < 1.0f || (m.flag & MTL_BLEND))
      m.flag |= MTL_TRANS;
    else
      m.flag &= ~MTL_TRANS;
    m.tex = nullptr;
    // A texture index outside the table gives no texture.
    if (m.tex_id != -1 && mdl->texture) {
      m.tex = ModelGetTextureAddr(mdl, m.tex_id);
      if (m.tex && (m.tex->flag & TEX_FLAG_TRANS)) m.flag |= MTL_TRANS;
    }
    if (m.flag & MTL_FOG_OFF_MASK) m.flag |= MTL_NO_FOG;
  }
}
}  // namespace

_PS2_MODEL* InitModelData(void* data, u32 size) {
  _LinearHeap* heap = _linear_heap_init(MDL_HEAP_SIZE);
  auto* mdl = heap ? static_cast<_PS2_MODEL*>(linear_heap_alloc(heap, 32, sizeof(_PS2_MODEL))) : nullptr;
  if (!mdl) {
    fs_dev_line("InitModelData %p: no memory for the model", data);
    if (heap) linear_heap_term(heap, 0);
    return nullptr;
  }
  std::memset(static_cast<void*>(mdl), 0, sizeof *mdl);
  mdl->heap = heap;
  mdl->version = 1;
  mdl->scl[0] = mdl->scl[1] = mdl->scl[2] = 1.0f;
  mdl->arc = data;

  auto* pack = static_cast<u8*>(data);
  const u64 isz = image_size(data, size);
  if (const char* why = mdl_pack_check(pack, isz, kPackEntries)) return refuse(mdl, why);
  u64 n = 0;
  u8* s = entry(pack, 0, n);
  if (!s || n < sizeof(_PS2_HEADER)) return refuse(mdl, "no chunk stream");
  const auto* hdr = reinterpret_cast<const _PS2_HEADER*>(s);
  if (hdr->version != 1) return refuse(mdl, "not version 1");
  if (hdr->flag & HDR_FLAG_INITIALISED) {
    // The pack belongs to the model made from it first: this one owns only its heap.
    fs_dev_line("%s:%d:model data init again", "vq_gs_mdl.cpp", __LINE__);
    mdl->arc = nullptr;
    linear_heap_fix(heap);
    return mdl;
  }
  u64 tsize = 0;
  u8* tex = entry(pack, 1, tsize);
  if (tsize && !texture_pack_ok(tex, tsize)) return refuse(mdl, "bad texture pack");
  MdlScan sc;
  if (const char* why = mdl_scan(s, n, sc)) return refuse(mdl, why);

  mdl_convert(s, sc);
  mdl->flag |= MDL_LOADED;
  take_chunks(mdl, s, sc);
  if (tsize) {
    mdl->texture = tex;
    mdl->ntex = u16(vqfa_nfile(tex));
  }
  u64 msize = 0;
  u8* mot = entry(pack, 2, msize);
  if (msize) mdl->motion = InitMotionDataSize(reinterpret_cast<_PS2_MOTION*>(mot), msize);
  CreateModelTexture(mdl);
  // The materials are marked before linking, so that the mesh sets and the
  // model see a material made translucent by its opacity or its texture.
  mark_materials(mdl);
  link_model_data(mdl);
  mdl->mtl[0] = mdl->mtl[1];
  set_eye_anime(mdl, -1);
  linear_heap_fix(heap);
  return mdl;
}

void link_model_data(_PS2_MODEL* mdl) {
  for (u32 i = 0; i < mdl->nobj; ++i) {
    _PS2_OBJ& o = mdl->root_obj[i];
    std::memset(o.lw_mtx, 0, sizeof o.lw_mtx);
    if (o.child.raw) o.child = mdl->root_obj + (o.child.raw - 1);
    if (o.sibling.raw) o.sibling = mdl->root_obj + (o.sibling.raw - 1);
    o.meshset = nullptr;
    o.dma_data = nullptr;
    if (o.flag & OBJ_MESHSET) {
      _PS2_MESHSET* ms = mdl->mset[o.meshset_id];
      auto* dma = static_cast<_PS2_DMA*>(linear_heap_alloc(mdl->heap, 4, ms->nmesh * sizeof(_PS2_DMA)));
      if (!dma) {
        // Without its table the object cannot be drawn: it loses its mesh set.
        fs_dev_line("link_model_data: no memory for object %u", i);
        o.flag &= ~OBJ_MESHSET;
      } else {
        std::memset(dma, 0, ms->nmesh * sizeof(_PS2_DMA));
        o.meshset = ms;
        o.dma_data = dma;
      }
    }
    o.name = mdl->string ? mdl->string + o.name.raw : nullptr;
  }
  chk_model_alpha(mdl);
}

void chk_model_alpha(_PS2_MODEL* mdl) {
  mdl->flag &= ~MDL_HAS_TRANS;
  for (u32 i = 0; i < mdl->nobj; ++i) {
    _PS2_OBJ& o = mdl->root_obj[i];
    if (!(o.flag & OBJ_MESHSET) || !o.meshset) continue;
    _PS2_MESHSET* ms = o.meshset;
    auto* p = reinterpret_cast<u8*>(ms + 1);
    for (u32 j = 0; j < ms->nmesh; ++j) {
      const auto* mesh = reinterpret_cast<const _PS2_MESH*>(p);
      if (mdl->mtl[0][mesh->mtl_id].flag & MTL_TRANS) {
        ms->flag |= MSET_TRANS;
        mdl->flag |= MDL_HAS_TRANS;
      }
      p += mesh->mesh_size;
    }
  }
}
