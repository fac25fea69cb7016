// The common map objects with a handler of their own: the table by common
// id, the pod stands, the vending machine, the training ball desks, the
// information terminal, the bookshelf, the exchange box and the posts.
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "script/scp_battle.h"
#include "script/scp_chapter.h"
#include "script/scp_common.h"
#include "script/scp_effect.h"
#include "script/scp_event.h"
#include "script/scp_find.h"
#include "script/scp_place.h"
#include "script/scp_pod.h"
#include "script/scp_shop.h"
#include "script/scp_state.h"
#include "script/scp_talk.h"
#include "ui/scp_msg.h"

// Runs the common map objects that have a handler of their own, found by common id through
// common_obj_tbl_get. A handler runs in the caller's task from first message to last, blocking on
// menus and waits, and ignores its argument; the two that depend on the exact object read its uid
// from the check search. What must outlast the talk is kept in story flags and int_flag words. The
// two pod stands share such words: one books a city, the other a special destination, and a
// special booking blocks the first stand until it is cancelled.
const ScpShopData shop_data[4] = {{"c01", 2}, {"c02", 6}, {"c03", 8}, {"c04", 11}};
// The third value tells whether the menu offers an explanation. Row 1005 has battle 0, which the
// desk handler does not start, because desk_greeting ends the talk for that uid.
const ScpBallDesk balldesk_data[10] = {{1000, 200, 1}, {1001, 201, 1}, {1002, 202, 1}, {1003, 204, 0},
                                       {1004, 203, 1}, {1005, 0, 0},   {1006, 205, 0}, {1007, 206, 0},
                                       {1008, 207, 0}, {1009, 208, 1}};

namespace {
constexpr s32 kValueCost = 10, kValueDest = 26, kValueBooked = 27;
// Destination 5 opens from this chapter on.
constexpr s32 kChapterParadiso = 45;

struct TableRow {
  s32 id;
  CommonObjFunc func;
};
// Ids must be unique, since the search returns the first match. The check search calls a handler
// from here only if the object has no parameter row or the row's msg is 0.
constexpr TableRow kTable[] = {
    {1, ID_scene033_dbox4_func},  {5, ID_c01star3fa_jihanki02b_func}, {10, ID_c01star_balldesk_03_func},
    {32, ID_tv3_func},            {33, ID_powerstand2_func},          {58, ID_scene113_booktana_func},
    {152, ID_r_post_func},        {153, ID_save_post001_func},        {157, ID_powerstand2_ss_func},
};

void wait_close() {
  scp_message_wait();
  scp_message_close();
}

// While the flag is set the object only shows its message.
bool closed_by(u32 flag, s32 msg) {
  // On true the message has already been shown and closed, so the caller just returns.
  if (!flag_bit(flag)) return false;
  scp_message(msg);
  wait_close();
  return true;
}

// The first row whose first gate is the field, 1 without one.
s32 pod_city() {
  const char* f = scp_fld_name_get();
  for (s32 n = 0; f && n < kPodDestRows; ++n)
    if (pod_dest_data[n].map_gate1 && std::strcmp(pod_dest_data[n].map_gate1, f) == 0) return n;
  gh_trace("error:scp_get_pod_dest_now_map_gate1() --> null");
  return 1;
}

const char* dest_name(s32 n) { return n >= 0 && n < kPodDestRows ? pod_dest_data[n].name : nullptr; }

const ScpBallDesk* desk_of(s32 uid) {
  for (const ScpBallDesk& d : balldesk_data)
    if (d.id == uid) return &d;
  return nullptr;
}

// The desk's greeting; false when the talk ends with it.
bool desk_greeting(s32 u) {
  struct Greeting {
    s32 id, a, b;
  };
  constexpr Greeting kUsed[] = {{1001, 830021, 830022}, {1002, 830036, 830037}, {1003, 830061, 830062},
                                {1004, 830049, 830050}, {1006, 830068, 830069}, {1007, 830075, 830076},
                                {1008, 830082, 830083}, {1009, 830089, 830090}};
  if (u == 1000) {
    scp_message2(830003, 830004);
    return true;
  }
  if (u == 1005) {
    scp_message(830108);
    scp_message(830109);
    scp_message(830111);
    return false;
  }
  for (const Greeting& g : kUsed) {
    if (g.id != u) continue;
    if (!flag_bit(kFlagBallDesk)) {
      scp_message2(830018, 830019);
      return false;
    }
    scp_message(g.a);
    scp_message(g.b);
    return true;
  }
  // A uid outside the known desks passes without a greeting; the handler then finds no row and
  // closes.
  return true;
}

// The explanation of a desk with help: its messages, then its prompt.
void desk_help(s32 u) {
  struct Help {
    s32 id, first, last, again;
  };
  // again repeats the second greeting message of the desk (830022 for 1001), so the menu comes
  // back under the same prompt.
  constexpr Help kHelp[] = {{1000, 830010, 830015, 830004}, {1001, 830028, 830033, 830022},
                            {1002, 830043, 830046, 830037}, {1004, 830056, 830058, 830050},
                            {1009, 830096, 830105, 830090}};
  for (const Help& h : kHelp) {
    if (h.id != u) continue;
    scp_message2(h.first, h.last);
    scp_message(h.again);
  }
}

// The two arrays run in parallel, so an id added to one needs its message at the same index in the
// other. Desk 1005 has no battle and gives 0.
s32 desk_battle_msg(s32 u) {
  constexpr s32 kIds[] = {1000, 1001, 1002, 1003, 1004, 1006, 1007, 1008, 1009};
  constexpr s32 kMsgs[] = {830007, 830025, 830040, 830065, 830053, 830072, 830079, 830086, 830093};
  for (size_t i = 0; i < sizeof kIds / sizeof kIds[0]; ++i)
    if (kIds[i] == u) return kMsgs[i];
  return 0;
}
}  // namespace

