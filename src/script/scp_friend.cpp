// Friendship points: GameEnv.friend_level holds point + 1 for friend ids
// 1..64; points run from -1 to 7. The friend sheet's texts, and the state
// that full friendships with the whole cast bring. The shared scene library
// compiles this unit as well: every module carries its own copy.
#include <algorithm>
#include <cstring>
#include <iterator>
#include "game/game_env.h"
#include "game/p_param.h"
#include "base/trace.h"
#include "script/scp_state.h"

namespace {
// A point is stored one higher, so -1 to 7 becomes 0 to 8 and a zeroed entry reads as -1.
constexpr s32 kPointMin = -1, kPointMax = 7;
constexpr s32 kDevFlag = 123, kDevValue = 124;  // flag_int: a pending developer value

// The entries are one byte each, so sizeof is also the count of ids. Ids start at 1 and use index
// k - 1.
bool friend_ok(s32 k) { return k >= 1 && k <= s32(sizeof GameEnv.friend_level); }

// Both set and add write through here, which keeps the range. It returns the point as stored: 9 is
// cut to 7, written as 8 and answered as 7.
s32 store(s32 k, s64 point) {
  const s32 p = s32(std::clamp<s64>(point, kPointMin, kPointMax));
  GameEnv.friend_level[k - 1] = s8(p + 1);
  return p;
}
}  // namespace

// An id outside the table answers -1, the same as the lowest point, so the result alone does not
// tell the two apart.
s32 scp_friend_point_get(s32 k) {
  if (!friend_ok(k)) return kPointMin;
  return GameEnv.friend_level[k - 1] - 1;
}

s32 scp_friend_point_set(s32 k, s32 point) {
  if (!friend_ok(k)) return kPointMin;
  return store(k, point);
}

// The sum is made in 64 bits, so a huge amount cannot overflow before store cuts it: 5 plus 4
// gives 7.
s32 scp_friend_point_add(s32 k, s32 amount) {
  if (!friend_ok(k)) return kPointMin;
  return store(k, s64(scp_friend_point_get(k)) + amount);
}

