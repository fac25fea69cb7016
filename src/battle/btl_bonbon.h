// A party member's bonbon work: the program cell that owns the member's
// bonbon models in battle. Only the leading fields are here so far; the
// models' placement, drawing and equipment effects are still to come, and
// `bonbon_change` gives null until then.
#pragma once
#include "base/types.h"
#include "engine/s_system.h"

struct _PS2_MODEL;

inline constexpr s32 kBonWorkBonMax = 8;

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
};

// The flags of a member's work; a member without work reads as all clear.
inline s32 bonbon_work_flag(const _BONBON_WORK* w) { return w ? w->flag : 0; }