CommonObjFunc common_obj_tbl_get(s32 id) {
  for (const TableRow& r : kTable)
    if (r.id == id) return r.func;
  return nullptr;
}

s32 powerstand2_check_scenario_msg1(s32 d) {
  // This flag overrides every condition below, even for numbers the switch does not know.
  if (flag_bit(kFlagPodsAllOpen)) return 1;
  switch (d) {
    case 1: return 1;
    case 2: return flag_bit(kFlagPod2) ? 1 : 0;
    case 3: return flag_bit(kFlagPod3) ? 1 : 0;
    case 4: return flag_bit(kFlagPod4) ? 1 : 0;
    case 5: return get_chapter() >= kChapterParadiso ? 1 : 0;
    case 6: case 7: case 8: return 1;
    default: return 0;
  }
}

// Builds the list as 6, then 5, then the other cities, and turns the chosen index back into a
// destination. Closed destinations may be listed too; the caller checks the choice with
// powerstand2_check_scenario_msg1.
s32 powerstand2_set_msg(s32 now) {
  s32 dest[7];
  s32 n = 0;
  if (flag_bit(kFlagPod6) && !flag_bit(kFlagPod6Gone)) dest[n++] = 6;
  if (now != 5 && get_chapter() >= kChapterParadiso) dest[n++] = 5;
  // Indexed by the current city, which is left out of its own row; zeros are padding. At most five
  // entries result, for example 6 and 5 plus three from city 1, so dest and w have room.
  static constexpr s32 kByCity[6][4] = {{0}, {4, 3, 2, 0}, {4, 3, 1, 0}, {4, 2, 1, 0}, {3, 2, 1, 0}, {4, 3, 2, 1}};
  if (now >= 1 && now <= 5)
    for (s32 d : kByCity[now])
      if (d) dest[n++] = d;
  if (n == 0) return 0;
  const char* w[7] = {};
  s32 cursor = 0;
  for (s32 i = 0; i < n; ++i) {
    w[i] = dest_name(dest[i]);
    // The menu opens on the destination kept in kIntPodCursor, or on the first entry if that one
    // is not listed.
    if (dest[i] == flag_int(kIntPodCursor)) cursor = i;
  }
  char list[32] = {};
  // Each destination is one digit and takes two characters, so five need 10 of the 32.
  for (s32 i = 0, at = 0; i < n; ++i) at += std::snprintf(list + at, sizeof list - size_t(at), " %d", dest[i]);
  gh_trace("pod choice from %d:%s", now, list);
  scp_message_set_start_cursor(cursor);
  const s32 r = scp_message_select(w[0], w[1], w[2], w[3], w[4], w[5], w[6]);
  // From city 1 at chapter 45 without destination 6 the list is 5, 4, 3, 2, and index 1 returns 4.
  // An index outside the list counts as no choice.
  return r >= 0 && r < n ? dest[r] : -1;
}

