// The battle's set-up and tear-down: battle_start builds the combatants and
// the battle task, battle_start_event runs the surprise phase, battle_end
// and battle_scp_pop_data take it down, battle_free drops a battle scene.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_bonbon_parts.h"
#include "battle/bhit.h"
#include "battle/btl_encount.h"
#include "battle/btl_if.h"
#include "battle/btl_npc.h"
#include "battle/btl_pc.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "battle/btl_hud.h"

namespace {
constexpr s32 kTaskStack = 0x4000;
constexpr s32 kDefaultTimer = 3600;
constexpr s32 kAllyChara = 4;
constexpr s32 kAlwaysFullChara = 13;
constexpr u32 kBattlePadBit = 0x2;

// Two game_rand results are joined, the first shifted up by 15 bits, and the mask drops the sign
// bit. The result is never negative, so `rand30() % 1000` stays within 0..999.
s32 rand30() { return s32((u32(game_rand()) << 15 | u32(game_rand())) & 0x7fffffff); }

template <class F>
void each_enemy_slot(F f) {
  // The visiting order matters: battle_start targets the first slot whose enemy enters, so lower
  // tiers and then lower rows win, and the y = 3 slots come last.
  for (s32 y = 0; y < BTL_TIERS; ++y)
    for (s32 z = 0; z < 3; ++z)
      for (s32 x = 0; x < BTL_ROW_LEN[z]; ++x) f(battle_obj_at(x, y, z), x, y, z);
  for (s32 x = 0; x < BTL_S_MAX; ++x) f(battle_obj_at(x, 3, 0), x, 3, 0);
}

// Tier 3 reads S and SG by x and ignores z; other tiers use z to pick the F, C or B row. The group
// is written even when the id is 0, an empty slot.
s32 entry_id(const _BTL_ENTRY* e, s32 x, s32 y, s32 z, s32* group) {
  if (y == 3) {
    *group = e->SG[x];
    return e->S[x];
  }
  const _BTL_ENTRY_ROW& r = e->tbl[y];
  *group = z == 0 ? r.FG[x] : z == 1 ? r.CG[x] : r.BG[x];
  return z == 0 ? r.F[x] : z == 1 ? r.C[x] : r.B[x];
}

// The memset also wipes the ring links and the bw pointer, so both are set up again after it,
// never before.
void clear_object(_BATTLE_OBJECT* o) {
  std::memset(o, 0, sizeof *o);
  btl_obj_ring_init(o);
  o->bw = &o->_bw;
}

s32 clamp_to(s32 v, s32 max) { return v < 0 ? 0 : v > max ? max : v; }

// Needs bsys already zeroed and ACTION_ENERGY_MAX set. A slot without parameters is left
// untouched.
void enter_party_member(s32 i, bool all_down) {
  _PC_PARAM_WORK* pc = GameEnv2.party_pc[i].get();
  _BTL_CHARA_STATE& st = bsys.pc_stat[i];
  if (!pc) return;
  pc->btl_up = &bsys.pc_stat_up[i];
  pc->btl_stat = &st;
  st.param = pc;
  st.hp_max = pc->now.hp_max;
  st.fp_max = pc->now.force_max;
  st.energy_add = pc->now.speed;
  // A save may hold values outside 0..max: they enter within them.
  st.hp = pc->save ? clamp_to(pc->save->hp, st.hp_max) : 0;
  st.fp = pc->save ? clamp_to(pc->save->fp, st.fp_max) : 0;
  // Members start with full energy; battle_start_event lowers it again when the enemies surprise
  // the party.
  st.energy = ACTION_ENERGY_MAX;
  st.active_frame = i;
  st.party_id = i;
  const s32 chara = GameEnv.party_id[i];
  // If every saved hp is 0 nobody could stand, so the whole party enters full. Otherwise only
  // character 13 does, whatever its save says.
  if (all_down || chara == kAlwaysFullChara) {
    st.hp = st.hp_max;
    st.fp = st.fp_max;
  }
  st.gauge_id = n_InitGaugeUser(chara, &st);
  n_SetGaugeCmd(st.gauge_id, 2);
  st.obj = battle_pc_entry(pc_param_model(pc), i);
  const s32 head = pc->chara_tag ? s32(pc->chara_tag->id) : 0;
  TsFunc body = pc_task_ctrl;
  if (head == kAllyChara) {
    st.ctrl |= btl_ctrl::NPC;
    body = npc_task_ctrl;
  } else if (st.obj) {
    bsys.bonwork[i] = st.bonwork = bonbon_change(st.obj->mdl, head, &st);
  } else {
    // A member whose pack could not be entered sits the battle out, down.
    gh_dev_line("battle_start: party slot %d has no battle object: it sits out", i);
    st.ctrl |= btl_ctrl::LIES_DOWN | btl_ctrl::DEAD;
    st.hp = 0;
    return;
  }
  // If the task cannot be created, pc_tp[i] stays null from the zeroed bsys, which battle_end
  // checks before freeing the work.
  if (_TsSys* t = _TsCreate(&TsCtrlGrp2, body, kTaskStack)) {
    auto* w = static_cast<_PC_TASK_WORK*>(_vq_malloc(sizeof(_PC_TASK_WORK)));
    if (w) *w = {i, st.obj};
    t->work = w;
    t->draw_func = body == pc_task_ctrl ? pc_task_draw : npc_task_draw;
    t->done_func = body == pc_task_ctrl ? pc_task_done : npc_task_done;
    bsys.pc_tp[i] = t;
  }
  // Set after the task is made: a member entering with 0 hp still has its object and task, unlike
  // one that sits out.
  if (st.hp == 0) st.ctrl |= btl_ctrl::LIES_DOWN | btl_ctrl::DEAD;
  gh_trace("battle entry pc %d chara %d hp %d/%d fp %d/%d", i, chara, st.hp, st.hp_max, st.fp, st.fp_max);
}
}  // namespace

