// The overnight day change of every sleep, bed revival and save-stand
// revival: the calendar, the salary against the medical debt, the morning
// items, the TV mark, the overnight story rules and the party's recovery.
// (The tent's night is another list, in gamehost.)
#include <algorithm>
#include <cstring>
#include "engine/vq_rand.h"
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kFlagFirstNight = 210, kFlagTvAsked = 943, kFlagTvMarked = 944;
constexpr u32 kIntDebt = 4, kIntDay = 8, kIntTvMark = 38;
constexpr s32 kFirstDay = 4, kKindThreeDays = 3, kTvProgramme = 2, kWater = 5;
constexpr s64 kDebtMax = 32767;
constexpr const char* kBreakfastFields[] = {"scene094", "scene012", "scene017", "scene099"};

// ---- the overnight story rules ----
enum class If : u8 { Flag, AnyFlag, FriendIs, FriendAtLeast, Licence, Always };
enum class Int : u8 { None, Add1, Rand80To500 };
struct Rule {
  bool otherwise;  // only when the rule before it did not hold
  If cond;
  s16 a, b, c;     // flags, friend id and level, or licence
  s16 set, clr, clr2;  // story flags, -1 none
  s8 int_no;
  Int op;
};
constexpr Rule flag(s16 f, s16 set, s16 clr = -1) { return {false, If::Flag, f, 0, 0, set, clr, -1, -1, Int::None}; }
constexpr Rule friend_is(s16 id, s16 lv, s16 set) { return {false, If::FriendIs, id, lv, 0, set, -1, -1, -1, Int::None}; }
constexpr Rule friend_min(s16 id, s16 lv, s16 set) {
  return {false, If::FriendAtLeast, id, lv, 0, set, -1, -1, -1, Int::None};
}
constexpr Rule otherwise(Rule r) {
  r.otherwise = true;
  return r;
}
constexpr Rule counter(s16 f, s8 n, s16 clr = -1) { return {false, If::Flag, f, 0, 0, -1, clr, -1, n, Int::Add1}; }

constexpr Rule kRules[] = {
    flag(950, 951), flag(957, 958), flag(962, 963), flag(964, 965),
    friend_is(3, 2, 966), friend_is(3, 3, 967),
    flag(981, 982), flag(407, 408),
    friend_is(11, 0, 476),
    flag(756, -1, 756),
    {false, If::AnyFlag, 1096, 1097, 1098, 1099, -1, -1, -1, Int::None},
    flag(628, 631), flag(577, 578), flag(1141, 1161), flag(1142, 1162), flag(1163, 1164),
    counter(1151, 52, 1151),
    flag(727, 728), flag(730, 731), flag(733, 734), flag(736, 737), flag(741, 742),
    flag(972, 973, 971), otherwise(flag(970, 971)),
    flag(1197, 1198), flag(745, 1251),
    friend_min(18, 1, 992),
    flag(993, 994),
    {false, If::Licence, 65, 0, 0, 1002, -1, -1, -1, Int::None},
    friend_min(11, 2, 1008), friend_min(11, 4, 1297),
    flag(1421, 1422), flag(1309, -1, 1309),
    friend_min(6, 3, 1322), otherwise(friend_min(6, 2, 1321)),
    flag(1327, 1328), flag(1329, 1330), flag(1331, 1332), flag(1426, 1427),
    counter(1429, 54),
    flag(681, 682), flag(1652, 1653), flag(1565, 1566),
    {false, If::Flag, 1569, 0, 0, -1, -1, -1, 55, Int::Rand80To500},
    {false, If::Always, 0, 0, 0, -1, 1682, 1683, -1, Int::None},
};

// Friend levels are read afresh for each rule.
bool holds(const Rule& r) {
  switch (r.cond) {
    case If::Flag: return flag_bit(u32(r.a));
    case If::AnyFlag: return flag_bit(u32(r.a)) || flag_bit(u32(r.b)) || flag_bit(u32(r.c));
    case If::FriendIs: return friend_point(2, r.a, 0) == r.b;
    case If::FriendAtLeast: return friend_point(2, r.a, 0) >= r.b;
    case If::Licence: return scp_license_get(r.a) != 0;
    case If::Always: return true;
  }
  return false;
}

void apply(const Rule& r) {
  if (r.set >= 0) flag_bit_set(u32(r.set));
  if (r.clr >= 0) flag_bit_clr(u32(r.clr));
  if (r.clr2 >= 0) flag_bit_clr(u32(r.clr2));
  if (r.op == Int::Add1) flag_int_set(u32(r.int_no), s16(flag_int(u32(r.int_no)) + 1));
  if (r.op == Int::Rand80To500) flag_int_set(u32(r.int_no), s16(80 + game_rand() % 421));
}

void story_rules() {
  bool before = false;
  for (const Rule& r : kRules) {
    if (r.otherwise && before) {
      before = false;
      continue;
    }
    before = holds(r);
    if (before) apply(r);
  }
}

// The day's salary against the medical debt (int_flag 4, a 16-bit word: a
// negative one from a save counts as none; what is left stops at 32767).
void salary() {
  const s64 s = s64(scp_1day_salary_get()) - std::max<s64>(0, flag_int(kIntDebt));
  if (s >= 0) {
    scp_money_calc(s32(std::min<s64>(s, 0x7fffffff)));
    flag_int_set(kIntDebt, 0);
  } else {
    flag_int_set(kIntDebt, s16(std::min(-s, kDebtMax)));
  }
}

// The watched-programme mask: for each byte from the least significant one
// with a bit set, (3 - byte) x 8 + its highest bit; the last such byte
// decides, 0 without one.
s32 tv_mark(u32 b) {
  s32 n = 0;
  for (s32 k = 0; k < 4; ++k) {
    const u32 byte = (b >> (8 * k)) & 0xFF;
    for (s32 j = 7; j >= 0; --j)
      if (byte & (1u << j)) {
        n = (3 - k) * 8 + j;
        break;
      }
  }
  return n;
}

bool breakfast_field() {
  const char* field = scp_fld_name_get();
  if (!field) return false;
  for (const char* f : kBreakfastFields)
    if (std::strcmp(field, f) == 0) return true;
  return false;
}
}  // namespace

SCP_LIB s32 sleep_sub() {
  s32 first = 0;
  if (!flag_bit(kFlagFirstNight)) {
    flag_bit_set(kFlagFirstNight);
    scp_game_time_set(kFirstDay, 0, 0);
    first = 1;
  }
  for (s32 d = bed_func_st == kKindThreeDays ? 3 : 1; d > 0; --d) scp_event_day_pass();
  salary();
  if (scp_license_get(1) && !scp_license_get(2)) scp_item_calc("ミネラルウォーター", kWater);
  if (breakfast_field()) scp_item_calc("朝食券", 1);
  if (!flag_bit(kFlagTvMarked) && flag_bit(kFlagTvAsked)) {
    flag_bit_set(kFlagTvMarked);
    flag_int_set(kIntTvMark, s16(tv_mark(scp_tv_look_flg_get(kTvProgramme))));
  }
  story_rules();
  scp_party_full_hpfp();
  flag_int_set(kIntDay, 0);
  return first;
}
