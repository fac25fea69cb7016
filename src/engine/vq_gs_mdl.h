// Model data: the records of a ".mdl" pack's chunk stream, prepared in place
// by InitModelData, the run-time model record, clones, the object name table,
// the damage morphs and the application of morph targets. Layout of the file:
// docs/formats/model.md.
//
// After preparation the chunk records (objects, materials, mesh-set and mesh
// heads, morph targets and references, base matrices, the name table) are in
// host order, their offsets turned into addresses. The chunk heads and the
// model header keep the file's big-endian order, so the header's initialised
// mark reads the same before and after. Mesh data (display lists, skinned
// vertex groups, the shared vertices morphs rewrite, prelit vertices) stays
// big-endian and is read and written through the big-endian accessors.
#pragma once
#include "engine/endian.h"
#include "engine/layout.h"
#include "base/types.h"

struct _LinearHeap;
struct _PSI_TEX;
struct _TEX_LIST;
struct _PS2_MOTION;

// Chunk ids, as the big-endian word of the four file bytes.
enum : u32 {
  MDL_CNK_END = 0,
  MDL_CNK_HEADER = 0x4448444D,    // "DHDM"
  MDL_CNK_OBJ = 0x424F444D,       // "BODM"
  MDL_CNK_MTL = 0x544D444D,       // "TMDM"
  MDL_CNK_MESHSET = 0x534D444D,   // "SMDM"
  MDL_CNK_BASE_MTX = 0x4D42444D,  // "MBDM"
  MDL_CNK_MORPH = 0x524F4D4D,     // "ROMM"
  MDL_CNK_MORPH_REF = 0x52524D4D, // "RRMM"
  MDL_CNK_NAME_CRC = 0x4343444D,  // "CCDM"
  MDL_CNK_STRING = 0x5453444D,    // "TSDM"
};

// Object flags.
enum : s32 {
  OBJ_NO_TRANS = 0x1,
  OBJ_NO_ROT = 0x2,
  OBJ_NO_SCALE = 0x4,
  OBJ_BASE_MTX = 0x8,  // skinning matrix = lw_mtx x base matrix
  OBJ_SKIN = 0x10,     // meshes drawn with the identity (skinned on the processor)
  OBJ_HIDE = 0x20,
  OBJ_MESHSET = 0x8000,
};

// Mesh-set flags.
enum : s32 {
  MSET_TRANS = 0x2,      // holds a translucent mesh (set at load)
  MSET_NO_DRAW = 0x4,
  MSET_PRELIGHT = 0x1000,  // prelighting wanted
  MSET_PRELIT = 0x2000,    // carries prelit vertex colours
};

// Material flags the engine reads.
enum : s32 {
  MTL_NO_FOG = 0x20,
  MTL_TRANS = 0x100,
  MTL_ADD = 0x600,       // 0x200 | 0x400
  MTL_SUB = 0x1800,      // 0x800 | 0x1000
  MTL_BLEND = 0x1E00,    // any of the above: translucent
  MTL_FORCE_NO_FOG = 0x40000,
  MTL_FOG_OFF_MASK = 0x41E00,
  MTL_VTX_COLOR = 0x200000,
};

// Model flags.
enum : s32 {
  MDL_CLONE = 0x1,
  MDL_LOADED = 0x68,  // 0x8 | 0x20 | 0x40 (0x40: test the box before drawing)
  MDL_CLIP_TEST = 0x40,
  MDL_HIDE = 0x80,
  MDL_MTX_DONE = 0x1000,
  MDL_MORPH_CHANGED = 0x4000,
  MDL_OWN_TEX = 0x8000,
  MDL_NO_AMBIENT = 0x10000,
  MDL_FIELD = 0x20000,
  MDL_SHADOW = 0x800000,
  MDL_HAS_TRANS = 0x1000000,
  MDL_DAMAGE = 0x4000000,
  MDL_OWN_MESHSET = 0x8000000,
  MDL_NAME_CRC = 0x20000000,
  MDL_NOT_DRAWN = 0x40000000,
};

inline constexpr s32 HDR_FLAG_INITIALISED = 0x8;
inline constexpr int MDL_MAX_OBJ = 512;       // objects of a model
inline constexpr int MDL_MAX_SKIN_OBJ = 256;  // of a model with base matrices or skinned meshes
inline constexpr int MDL_MAX_WEIGHT = 8;
inline constexpr u32 MDL_HEAP_SIZE = 65536;

