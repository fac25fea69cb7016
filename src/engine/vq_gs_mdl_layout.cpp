// Layouts of the model chunk records that loading converts in place and the
// writer tool fills by name.
#include "engine/vq_gs_mdl.h"

namespace {
// Describes each chunk record as a table of named, typed fields, wrapped in a Layout that adds the
// record's name and size. The bounding box layout is nested inside the object and mesh-set tables.
// mdl_convert passes the public layouts to layout_be_to_host, so a field's type here decides how
// its bytes are swapped.
constexpr LayoutField kBBoxFields[] = {
    GH_FIELD(_PS2_BBOX, min, F32),
    GH_FIELD(_PS2_BBOX, max, F32),
};
constexpr Layout kBBoxLayout{"_PS2_BBOX", sizeof(_PS2_BBOX), kBBoxFields};

// Addr32 fields such as child and name hold indices or offsets at this stage. Scanner::objects()
// reads flag, child, sibling, meshset_id and name by literal byte offsets, so moving one of them
// means changing that pass too.
constexpr LayoutField kObjFields[] = {
    GH_FIELD(_PS2_OBJ, pos, F32),
    GH_FIELD(_PS2_OBJ, flag, S32),
    GH_FIELD(_PS2_OBJ, rot, S32),
    GH_FIELD(_PS2_OBJ, id, S16),
    GH_FIELD(_PS2_OBJ, gid, S16),
    GH_FIELD(_PS2_OBJ, scl, F32),
    GH_FIELD(_PS2_OBJ, meshset, Addr32),
    GH_FIELD(_PS2_OBJ, lw_mtx, F32),
    GH_FIELD(_PS2_OBJ, scale, F32),
    GH_FIELD_REC(_PS2_OBJ, bbox, _PS2_BBOX, kBBoxLayout),
    GH_FIELD(_PS2_OBJ, child, Addr32),
    GH_FIELD(_PS2_OBJ, sibling, Addr32),
    GH_FIELD(_PS2_OBJ, meshset_id, U16),
    GH_FIELD(_PS2_OBJ, base_mtx_id, U16),
    GH_FIELD(_PS2_OBJ, etc, U32),
    GH_FIELD(_PS2_OBJ, name, Addr32),
    GH_FIELD(_PS2_OBJ, pk, U32),
    GH_FIELD(_PS2_OBJ, dma_data, Addr32),
    GH_FIELD(_PS2_OBJ, reserve, S32),
};

constexpr LayoutField kMeshsetFields[] = {
    GH_FIELD(_PS2_MESHSET, size, S32),
    GH_FIELD(_PS2_MESHSET, flag, S32),
    GH_FIELD(_PS2_MESHSET, nmesh, U16),
    GH_FIELD(_PS2_MESHSET, pk_size, U16),
    GH_FIELD(_PS2_MESHSET, pk, U32),
    GH_FIELD_REC(_PS2_MESHSET, bbox, _PS2_BBOX, kBBoxLayout),
};

// Covers the 48-byte head alone; the display list or skinned vertices behind it have no entry and
// keep the file's order.
constexpr LayoutField kMeshFields[] = {
    GH_FIELD(_PS2_MESH, flag, S32),
    GH_FIELD(_PS2_MESH, dma_size, U16),
    GH_FIELD(_PS2_MESH, mtl_id, U16),
    GH_FIELD(_PS2_MESH, npoint, U16),
    GH_FIELD(_PS2_MESH, npoly, U16),
    GH_FIELD(_PS2_MESH, mesh_size, S32),
    GH_FIELD(_PS2_MESH, mtx_id, U16),
    GH_FIELD(_PS2_MESH, dma_data, U32),
    GH_FIELD(_PS2_MESH, dma_size2, S32),
    GH_FIELD(_PS2_MESH, nweight, S16),
    GH_FIELD(_PS2_MESH, nmorph, S16),
    GH_FIELD(_PS2_MESH, pad0, S32),
};

// The table starts at emission, byte 176, because the 44 words of regs before it are left
// unconverted.
constexpr LayoutField kMaterialFields[] = {
    GH_FIELD(_PS2_MATERIAL, emission, F32),
    GH_FIELD(_PS2_MATERIAL, ambient, F32),
    GH_FIELD(_PS2_MATERIAL, diffuse, F32),
    GH_FIELD(_PS2_MATERIAL, specular, F32),
    GH_FIELD(_PS2_MATERIAL, vtx_func, U16),
    GH_FIELD(_PS2_MATERIAL, vtx_func_org, U16),
    GH_FIELD(_PS2_MATERIAL, kick_func, U16),
    GH_FIELD(_PS2_MATERIAL, kick_func_org, U16),
    GH_FIELD(_PS2_MATERIAL, mesh_func, U16),
    GH_FIELD(_PS2_MATERIAL, mesh_func_org, U16),
    GH_FIELD(_PS2_MATERIAL, flag, S32),
    GH_FIELD(_PS2_MATERIAL, dma_size, U16),
    GH_FIELD(_PS2_MATERIAL, pad0, S16),
    GH_FIELD(_PS2_MATERIAL, tex_id, S16),
    GH_FIELD(_PS2_MATERIAL, tex_id2, S16),
    GH_FIELD(_PS2_MATERIAL, transparency, F32),
    GH_FIELD(_PS2_MATERIAL, tex, Addr32),
};

constexpr LayoutField kMorphFields[] = {
    GH_FIELD(_PS2_MORPH, name, Addr32),
    GH_FIELD(_PS2_MORPH, nvtx, U16),
    GH_FIELD(_PS2_MORPH, flag, U16),
    GH_FIELD(_PS2_MORPH, weight, F32),
    GH_FIELD(_PS2_MORPH, vtx, Addr32),
};

// After conversion ref still holds a stream offset, which mdl_convert reads through raw and turns
// into the record's address.
constexpr LayoutField kMorphVtxFields[] = {
    GH_FIELD(_PS2_MORPH_VTX, vx, F32),
    GH_FIELD(_PS2_MORPH_VTX, vy, F32),
    GH_FIELD(_PS2_MORPH_VTX, vz, F32),
    GH_FIELD(_PS2_MORPH_VTX, ref_idx, U16),
    GH_FIELD(_PS2_MORPH_VTX, pad, U16),
    GH_FIELD(_PS2_MORPH_VTX, nx, F32),
    GH_FIELD(_PS2_MORPH_VTX, ny, F32),
    GH_FIELD(_PS2_MORPH_VTX, nz, F32),
    GH_FIELD(_PS2_MORPH_VTX, ref, Addr32),
};

constexpr LayoutField kMorphRefFields[] = {
    GH_FIELD(_PS2_MORPH_REF, vx, F32),
    GH_FIELD(_PS2_MORPH_REF, vy, F32),
    GH_FIELD(_PS2_MORPH_REF, vz, F32),
    GH_FIELD(_PS2_MORPH_REF, nref, U16),
    GH_FIELD(_PS2_MORPH_REF, org_idx, U16),
    GH_FIELD(_PS2_MORPH_REF, nx, F32),
    GH_FIELD(_PS2_MORPH_REF, ny, F32),
    GH_FIELD(_PS2_MORPH_REF, nz, F32),
};
}  // namespace

// A constexpr object at namespace scope would normally be private to its source file. The extern
// declarations in the header give these external linkage, so that include must stay.
constexpr Layout kMdlObjLayout{"_PS2_OBJ", sizeof(_PS2_OBJ), kObjFields};
constexpr Layout kMdlMeshsetLayout{"_PS2_MESHSET", sizeof(_PS2_MESHSET), kMeshsetFields};
constexpr Layout kMdlMeshLayout{"_PS2_MESH", sizeof(_PS2_MESH), kMeshFields};
constexpr Layout kMdlMaterialLayout{"_PS2_MATERIAL", sizeof(_PS2_MATERIAL), kMaterialFields};
constexpr Layout kMdlMorphLayout{"_PS2_MORPH", sizeof(_PS2_MORPH), kMorphFields};
constexpr Layout kMdlMorphVtxLayout{"_PS2_MORPH_VTX", sizeof(_PS2_MORPH_VTX), kMorphVtxFields};
// The size is the 28-byte head, not sizeof, which would count the first address as well. The
// addresses vary in number, so mdl_convert swaps them one by one.
constexpr Layout kMdlMorphRefLayout{"_PS2_MORPH_REF", MORPH_REF_HEAD, kMorphRefFields};
