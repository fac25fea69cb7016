// Conversion of a checked chunk stream into host order, once, in place.
#include "engine/vq_gs_mdl_impl.h"

// Rewrites a checked stream record by record, swapping each to host order before its offsets are
// turned into addresses by adding s. Values that steer the loops, such as nmesh, mesh_size and
// nref, are read after their own record is swapped. It must run once per stream, since a second
// pass would misread records already converted.
void mdl_convert(u8* s, const MdlScan& sc) {
  auto* hdr = reinterpret_cast<_PS2_HEADER*>(s);
  hdr->flag = hdr->flag | HDR_FLAG_INITIALISED;

  if (sc.obj >= 0) layout_be_to_host(kMdlObjLayout, s + sc.obj, sc.nobj);
  if (sc.mtl >= 0) layout_be_to_host(kMdlMaterialLayout, s + sc.mtl, sc.nmtl);
  if (sc.base_mtx >= 0) be_to_host_32(s + sc.base_mtx, sc.nmtx * 16);
  if (sc.name_crc >= 0) le_to_host_32(s + sc.name_crc, sc.nobj * 2);

  auto* msets = reinterpret_cast<ptr32<_PS2_MESHSET>*>(s + sc.mset);
  for (u32 i = 0; i < sc.nmset; ++i) {
    // The table entry is still a big-endian offset at this point and is replaced by the address
    // afterwards.
    auto* m = reinterpret_cast<_PS2_MESHSET*>(s + load_be32(&msets[i]));
    msets[i] = m;
    layout_be_to_host(kMdlMeshsetLayout, m);
    auto* p = reinterpret_cast<u8*>(m + 1);
    for (u32 j = 0; j < m->nmesh; ++j) {
      layout_be_to_host(kMdlMeshLayout, p);
      p += reinterpret_cast<_PS2_MESH*>(p)->mesh_size;
    }
  }

  u8* r = s + sc.morph_ref;
  for (u32 i = 0; i < sc.nmorph_ref; ++i) {
    auto* ref = reinterpret_cast<_PS2_MORPH_REF*>(r);
    layout_be_to_host(kMdlMorphRefLayout, ref);
    ptr32<u8>* targets = morph_ref_targets(ref);
    for (u32 k = 0; k < ref->nref; ++k) targets[k] = s + load_be32(&targets[k]);
    r += morph_ref_bytes(ref->nref);
  }

  auto* morphs = reinterpret_cast<ptr32<_PS2_MORPH>*>(s + sc.morph);
  for (u32 i = 0; i < sc.nmorph; ++i) {
    auto* t = reinterpret_cast<_PS2_MORPH*>(s + load_be32(&morphs[i]));
    morphs[i] = t;
    layout_be_to_host(kMdlMorphLayout, t);
    t->name = sc.string >= 0 ? reinterpret_cast<char*>(s + sc.string + t->name.raw) : nullptr;
    // The vertices sit right behind the 16-byte head, so the file's own value for vtx is not used.
    t->vtx = reinterpret_cast<_PS2_MORPH_VTX*>(t + 1);
    for (u32 v = 0; v < t->nvtx; ++v) {
      _PS2_MORPH_VTX* mv = t->vtx + v;
      layout_be_to_host(kMdlMorphVtxLayout, mv);
      mv->ref = reinterpret_cast<_PS2_MORPH_REF*>(s + mv->ref.raw);
    }
  }
}
