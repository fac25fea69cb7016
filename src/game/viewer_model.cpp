// The debug viewer's model viewer: a model file shown in a field object,
// its motion played, looped or stepped by the developer switches.
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "engine/vq_fs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mot.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "game/viewer_browse.h"
#include "base/trace.h"

namespace {
constexpr u32 kPadA = DBG_PAD_A, kPadY = 0x800;
constexpr u32 kShowStat = OBJ_STAT_OUTLINE | OBJ_STAT_SHADOW | OBJ_STAT_FLOOR | OBJ_STAT_VISIBLE;
constexpr s32 kFrameX = 32, kFrameY = 448;

// The program's object while it still lives and shows the program's model
// (any load without `add`, or a viewer character's, may release it).
_OBJECT* live_object(const _VIEWER_PRG* p) {
  if (!p->obj) return nullptr;
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next)
    if (o == p->obj) return o->mdl == p->mdl ? o : nullptr;
  return nullptr;
}

// The object of id 0x7FFF at the player's place, or at the battle viewer's
// position (kept at its height), else on the floor below where it is.
void place(_OBJECT* obj) {
  if (Player1) {
    std::memcpy(obj->pos, Player1->pos, sizeof obj->pos);
    obj->rot[1] = Player1->rot[1];
  }
  f32 pos[4];
  if (viewer_battle_pos_get(pos)) {
    std::memcpy(obj->pos, pos, 3 * sizeof(f32));
    obj->rot[1] = viewer_angle_of(pos[3]);
    obj->stat &= ~OBJ_STAT_FLOOR;
    obj_update_height(obj);  // floor data once; the height stays the given one
    obj->pos[1] = pos[1];
  } else {
    obj_update_height(obj);
  }
}
}  // namespace

void gmo_change(s32 add) {
  SetDefaultLight();
  auto* p = reinterpret_cast<_VIEWER_PRG*>(EntryPrgList2(&gSystemGrp[kViewerPrgHead], viewer_prg_ctrl, nullptr,
                                                         viewer_prg_done, sizeof(_VIEWER_PRG)));
  if (!p) return;
  SetDrawPrgList(&gSystemGrp[kViewerPrgDrawHead], viewer_prg_draw, &p->cell);
  std::memcpy(p->fname, g_cur_gmo, sizeof p->fname);
  p->fname[sizeof p->fname - 1] = '\0';
  s32 size = 0;
  void* data = file_chk(p->fname) ? FsAlloc(p->fname, &size, 0) : nullptr;
  p->mdl = data ? InitModelData(data, u32(size)) : nullptr;
  if (!p->mdl) {
    debug_print_addf("model viewer: no model from %s", p->fname);
    if (data) _vq_free(data);
    DeletePrgList(&p->cell);
    return;
  }
  p->mot = p->mdl->motion;
  g_gmo = p->mdl;
  if (g_damge_model >= 0 && g_damge_model <= kViewerDamageMax) SetDamageModel(p->mdl, g_damge_model);
  g_damge_model_old = g_damge_model;
  if (!add) obj_id_release(kViewerObjId);
  _OBJECT* obj = obj_create(kViewerObjId);
  if (!obj) return;  // the program keeps the model and frees it at its end
  obj->mdl = p->mdl;
  obj->mot = p->mot;
  obj->fspd = 0.0f;
  obj->stat |= kShowStat;
  p->obj = obj;
  place(obj);
  gh_trace("model viewer: %s, %d frames", p->fname, p->mot ? s32(p->mot->end_frame) : 0);
}

void viewer_prg_ctrl(void* addr, _PRG_CELL*) {
  auto* p = static_cast<_VIEWER_PRG*>(addr);
  p->obj = live_object(p);
  if (p->mdl == g_gmo) viewer_damage_apply(p->mdl);
  if (!p->mot) return;
  const f32 end = p->mot->end_frame;
  // No pad input while a viewer menu is open or has just closed.
  const u32 rpt = gViewerFlag ? 0 : CnData[0].rpt, trg = gViewerFlag ? 0 : CnData[0].trg;
  if (!flag_bit(DSW_VIEWER_CHARA_CTRL)) {
    p->frame += 1.0f;
  } else if (rpt & kPadA) {
    p->frame += 1.0f;
  } else if (rpt & kPadY) {
    p->frame -= 1.0f;
    if (p->frame < 0.0f) p->frame = end;
  }
  if (p->frame > end) p->frame = flag_bit(DSW_MOTION_LOOP) && !(trg & kPadA) ? end : 0.0f;
  if (p->obj) p->obj->f = p->frame;
}

void viewer_prg_draw(void* addr, _PRG_CELL*) {
  const auto* p = static_cast<const _VIEWER_PRG*>(addr);
  if (!flag_bit(DSW_VIEWER_CHARA_DRAW)) return;
  dbg_printf(kFrameX, kFrameY, "%3d/%3d", s32(p->frame), p->mot ? s32(p->mot->end_frame) : 0);
}

void viewer_prg_done(void* addr) {
  auto* p = static_cast<_VIEWER_PRG*>(addr);
  if (!p->mdl) return;
  // An object still showing the model lets go of it first.
  if (_OBJECT* obj = live_object(p)) {
    obj->mdl = nullptr;
    obj->mot = obj->mot_m = nullptr;
  }
  if (g_gmo == p->mdl) g_gmo = nullptr;
  FreeModelData(p->mdl);
  p->mdl = nullptr;
  p->mot = nullptr;
  p->obj = nullptr;
}
