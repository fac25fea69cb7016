// What a party member's bonbon carries into a hit: its parts and coatings
// queued as item hits on the struck combatant, played a little later one
// after another by a small task; and the battle camera effect request. See
// docs/battle_states.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

struct _TsSys;
struct _BATTLE_CAMERA_BASE;

inline constexpr s32 BON_ITEM_EFF_MAX = 5;   // rows one work holds
inline constexpr s32 BON_PART_SLOTS = 3, BON_COATING_SLOTS = 2;
inline constexpr s32 BON_PART_WAIT = 2, BON_PART_TEMPO = 2;
inline constexpr s32 BON_COATING_WAIT = 15, BON_COATING_TEMPO = 10;
inline constexpr s32 BON_ITEM_TASK_STACK = 24 * 1024;
inline constexpr s32 BON_ITEM_75 = 75;  // the item whose visual and force are drawn

// The queued item hits of one bonbon hit.
struct _BON_ITEM_EFF_WORK {
  f32 pos[4];  // impact position
  _BTL_CHARA_STATE* bw;   // the thrower
  _BTL_CHARA_STATE* tgt;  // the struck combatant
  _BTL_DMG_NUM_WORK* num;
  s32 c;
  ITEM_PARAM_SHEET_TAG* itag[BON_ITEM_EFF_MAX];
  s32 wait, tempo;
  _TsSys* task;
  _BON_ITEM_EFF_WORK* next;  // the works alive, for the battle's end
};

// Called by the hit handler once per bonbon hit of a party member, after
// the hit's own damage: queues the attachments with a force, wears down
// those without, and takes each attachment's energy off the thrower.
// Anything but a party member's throw does nothing. Answers 0.
s32 bonbon_parts_dmg(const f32* pos, _BTL_CHARA_STATE* thrower, _BTL_CHARA_STATE* struck);
// Appends row to work, making the work and its task (TsCtrlGrp2) when work
// is null; null when neither could be made. A full work refuses the row
// (a development line).
_BON_ITEM_EFF_WORK* bon_item_eff(_BON_ITEM_EFF_WORK* work, _BTL_CHARA_STATE* bw, _BTL_CHARA_STATE* tgt,
                                 ITEM_PARAM_SHEET_TAG* row, s32 wait, s32 tempo, const f32* pos);
void bon_item_eff_ctrl(_TsSys* task);
void bon_item_eff_done(_TsSys* task);
// Ends every item task still running (the battle's end).
void bon_item_eff_all_end();
// Tests: forgets the works (a fresh machine drops their tasks and memory).
void bon_item_eff_test_reset();
// One item hit: its effect, its force computed and applied on the targets
// it finds from the struck one, its visual; the attachment worn down.
void battle_bonbon_item_hit(_BTL_CHARA_STATE* bw, _BTL_CHARA_STATE* tgt, ITEM_PARAM_SHEET_TAG* row, s32 unused,
                            _BTL_DMG_NUM_WORK* num, const f32* pos);
// The battle camera effect: with a preset its record and the new timing;
// without one the running effect restarts with the new timing; nothing
// when neither.
void battle_cam_effect_set(const _BATTLE_CAMERA_BASE* preset, s32 wait, s32 end, f32 opt);
