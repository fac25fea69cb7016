// Pod destinations and the routing of a pod ride.
#include "script/scp_pod.h"
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "game/game_env.h"
#include "script/scp_state.h"

// Holds the pod stations as table rows and decides which row the next ride leads to.
// scp_pod_get_next drives the decision: it lets scp_pod_set_next book a fixed pair, weighs the
// booked, return and special words, then stores the ride and its starting gate. The current
// station is found by matching the field name against map_gate2. Row numbers are kept in the flag
// words and written out in the routing code, so reordering rows would change both.
const ScpPodDest pod_dest_data[kPodDestRows] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"トキオネ", "movie/c01out_p_01.thp", "movie/c01out_p_02.thp", "scene083", "scene162"},
    {"ライフボーン", "movie/scene022_01.thp", "movie/scene022_02.thp", "scene077", "scene160"},
    {"アルティエラ", "movie/c03out_01.thp", "movie/c03out_02.thp", "scene053", "scene161"},
    {"インテリジェントシー", "movie/scene076_01.thp", "movie/scene076_02.thp", "scene060", "scene164"},
    {"パラディソ", "movie/scene097_01.thp", "movie/scene097_02.thp", "scene128", "scene163"},
    {"ブルーデザート", nullptr, nullptr, nullptr, "scene007"},
    {"シャチルカ海岸", nullptr, nullptr, nullptr, "scene008"},
    {"聖なる荒野", nullptr, nullptr, nullptr, "scene031"},
    {"プライベートポッド", nullptr, nullptr, nullptr, "scene118"},
    {"ペントハウス", "movie/scene056_01.thp", "movie/scene056_02.thp", nullptr, "scene056"},
    {"聖者の島", "movie/scene166_01.thp", "movie/scene166_02.thp", nullptr, "scene146"},
};

namespace {
constexpr u32 kFlagPodSpecial = 43;  // the routing keeps it while a special ride runs
constexpr s32 kWordBooked = 0, kWordRide = 1, kWordReturn = 2, kWordSpecial = 3;

const ScpPodDest* row(s32 n) { return n >= 0 && n < kPodDestRows ? &pod_dest_data[n] : nullptr; }
const char* text(const char* s) { return s ? s : ""; }
void set_word(s32 n, s32 v) { flag_int_set(static_cast<u32>(n), static_cast<s16>(v)); }
}  // namespace

const char* scp_get_pod_dest_name(s32 n) { return row(n) ? row(n)->name : nullptr; }
const char* scp_get_pod_dest_movie_up(s32 n) { return row(n) ? row(n)->movie_up : nullptr; }
const char* scp_get_pod_dest_movie_down(s32 n) { return row(n) ? row(n)->movie_down : nullptr; }
const char* scp_get_pod_dest_map_gate1(s32 n) { return row(n) ? row(n)->map_gate1 : nullptr; }
const char* scp_get_pod_dest_map_gate2(s32 n) { return row(n) ? row(n)->map_gate2 : nullptr; }

s32 scp_get_pod_dest_now_map_gate2() {
  if (const char* here = scp_fld_name_get(); here && *here) {
    for (s32 n = 0; n < kPodDestRows; ++n)
      if (pod_dest_data[n].map_gate2 && std::strcmp(pod_dest_data[n].map_gate2, here) == 0) return n;
  }
  gh_dev_line("error:scp_get_pod_dest_now_map_gate2() --> null");
  return 1;
}

s32 scp_pod_word(s32 n) {
  const s32 v = flag_int(static_cast<u32>(n));
  return v >= 0 && v < kPodDestRows ? v : 0;
}

s32 scp_pod_get_scenario(s32 cur) {
  // Tested before the gate, and on the raw word: while flag 353 is clear, a return word of 6 wins
  // from every station.
  if (flag_int(kWordReturn) == 6 && !flag_bit(353)) return 6;
  switch (cur) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 2;
  }
}

void scp_pod_set_next(s32 opt) {
  const s32 cur = scp_get_pod_dest_now_map_gate2();
  s32 next = 0;
  if (opt == 0) {
    if (cur == 10) {
      next = 11;
      flag_bit_set(1238);
      flag_bit_set(1258);
    } else if (cur == 11) {
      next = 10;
    }
  } else if (cur == 9) {
    next = 8;
    flag_bit_set(798);
  } else if (cur == 8 && !(flag_int(kWordSpecial) != 0 && flag_bit(kFlagPodSpecial))) {
    next = 9;
  }
  // Without a fixed pair, an earlier booking and a special one both survive. With a pair the
  // special word is cleared, since scp_pod_get_next would otherwise prefer it to the booking.
  if (next == 0) return;
  set_word(kWordBooked, next);
  set_word(kWordSpecial, 0);
}

s32 scp_pod_get_next(s32 opt) {
  scp_pod_set_next(opt);
  s32 next = scp_pod_word(kWordBooked);
  const s32 cur = scp_get_pod_dest_now_map_gate2();
  s32 ret = scp_pod_word(kWordReturn);
  s32 sp = scp_pod_word(kWordSpecial);
  // The flag being set already means the last ride settled here was a special one. Dropping both
  // words makes this ride an ordinary one, and the else branch below then clears the flag.
  if (opt == 0 && flag_bit(kFlagPodSpecial)) ret = sp = 0;
  if (opt == 0 && sp != 0) {
    next = sp;
    for (u32 f = 1551; f <= 1556; ++f) flag_bit_clr(f);
    flag_bit_set(kFlagPodSpecial);
  } else {
    // A booking comes first, then the return gate, then the story. The return gate counts only
    // within 1..5 and away from cur: at station 2 a return word of 4 leads to 4, but a return word
    // of 2 falls to scp_pod_get_scenario, which answers 1.
    if (next == 0) next = ret == 0 || ret == cur || ret > 5 ? scp_pod_get_scenario(cur) : ret;
    set_word(kWordSpecial, 0);
    flag_bit_clr(kFlagPodSpecial);
  }
  set_word(kWordBooked, 0);
  set_word(kWordRide, next);
  // The starting gate becomes the next return word, so by default the following ride leads back:
  // after 3 to 2, a ride from 2 goes to 3.
  set_word(kWordReturn, cur);
  // The route's print shows nothing on screen: the trace keeps it.
  gh_trace("%d現在地: %s", opt, text(scp_get_pod_dest_name(next)));
  gh_trace("%d戻り先: %s", opt, text(scp_get_pod_dest_name(cur)));
  return next;
}
