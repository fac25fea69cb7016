// The battle records' storage and the ring of battle objects in play.
#include "battle/btl.h"
#include "battle/btl_entry_impl.h"
#include "battle/btl_sys.h"
#include "engine/vq_rand.h"

// Holds the battle's shared state and keeps the battle objects in a circular list around
// btl_obj_root, which links to itself when empty, so adding and removing need no special case.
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
  // An object already removed points at itself, so a second removal changes nothing; only a record
  // with null links takes this path.
  if (!o->prev || !o->next) return btl_obj_ring_init(o);
  o->prev->next = o->next;
  o->next->prev = o->prev;
  btl_obj_ring_init(o);
}

void btl_obj_ring_reset() { btl_obj_ring_init(&btl_obj_root); }

// Unknown rows and columns past a row's end give null; any z other than 0 or 1 picks B.
_BATTLE_OBJECT* battle_obj_at(s32 x, s32 y, s32 z) {
  if (y == 4) return &battle_obj_tbl.aura;
  if (y == 3) return x >= 0 && x < BTL_S_MAX ? &battle_obj_tbl.S[x] : nullptr;
  if (y < 0 || y > 2 || x < 0) return nullptr;
  _BATTLE_OBJECT_ROW& r = battle_obj_tbl.tbl[y];
  if (z == 0) return x < BTL_ROW_F ? &r.F[x] : nullptr;
  if (z == 1) return x < BTL_ROW_C ? &r.C[x] : nullptr;
  return x < BTL_ROW_B ? &r.B[x] : nullptr;
}

s32 btl_entry_impl::rand30() { return s32((u32(game_rand()) << 15 | u32(game_rand())) & 0x7fffffff); }
