// A party member's bonbon work: the program cell that owns the member's
// bonbon models in battle, places them each frame, draws them with their
// equipment effects and trails, and frees them. See docs/bonbon.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"
#include "battle/btl_line.h"
#include "engine/s_system.h"

struct _PS2_MODEL;
struct _PS2_OBJ;
struct _EFFECT_PLAY_WORK;

inline constexpr s32 kBonWorkBonMax = 8;
inline constexpr s32 kBonCoatingSlots = 2, kBonPartSlots = 3;

// Bits of _BONBON_WORK::flag.
enum : s32 {
  BON_FLAG_THROW = 0x1,       // a throw is under way
  BON_FLAG_CHARGE = 0x2,      // charging
  BON_FLAG_FLIGHT_END = 0x4,  // the flight is over (afterglow)
  BON_FLAG_DEAD = 0x8,        // the member is dead (mirrors ctrl 0x4 every frame)
  BON_FLAG_AWAY = 0x10,       // the bonbon is away (caught)
  BON_FLAG_RETURN = 0x20,     // returning to the hand
  BON_FLAG_ITEM = 0x40,       // item or force use
  BON_FLAG_USE2 = 0x80,
  BON_FLAG_USE3 = 0x100,
  BON_FLAG_STICK = 0x200,     // the second bonbon sticks to the first
};

struct _BONBON_WORK {
  _PRG_ENTRY cell;          // program-list cell header
  _PS2_MODEL* user;         // the member's model
  s32 user_id;              // the member's character id
  s32 flag;                 // BON_FLAG_*
  s32 shot_mot;             // throw motion variant 0..4
  s32 bon_c;                // number of bonbons, 1 or 2
  f32 bon_mot_pos[kBonWorkBonMax][4];  // each bonbon's hand position this frame
  f32 bon_mv[kBonWorkBonMax][4];       // each bonbon's velocity while returning
  _PS2_MODEL* bon[kBonWorkBonMax];     // the bonbon models (clones)
  f32 bon_col[kBonWorkBonMax][4];      // colour and alpha per bonbon
  _PS2_OBJ* bon_link[kBonWorkBonMax];  // the member's node holding each bonbon
  s32 proc_time;                       // frames of the current return
  _BATTLE_OBJECT draw;                 // draws the bonbons; flies in a throw
  _D3LINE_WORK d3line[kBonWorkBonMax];  // one trail per bonbon
  // Equipment effects per bonbon and slot, each with the id it shows and the
  // end word its player writes when it ends (it is forgotten then).
  _EFFECT_PLAY_WORK* eff_link[kBonWorkBonMax][kBonCoatingSlots];
  _EFFECT_PLAY_WORK* eff_link2[kBonWorkBonMax][kBonPartSlots];
  u32 eff_link_id[kBonWorkBonMax][kBonCoatingSlots];
  u32 eff_link2_id[kBonWorkBonMax][kBonPartSlots];
  s32 eff_link_back[kBonWorkBonMax][kBonCoatingSlots];
  s32 eff_link2_back[kBonWorkBonMax][kBonPartSlots];
  u32 coating_id[kBonCoatingSlots];  // the ids last started per slot
  u32 option_id[kBonPartSlots];
  _BTL_CHARA_STATE* bw;  // the member
  f32 line_scl;          // trail scale
  s32 shot_proc;         // 1 trails started for a throw, 2 after the follow-up update, 0 over
  s32 force_tail;
  // A per-frame hook the force choreographies may set: ctrl(work, bonbon)
  // for every bonbon; ctrl_work[0] its counter, the rest its data.
  void (*ctrl)(_BONBON_WORK* w, s32 bon);
  s32 ctrl_work[8];
};

// The work of a member's model and character id, or null when the bonbon
// model is not loaded (no cell then).
_BONBON_WORK* bonbon_change(_PS2_MODEL* mdl, s32 id, _BTL_CHARA_STATE* bw);
void bon_ctrl(void* addr, _PRG_CELL* node);
void bon_draw(void* addr, _PRG_CELL* node);
void bon_dest(void* cell);
// btl_equip_effect_change(work) is declared in battle/btl_if.h.
// The control hook that fades an equipment effect out.
void fade_stop(_EFFECT_PLAY_WORK* e);
// Frames a return may take before the bonbons are put in the hand.
inline constexpr s32 kBonReturnMax = 60;

// The flags of a member's work; a member without work reads as all clear.
inline s32 bonbon_work_flag(const _BONBON_WORK* w) { return w ? w->flag : 0; }
