// The running out of the states a battle action put on a combatant (by
// frames and by actions), the poison and recovery ticks at the end of its
// actions, overlimit turning into speed_down, and the state visuals kept in
// step with the bits. battle_state_update and battle_state_action_end_update
// themselves are declared in battle/btl_sys.h. See docs/battle_states.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

// One counted state kind: its stat bit and its pair of counters (frames,
// actions; below 0 unlimited).
struct BtlCountedKind {
  s32 bit;
  s32 _BTL_CHARA_STATE::*time;
  s32 _BTL_CHARA_STATE::*actc;
  const char* name;
};
inline constexpr s32 BTL_COUNTED_KINDS = 20;
// In the order they are counted down.
extern const BtlCountedKind btl_counted_kinds[BTL_COUNTED_KINDS];

// One state visual kept here: its stat bit, its effect slot and end word,
// the node it follows (index into obj_pos; -1 none) and the routine that
// starts it (null: started elsewhere, only stopped here).
struct BtlStateVisual {
  s32 bit;
  _EFFECT_PLAY_WORK* _BTL_CHARA_STATE::*eff;
  s32 _BTL_CHARA_STATE::*end;
  s32 node;
  void (*start)(_BTL_CHARA_STATE* bw);
  const char* name;
};
inline constexpr s32 BTL_STATE_VISUALS = 8;
extern const BtlStateVisual btl_state_visuals[BTL_STATE_VISUALS];

// Frames a stopped state visual fades over.
inline constexpr s32 BTL_STATE_FADE = 15;
// Force-pack entry of the speed_down visual that follows an overlimit.
inline constexpr s32 BTL_SPEED_DOWN_ENTRY = 1550;