void battle_start(_BTL_ENTRY* entry, ENEMY_ENCOUNTER_SHEET_TAG* row) {
  // Must come before the members enter, since each takes its starting energy from this value.
  ACTION_ENERGY_MAX = 1000;
  n_Init_Gauge();
  CnData[0].flag |= kBattlePadBit;
  // Zeroing leaves the task and object pointers null, and battle_end relies on that for slots that
  // were never filled.
  std::memset(&bsys, 0, sizeof bsys);
  std::memset(&bsys.result, 0, sizeof bsys.result);
  btl_obj_ring_reset();
  // Levels are noted before the fight; slots without a member or a save keep 0.
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    _PC_PARAM_WORK* pc = GameEnv.party_id[i] ? GameEnv2.party_pc[i].get() : nullptr;
    if (pc && pc->save) bsys.result.lv_old[i] = pc->save->lv;
  }
  // Tells battle_end that there is a battle to take down.
  bsys.init = 1;
  bsys.tgt_x = bsys.tgt_y = bsys.tgt_z = -1;
  bsys.cur_x = bsys.cur_y = bsys.cur_z = -1;
  bsys.cam = battle_cam.cam;
  bsys.tp = _TsCreate(&TsCtrlGrp1, battle_sys_ctrl, kTaskStack);
  // Worked out over the whole party before anyone enters, because enter_party_member needs the
  // answer for each slot.
  bool all_down = true;
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    _PC_PARAM_WORK* pc = GameEnv.party_id[i] ? GameEnv2.party_pc[i].get() : nullptr;
    if (pc && pc->save && pc->save->hp != 0) all_down = false;
  }
  // The row's timer is multiplied by 30, so 90 gives 2700 and StartBattleTimer receives 90 again.
  // A missing row or a timer of 0 gives 3600, passed on as 120.
  GameEnv.energy_timer = row && row->timer ? s32(row->timer) * 30 : kDefaultTimer;
  StartBattleTimer(GameEnv.energy_timer / 30, GameEnv.energy_timer / 30);
  for (s32 i = 0; i < BTL_PC_MAX; ++i)
    if (GameEnv.party_id[i]) enter_party_member(i, all_down);
  bool first = true;
  // Empty slots are cleared too, since battle_end tests the stat bit of each one. A slot whose
  // enemy fails to enter does not become the target.
  each_enemy_slot([&](_BATTLE_OBJECT* o, s32 x, s32 y, s32 z) {
    clear_object(o);
    s32 group = 0;
    const s32 id = entry_id(entry, x, y, z, &group);
    if (id && battle_ene_entry(o, id, x, y, z, group) && first) {
      bsys.tgt_x = x, bsys.tgt_y = y, bsys.tgt_z = z;
      first = false;
    }
  });
  // The aura has its own object outside the grid, so it is cleared separately and is never picked
  // as the first target here.
  clear_object(&battle_obj_tbl.aura);
  if (entry->aura && battle_ene_entry(&battle_obj_tbl.aura, entry->aura, 0, 0, 0, entry->auraG)) {
    battle_aura_entry(&battle_obj_tbl.aura);
    battle_obj_tbl.aura._bw.stat |= btl_stat::ENEMY | btl_stat::AURA;
  }
  gh_trace("battle start timer %d enemies %d", GameEnv.energy_timer, battle_check_enemy_alive(0));
}

