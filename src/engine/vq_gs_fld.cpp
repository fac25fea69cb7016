// Field model drawing: set-up with the shared unlit channel packet, the
// depth pre-pass of translucent field models, and the texture table taken
// from the field's image list.
#include "engine/vq_gs_fld.h"
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_draw.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_tex.h"

void* g_no_light_pkt;
u32 g_no_light_pkt_size;

namespace {
constexpr s32 MDL_LIT_ALWAYS = 0x200000;

// Colour channel 0 from the vertex colours without lighting, alpha from the
// registers, TEV colour register 2 cleared; recorded into NormalPrim.
void record_no_light_pkt() {
  // The recording will start here, so the address is taken before the list is begun.
  auto* at = static_cast<u8*>(GetWorkPkt());
  BeginDisplayList2();
  GXSetChanCtrl(GX_COLOR0, 0, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetChanCtrl(GX_ALPHA0, 0, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 0, 0});
  const u32 size = EndDisplayList2(NormalPrim, gDrawModelZ);
  // With no room the pointer stays null, and the next unlit model tries again.
  if (!size) return;
  g_no_light_pkt = at;
  g_no_light_pkt_size = size;
}

// Draws the objects that have a mesh set under the matrix current on entry, without building
// object matrices, and leaves that matrix current again.
void draw_field_objects(_PS2_MODEL* mdl) {
  Mtx44 cur;
  GetCurMatrix(cur);
  bool work_filled = false;
  for (u32 i = 0; i < mdl->nobj; ++i) {
    _PS2_OBJ* o = mdl->root_obj + i;
    if (!(o->flag & OBJ_MESHSET) || !o->meshset) continue;
    o->meshset->pk = 0;
    // A skinned object before this one left the unit matrix current.
    SetCurMatrix(cur);
    if (o->flag & OBJ_SKIN) {
      // Skinned meshes of a field model are skinned by the caller's matrix.
      if (!work_filled && mdl->nobj <= kWorkMtxMax)
        for (u32 k = 0; k < mdl->nobj; ++k) PSMTX44Copy(cur, g_work_mtx[k]);
      work_filled = true;
      // g_work_mtx already carries the caller's matrix; leaving it current too would apply it
      // twice.
      UnitCurMatrix();
    }
    if (!draw_object(mdl, o)) break;
  }
  SetCurMatrix(cur);
}
}  // namespace

void fld_DrawModelInit() {}
void InitToon() {}

// Unlike DrawModelStart it neither pushes a matrix nor places or tests the model: the caller's
// matrix serves as it is, and the caller's clip result is stored.
s32 fld_DrawModelStart(_PS2_MODEL* mdl, s32 clip) {
  if ((mdl->flag & MDL_HIDE) || GetWorkPktLeft() <= 0) return 0;
  ModelClip = u16(clip);
  g_scene_ambient = 0.2f;
  mdl->flag &= ~(MDL_NOT_DRAWN | s32(0x80000000u));
  DrawOption |= DOPT_INSIDE | DOPT_CULL_FRONT2;
  CurMaterial = mdl->mtl[FrameIndex & 1];
  const _PS2_OBJ* root = mdl->nobj ? mdl->root_obj : nullptr;
  if (root && (root->flag & OBJ_MESHSET) && root->meshset && (root->meshset->flag & MSET_PRELIT))
    DrawOption |= DOPT_UNLIT;
  // Comes after the prelit check to win over it, and also overrides an unlit option set by the
  // caller.
  if (mdl->flag & MDL_LIT_ALWAYS) DrawOption &= ~DOPT_UNLIT;
  if (Vu1Param.vc[3] != 1.0f) DrawOption |= DOPT_CONST_ALPHA;
  if (!(DrawOption & DOPT_UNLIT)) {
    SendLightParam2();
  } else {
    // Recording already puts the packet into NormalPrim, so only later unlit models add it there
    // again. TransPrim needs an entry of its own unless it is the same list.
    if (!g_no_light_pkt)
      record_no_light_pkt();
    else
      AddPrim(NormalPrim, g_no_light_pkt, g_no_light_pkt_size, gDrawModelZ);
    if (g_no_light_pkt && TransPrim != NormalPrim) AddPrim(TransPrim, g_no_light_pkt, g_no_light_pkt_size, gDrawModelZ);
  }
  CurDrawModel = mdl;
  return 1;
}

