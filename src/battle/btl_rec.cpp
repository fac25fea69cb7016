// The battle records' storage and the ring of battle objects in play.
#include "battle/btl.h"

_BTL_SYS bsys;
_BATTLE_OBJECT_TBL battle_obj_tbl;
_BATTLE_OBJECT btl_obj_root = {&btl_obj_root, &btl_obj_root};
_BTL_ENTRY def_btl_entry;
s32 ACTION_ENERGY_MAX = 1000;
_BATTLE_OBJECT* btl_obj_enum[BTL_ENE_ENUM_MAX];
s32 btl_obj_enum_c;
_BTL_CHARA_STATE* pc_stat_enum[BTL_PC_MAX];
s32 pc_stat_enum_c;

void btl_obj_ring_init(_BATTLE_OBJECT* o) { o->prev = o->next = o; }

void btl_obj_ring_add(_BATTLE_OBJECT* o) {
  _BATTLE_OBJECT* tail = btl_obj_root.prev;
  o->prev = tail;
  o->next = &btl_obj_root;
  tail->next = o;
  btl_obj_root.prev = o;
}

void btl_obj_ring_del(_BATTLE_OBJECT* o) {
  if (!o->prev || !o->next) return btl_obj_ring_init(o);
  o->prev->next = o->next;
  o->next->prev = o->prev;
  btl_obj_ring_init(o);
}

void btl_obj_ring_reset() { btl_obj_ring_init(&btl_obj_root); }
