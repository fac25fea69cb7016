// Shared by the movement units (obj_move, obj_party, obj_pad): angle
// conversions and the follower step the move step ends with.
#pragma once
#include "base/types.h"

struct _OBJECT;

namespace objmove {
inline constexpr f32 kRadToAng = 10430.4f;  // 65536 / 2 pi as the movement code writes it
// The facing (rot y) of a direction angle in radians (x = cos, z = sin).
inline s32 facing_of_rad(f32 th) { return f2i_sat(-kRadToAng * th - 16383.0f); }
// The facing of the XZ direction (x, z).
s32 facing_of(f32 x, f32 z);
// Turns obj toward pos by at most lim angle units; the turn it had to make.
s32 turn_toward(_OBJECT* obj, const f32 pos[3], s32 lim);
// Steps 10 and 11 of the move step for the party leader: the trail and the
// members walking along it; ok is the leader's move result.
void party_follow(_OBJECT* leader, s32 ok);
}  // namespace objmove

namespace objmove {
// rot += d with the 32-bit wrap-around the original had.
inline s32 ang_add(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) + static_cast<u32>(b)); }
inline void rot_add(s32& rot, s32 d) { rot = ang_add(rot, d); }
}  // namespace objmove
