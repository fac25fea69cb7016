// Drawing a model again from the display lists of its last drawing: under
// another matrix into a list of the caller's (reflections), and as a shadow
// silhouette or-ed into the picture's red channel.
#include <algorithm>
#include "engine/mainloop.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_draw.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"

namespace {
constexpr s32 kPacketRoom = 1024;

// The display lists stored by a DrawModel of this very frame; older ones
// may lie in a packet half that has been reused since.
bool drawn_this_frame(const _PS2_MODEL* mdl) {
  return !(mdl->flag & MDL_NOT_DRAWN) && mdl->draw_frame == FrameCount2;
}

// Position (and normal) matrix of an object under the current matrix, into plist.
void object_matrix(_PRIM_LIST* plist, const _PS2_OBJ& o, bool normals, GXCullMode cull) {
  PushMatrix();
  if (!(o.flag & OBJ_SKIN)) MulCurMatrix(o.lw_mtx);
  MulCurMatrixR(WorldViewMatrix);
  BeginDisplayList2();
  GXLoadPosMtxImm(GetCurMatrixPtr(), GX_PNMTX0);
  if (normals) {
    InvXposeCurMatirx();
    GXLoadNrmMtxImm(GetCurMatrixPtr(), GX_PNMTX0);
    GXSetNumChans(1);
    GXSetZCompLoc(0);
    GXSetCullMode(cull);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
  }
  EndDisplayList2(plist, gDrawModelZ);
  PopMatrix();
}

template <class F>
void each_mesh(const _PS2_OBJ& o, F&& f) {
  const u8* p = reinterpret_cast<const u8*>(o.meshset.get() + 1);
  for (u32 j = 0; j < o.meshset->nmesh; ++j) {
    const auto* mesh = reinterpret_cast<const _PS2_MESH*>(p);
    f(*mesh, o.dma_data[j]);
    p += mesh->mesh_size;
  }
}

bool drawable(const _PS2_OBJ& o) { return (o.flag & OBJ_MESHSET) && o.meshset && o.dma_data && !(o.flag & OBJ_HIDE); }

// The shadow's start and end packets: register 0 red or-ed into the picture.
void shadow_packet(u8 red, f32 z_scale) {
  BeginDisplayList2();
  GXSetNumChans(1);
  GXSetNumTexGens(0);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
  GXSetTevColor(GX_TEVREG0, GXColor{red, 0, 0, 255});
  GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
  GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0);
  GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_OR);
  GXSetZScaleOffset(z_scale, 0.0f);
  GXSetCullMode(GX_CULL_NONE);
  GXSetZMode(1, GX_LEQUAL, 0);
  GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
  GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
  EndDisplayList2(FloorTransPrim, gDrawModelZ);
}
}  // namespace

s32 DrawModelAgain(_PS2_MODEL* mdl, _PRIM_LIST* plist, const Mtx44 m) {
  if (!drawn_this_frame(mdl)) return 0;
  gDrawModelZ = 0;
  _PRIM_LIST* const normal = NormalPrim;
  NormalPrim = plist;
  PushMatrix();
  SetCurMatrix(m);
  CurDrawModel = mdl;
  CurMaterial = mdl->mtl[FrameIndex & 1];
  SendLightParam2();
  for (u32 i = 0; i < mdl->nobj; ++i) {
    const _PS2_OBJ& o = mdl->root_obj[i];
    if (!drawable(o)) continue;
    if (GetWorkPktLeft() < kPacketRoom) break;
    object_matrix(plist, o, true, GX_CULL_FRONT);
    each_mesh(o, [&](const _PS2_MESH& mesh, const _PS2_DMA& dl) {
      if (GetWorkPktLeft() < kPacketRoom) return;
      send_mtl(plist, CurMaterial + mesh.mtl_id);
      AddPrim(plist, dl.addr, dl.size, gDrawModelZ);
    });
  }
  PopMatrix();
  NormalPrim = normal;
  return 1;
}

s32 DrawShadowModel(_PS2_MODEL* mdl, const Mtx44 m, s32 alpha) {
  if (!drawn_this_frame(mdl)) return 0;
  PushMatrix();
  SetCurMatrix(m);
  f32 p[3], v[3];
  ApplyCurMatrix(p, mdl->pos);
  s32 a = std::min(2 * alpha, 255);
  if (g_gxfog.type != 0) {
    ApplyMatrix(v, WorldViewMatrix, p);
    const f32 d = -v[2], span = g_gxfog.endz - g_gxfog.startz;
    // A fog that ends where it starts has no span to divide by: a step at
    // its start. One that ends before it fades the other way.
    const f32 t = span != 0.0f ? std::clamp((d - g_gxfog.startz) / span, 0.0f, 1.0f) : (d < g_gxfog.startz ? 0.0f : 1.0f);
    a = f2i_sat(f32(a) * (1.0f - t));
  }
  if (a != 0 && GetWorkPktLeft() >= 2 * kPacketRoom) {
    shadow_packet(u8(std::clamp(a, 0, 255)), 0.9999f);
    // A mesh's list parses only under its material's vertex description: a
    // vertex-coloured mesh read without its colours would derail the rest of
    // the frame's stream. The start packet's description has no colour.
    bool colour = false;
    const _PS2_MATERIAL* mtl = mdl->mtl[FrameIndex & 1];
    for (u32 i = 0; i < mdl->nobj; ++i) {
      const _PS2_OBJ& o = mdl->root_obj[i];
      if (!drawable(o)) continue;
      if (GetWorkPktLeft() < 2 * kPacketRoom) break;  // the end packet keeps its room
      object_matrix(FloorTransPrim, o, false, GX_CULL_NONE);
      each_mesh(o, [&](const _PS2_MESH& mesh, const _PS2_DMA& dl) {
        if (GetWorkPktLeft() < 2 * kPacketRoom) return;
        const _PS2_MATERIAL* mt = mtl + mesh.mtl_id;
        if (bool(mt->flag & MTL_VTX_COLOR) != colour) {
          BeginDisplayList2();
          mtl_vtx_desc(mt);
          EndDisplayList2(FloorTransPrim, gDrawModelZ);
          colour = !colour;
        }
        AddPrim(FloorTransPrim, dl.addr, dl.size, gDrawModelZ);
      });
    }
    shadow_packet(0, 1.0f);
  }
  PopMatrix();
  return 1;
}
