// The hit volumes of the forces that strike through volumes of their own
// (4 and 8 behind their bonbon, 5 under its weight, 22 on its wave): the
// creation rows with their attack rows and carrier nodes, the struck list
// the volumes fill, its two contact callbacks, and the scratch records a
// force's own bonbon flies on. See docs/forces.md.
#pragma once
#include "battle/bhit.h"
#include "battle/btl.h"
#include "engine/vq_gs_mdl.h"

struct _FORCE_WORK;
struct _BONBON_SHOT_ETC;

// The struck list of a force's volumes: the user record every attack
// volume carries, so the hit code reads it as one.
using _FORCE_HIT_LIST = _BONBON_HIT_USER;

// One creation row, the attack values a run copies from it, and the node
// that carries the volume (null: placed by its force).
struct ForceHitRow {
  s32 no;
  _BHIT_TEMPLATE tmpl;
  _BHIT_ATTACK at;
  const char* node;
};
extern const ForceHitRow force_hit_rows[4];
extern const _BHIT_TEMPLATE &bonbon_hit_tbl04, &bonbon_hit_tbl05, &bonbon_hit_tbl08, &bonbon_hit_tbl22;
// The row of template no (4, 5, 8, 22), or null.
const ForceHitRow* force_hit_row(s32 no);

// Contact callbacks: the struck combatant listed and, unless it wears the
// all-round defence, held and staggered (0x8003 for force 5, 0x3 for 22).
// An aura, a volume without a combatant or a full list adds nothing; both
// answer 0 (the volume is never spent).
s32 BHIT_DEF_CALL_BACK_F005(_BHIT_INFO* own, _BHIT_INFO* struck);
s32 BHIT_DEF_CALL_BACK_F022(_BHIT_INFO* own, _BHIT_INFO* struck);

// The list emptied, aimed at tgt.
void force_hit_list_init(_FORCE_HIT_LIST* l, _BATTLE_OBJECT* tgt);
// One volume (group id) of row hr on mdl that lists what it strikes into
// `list` through cb, for w's actor (its side: 2 for an enemy) with no hit
// level and no charge (written into `at`); recorded for the task's end.
// `at` and `list` are the caller's and must outlive the volume. Null when
// none could be made.
_BHIT_INFO* force_list_volume(_FORCE_WORK* w, const ForceHitRow* hr, _PS2_MODEL* mdl, u32 id, BhitCallback cb,
                              _BHIT_ATTACK* at, _FORCE_HIT_LIST* list);
// The struck list made t's target list (at most BTL_TGT_MAX; a longer list
// is cut with a development line); answers the count.
s32 force_hit_list_targets(_BTL_TGT_WORK* t, const _FORCE_HIT_LIST* l);

// The first made volume of group id on mdl (local id 1), or null.
_BHIT_INFO* force_hit_find(u32 id, _PS2_MODEL* mdl);
// Each volume of group id on mdl placed at its share of the way from a to
// b: the n-th made (local id n) at (n - 1) / count.
void force_hit_spread(u32 id, _PS2_MODEL* mdl, const f32 a[4], const f32 b[4]);

// A cleared battle object and model for a force's own bonbon flight
// (request flag 0x8), placed at pos.
struct ForceScratch {
  _BATTLE_OBJECT obj;
  _PS2_MODEL mdl;
};
void force_scratch_init(ForceScratch* s, const f32 pos[4]);
// The stop of a flight on a scratch model of the force's stack: the shot's
// volume deleted, the flight moved onto a parked model so that the frame
// it still runs writes nowhere into the ended force.
void force_scratch_shot_stop(void* req);
// The flight of req ended: `end` set, one frame for the flight to read it,
// then the request forgotten (dropped if the flight still holds it).
void force_shot_finish(_FORCE_WORK* w, _BONBON_SHOT_ETC* req);
// World position of node `name` of mdl; false (v untouched) without one.
bool force_model_node(_PS2_MODEL* mdl, const char* name, f32 v[4]);

// The forces built on these (force/f003.cpp, f004.cpp, f005.cpp, f017.cpp,
// f022.cpp).
void f003_func(_FORCE_WORK* w);
void f005_func(_FORCE_WORK* w);
void f004_func(_FORCE_WORK* w);
void f008_func(_FORCE_WORK* w);
void f017_func(_FORCE_WORK* w);
void f053_func(_FORCE_WORK* w);  // 53 and 54
void f056_func(_FORCE_WORK* w);
void f022_func(_FORCE_WORK* w);
// Force 22's strike of one frame: the work restored from keep (but its
// eff_endback), the struck list its targets, computed and applied at once,
// the list emptied.
void force_wave_strike(_FORCE_WORK* w, const _BTL_TGT_WORK& keep, _FORCE_HIT_LIST* list);