struct _PS2_BBOX {
  f32 min[4];
  f32 max[4];
};
static_assert(sizeof(_PS2_BBOX) == 32);

// Chunk head and model header: big-endian in memory, before and after loading.
struct _PS2_CHUNK {
  be_u32 cnk_id;
  be_u32 cnk_size;  // bytes after the head
};
struct _PS2_HEADER {
  _PS2_CHUNK cnk;
  be_s32 flag;        // HDR_FLAG_INITIALISED once prepared
  be_u16 version;     // 1
  be_u16 name;        // model name in the string block
  be_f32 bbox[8];     // min x y z w, max x y z w
  be_u16 nobj, nmtl, nmset, ntex;  // not read: the chunks' counts are
  be_s32 pad[2];
};
static_assert(sizeof(_PS2_HEADER) == 64);

struct _PS2_MESHSET;
struct _PS2_MORPH_REF;

// {display list address, size} of a mesh's last drawing.
struct _PS2_DMA {
  ptr32<u8> addr;
  u32 size;
};

struct _PS2_OBJ {
  f32 pos[3];
  s32 flag;  // OBJ_*
  s32 rot[3];
  s16 id;
  s16 gid;
  f32 scl[3];
  ptr32<_PS2_MESHSET> meshset;
  f32 lw_mtx[4][4];
  f32 scale[4];
  _PS2_BBOX bbox;
  ptr32<_PS2_OBJ> child;    // 1-based index in the file
  ptr32<_PS2_OBJ> sibling;  // 1-based index in the file
  u16 meshset_id;
  u16 base_mtx_id;
  u32 etc;
  ptr32<char> name;  // offset in the string block in the file
  u32 pk;
  ptr32<_PS2_DMA> dma_data;
  s32 reserve[1];
};
static_assert(sizeof(_PS2_OBJ) == 192);
static_assert(offsetof(_PS2_OBJ, lw_mtx) == 48 && offsetof(_PS2_OBJ, bbox) == 128);
static_assert(offsetof(_PS2_OBJ, child) == 160 && offsetof(_PS2_OBJ, name) == 176);

struct _PS2_MESHSET {
  s32 size;  // bytes with its meshes
  s32 flag;  // MSET_*
  u16 nmesh;
  u16 pk_size;
  u32 pk;
  _PS2_BBOX bbox;
};
static_assert(sizeof(_PS2_MESHSET) == 48);

struct _PS2_MESH {
  s32 flag;
  u16 dma_size;  // display list in 32-byte units (rigid)
  u16 mtl_id;
  u16 npoint;
  u16 npoly;
  s32 mesh_size;  // bytes from this mesh to the next
  u16 mtx_id[8];  // objects of the skin matrices
  u32 dma_data;
  s32 dma_size2;
  s16 nweight;  // 0 = rigid
  s16 nmorph;
  s32 pad0;
};
static_assert(sizeof(_PS2_MESH) == 48);

struct _PS2_MATERIAL {
  // Graphics-register images of the old format: carried, never read, and
  // left in the file's order.
  u32 regs[44];
  f32 emission[4];
  f32 ambient[4];  // alpha: the opacity
  f32 diffuse[4];
  f32 specular[4];
  u16 vtx_func, vtx_func_org, kick_func, kick_func_org, mesh_func, mesh_func_org;
  s32 flag;  // MTL_*
  u16 dma_size;
  s16 pad0;
  s16 tex_id;  // -1 = none
  s16 tex_id2;
  f32 transparency;
  ptr32<_PSI_TEX> tex;
};
static_assert(sizeof(_PS2_MATERIAL) == 272);
static_assert(offsetof(_PS2_MATERIAL, emission) == 176 && offsetof(_PS2_MATERIAL, flag) == 252);
static_assert(offsetof(_PS2_MATERIAL, tex_id) == 260 && offsetof(_PS2_MATERIAL, tex) == 268);

struct _PS2_MORPH_VTX {
  f32 vx, vy, vz;
  u16 ref_idx;
  u16 pad;
  f32 nx, ny, nz;
  ptr32<_PS2_MORPH_REF> ref;
};
static_assert(sizeof(_PS2_MORPH_VTX) == 32);

