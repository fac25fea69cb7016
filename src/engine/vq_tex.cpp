#include "engine/vq_tex.h"
#include <algorithm>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vqfa.h"
#include "game/debug_print.h"
#include "sdk/os_arena.h"

namespace {
// Bytes of an image that may be read: its size where the caller knows it,
// never past the bank of game memory it lies in (0 outside game memory).
u64 image_room(const void* img, u32 size) {
  const u64 bank = tpl_bank_room(img);
  return size == TEX_SIZE_UNKNOWN ? bank : std::min<u64>(size, bank);
}

u32 first_word(const void* img) { return load_be32(img); }

const _TEX_EXT* tex_ext(const _PSI_TEX* rec) {
  const void* h = rec->head.get();
  return h && first_word(h) == TEX_ID_TPLE ? static_cast<const _TEX_EXT*>(h) : nullptr;
}

u32 image_stride(const _TEX_EXT* ext) { return GH_ALIGN_UP(u32(ext->image_size.get()), 32u); }

// Image k of a "TPLE"; null when the header puts it past 32-bit addresses.
TPLPalette* tple_image(const _TEX_EXT* ext, s32 k) {
  const u64 a = u64(addr32(ext)) + u32(ext->image_offset.get()) + u64(u32(k)) * image_stride(ext);
  return a >> 32 ? nullptr : from_addr32<TPLPalette>(u32(a));
}

// Binds one TPL (of at least 4 bytes) unless binding recorded it bound
// before; restores its flags word either way. False when the file is malformed.
bool tpl_bind(_PSI_TEX* rec, TPLPalette* tpl, u32 size) {
  rec->flag = s32(first_word(tpl));
  if (TPLIsBound(tpl, size)) return true;
  tpl->versionNumber = TPL_VERSION;
  const bool ok = TPLBind(tpl, size);
  tpl->versionNumber = u32(rec->flag);
  return ok;
}

// Checks the "TPLE" header against the image's size: every image and
// palette it names lies inside. size 0 = unknown (checked against game memory).
bool tple_fits(const _TEX_EXT* ext, u32 size) {
  const u64 room = image_room(ext, size);
  if (room < sizeof(_TEX_EXT)) return false;
  const s64 pn = ext->pal_num, ps = ext->pal_size, po = ext->pal_offset;
  const s64 in = ext->image_num, is = ext->image_size, io = ext->image_offset;
  if (pn < 0 || ps < 0 || po < 0 || is < s64(sizeof(TPLPalette)) || io < 0) return false;
  if (pn > 0 && u64(po) + u64(pn) * u64(ps) > room) return false;
  const u64 stride = GH_ALIGN_UP(u64(is), 32u);
  return u64(io) + u64(std::max<s64>(in, 1) - 1) * stride + u64(is) <= room;
}

// The "TPLE" header of a record whose frames were checked: image 0 lies
// where the header says and binding recorded it (a refused "TPLE" has none).
const _TEX_EXT* checked_ext(const _PSI_TEX* rec) {
  const _TEX_EXT* ext = tex_ext(rec);
  if (!ext) return nullptr;
  const TPLPalette* frame0 = tple_image(ext, 0);
  return frame0 && TPLIsBound(frame0, u32(ext->image_size.get())) ? ext : nullptr;
}

void clear_images(_PSI_TEX* rec) {
  rec->ntex = 0;
  std::memset(rec->tex_obj, 0, sizeof rec->tex_obj);
  std::memset(rec->clut_obj, 0, sizeof rec->clut_obj);
}

void refuse(_PSI_TEX* rec, const void* img) {
  debug_print_addf("tex: bad image at %08x", addr32(img));
  clear_images(rec);
}

void load_images(_PSI_TEX* rec) {
  for (u32 i = 0; i < rec->ntex; ++i) {
    if (rec->clut_obj[i].lut) GXLoadTlut(&rec->clut_obj[i], rec->tex_obj[i].tlut);
    GXLoadTexObj(&rec->tex_obj[i], GXTexMapID(i));
  }
  GXSetNumTexGens(1);
  GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, 0, 125);
}
}  // namespace

