// Combatants entered straight into the battle records, without a running
// battle, sheet rows or models: an enemy in play on its slot in the ring,
// and the party's combatant records, with battle values of their own, and
// an action work of theirs. For pages and rules that read the records and
// the target lists, and for the damage calculation.
#pragma once
#include <cstring>
#include <initializer_list>
#include <utility>
#include "battle/btl_entry.h"
#include "battle/btl_hud.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"

namespace btl_fixture {
// Fresh records: no battle, the ring empty.
inline void reset() { btl_test_reset(); }

// The enemy on slot (x, y, z) in play at the ring's tail: the object
// cleared as an entry clears it, its combatant on the enemy side, placed
// at the slot's position.
inline _BATTLE_OBJECT* enemy(s32 x, s32 y, s32 z) {
  _BATTLE_OBJECT* o = battle_obj_at(x, y, z);
  btl_obj_ring_init(o);
  btl_obj_ring_add(o);
  btl_obj_clear(o, 0);
  o->bw = &o->_bw;
  o->_bw = {};
  o->_bw.stat = btl_stat::ENEMY;
  o->_bw.obj = o;
  o->_bw.param = &o->ene_param_work;
  o->_bw.hp = o->_bw.hp_max = 10;
  battle_pos_get(o->pos, x, y, z);
  std::memcpy(o->pos_tmp, o->pos, sizeof o->pos);
  o->x = x, o->y = y, o->z = z;
  return o;
}

// The party member of slot i (its combatant record, bsys.pc_stat[i]).
inline _BTL_CHARA_STATE& member(s32 i) { return bsys.pc_stat[i]; }

// The member of slot i with a parameter block of its own and no sheet:
// attack `attack` (its power), defence `defence` (its health), hp and fp
// full at their maximum.
inline _BTL_CHARA_STATE& member_with(s32 i, _PC_PARAM_WORK& pc, s32 attack, s32 defence, s32 hp, s32 fp = 0) {
  pc = {};
  pc.now.power = u16(attack);
  pc.now.health = u16(defence);
  pc.now.hp_max = u16(hp);
  pc.now.force_max = u16(fp);
  _BTL_CHARA_STATE& st = bsys.pc_stat[i];
  st = {};
  st.param = &pc;
  st.party_id = i;
  st.hp = st.hp_max = hp;
  st.fp = st.fp_max = fp;
  return st;
}

// The enemy of enemy() with battle values: hp full, its current defence,
// attack and stagger defence (no sheet row: nothing drawn for them).
inline _BATTLE_OBJECT* enemy_with(s32 x, s32 hp, s32 defense, s32 attack = 0, s32 stiff_def = 0) {
  _BATTLE_OBJECT* o = enemy(x, 0, 0);
  o->_bw.hp = o->_bw.hp_max = hp;
  _ENE_PARAM& now = o->ene_param_work.now;
  now.defense = defense, now.attack = attack, now.stiff_def = stiff_def;
  return o;
}

// The action work of bw, zeroed as a caller zeroes it: its targets, no
// charge (gauge -1), a full hit.
inline _BTL_TGT_WORK& action(_BTL_CHARA_STATE& bw, std::initializer_list<_BTL_CHARA_STATE*> targets) {
  _BTL_TGT_WORK& w = bw.t;
  std::memset(&w, 0, sizeof w);
  w.bw = &bw;
  for (_BTL_CHARA_STATE* t : targets) w.tgt[w.tgt_c++] = t;
  w.gauge = -1.0f;
  w.hit_per = 1.0f;
  return w;
}

// Battle gauges bound as a battle's set-up binds them: a fresh gauge work,
// then one gauge per (character id, state) in order. none() drops them.
inline void gauges(std::initializer_list<std::pair<s32, _BTL_CHARA_STATE*>> members) {
  n_Dest_Gauge();
  n_Init_Gauge();
  for (auto [id, st] : members) n_InitGaugeUser(id, st);
}
inline void no_gauges() { n_Dest_Gauge(); }

// Character id in party slot i, at level 1 with no experience, standing,
// its record as the battle's combatant; its level at the battle's start
// noted in the result. Needs the character sheet loaded.
inline _PC_PARAM_WORK* party_member(s32 i, s32 id) {
  GameEnv.party_id[i] = id;
  _PC_PARAM_WORK* pc = pc_param_find(id);
  if (!pc || !pc->save) return nullptr;
  pc->save->exp = pc->save->exp2 = 0;
  pc_lvup_calc(0, id, 1);
  bsys.pc_stat[i] = {};
  bsys.pc_stat[i].param = pc;
  bsys.pc_stat[i].hp = bsys.pc_stat[i].hp_max = 10;
  bsys.result.lv_old[i] = pc->save->lv;
  return pc;
}

// Works of defeated enemies, filled from their sheet rows as an entry fills
// them (or from a row the test made) and recorded as the death action does.
inline _ENE_PARAM_WORK defeated_works[BTL_RESULT_MAX + 8];
inline _ENE_PARAM_WORK* defeated(s32 k, ENEMY_PARAM_SHEET_TAG* row, s32 stat = btl_stat::ENEMY) {
  _ENE_PARAM_WORK* w = &defeated_works[k];
  *w = {};
  w->tag = row;
  enemy_param_init(w, 0);
  enemy_param_update(w, 0);
  battle_result_ene_add(w, stat);
  return w;
}
inline _ENE_PARAM_WORK* defeated(s32 k, s32 id, s32 stat = btl_stat::ENEMY) {
  return defeated(k, find_ENEMY_PARAM_SHEET(id), stat);
}
}  // namespace btl_fixture
