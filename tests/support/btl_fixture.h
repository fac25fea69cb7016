// Combatants entered straight into the battle records, without a running
// battle, sheet rows or models: an enemy in play on its slot in the ring,
// and the party's combatant records. For pages and rules that read the
// records and the target lists.
#pragma once
#include <cstring>
#include <initializer_list>
#include <utility>
#include "battle/btl_hud.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "game/game_env.h"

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

// Battle gauges bound as a battle's set-up binds them: a fresh gauge work,
// then one gauge per (character id, state) in order. none() drops them.
inline void gauges(std::initializer_list<std::pair<s32, _BTL_CHARA_STATE*>> members) {
  n_Dest_Gauge();
  n_Init_Gauge();
  for (auto [id, st] : members) n_InitGaugeUser(id, st);
}
inline void no_gauges() { n_Dest_Gauge(); }
}  // namespace btl_fixture
