// Friendship points: GameEnv.friend_level holds point + 1 for friend ids
// 1..64; points run from -1 to 7.
#include <algorithm>
#include "game/game_env.h"
#include "base/trace.h"
#include "script/scp_if.h"

namespace {
constexpr s32 kPointMin = -1, kPointMax = 7;
constexpr s32 kDevFlag = 123, kDevValue = 124;  // flag_int: a pending developer value

bool friend_ok(s32 k) { return k >= 1 && k <= s32(sizeof GameEnv.friend_level); }

s32 store(s32 k, s64 point) {
  const s32 p = s32(std::clamp<s64>(point, kPointMin, kPointMax));
  GameEnv.friend_level[k - 1] = s8(p + 1);
  return p;
}
}  // namespace

s32 scp_friend_point_get(s32 k) {
  if (!friend_ok(k)) return kPointMin;
  return GameEnv.friend_level[k - 1] - 1;
}

s32 scp_friend_point_set(s32 k, s32 point) {
  if (!friend_ok(k)) return kPointMin;
  return store(k, point);
}

s32 scp_friend_point_add(s32 k, s32 amount) {
  if (!friend_ok(k)) return kPointMin;
  return store(k, s64(scp_friend_point_get(k)) + amount);
}

s32 friend_point(s32 mode, s32 k, s32 value) {
  if (k == 0) {
    if (mode != 2 || !flag_int(kDevFlag)) return -1;
    flag_int_set(kDevFlag, 0);
    const s32 v = flag_int(kDevValue);
    gh_trace("debug tomodachido %d", v);
    return v;
  }
  switch (mode) {
    case 0: return scp_friend_point_set(k, value);
    case 1: return scp_friend_point_add(k, value);
    case 2: return scp_friend_point_get(k);
    default: return -1;
  }
}
