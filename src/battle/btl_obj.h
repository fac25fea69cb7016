// The battle objects' motion player and drawing: the two per-frame hooks
// (battle/btl_if.h), one frame of motion, the blended change, the model
// draw with outline, fill and shadow, the reset, and the motion steps every
// battle task uses. See docs/battle.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

// `obj_stat`: how a battle object is drawn.
namespace btl_obj_stat {
inline constexpr s32 DRAWN = 0x1;
inline constexpr s32 SHADOW = 0x20;            // casts a shadow
inline constexpr s32 UV_SCROLL = 0x20000;      // uv += uv_spd each frame
inline constexpr s32 OUTLINE = 0x80000;        // toon outline in outline_col, fill in fill_col
inline constexpr s32 OUTLINE_SMOOTH = 0x100000;
inline constexpr s32 SHADOW_ALPHA = 0x400000;  // shadow alpha from shadow_alpha
// After btl_obj_clear: drawn, shadow, outline and the bits 0x2, 0x8, 0x100,
// 0x200 that nothing here reads.
inline constexpr s32 DEFAULT = 0x8032b;
}  // namespace btl_obj_stat

// `shadow_pos` w: the shadow at that fixed place (type 0), or there not
// following the floor (type 0x20); any other w, the model's own shadow.
inline constexpr f32 BTL_SHADOW_AT_POS = 1.0f, BTL_SHADOW_AT_POS_FLAT = 2.0f;
// Developer switches: boxes and energy over the enemies; the developer
// draw option 0x800 on outlined objects.
inline constexpr u32 BTL_OBJ_BOX_SWITCH = 3842, BTL_OBJ_OPTION_SWITCH = 3887;
inline constexpr s32 BTL_OBJ_DRAW_OPTION = 0x800;
inline constexpr s32 BTL_DANCE_FRAMES = 30;  // dance_f runs 0..30
inline constexpr f32 BTL_LINK_SPD = 0.25f;

// One frame of motion, dance counter and texture scroll.
void btl_obj_motion_update(_BATTLE_OBJECT* obj);
// Blends into motion n of the object's list (nothing for the motion that
// already plays, or without a list or motion).
void btl_obj_motion_link(_BATTLE_OBJECT* obj, s32 n);
// The model in its motion (root dance for a dancing idle enemy), and the
// developer boxes under switch 3842.
void btl_obj_motion_draw(_BATTLE_OBJECT* obj);
// One object with its outline, fill and shadow; nothing after the result
// fade, without a model or without obj_stat DRAWN.
void battle_obj_draw(_BATTLE_OBJECT* obj);
// Resets the drawing state; `stat` := stat | 0x1.
void btl_obj_clear(_BATTLE_OBJECT* obj, s32 stat);

// Motion steps. Set motion n: from the list, frame 0, no blend, its effect.
void btl_obj_motion_set(_BATTLE_OBJECT* obj, s32 n);
// A motion is set, no blend pends, and the unwrapped frame reached the end
// frame (whole frames).
bool btl_obj_motion_ended(const _BATTLE_OBJECT* obj);
// 612 at a fifth of the maximum HP or less (absent, or no maximum, counts
// as none left), else 601.
s32 btl_obj_health_idle(const _BATTLE_OBJECT* obj);

// The fill mode as the fill takes it: the non-negative remainder by 3.
inline s32 btl_fill_mode(s32 mode) { return (mode % 3 + 3) % 3; }
