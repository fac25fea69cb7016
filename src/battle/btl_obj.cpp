// The battle objects' two per-frame hooks, run by the game update and the
// game draw while a battle is set up, and the reset of an object's drawing
// state.
#include "battle/btl_if.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "engine/vq_gs_mdl.h"
#include "game/game_env.h"
#include "game/u_etc.h"

namespace {
constexpr s32 kNodeB = 1;  // obj_id entry of "Frame_b"

bool in_play(const _BATTLE_OBJECT& w) { return w.stat & 0x1; }

// Every object of the grid, tiers 0-2, rows F, C, B.
template <class F>
void each_grid(F f) {
  for (_BATTLE_OBJECT_ROW& r : battle_obj_tbl.tbl) {
    for (_BATTLE_OBJECT& w : r.F) f(w);
    for (_BATTLE_OBJECT& w : r.C) f(w);
    for (_BATTLE_OBJECT& w : r.B) f(w);
  }
}

// What battle_obj_draw draws: a model with obj_stat DRAWN before the result
// fade, not fully faded out.
bool seen(const _BATTLE_OBJECT& w) {
  return !(GameFlag & GAME_FLAG_RESULT_FADE) && w.mdl && (w.obj_stat & btl_obj_stat::DRAWN) && w.color[3] > 0.0f;
}

// The nodes' world positions (the position for a missing node), never
// below the floor.
void node_positions(_BATTLE_OBJECT& w) {
  static const f32 zero[3] = {0.0f, 0.0f, 0.0f};
  for (s32 k = 0; k < 4; ++k) {
    f32* p = w.obj_pos[k];
    const s32 id = w.obj_id[k];
    if (id >= 0 && id < w.mdl->nobj) {
      u_CalcLwApply(w.mdl, id, p, zero);
    } else {
      for (s32 a = 0; a < 3; ++a) p[a] = w.pos[a];
    }
    if (p[1] > 0.0f) p[1] = 0.0f;
    p[3] = 1.0f;
  }
}

void draw_combatant(_BATTLE_OBJECT& w) {
  battle_obj_draw(&w);
  if (w.tgt_pos[3] == 0.0f) get_tgt_pos(&w, w.tgt_pos, 1);
  if (seen(w)) node_positions(w);
}
}  // namespace

void btl_obj_ctrl_update() {
  if (!MainFuncInitFlag || !bsys.init) return;
  battle_pc_energy_update();
  for (s32 i = 0; i < BTL_PC_MAX; ++i)
    if (GameEnv.party_id[i] && in_play(battle_obj_tbl.pc[i])) btl_obj_motion_update(&battle_obj_tbl.pc[i]);
  each_grid([](_BATTLE_OBJECT& w) {
    if (in_play(w)) btl_obj_motion_update(&w);
  });
  for (_BATTLE_OBJECT& w : battle_obj_tbl.S)
    if (in_play(w)) btl_obj_motion_update(&w);
  if (in_play(battle_obj_tbl.aura)) btl_obj_motion_update(&battle_obj_tbl.aura);
}

void btl_obj_draw_update() {
  if (!MainFuncInitFlag || !bsys.init) return;
  for (s32 i = 0; i < BTL_PC_MAX; ++i)
    if (GameEnv.party_id[i] && in_play(battle_obj_tbl.pc[i])) draw_combatant(battle_obj_tbl.pc[i]);
  each_grid([](_BATTLE_OBJECT& w) {
    if (in_play(w)) draw_combatant(w);
  });
  for (_BATTLE_OBJECT& w : battle_obj_tbl.S)
    if (in_play(w)) battle_obj_draw(&w);
  _BATTLE_OBJECT& a = battle_obj_tbl.aura;
  if (!in_play(a)) return;
  battle_obj_draw(&a);
  if (a.mdl && a.obj_id[kNodeB] >= 0 && a.obj_id[kNodeB] < a.mdl->nobj) {
    static const f32 zero[3] = {0.0f, 0.0f, 0.0f};
    u_CalcLwApply(a.mdl, a.obj_id[kNodeB], a.tgt_pos, zero);
    a.tgt_pos[3] = 1.0f;
  }
  if (seen(a)) node_positions(a);
}

void btl_obj_clear(_BATTLE_OBJECT* w, s32 stat) {
  w->mdl = nullptr;
  w->mot = nullptr;
  w->mol = nullptr;
  w->model_id = 0;
  w->stat = stat | 0x1;
  w->drawfunc = nullptr;
  for (s32 k = 0; k < 4; ++k) {
    w->rot[k] = 0;
    w->pos_tmp[k] = w->pos[k] = w->draw_shift[k] = w->fill_col[k] = 0.0f;
    w->scale_tmp[k] = w->scale[k] = w->color[k] = w->light_scale[k] = 1.0f;
  }
  w->motnum = 0;
  w->motlnk.p = w->motlnk.p_m = nullptr;
  w->motlnk.t = 0.0f;
  w->motlnk.spd = BTL_LINK_SPD;
  w->f = 0.0f;
  w->dance_f = 0.0f;
  w->fspd = 1.0f;
  w->bh = nullptr;
  w->tp = nullptr;
  w->tp_data = nullptr;
  w->bw = nullptr;
  w->shadow_col = 0x40;
  w->outline_col = 0x1c1414ffu;
  w->obj_stat = btl_obj_stat::DEFAULT;
}