// Can wait over many frames when there is a surprise, so it has to run inside a task.
void battle_start_event(_BTL_ENTRY* entry) {
  s32 t = 0;
  // The highest type whose roll succeeds wins. With type 1 at 1000 and type 3 at 200, type 1
  // passes since a roll is at most 999, and a roll below 200 raises it to 3.
  for (s32 g = 0; g < BTL_GROUP_MAX; ++g)
    if (entry->first_attack_type[g] && entry->first_attack_type[g] > t &&
        entry->first_attack_par[g] > rand30() % 1000)
      t = entry->first_attack_type[g];
  entry->first_attack = t;
  // Walks the ring of battle objects and skips the dead. The next link is read after f returns, so
  // f must not unlink the object.
  auto each_enemy = [](auto f) {
    for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next)
      if (o->bw && (o->bw->stat & btl_stat::ENEMY) && !(o->bw->ctrl & btl_ctrl::DEAD)) f(o->bw);
  };
  if (t) {
    // Indexed by type - 1, so a type must lie in 1..3. Of 1000 energy, type 1 leaves a member
    // about 500..800 and type 3 about 0..800.
    static constexpr f32 kLo[3] = {0.5f, 0.3f, 0.0f};
    bsys.first_attack = t;
    for (s32 i = 0; i < BTL_PC_MAX; ++i)
      if (GameEnv.party_id[i]) bsys.pc_stat[i].energy = s32(f32(ACTION_ENERGY_MAX) * float_rand2(kLo[t - 1], 0.8f));
    each_enemy([](_BTL_CHARA_STATE* bw) {
      // Takes 0..89 times energy_add off a full gauge: an enemy with energy_add 5 starts at
      // 555..1000.
      bw->energy = ACTION_ENERGY_MAX - bw->energy_add * (rand30() % 90);
      bw->stat |= btl_stat::FIRST_HELD;
    });
    gh_trace("battle surprise %d", t);
    // Only enemies whose energy can rise are waited for: the aura, an enemy
    // of speed 0 or one held by a stopping state would never begin.
    for (;;) {
      // Judged afresh after each wait, so an enemy that dies or is stopped meanwhile no longer
      // holds up the start.
      bool waiting = false;
      each_enemy([&](_BTL_CHARA_STATE* bw) {
        const bool can_rise = bw->energy_add > 0 && !(bw->stat & (btl_stat::AURA | btl_stat::STOPPED | btl_stat::ABSENT)) &&
                              !(bw->ctrl & btl_ctrl::NO_ENERGY) && bw->hp != 0;
        if (can_rise && !(bw->stat & btl_stat::FIRST_BEGUN)) waiting = true;
      });
      if (!waiting) break;
      TsWait(1);
    }
    bsys.first_attack = 0;
    each_enemy([](_BTL_CHARA_STATE* bw) {
      bw->stat &= ~(btl_stat::FIRST_HELD | btl_stat::FIRST_BEGUN);
      // Once the surprise is over the living enemies are rolled again, to 0..499 of 1000.
      bw->energy = rand30() % (ACTION_ENERGY_MAX / 2);
    });
  } else if (GameFlag & GAME_FLAG_SCRIPT_BATTLE3) {
    // Clearing the flag uses it up, so the next battle does not inherit it.
    GameFlag &= ~GAME_FLAG_SCRIPT_BATTLE3;
    // The subtraction is done in 64 bits so that it cannot overflow before the clamp.
    each_enemy([](_BTL_CHARA_STATE* bw) { bw->energy = btl_energy_clamp(s64(bw->energy) - ACTION_ENERGY_MAX); });
  }
}