void ID_powerstand2_func(void*) {
  if (closed_by(kFlagPodsOff, 131127)) return;
  const s32 city = pod_city();
  flag_int_set(kIntPodCity, s16(city));
  // Must come before the booking test below: once the pod has been routed, the old special booking
  // is dropped and no longer blocks this stand.
  if (flag_bit(kFlagPodRouted)) {
    flag_int_set(kIntPodCursor, 0);
    flag_int_set(kIntPodSpecial, 0);
  }
  // A special destination is booked and cancelled at the other stand, so here it is only
  // announced.
  if (const s32 booked = scp_pod_word(kIntPodSpecial)) {
    scp_message_val_str_set(kValueBooked, dest_name(booked));
    scp_message(780010);
    scp_message(780011);
    wait_close();
    return;
  }
  scp_message(780013);
  const s32 d = powerstand2_set_msg(city);
  // Covers both an empty list (0) and a menu left without a choice (-1).
  if (d <= 0) {
    wait_close();
    return;
  }
  scp_message_val_str_set(kValueDest, dest_name(d));
  if (!powerstand2_check_scenario_msg1(d)) {
    scp_message(780021);
    wait_close();
    return;
  }
  scp_message(780016);
  if (scp_message_YN() == 1) {
    scp_message(780017);
    // Tested before the word is overwritten, so the extra message appears only when nothing was
    // booked yet.
    if (flag_int(kIntPodBooked) == 0) scp_message(780018);
    flag_int_set(kIntPodBooked, s16(d));
  } else {
    scp_message(780019);
  }
  wait_close();
}

// Books one of the special destinations 6 to 8 or cancels the booking. It is refused during a
// certain stage of job 30 before chapter 45, and while the first party member's rank is below 3.
void ID_powerstand2_ss_func(void*) {
  if (get_chapter() < kChapterParadiso && scp_work_info_get(30) == 3) {
    scp_message(103831);
    wait_close();
    return;
  }
  if (scp_people_rank_get(GameEnv.party_id[0]) < 3) {
    scp_message2(780023, 780026);
    wait_close();
    return;
  }
  const s32 city = pod_city();
  scp_message2(780028, 780029);
  // Follows the order of the menu: the first entry cancels (0), the next three lead to 8, 7 and 6.
  constexpr s32 kDest[] = {0, 8, 7, 6};
  const s32 r = scp_message_select("行き先を　とりけす", "聖なる荒野", "シャチルカ海岸", "ブルーデザート", nullptr, nullptr,
                                   nullptr);
  if (r < 0 || r > 3) {
    wait_close();
    return;
  }
  const s32 d = kDest[r];
  if (d == 0) {
    // Cancelling clears the special destination, the routed flag and the booked word together,
    // which also lets the ordinary stand take bookings again.
    flag_int_set(kIntPodSpecial, 0);
    flag_bit_clr(kFlagPodRouted);
    flag_int_set(kIntPodBooked, 0);
    scp_message2(780049, 780050);
  } else if (!powerstand2_check_scenario_msg1(d)) {
    scp_message(780031);
  } else {
    // The two messages have consecutive ids: destination 7 shows 780041 and 780042.
    const s32 first = d == 6 ? 780033 : d == 7 ? 780041 : 780045;
    scp_message2(first, first + 1);
    if (scp_message_YN() == 1) {
      flag_int_set(kIntPodSpecial, s16(d));
      flag_bit_clr(kFlagPodRouted);
      // Here the word takes the city of this stand, while the destination goes to kIntPodSpecial;
      // the ordinary stand stores the destination in it.
      flag_int_set(kIntPodBooked, s16(city));
      scp_message_val_str_set(kValueBooked, dest_name(d));
      scp_message2(780035, 780037);
    } else {
      scp_message(780039);
    }
  }
  wait_close();
}

void ID_c01star3fa_jihanki02b_func(void*) {
  scp_message(770012);
  wait_close();
  const char* f = scp_fld_name_get();
  // The c01 shop is the fallback for a field without a name or with an unlisted prefix; a name
  // starting with c03 gives shop 8.
  s32 shop = shop_data[0].shop_id;
  for (const ScpShopData& s : shop_data)
    if (f && std::strncmp(f, s.name, 3) == 0) shop = s.shop_id;
  scp_start_shop(shop);
}

