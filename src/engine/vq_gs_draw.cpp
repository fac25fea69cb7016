// Model drawing: object matrices, skinning on the processor, and the display
// lists of mesh sets, materials and meshes entered into the primitive lists.
#include "engine/vq_gs_draw.h"
#include <algorithm>
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"

namespace {
// Room a material or mesh-set packet may take; tested before each.
constexpr s32 kPacketRoom = 1024;
constexpr f32 kBoxFar = 1e7f;

u8* dl_begin() {
  auto* at = static_cast<u8*>(GetWorkPkt());
  const s32 room = GetWorkPktLeft();
  GXBeginDisplayList(at, room > 0 ? u32(room) : 0);
  return at;
}
u32 dl_end(u8* at) {
  const u32 n = GXEndDisplayList();
  SetWorkPkt(at + n);
  return n;
}

// Skins the vertex groups of a mesh into the packet buffer; false when there
// is no room for them.
bool calc_weight(const _PS2_MESH* mesh, const u8* q, const u8* end, u8** dl, u32* size) {
  const u32 nw = u32(mesh->nweight), stride = 28 + 4 * nw;
  // Groups were checked at set-up, but a morph reference may since have
  // written a position over a group's count: skinning stops at a group whose
  // vertices would pass the mesh's end.
  const auto group_fits = [&](const u8* g) { return g + 4 <= end && u64(load_be16(g + 2)) * stride <= u64(end - g - 4); };
  u64 need = 32;
  for (const u8* g = q; group_fits(g); g += 4 + u64(load_be16(g + 2)) * stride) need += 4 + u64(load_be16(g + 2)) * 28;
  if (GetWorkPktLeft() < 0 || need > u64(GetWorkPktLeft())) return false;
  u8* const out = from_addr32<u8>(GH_ALIGN_UP(addr32(GetWorkPkt()), 32u));
  u8* o = out;
  while (group_fits(q)) {
    std::memcpy(o, q, 4);
    const u32 cnt = load_be16(q + 2);
    q += 4;
    o += 4;
    for (u32 v = 0; v < cnt; ++v, q += stride, o += 28) {
      f32 pos[3], nrm[3], P[3] = {0, 0, 0}, N[3] = {0, 0, 0};
      for (int i = 0; i < 3; ++i) pos[i] = load_bef32(q + 4 * i), nrm[i] = load_bef32(q + 12 + 4 * i);
      for (u32 k = 0; k < nw; ++k) {
        const f32 w = load_bef32(q + 28 + 4 * k);
        if (w == 0.0f) continue;
        const Mtx44& m = g_work_mtx[mesh->mtx_id[k]];
        for (int i = 0; i < 3; ++i) {
          P[i] += w * (m[i][0] * pos[0] + m[i][1] * pos[1] + m[i][2] * pos[2] + m[i][3]);
          N[i] += w * (m[i][0] * nrm[0] + m[i][1] * nrm[1] + m[i][2] * nrm[2]);
        }
      }
      for (int i = 0; i < 3; ++i) {
        store_bef32(o + 4 * i, P[i]);
        store_bef32(o + 12 + 4 * i, N[i]);
        gRealBBox.min[i] = std::min(gRealBBox.min[i], P[i]);
        gRealBBox.max[i] = std::max(gRealBBox.max[i], P[i]);
      }
      std::memcpy(o + 24, q + 24, 4);
    }
  }
  u8* e = from_addr32<u8>(GH_ALIGN_UP(addr32(o), 32u));
  std::memset(o, 0, size_t(e - o));
  *dl = out;
  *size = u32(e - out);
  SetWorkPkt(e);
  return true;
}

bool DrawMesh2(_PS2_MESHSET* ms, u8* set_dl, u32 set_size) {
  _PRIM_LIST* list = NormalPrim;
  s32 prev = -1;
  AddPrim(NormalPrim, set_dl, set_size, gDrawModelZ);
  u8* p = reinterpret_cast<u8*>(ms + 1);
  _PS2_DMA* dma = gCurDrawObj->dma_data;
  for (u32 j = 0; j < ms->nmesh; ++j) {
    const auto* mesh = reinterpret_cast<const _PS2_MESH*>(p);
    u8* data = from_addr32<u8>(GH_ALIGN_UP(addr32(p + sizeof(_PS2_MESH)), 32u));
    u8* dl = data;
    u32 dl_size = u32(mesh->dma_size) * 32;
    if (mesh->nweight > 0 && !calc_weight(mesh, data, p + mesh->mesh_size, &dl, &dl_size)) return false;
    const _PS2_MATERIAL* m = CurMaterial + mesh->mtl_id;
    if (GetWorkPktLeft() < kPacketRoom) return false;
    if (m->flag & MTL_TRANS) {
      list = TransPrim;
      prev = -1;
      AddPrim(TransPrim, set_dl, set_size, gDrawModelZ);
      send_mtl(TransPrim, m);
    } else if (mesh->mtl_id != prev) {
      list = NormalPrim;
      prev = mesh->mtl_id;
      send_mtl(NormalPrim, m);
    }
    AddPrim(list, dl, dl_size, gDrawModelZ);
    if (dma) dma[j] = _PS2_DMA{dl, dl_size};
    p += mesh->mesh_size;
  }
  return true;
}
}  // namespace