// May be called again after the battle is down: the part under bsys.init runs once per
// battle_start, the rest on every call.
void battle_end(s32) {
  n_Dest_Gauge();
  EndBattleTimer();
  CnData[0].flag &= ~kBattlePadBit;
  for (s32 g = 0; g < 3; ++g) n_SetGaugeCmd(g, 1);
  if (bsys.init) {
    bsys.init = 0;
    bon_item_eff_all_end();
    if (bsys.tp) TsDoneOne(bsys.tp);
    bsys.tp = nullptr;
    for (s32 i = 0; i < BTL_PC_MAX; ++i) {
      if (!GameEnv.party_id[i]) continue;
      _BTL_CHARA_STATE& st = bsys.pc_stat[i];
      if (auto* pc = static_cast<_PC_PARAM_WORK*>(st.param)) {
        // Both pointers lead into bsys, which the next battle_start zeroes, so the parameters must
        // not keep them.
        pc->btl_up = nullptr;
        pc->btl_stat = nullptr;
        pc_param_update(GameEnv.party_id[i]);
        // A member that sat out (no battle object) took no part: its save
        // stays as it was.
        if (pc->save && st.obj) {
          // A member who ended at 0 hp is saved with 1; fp is saved as it stands.
          pc->save->hp = st.hp > 1 ? st.hp : 1;
          pc->save->fp = st.fp;
        }
      }
      if (bsys.pc_tp[i]) {
        if (void* w = bsys.pc_tp[i]->work) _vq_free(w);
        bsys.pc_tp[i]->work = nullptr;
        TsDoneOne(bsys.pc_tp[i]);
        bsys.pc_tp[i] = nullptr;
      }
      if (st.obj && (st.obj->stat & 0x1)) battle_pc_release(st.obj);
    }
    each_enemy_slot([](_BATTLE_OBJECT* o, s32, s32, s32) {
      if (o->stat & 0x1) battle_ene_release(o, 0);
    });
    if (battle_obj_tbl.aura.stat & 0x1) battle_ene_release(&battle_obj_tbl.aura, 0);
  }
  if (TsCtrlBtlEff_Dest) TsGrpDone(&TsCtrlBtlEff_Dest->child);
}

// Does nothing without a remembered field. battle_scp_pop_data must call it before it clears
// currenct_fld_tmp.
void battle_field_restore() {
  if (!currenct_fld_tmp) return;
  CurrentFld = currenct_fld_tmp;
  currenct_fld_tmp->ctrl = currenct_fld_tmp_ctrl;
  currenct_fld_tmp->draw = currenct_fld_tmp_draw;
  atb_init_set(static_cast<_ATB_HD*>(currenct_fld_tmp->atb));
}

// Waits at least one frame, so it needs a task. With wait 0 it also stays until the delayed frees
// have drained and then allows prefetching again; any other value leaves both to the caller.
void battle_scp_pop_data(s32, s32 wait) {
  battle_end(0);
  TsWait(1);
  if (bmap_unique) {
    gh_trace("MAP解放");
    // The remembered field is spared, because battle_field_restore is about to make it current
    // again.
    if (CurrentFld && CurrentFld != currenct_fld_tmp) map_fld_free(CurrentFld, 0);
    NextFld = nullptr;
  } else {
    gh_trace("MAP解放なし");
    NextFld = CurrentFld;
  }
  obj_data_all_release(OBJ_DATA_TEMP);
  battle_field_restore();
  currenct_fld_tmp = nullptr;
  if (wait == 0) {
    while (s32 n = vq_get_delay_free_count()) {
      gh_trace("wait delay free btl: %d", n);
      TsWait(1);
    }
    GameFlag &= ~GAME_FLAG_NO_PREFETCH;
  }
}

// Unlike battle_scp_pop_data this never waits and does not restore the field.
void battle_free() {
  effect_all_free();
  DrawShadowReset();
  battle_end(0);
  Player2 = Player1 = nullptr;
  bhit_all_delete();
  obj_all_release();
  // Goes through the addresses of the pointers so that each is nulled after its free, and a second
  // call skips it.
  for (void** m : {&maze_work, &maze_work2})
    if (*m) {
      _vq_free(*m);
      *m = nullptr;
    }
  obj_data_all_release(OBJ_DATA_SCENE_CHANGE_MASK);
}