void ID_c01star_balldesk_03_func(void*) {
  // Passing 0 leaves the uid in place for later readers.
  const s32 u = scp_look_common_uid(0);
  if (!desk_greeting(u)) {
    wait_close();
    return;
  }
  const ScpBallDesk* row = desk_of(u);
  // A desk without a row only closes after its greeting.
  if (!row) {
    wait_close();
    return;
  }
  for (;;) {
    s32 r;
    bool battle;
    if (row->help) {
      // Until the first desk battle the cursor starts on the explanation.
      if (!flag_bit(kFlagBallDesk)) scp_message_set_start_cursor(1);
      r = scp_message_select("やめる", "説明をきく", "バトルスタート", nullptr, nullptr, nullptr, nullptr);
      if (r == 1) {
        desk_help(u);
        // Only the explanation returns to the menu; a battle, the first entry or no choice leaves
        // the loop.
        continue;
      }
      battle = r == 2;
    } else {
      r = scp_message_select("やめる", "バトルスタート", nullptr, nullptr, nullptr, nullptr, nullptr);
      battle = r == 1;
    }
    if (battle) {
      scp_message(desk_battle_msg(u));
      // The message is closed before the battle starts, and the flag is set first, so losing does
      // not lock the other desks again.
      wait_close();
      flag_bit_set(kFlagBallDesk);
      scp_battle_start(row->btl_id, 1, 1);
    }
    break;
  }
  wait_close();
}

void ID_tv3_func(void*) {
  struct Topic {
    s32 first, last;
  };
  // Indexed by the menu entry: entry 2 shows 5338 to 5342. Row 0 only fills the place of the entry
  // that leaves.
  constexpr Topic kTopics[] = {{0, 0}, {5344, 5349}, {5338, 5342}, {5330, 5336}, {5318, 5328}, {5310, 5316}};
  scp_message(5308);
  for (;;) {
    const s32 r = scp_message_select("やめる", "聖者について", "ライセンスとノルマ", "居住区ドーム", "vurediの歴史",
                                     "vurediの世界", nullptr);
    // Also keeps a negative result from indexing kTopics.
    if (r < 1 || r > 5) break;
    scp_message2(kTopics[r].first, kTopics[r].last);
    scp_message(5351);
  }
}

void ID_scene113_booktana_func(void*) {
  scp_message(770049);
  // The dictionary is given once; later visits show only the first message.
  if (!flag_bit(kFlagBookTaken)) {
    flag_bit_set(kFlagBookTaken);
    scp_message2(770050, 770051);
    scp_item_calc("ことば辞典", 1);
    scp_message(770052);
  }
  wait_close();
}

void ID_scene033_dbox4_func(void*) {
  // The exchange needs this one box, the flag still unset and the item in hand; otherwise the
  // plain message is shown.
  if (scp_look_common_uid(0) == 1128 && !flag_bit(kFlagExchanged) && scp_item_check_all("暗号文") > 0) {
    scp_message(202158);
    scp_item_calc("壁紙４　ラベンダー", 1);
    flag_bit_set(kFlagExchanged);
    scp_message(202159);
  } else {
    scp_message(202161);
  }
}

void ID_r_post_func(void*) {
  if (closed_by(kFlagPostsClosed, 93208)) return;
  const s32 cost = scp_get_medical_money();
  if (cost == 0) {
    scp_message(770127);
  } else {
    scp_message_val_int_set(kValueCost, cost);
    scp_message(770054);
    if (scp_message_YN() == 1) {
      // Money equal to the cost is enough.
      if (cost > scp_get_money()) {
        scp_message(770058);
      } else {
        scp_money_calc(-cost);
        for (s32 k = 0; k < scp_get_party_num(2); ++k) {
          _OBJECT* m = scp_find_object_party(Player1, k);
          f32 head[4];
          // Members without an object or a head position are skipped without a wait. This affects
          // only the effect, as the recovery after the loop is one call for the party.
          if (!m || !scp_obj_get_head_height(head, m, 0)) continue;
          scp_force_play("f033", head[0], head[1], head[2]);
          TsWait(6);
        }
        scp_party_full_hpfp();
        gh_trace("post recovered %d", cost);
      }
    }
  }
  wait_close();
}

void ID_save_post001_func(void*) {
  // Closed by the same flag and message as the recovery post.
  if (closed_by(kFlagPostsClosed, 93208)) return;
  scp_message(770060);
  if (scp_message_YN() == 1) scp_start_save();
}