// Each object's matrix from its parent's, so that the depth of the tree
// never meets the depth of the matrix stack.
void build_matrices(_PS2_MODEL* mdl) {
  if (!mdl->nobj) return;
  struct Item {
    _PS2_OBJ* o;
    const f32 (*parent)[4];
  };
  static Item todo[MDL_MAX_OBJ];
  Mtx44 base;
  GetCurMatrix(base);
  PushMatrix();
  s32 n = 0;
  todo[n++] = {mdl->root_obj, base};
  while (n > 0) {
    const Item it = todo[--n];
    for (_PS2_OBJ* o = it.o; o; o = o->sibling) {
      SetCurMatrix(it.parent);
      if (!(o->flag & OBJ_NO_TRANS)) Translate(o->pos);
      if (!(o->flag & OBJ_NO_ROT)) RotateXYZ(o->rot);
      if (!(o->flag & OBJ_NO_SCALE)) Scale(o->scl);
      GetCurMatrix(o->lw_mtx);
      if (o->child && n < MDL_MAX_OBJ) todo[n++] = {o->child, o->lw_mtx};
    }
  }
  PopMatrix();
}

bool DrawMeshset2(_PS2_MESHSET* ms) {
  if (ms->flag & MSET_NO_DRAW) return true;
  if (GetWorkPktLeft() < kPacketRoom) return false;
  u8* at = dl_begin();
  PushMatrix();
  MulCurMatrixR(WorldViewMatrix);
  GXLoadPosMtxImm(GetCurMatrixPtr(), GX_PNMTX0);
  if (!(DrawOption & (DOPT_UNLIT | DOPT_DEPTH_ONLY))) {
    InvXposeCurMatirx();
    GXLoadNrmMtxImm(GetCurMatrixPtr(), GX_PNMTX0);
  }
  GXSetNumChans(1);
  GXSetZCompLoc(0);
  GXSetCullMode((DrawOption & (DOPT_CULL_FRONT | DOPT_CULL_FRONT2)) ? GX_CULL_FRONT : GX_CULL_BACK);
  PopMatrix();
  const u32 size = dl_end(at);
  ms->pk = addr32(at);
  ms->pk_size = u16(size);
  return DrawMesh2(ms, at, size);
}

bool draw_object(_PS2_MODEL* mdl, _PS2_OBJ* o) {
  if (o->flag & OBJ_HIDE) return true;
  gCurDrawObj = o;
  o->pk = addr32(GetWorkPkt());
  if (DrawMeshset2(o->meshset)) return true;
  mdl->flag |= MDL_NOT_DRAWN;
  return false;
}

void fill_work_mtx(const _PS2_MODEL* mdl) {
  if (mdl->nobj > kWorkMtxMax) return;
  for (u32 i = 0; i < mdl->nobj; ++i) {
    const _PS2_OBJ& o = mdl->root_obj[i];
    if (mdl->base_mtx && (o.flag & OBJ_BASE_MTX))
      MulMatrix(g_work_mtx[i], o.lw_mtx, mdl->base_mtx[i]);
    else
      PSMTX44Copy(o.lw_mtx, g_work_mtx[i]);
  }
}

void draw_objects(_PS2_MODEL* mdl) {
  gRealBBox = _PS2_BBOX{{kBoxFar, kBoxFar, kBoxFar, 0}, {-kBoxFar, -kBoxFar, -kBoxFar, 0}};
  mdl->draw_frame = FrameCount2;
  // Every model fills the skinning matrices, with or without base matrices,
  // so that skinned meshes never read another model's.
  fill_work_mtx(mdl);
  for (u32 i = 0; i < mdl->nobj; ++i) {
    _PS2_OBJ* o = mdl->root_obj + i;
    if (!(o->flag & OBJ_MESHSET) || !o->meshset) continue;
    SetCurMatrix(o->lw_mtx);
    o->meshset->pk = 0;
    if (o->flag & OBJ_SKIN) UnitCurMatrix();
    if (!draw_object(mdl, o)) break;
  }
  if (gRealBBox.min[0] == kBoxFar) return;
  // A model that mixes rigid objects with skinned ones: the box of the
  // skinned vertices takes in the drawn rigid objects' boxes too, so that
  // it holds the whole model (its screen rectangle, its depths).
  for (u32 i = 0; i < mdl->nobj; ++i) {
    const _PS2_OBJ* o = mdl->root_obj + i;
    if (!(o->flag & OBJ_MESHSET) || !o->meshset || (o->flag & (OBJ_SKIN | OBJ_HIDE))) continue;
    _PS2_BBOX b;
    BBoxTransform(&b, o->lw_mtx, &o->bbox);
    for (int k = 0; k < 3; ++k) {
      gRealBBox.min[k] = std::min(gRealBBox.min[k], b.min[k]);
      gRealBBox.max[k] = std::max(gRealBBox.max[k], b.max[k]);
    }
  }
  mdl->bbox_real = gRealBBox;
}

void DrawModel(_PS2_MODEL* mdl) {
  if (!DrawModelStart(mdl, 1)) return;
  ResetMorph(mdl);
  if (mdl->flag & (MDL_MORPH_CHANGED | MDL_DAMAGE)) CalcMorphWeight(mdl);
  if (!(mdl->flag & MDL_MTX_DONE)) build_matrices(mdl);
  draw_objects(mdl);
  mdl->flag &= ~(MDL_MTX_DONE | MDL_MORPH_CHANGED);
  DrawOption &= ~DOPT_PER_MODEL;
  PopMatrix();
}
