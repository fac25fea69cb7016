// Battle hit volumes: spheres and boxes placed in the world or carried on a
// model node. Once per control pass bhit_calc moves every volume to its
// place, tests the pairs, calls the attacking volume's callback on contact
// and ages the volumes.
#pragma once
#include "battle/btl_if.h"
#include "base/types.h"

struct _PS2_MODEL;
struct _BONBON_HIT_USER;
struct _BATTLE_OBJECT;
struct _BTL_CHARA_STATE;
struct _BTL_TGT_WORK;

// `flag` bits.
enum : u32 {
  BHIT_ATTACK = 0x1,            // attack side: only sides that differ are tested
  BHIT_DISABLE = 0x10,          // never tested
  BHIT_SAME_GROUP = 0x40,       // only equal groups collide
  BHIT_POS_NOW = 0x100,         // now_pos is known
  BHIT_POS_PREV = 0x200,        // prev_pos is known
  BHIT_SAME_OWNER = 0x400,      // contact only with the same owner model
  BHIT_OTHER_OWNER = 0x800,     // no contact with the same owner model
  BHIT_GUARD = 0x1000,          // damage scaled by the struck enemy's guard
  BHIT_DEAD = 0x4000,           // life ran out
  BHIT_ABSORB = 0x8000,         // a volume touching this one loses its life
  BHIT_POS_LW = 0x100000,       // node-local position
  BHIT_POS_WORLD = 0x200000,    // world position (wins over node-local)
  BHIT_SPHERE = 0x400000,
  BHIT_BOX = 0x800000,
  BHIT_STRONG = 0x1000000,      // strong hit
  BHIT_FORCE_SWEEP = 0x2000000, // a force's wave or press: passes the aura's body without bursting it
};
inline constexpr s32 BHIT_SKIP_MAX = 64;  // models a skip list holds

struct _BHIT_INFO;
// Called on contact with the own volume and the struck one; non-zero: the
// own volume is spent. A callback must not delete volumes: the frame pass
// is walking the ring.
using BhitCallback = s32 (*)(_BHIT_INFO* own, _BHIT_INFO* struck);

// An attack record.
struct _BHIT_ATTACK {
  s32 se_no;   // not read by the hit code
  s32 eff_no;  // hit level: effect-pack entry of the flash, sound and spark count
  f32 gauge;   // damage scale handed to the action work
};

// A creation row of a volume on a model node.
struct _BHIT_TEMPLATE {
  f32 lv[4];  // offset from the node (the fourth value is not used)
  f32 size;   // sphere radius
  s16 lwc;    // node of the owner model
  s16 wait, life;
  s16 tbl_no;  // not read by the hit code
};

struct _BHIT_INFO {
  _BHIT_INFO *next, *prev;  // ring of all volumes, head bhit_root
  u32 id;                   // group id (bhit_get_id)
  u32 flag;
  f32 now_pos[4];   // this frame
  f32 prev_pos[4];  // the frame before (with BHIT_POS_PREV)
  // The place: a world position, or an offset (w 1) from node `lw_node`
  // of `lw_mdl` for a node-local volume.
  f32 pos_work[4];
  _PS2_MODEL* lw_mdl;
  s32 lw_node;
  f32 shape_work[4];  // sphere: radius in [0]; box: sizes x, y, z
  f32 wait;           // frames before the volume acts
  f32 life;           // frames it acts; negative: no limit
  s16 group;          // collision group (0 party side, 2 enemy side)
  u16 shot_dir;       // 0 front, 1 up, 2 down, 3 left, 4 or more right
  BhitCallback callback;
  _PS2_MODEL* obj;  // owner model
  s32* hit_back;    // set to 1 when the volume dies
  _PS2_MODEL* tgt;  // aimed model
  _BONBON_HIT_USER* user;
  _BATTLE_OBJECT* btl_obj;
  _BTL_CHARA_STATE* btl_state;
  s16 dmg_skip_c, hm_skip_c;
  s16 local_id, local_id_max;  // number in the group (1..n) and n
  // Models whose volumes were already tested against this one as the other
  // side / models this volume already struck.
  _PS2_MODEL* dmg_skip_list[BHIT_SKIP_MAX];
  _PS2_MODEL* hm_skip_list[BHIT_SKIP_MAX];
  _BHIT_INFO *next2, *prev2;  // ring of the group
  _BHIT_ATTACK* at;
};

// The ring head; its `wait` holds the number of live volumes.
extern _BHIT_INFO bhit_root;
// The next group id: 0 at start, never reset.
extern u32 bhit_get_id_c;