_PSI_TEX* PsiTexInit(_PSI_TEX* rec, void* img, u32 size) {
  if (image_room(img, size) < sizeof(u32)) {  // not even the first word
    rec->head = nullptr;
    refuse(rec, img);
    return rec;
  }
  const u32 id = first_word(img);
  if (id == TEX_ID_TIM2) return rec;
  rec->head = img;
  rec->data = nullptr;
  rec->cw = rec->ch = 0;
  rec->cdata = nullptr;
  auto* tpl = static_cast<TPLPalette*>(img);
  if (id == TEX_ID_TPLE) {
    const auto* ext = static_cast<const _TEX_EXT*>(img);
    if (!tple_fits(ext, size)) {
      if (image_room(img, size) < sizeof(_TEX_EXT)) rec->head = nullptr;  // not even the header
      refuse(rec, img);
      return rec;
    }
    const u32 each = u32(ext->image_size.get());
    for (s32 k = 1; k < ext->image_num; ++k)
      if (!tpl_bind(rec, tple_image(ext, k), each)) debug_print_addf(
            "tex: bad image %d of %08x", k, addr32(img));
    tpl = tple_image(ext, 0);
    size = each;
  }
  if (!tpl_bind(rec, tpl, size)) {
    refuse(rec, img);
    return rec;
  }
  tpl_init(rec, tpl);
  return rec;
}

void tpl_init(_PSI_TEX* rec, TPLPalette* tpl) {
  clear_images(rec);
  // An image whose table is not bound (a refused frame) shows nothing.
  if (!TPLGet(tpl, 0)) return;
  rec->ntex = u8(std::min<u32>(tpl->numDescriptors, TEX_MAX_IMAGES));
  for (u32 i = 0; i < rec->ntex; ++i) {
    const TPLDescriptor* d = TPLGet(tpl, i);
    GXTexObj* obj = &rec->tex_obj[i];
    if (const TPLHeader* h = TPLGetHeader(d)) {
      void* texels = TPLGetImageData(h);
      const u32 fmt = h->format;
      const auto ws = GXTexWrapMode(h->wrapS.get()), wt = GXTexWrapMode(h->wrapT.get());
      if (fmt == GX_TF_C4 || fmt == GX_TF_C8 || fmt == GX_TF_C14X2)
        GXInitTexObjCI(obj, texels, h->width, h->height, GXCITexFmt(fmt), ws, wt, 0, i);
      else
        GXInitTexObj(obj, texels, h->width, h->height, GXTexFmt(fmt), ws, wt, 0);
      rec->w = GXGetTexObjWidth(obj);
      rec->h = GXGetTexObjHeight(obj);
      rec->data = GXGetTexObjData(obj);
    }
    if (const TPLClutHeader* c = TPLGetClutHeader(d)) {
      void* entries = TPLGetClutData(c);
      GXInitTlutObj(&rec->clut_obj[i], entries, GXTlutFmt(c->format.get()), c->numEntries);
      rec->cdata = entries;
    }
  }
  if (rec->flag & TEX_FLAG_COMBINE)
    for (GXTexObj& obj : rec->tex_obj) GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
}

_PSI_TEX* PsiCreateTex(void* img, u32 size) {
  auto* rec = static_cast<_PSI_TEX*>(_vq_small_alloc(sizeof(_PSI_TEX)));
  if (!rec) return nullptr;
  std::memset(rec, 0, sizeof *rec);
  if (image_room(img, size) >= sizeof(u32) && first_word(img) == TEX_ID_TIM2) {
    rec->ntex = 0;
    return rec;
  }
  return PsiTexInit(rec, img, size);
}

void PsiTexFree(_PSI_TEX* rec) {
  if (rec) _vq_free(rec);
}