void fld_DrawModel(_PS2_MODEL* mdl, s32 clip, u32 z) {
  gDrawModelZ = z;
  // Whether the caller drew unlit: a prelit model's unlit drawing ends with it.
  const s32 caller_unlit = DrawOption & DOPT_UNLIT;
  if (fld_DrawModelStart(mdl, clip)) {
    mdl->draw_frame = FrameCount2;
    // The depth pass runs first at full alpha, so that the blended pass after it shows the model's
    // nearest surfaces and not those behind them.
    if (Vu1Param.vc[3] != 1.0f) {
      const s32 opt = DrawOption;
      const f32 alpha = Vu1Param.vc[3];
      Vu1Param.vc[3] = 1.0f;
      DrawOption = (DrawOption & ~DOPT_CONST_ALPHA) | DOPT_DEPTH_ONLY;
      draw_field_objects(mdl);
      DrawOption = opt;
      Vu1Param.vc[3] = alpha;
    }
    // Skipped when the depth pass ran out of packet room, since draw_object then marked the model
    // not drawn.
    if (!(mdl->flag & MDL_NOT_DRAWN)) draw_field_objects(mdl);
    mdl->flag &= ~(MDL_MTX_DONE | MDL_MORPH_CHANGED);
  }
  DrawOption = (DrawOption & ~(DOPT_PER_MODEL | DOPT_UNLIT)) | caller_unlit;
  gDrawModelZ = 0;
}

void fld_SetDrawModelAlpha(f32 a) { Vu1Param.vc[3] = a; }

void fld_CreateModelTexture(_PS2_MODEL* mdl) {
  if (mdl->tex_list) return;
  const auto* images = static_cast<const u32*>(mdl->texture);
  const s32 ntex = images ? mdl->ntex : 0;
  if (ntex > 0) {
    const u32 bytes = sizeof(_TEX_LIST) + u32(ntex + 1) * sizeof(_PSI_TEX);
    auto* list = static_cast<_TEX_LIST*>(_vq_mallocb(bytes));
    if (!list) {
      fs_dev_line("fld_CreateModelTexture: no room for %d textures", ntex);
    } else {
      // An image address of 0 leaves its record zeroed, so the indices still match tex_id.
      std::memset(list, 0, bytes);
      list->nsize = ntex;
      list->tsize = sizeof(_PSI_TEX);
      list->ref = 1;
      for (s32 i = 0; i < ntex; ++i)
        if (images[i]) PsiTexInit(vq_tex_list_get(list, i), from_addr32<void>(images[i]));
      mdl->tex_list = list;
    }
  }
  // Both material sets, when a clone keeps two.
  for (int k = 0; k < 2; ++k) {
    // mtl[1] is done first; when both pointers name the same set, a second round would only repeat
    // it.
    if (k == 1 && mdl->mtl[1] == mdl->mtl[0]) break;
    _PS2_MATERIAL* mtl = mdl->mtl[k ^ 1];
    if (!mtl) continue;
    for (u32 i = 0; i < mdl->nmtl; ++i) {
      _PS2_MATERIAL& m = mtl[i];
      _TEX_LIST* list = mdl->tex_list;
      if (m.tex_id >= 0 && list && m.tex_id < list->nsize) {
        _PSI_TEX* rec = vq_tex_list_get(list, m.tex_id);
        m.tex = rec;
        if (rec->flag & TEX_FLAG_TRANS) m.flag |= MTL_TRANS;
      } else {
        m.tex = nullptr;
      }
    }
  }
  // Comes last because it derives the translucency flags of the mesh sets and the model from the
  // materials' MTL_TRANS.
  chk_model_alpha(mdl);
}