// One entry for three operations: mode 0 sets, 1 adds, 2 reads, and any other mode gives -1. Id 0
// is no friend, so it is free to carry the pending developer value, which only mode 2 can fetch.
s32 friend_point(s32 mode, s32 k, s32 value) {
  if (k == 0) {
    if (mode != 2 || !flag_int(kDevFlag)) return -1;
    // Cleared as the value is taken, so it is handed out once: the next read with k 0 gives -1
    // unless the flag is set again. The value goes back as it is, not cut to the range of points.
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

// ---- the friend sheet ----
// Defined here, not inline in the header: an inline table would make a
// group that modules (which carry this unit too) may not hold.
const s32 friend_param_type[5] = {14, 16, 0, 2, 3};
// Runs parallel to friend_param_type, both indexed by param_type - 1: a row with param_type 2
// gives 16 and "ＦＰ". A change of order in one needs the same change in the other.
const char* const friend_param_name[5] = {"ＨＰ", "ＦＰ", "パワー", "健康度", "集中力"};

namespace {
// Answer of scp_friend_param_name_get when the id has no row or its param_type lies outside 1 to
// 5.
constexpr const char* kNoRowName = "デバッグ";

// A text field of a sheet row as a string: the field itself when it ends
// within its width, else a terminated copy (one of four kept in turn).
const char* sheet_text(const char* field, size_t n) {
  // Four buffers of 64 bytes and a terminator. A returned copy lasts until the fourth further copy
  // overwrites it, so a caller must not keep the pointer.
  static char copies[4][65];
  static u32 next;
  // Counted here: the modules' copy of this unit has no strnlen to call.
  size_t len = 0;
  while (len < n && field[len]) ++len;
  // A field that ends in time is returned in place, pointing into the sheet row and using up no
  // buffer.
  if (len < n) return field;
  char* c = copies[next++ % 4];
  // Fields wider than 64 bytes are cut to 64, which leaves the last byte of the buffer for the
  // terminator written next.
  std::memcpy(c, field, std::min(n, sizeof copies[0] - 1));
  c[std::min(n, sizeof copies[0] - 1)] = 0;
  return c;
}

// param_type 1..5 as an index 0..4, -1 outside.
s32 param_index(const COLONY_PARAM_SHEET_TAG& r) { return r.param_type >= 1 && r.param_type <= 5 ? r.param_type - 1 : -1; }
}  // namespace

const char* scp_friend_name_get(s32 k) {
  const COLONY_PARAM_SHEET_TAG* r = find_COLONY_PARAM_SHEET(k);
  return r ? sheet_text(r->name, sizeof r->name) : nullptr;
}
const char* scp_friend_type_get(s32 k) {
  const COLONY_PARAM_SHEET_TAG* r = find_COLONY_PARAM_SHEET(k);
  return r ? sheet_text(r->type, sizeof r->type) : nullptr;
}
const char* scp_get_friend_type(s32 k) { return scp_friend_type_get(k); }
s32 scp_friend_param_up_get(s32 k) {
  const COLONY_PARAM_SHEET_TAG* r = find_COLONY_PARAM_SHEET(k);
  return r ? r->param_up : 0;
}
s32 scp_get_friend_pride_up(s32 k) { return scp_friend_param_up_get(k); }
s32 scp_friend_param_type_get(s32 k) {
  const COLONY_PARAM_SHEET_TAG* r = find_COLONY_PARAM_SHEET(k);
  const s32 i = r ? param_index(*r) : -1;
  // 0 is also the real answer for param_type 3, so a 0 here does not prove that the row is absent.
  return i >= 0 ? friend_param_type[i] : 0;
}
const char* scp_friend_param_name_get(s32 k) {
  const COLONY_PARAM_SHEET_TAG* r = find_COLONY_PARAM_SHEET(k);
  const s32 i = r ? param_index(*r) : -1;
  return i >= 0 ? friend_param_name[i] : kNoRowName;
}
// Hands over the raw param_type, without the range check and the shift to an index that
// param_index makes. An id without a row gives null, not the substitute name.
const char* scp_get_friend_pride(s32 k) {
  const COLONY_PARAM_SHEET_TAG* r = find_COLONY_PARAM_SHEET(k);
  return r ? colony_pride_id2char(r->param_type) : nullptr;
}

// ---- full friendships ----
namespace {
enum class Tomo : u8 { licence, job, flag, renew, take, int_flag, rank, friends };
// One action of the table. licence, job and flag read a alone; int_flag, rank and friends read a
// and b; renew and take read item, which is null for the others.
struct TomoStep {
  u8 step;
  Tomo what;
  s32 a, b;
  const char* item;
};
constexpr s32 kJobValue = 3;
// Step, action, arguments, in order.
constexpr TomoStep kTomo5[] = {
    {1, Tomo::friends, 4, 1, nullptr},
    {2, Tomo::licence, 1, 0, nullptr}, {2, Tomo::job, 1, 0, nullptr}, {2, Tomo::job, 2, 0, nullptr},
    {2, Tomo::job, 3, 0, nullptr},
    {3, Tomo::licence, 2, 0, nullptr}, {3, Tomo::job, 4, 0, nullptr},
    {4, Tomo::licence, 3, 0, nullptr}, {4, Tomo::job, 13, 0, nullptr}, {4, Tomo::job, 23, 0, nullptr},
    {5, Tomo::licence, 4, 0, nullptr}, {5, Tomo::job, 28, 0, nullptr}, {5, Tomo::job, 29, 0, nullptr},
    {5, Tomo::job, 30, 0, nullptr},
    {6, Tomo::licence, 5, 0, nullptr}, {6, Tomo::rank, 1, 6, nullptr},
    {7, Tomo::licence, 7, 0, nullptr}, {7, Tomo::job, 5, 0, nullptr}, {7, Tomo::licence, 8, 0, nullptr},
    {7, Tomo::job, 6, 0, nullptr},
    {8, Tomo::licence, 9, 0, nullptr}, {8, Tomo::flag, 742, 0, nullptr},
    {9, Tomo::licence, 68, 0, nullptr}, {9, Tomo::job, 18, 0, nullptr}, {9, Tomo::licence, 69, 0, nullptr},
    {9, Tomo::job, 19, 0, nullptr},
    {10, Tomo::licence, 70, 0, nullptr}, {10, Tomo::job, 43, 0, nullptr},
    {11, Tomo::renew, 0, 0, "ダークローグブック"}, {11, Tomo::licence, 12, 0, nullptr},
    {12, Tomo::renew, 0, 0, "dizのアルバム"}, {12, Tomo::licence, 33, 0, nullptr}, {12, Tomo::job, 12, 0, nullptr},
    {12, Tomo::licence, 34, 0, nullptr}, {12, Tomo::job, 20, 0, nullptr}, {12, Tomo::licence, 35, 0, nullptr},
    {13, Tomo::renew, 0, 0, "スタッカー　１号"}, {13, Tomo::flag, 1638, 0, nullptr},
    {14, Tomo::licence, 20, 0, nullptr}, {14, Tomo::job, 9, 0, nullptr}, {14, Tomo::licence, 21, 0, nullptr},
    {14, Tomo::job, 10, 0, nullptr}, {14, Tomo::licence, 22, 0, nullptr},
    {15, Tomo::flag, 318, 0, nullptr}, {15, Tomo::flag, 319, 0, nullptr}, {15, Tomo::flag, 321, 0, nullptr},
    {15, Tomo::flag, 1321, 0, nullptr}, {15, Tomo::flag, 1322, 0, nullptr},
    {16, Tomo::renew, 0, 0, "アオホタルの薬草"},
    {17, Tomo::licence, 15, 0, nullptr}, {17, Tomo::job, 24, 0, nullptr}, {17, Tomo::licence, 16, 0, nullptr},
    {17, Tomo::job, 25, 0, nullptr}, {17, Tomo::licence, 17, 0, nullptr}, {17, Tomo::job, 26, 0, nullptr},
    {17, Tomo::licence, 18, 0, nullptr}, {17, Tomo::job, 27, 0, nullptr}, {17, Tomo::licence, 19, 0, nullptr},
    {18, Tomo::job, 21, 0, nullptr}, {18, Tomo::licence, 36, 0, nullptr}, {18, Tomo::job, 22, 0, nullptr},
    {18, Tomo::licence, 37, 0, nullptr},
    {19, Tomo::flag, 408, 0, nullptr}, {19, Tomo::flag, 351, 0, nullptr}, {19, Tomo::flag, 352, 0, nullptr},
    {20, Tomo::take, 0, 0, "ホバーボード"},
    {21, Tomo::renew, 0, 0, "ホバージェット"}, {21, Tomo::renew, 0, 0, "ロックドリル"},
    {22, Tomo::int_flag, 20, 1, nullptr}, {22, Tomo::flag, 745, 0, nullptr}, {22, Tomo::flag, 1148, 0, nullptr},
    {23, Tomo::licence, 25, 0, nullptr}, {23, Tomo::licence, 26, 0, nullptr}, {23, Tomo::licence, 27, 0, nullptr},
    {23, Tomo::licence, 23, 0, nullptr},
    {24, Tomo::licence, 38, 0, nullptr}, {24, Tomo::job, 31, 0, nullptr}, {24, Tomo::licence, 39, 0, nullptr},
    {24, Tomo::job, 32, 0, nullptr}, {24, Tomo::licence, 40, 0, nullptr}, {24, Tomo::job, 33, 0, nullptr},
    {24, Tomo::licence, 41, 0, nullptr}, {24, Tomo::job, 34, 0, nullptr}, {24, Tomo::licence, 42, 0, nullptr},
    {25, Tomo::flag, 36, 0, nullptr},
    {26, Tomo::renew, 0, 0, "紹介状"},
    {27, Tomo::int_flag, 51, 50, nullptr}, {27, Tomo::flag, 757, 0, nullptr}, {27, Tomo::flag, 758, 0, nullptr},
};
// Fails the build when the last entry is not of step 27, for instance after the tail was cut off.
static_assert(kTomo5[std::size(kTomo5) - 1].step == 27);

void take_all(const char* name) { scp_item_sub_all(name, scp_item_check_all(name)); }

void tomo_step(const TomoStep& s) {
  switch (s.what) {
    case Tomo::licence: scp_license_set(s.a); break;
    case Tomo::job: scp_work_info_set(s.a, kJobValue); break;
    case Tomo::flag: flag_bit_set(u32(s.a)); break;
    case Tomo::renew:
      // Taking first makes the end count one whatever was held: 3 goes to 0, then to 1. The other
      // order would remove the new one as well.
      take_all(s.item);
      scp_item_calc(s.item, 1);
      break;
    case Tomo::take: take_all(s.item); break;
    case Tomo::int_flag: flag_int_set(u32(s.a), s16(s.b)); break;
    case Tomo::rank: scp_people_rank_id_set(s.a, s.b); break;
    case Tomo::friends:
      // Ids 10 and 19 keep their points and id 15 gets b. With the table's 4 and 1, the other 18
      // ids are set to 4 and id 15 to 1.
      for (s32 k = 1; k <= 21; ++k)
        if (k != 10 && k != 19) scp_friend_point_set(k, k == 15 ? s.b : s.a);
      break;
  }
}
}  // namespace

// Array order is the run order; the step numbers are not consulted here. Friend points are set,
// not added, so a second run leaves them the same.
void set_tomo5_sub() {
  for (const TomoStep& s : kTomo5) tomo_step(s);
}