s32 TexSet(_PSI_TEX* rec) {
  if (!rec->ntex) return 0;
  if (rec->flag & TEX_FLAG_COMBINE) return TexSet2(rec);
  load_images(rec);
  GXSetNumTevStages(rec->ntex);
  // Stage 0: the lights' TEV register 2 plus lit colour x texture colour.
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
  GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_C2);
  GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  if (rec->ntex == 2) {
    // The second image gives the alpha.
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    const auto s1 = GXTevStageID(1);
    GXSetTevOrder(s1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
    GXSetTevColorIn(s1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    GXSetTevAlphaIn(s1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    GXSetTevColorOp(s1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
    GXSetTevAlphaOp(s1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  } else {
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
  }
  return rec->ntex;
}

s32 TexSet2(_PSI_TEX* rec) {
  if (!rec->ntex) return 0;
  load_images(rec);
  GXSetNumTevStages(4);
  GXSetTevColor(GX_TEVREG0, GXColor{31, 31, 31, 31});
  struct Stage {
    GXTexMapID map;
    GXTevColorArg a, b, c, d;
    GXTevScale scale;
  };
  // 0: 2 (reg0 x tex); 1: 4 (prev + prev), a hard mask from image 0;
  // 2: prev + reg0 x tex of image 1; 3: lit colour x prev, alpha from image 2.
  static const Stage stages[4] = {
      {GX_TEXMAP0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO, GX_CS_SCALE_2},
      {GX_TEXMAP0, GX_CC_CPREV, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV, GX_CS_SCALE_4},
      {GX_TEXMAP1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_CPREV, GX_CS_SCALE_1},
      {GX_TEXMAP2, GX_CC_ZERO, GX_CC_CPREV, GX_CC_RASC, GX_CC_ZERO, GX_CS_SCALE_1},
  };
  for (u32 i = 0; i < 4; ++i) {
    const auto s = GXTevStageID(i);
    const Stage& st = stages[i];
    GXSetTevOrder(s, GX_TEXCOORD0, st.map, GX_COLOR0A0);
    GXSetTevColorIn(s, st.a, st.b, st.c, st.d);
    if (i == 3) GXSetTevAlphaIn(s, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    else GXSetTevAlphaIn(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    GXSetTevColorOp(s, GX_TEV_ADD, GX_TB_ZERO, st.scale, 1, GX_TEVPREV);
    GXSetTevAlphaOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  }
  return 4;
}

void TexSetImageFrame(_PSI_TEX* rec, s32 frame) {
  const _TEX_EXT* ext = checked_ext(rec);
  if (!ext) return;
  const s32 k = frame >= 0 && frame < ext->image_num ? frame : 0;
  if (TPLPalette* tpl = tple_image(ext, k)) tpl_init(rec, tpl);
  else clear_images(rec);
}

void TexSetPaletteFrame(_PSI_TEX* rec, s32 frame) {
  const _TEX_EXT* ext = checked_ext(rec);
  if (!ext || ext->pal_num <= 0) return;
  const s32 k = frame >= 0 && frame < ext->pal_num ? frame : 0;
  const u8* pal = reinterpret_cast<const u8*>(ext) + u32(ext->pal_offset.get()) + u32(k) * u32(ext->pal_size.get());
  GXTlutObj& t = rec->clut_obj[0];
  if (u64(t.entries) * 2 > u64(ext->pal_size.get())) {  // palette 0 would read past the frame
    debug_print_addf("tex: palette %d of %08x holds fewer than %u entries", k, addr32(ext), t.entries);
    return;
  }
  GXInitTlutObj(&t, pal, GXTlutFmt(t.format), t.entries);
}

const char* TexGetName(const _PSI_TEX* rec) {
  const _TEX_EXT* ext = tex_ext(rec);
  return ext ? ext->name : "";
}

s32 TexGetImageNum(const _PSI_TEX* rec) {
  const _TEX_EXT* ext = tex_ext(rec);
  return ext ? ext->image_num.get() : 1;
}

_TEX_LIST* vq_tex_list_create(void* texture_pack, u32 pack_size, s32 ntex, _LinearHeap* heap) {
  if (ntex <= 0 || !texture_pack) return nullptr;
  const u32 bytes = sizeof(_TEX_LIST) + u32(ntex + 1) * sizeof(_PSI_TEX);
  auto* list = static_cast<_TEX_LIST*>(linear_heap_alloc(heap, 32, bytes));
  if (!list) return nullptr;
  std::memset(list, 0, bytes);
  list->nsize = ntex;
  list->tsize = sizeof(_PSI_TEX);
  // Nothing of a damaged pack is bound: its records stay empty.
  const bool ok = vqfa_check(texture_pack, pack_size);
  if (!ok) debug_print_addf("tex: bad texture pack at %08x", addr32(texture_pack));
  const s32 nfile = ok ? std::min(ntex, vqfa_nfile(texture_pack)) : 0;
  for (s32 i = 0; i < nfile; ++i) {
    _PSI_TEX* rec = vq_tex_list_get(list, i);
    if (const s32 size = vqfa_size(texture_pack, i)) {
      rec->sys.size = 0;
      PsiTexInit(rec, vqfa_data(texture_pack, i), u32(size));
    } else {
      rec->flag = 0;
      rec->data = nullptr;
    }
  }
  list->ref = 1;
  return list;
}

_PSI_TEX* vq_tex_list_get(_TEX_LIST* list, s32 i) { return reinterpret_cast<_PSI_TEX*>(list + 1) + i; }

void vq_tex_list_free(_TEX_LIST* list) {
  if (!list) return;
  for (s32 i = 0; i < list->nsize; ++i) {
    _PSI_TEX* rec = vq_tex_list_get(list, i);
    // The ownership bits come from the file's flags word: only a pointer
    // that really is a heap block is handed back to the heap.
    if (rec->flag & TEX_FLAG_OWN_CLUT) {
      rec->flag &= ~TEX_FLAG_OWN_CLUT;
      if (vq_is_heap(rec->cdata)) _vq_delay_free(rec->cdata, VQ_ATTR_DELAY, 2);
    }
    if (rec->flag & TEX_FLAG_OWN_DATA) {
      rec->flag &= ~TEX_FLAG_OWN_DATA;
      if (vq_is_heap(rec->data)) _vq_delay_free(rec->data, VQ_ATTR_DELAY, 2);
    }
  }
  if (vq_is_heap(list)) _vq_free(list);
}
