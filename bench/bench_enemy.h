// An enemy combatant in play for the battle benchmarks: its object on slot
// (x, y, z) added at the ring's tail, its record cleared on the enemy side
// with its own parameter block and `hp` (no maximum).
#pragma once
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"

inline _BATTLE_OBJECT* bench_enemy(s32 x, s32 y, s32 z, s32 hp) {
  _BATTLE_OBJECT* o = battle_obj_at(x, y, z);
  btl_obj_ring_init(o);
  btl_obj_ring_add(o);
  o->bw = &o->_bw;
  o->_bw = {};
  o->_bw.stat = btl_stat::ENEMY;
  o->_bw.obj = o;
  o->_bw.param = &o->ene_param_work;
  o->_bw.hp = hp;
  return o;
}