u32 bhit_get_id();
// A fresh volume at the front of the ring, joined to the group of the oldest
// volume with the same id; position and shape are set afterwards. Null (with
// a development line) when the heap has no room.
_BHIT_INFO* bhit_cre(u32 id, s32 group, s32 wait, s32 life, _PS2_MODEL* obj);
// A node-local sphere from a creation row; null for a null row.
_BHIT_INFO* bhit_cre_template(_PS2_MODEL* obj, _PS2_MODEL* tgt, const _BHIT_TEMPLATE* tbl, u32 flag, u32 id,
                              BhitCallback callback, _BHIT_ATTACK* at, s32 group);
void bhit_set_pos_world(_BHIT_INFO* bh, const f32 pos[3]);
void bhit_set_pos_lw(_BHIT_INFO* bh, const f32 offset[3], s32 node, _PS2_MODEL* model);
void bhit_set_shape_sphere(_BHIT_INFO* bh, f32 r);
void bhit_set_shape_box(_BHIT_INFO* bh, f32 x, f32 y, f32 z);
// The current world position (w 1). A volume without a place, or on a node
// its model lacks, answers where it was last (now_pos).
void bhit_get_pos(f32 out[4], const _BHIT_INFO* bh);

void bhit_delete(_BHIT_INFO* bh);
void bhit_delete_id(u32 id, _PS2_MODEL* obj);
// bhit_obj_delete (battle/btl_if.h): nothing for a null model.
void bhit_all_delete();
void bhit_disable_id(u32 id, s32 n, _PS2_MODEL* obj);

// The body volumes' callback: nothing happens, 0.
s32 default_damage_callback(_BHIT_INFO* own, _BHIT_INFO* struck);

// The user record every attack volume carries first in its `user` (a
// force's hit list begins with the same members).
inline constexpr s32 BHIT_HIT_LIST_MAX = 64;
inline constexpr s32 BHIT_USER_GRAZED = 0x1, BHIT_USER_SWEEP = 0x2;
struct _BONBON_HIT_USER {
  s32 flag;              // BHIT_USER_GRAZED (set on a graze), BHIT_USER_SWEEP (never a graze)
  _BATTLE_OBJECT* tgt;   // the aimed target's battle object
  f32 hit_per;           // the last graze value
  s32 hit_list_c;
  _BTL_CHARA_STATE* hit_list[BHIT_HIT_LIST_MAX];
};

// Chances of evasion per 10000 by the struck enemy's avoid class.
extern const s32 avoid_tbl[4];
struct _SPARK_PARAM;
extern const _SPARK_PARAM bhit_hit_spark, bhit_graze_spark;

// Contact handlers for attack volumes (own = the attack, struck = the other
// volume). A handler strikes only between two volumes that both carry a
// combatant and a battle object; otherwise it answers 0. Non-zero: the
// attack is spent. None deletes a volume.
s32 BHIT_DEF_CALL_BACK(_BHIT_INFO* own, _BHIT_INFO* struck);   // graze test, never spent
s32 BHIT_DEF_CALL_BACK2(_BHIT_INFO* own, _BHIT_INFO* struck);  // graze test, spent by a hit
s32 BHIT_DEF_CALL_BACK3(_BHIT_INFO* own, _BHIT_INFO* struck);  // the aimed target only, spent
s32 BHIT_DEF_CALL_BACK4(_BHIT_INFO* own, _BHIT_INFO* struck);  // no hit; spent on the aimed target
s32 BHIT_DEF_CALL_BACK5(_BHIT_INFO* own, _BHIT_INFO* struck);  // hits whatever it touches
s32 BHIT_DEF_CALL_BACK6(_BHIT_INFO* own, _BHIT_INFO* struck);  // nothing
// The graze value of the shot against the struck volume's object: how
// directly the shot moved toward it this frame, times an enemy's graze
// factor; 1.0 for a sweep shot.
f32 kasuri_n(const _BHIT_INFO* shot, const _BHIT_INFO* struck);
// The action work of one hit of shot on struck: hit share, evasion, and the
// damage calculation when not evaded.
void bhit_damage_calc(_BTL_TGT_WORK* w, _BHIT_INFO* struck, _BHIT_INFO* shot);
// One hit: computed, then flash, sound, sparks, guard and the damage
// applied; a miss shows its text or lets a catching enemy take the bonbon.
void bhit_hit_template(_BHIT_INFO* struck, _BHIT_INFO* shot);

// The frame pass is bhit_calc (battle/btl_if.h).
// 1 when the two volumes at these positions touch.
s32 bhit_check(const f32 pos_a[4], const _BHIT_INFO* a, const f32 pos_b[4], const _BHIT_INFO* b);
// 1 when this contact repeats one already recorded; otherwise records it.
s32 bhit_skip_check(_BHIT_INFO* a, _BHIT_INFO* b);