struct _PS2_MORPH {
  ptr32<char> name;
  u16 nvtx;
  u16 flag;  // 0x1: a damage morph
  f32 weight;
  ptr32<_PS2_MORPH_VTX> vtx;  // head + 16
};
static_assert(sizeof(_PS2_MORPH) == 16);
inline constexpr u16 MORPH_DAMAGE = 0x1;

// 28 bytes, then `nref` addresses of shared vertices in mesh data (each
// holding a big-endian position at +0 and normal at +12); the whole record
// rounded up to 16 bytes.
struct _PS2_MORPH_REF {
  f32 vx, vy, vz;
  u16 nref;
  u16 org_idx;
  f32 nx, ny, nz;
  ptr32<u8> ref[1];
};
inline constexpr u32 MORPH_REF_HEAD = 28;
// The `nref` shared-vertex addresses behind the head.
inline ptr32<u8>* morph_ref_targets(_PS2_MORPH_REF* r) { return r->ref; }
inline constexpr u32 morph_ref_bytes(u32 nref) { return (MORPH_REF_HEAD + 4 * nref + 15) & ~15u; }

struct _PS2_NAME_CRC {
  s32 crc;
  s32 id;
};

// Descriptions of the converted records, shared with the writer tool.
extern const Layout kMdlObjLayout;
extern const Layout kMdlMeshsetLayout;
extern const Layout kMdlMeshLayout;
extern const Layout kMdlMaterialLayout;
extern const Layout kMdlMorphLayout;
extern const Layout kMdlMorphVtxLayout;
extern const Layout kMdlMorphRefLayout;  // the 28-byte head

struct _PS2_MODEL {
  f32 pos[4];
  s32 rot[4];
  f32 scl[4];
  u16 version, nobj, ntex, nmtl, nmset;
  s32 flag;  // MDL_*
  _PS2_BBOX bbox;
  _PS2_BBOX bbox_real;
  _PS2_OBJ* root_obj;
  ptr32<_PS2_MESHSET>* mset;
  _PS2_MATERIAL* mtl[2];
  _PS2_MODEL* shadow_mdl;
  _PS2_MODEL* org_mdl;
  void* arc;
  _TEX_LIST* tex_list;
  _PS2_NAME_CRC* name_crc;
  f32 (*base_mtx)[4][4];
  s32 nmorph;
  ptr32<_PS2_MORPH>* morph;
  s32 nmorph_ref;
  _PS2_MORPH_REF* morph_ref;
  void* texture;
  _PS2_MOTION* motion;
  char* string;
  char* name;
  u32 draw_frame;
  s32 head_rot[4];
  void* eye_anime;
  _LinearHeap* heap;
};

// Size of a pack when the caller does not give it: the heap block holding
// the pack, else the bank of game memory it lies in, bounds it.
inline constexpr u32 MDL_SIZE_UNKNOWN = 0;

// Prepares a loaded ".mdl" pack in place and returns its model. A pack of
// another version, or a damaged one (anything outside the image, a bad index,
// a cycle in the object tree), gives a model of version 0 without objects and
// a development line; an already prepared pack gives an empty model that
// owns only its heap. Null only when no heap is left for the model record.
_PS2_MODEL* InitModelData(void* data, u32 size = MDL_SIZE_UNKNOWN);
void link_model_data(_PS2_MODEL* mdl);
void chk_model_alpha(_PS2_MODEL* mdl);
// opt 0x1: own copies of the mesh sets; 0x2: own copies of the materials.
_PS2_MODEL* CreateCloneModel(_PS2_MODEL* org, s32 opt);
s32 FreeModelWork(_PS2_MODEL* mdl);  // 1 for a clone
void FreeModelData(_PS2_MODEL* mdl);
void DeleteCloneModel(_PS2_MODEL* mdl);
s32 GetModelObjID(_PS2_MODEL* mdl, const char* name);
void SetDamageModel(_PS2_MODEL* mdl, s32 type);
void ResetMorph(_PS2_MODEL* mdl);
void CalcMorphWeight(_PS2_MODEL* mdl);

// The model's texture table over its texture pack.
void CreateModelTexture(_PS2_MODEL* mdl);
_PSI_TEX* ModelGetTextureAddr(_PS2_MODEL* mdl, s32 index);  // null outside the table
void FreeModelTexture(_PS2_MODEL* mdl);
