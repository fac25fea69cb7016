// The story chapter from the milestone flags, and the developer chapter
// jump. A target is applied in a fixed order: the clean start, the target's
// own settings, the story flags of its base chapter and every lower one,
// people rank, the reset of licences, jobs, key items and friendships with
// the grants given back, day and party.
#include "script/scp_chapter.h"
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "game/game.h"
#include "game/game_env.h"
#include "script/scp_fade.h"
#include "script/scp_state.h"
#include "ui/scp_msg.h"

// Works out the story chapter from the bit flags and, for the developer menu, writes the state
// that a chosen target implies. setting_scp_flag shows the pages and hands the choice to
// scp_chapter_apply, which maps it to a base chapter with scp_chapter_base and passes that through
// the flag rows, people rank, reset and grants, day and party. The order matters: later steps
// overwrite or take away what earlier ones gave. GameEnv and the flag functions are the shared
// state, so the chapter is never stored but read back through get_chapter.
s32 scp_page_last;

// Relies on the table order: a later chapter normally has the earlier milestones set too, so the
// scan must meet the newest first. With no milestone set the answer is 1.
s32 get_chapter() {
  for (const ScpChapterMilestone& m : kChapterMilestones)
    if (flag_bit(m.flag)) return m.chapter;
  return 1;
}

namespace {
constexpr s32 kTargetDebug = 53;
constexpr s32 kTargetDebugFirst = 54;
constexpr s32 kTargetParamUp = 55;
// Shares base chapter 49 but skips the reset, so licences, jobs, key items and friendships already
// held stay.
constexpr s32 kTargetTomo5 = 99;
constexpr s32 kTargetEnemyReset = 100;
constexpr s32 kMsgChapterMenu = 808001;
constexpr s32 kPartyPlain = 3;  // a new party without pooling the goods

// The side stories and the base chapter each ends in.
struct SideStory {
  s32 first, last, base;
};
// Both ends of a range count: target 60 lies in {59, 61, 29} and gives 29. Targets in no range
// fall through to the other cases of scp_chapter_base.
constexpr SideStory kSideStories[] = {
    {56, 58, 26}, {59, 61, 29}, {62, 62, 26}, {63, 63, 25}, {64, 64, 29}, {65, 65, 45},
    {66, 67, 23}, {68, 70, 25}, {71, 72, 45}, {73, 75, 29}, {76, 76, 45}, {77, 77, 29},
    {78, 84, 45}, {85, 90, 48},
};

// Story flags each base chapter sets (a range is written {from, -to}).
struct FlagRow {
  s32 chapter;
  // Unused places are zero-filled, and set_flag_row takes the first such zero as the end of the
  // row.
  s32 flags[20];
};
constexpr FlagRow kFlagRows[] = {
    {2, {107}},
    {3, {135}},
    {4, {0, 143, 144}},
    {5, {155, 156}},
    {6, {162, 163}},
    {7, {174, 175, 178}},
    {9, {191}},
    {10, {208, 221, 224, 225, 226}},
    {11, {231, 232}},
    {12, {244}},
    {13, {251, 252}},
    {15, {263, -268}},
    {16, {271, 272, 274, 275, 276, 278, 279, 280, 292}},
    {17, {301, -304}},
    {18, {305}},
    {19, {383}},
    {20, {384, 395, 400}},
    {21, {429}},
    {22, {441}},
    {23, {331, -336, 339, 353}},
    {24, {362, -366, 373}},
    {25, {451, -454, 456, 457, 458}},
    {26, {465, 466, 471}},
    {27, {472, 478, 479, 480, 482}},
    {28, {511, 513, 514, 517, 518, 520, 521, 531, 532}},
    {29, {541, -544, 546, 547, 1261, 1262}},
    {30, {611, -614, 616, 617, 620, 624}},
    {31, {621, 622, 623, 642, 643, 644, 673, 674, 675}},
    {32, {691, 693, 694, 695, 697, -701, 703}},
    {33, {721, 722, 724, 727, 728, 730, 731, 733, 734, 736, 737, 1193, 1203, 1204, 1205, 1235, -1238, 1258}},
    {34, {771, 772, 777, 778, 779, 782, -785}},
    {35, {45, 210, 791, -795, 797, 798}},
    {36, {801, 802, 808, -812}},
    {37, {821, 822, 823}},
    {38, {831, 832, 833, 836, 839, -843}},
    {39, {854, 855}},
    {40, {858, 859, 871, -874}},
    {41, {882, 883, 885, 886, 887}},
    {42, {893, 894}},
    {43, {901, 902, 903, 905}},
    {44, {911, -914}},
    {45, {921, -924, 926}},
    {46, {931, 1478}},
    {47, {1054, 1055}},
    {48, {1061, 1062, 1063, 1065, 1066}},
    {49, {1081, 1082, 1088}},
    {50, {1494}},
    {51, {1411, -1414}},
    {52, {44}},
};
// Chapters 8 and 14 have no row: they set the rows of 9 and 15.
s32 flag_row_chapter(s32 c) { return c == 8 || c == 14 ? c + 1 : c; }

// Sets one row's flags. A negative entry continues from the flag before it: {263, -268} sets 263,
// then 264 to 268. So a range needs its start written just ahead of it.
void set_flag_row(const FlagRow& r) {
  s32 last = -1;
  for (s32 i = 0; i < 20; ++i) {
    const s32 f = r.flags[i];
    if (f < 0) {
      for (s32 n = last + 1; n <= -f; ++n) flag_bit_set(static_cast<u32>(n));
      last = -f;
      continue;
    }
    if (f == 0 && i > 0) break;  // flag 0 stands only first (chapter 4's row)
    flag_bit_set(static_cast<u32>(f));
    last = f;
  }
}

// The grants given back after the reset, by their first chapter.
enum class Grant : s32 { Licence, Job, Friend, Item, Pillars, DebugOnly };
// Which fields count depends on kind: a licence uses id, a job or friend id and value, an item
// just its name.
struct GrantRow {
  s32 from;
  Grant kind;
  s32 id;  // licence, job or friend
  s32 value;
  const char* item;
};
// Every row whose chapter is at or below the base applies, so one job can match twice. For base
// 33, job 29 gets 3 from the row of 33, and the row of 32 with value 0 then changes nothing, since
// apply_grant does not lower a job or friendship.
constexpr GrantRow kGrants[] = {
    {53, Grant::DebugOnly, 0, 0, nullptr},
    {50, Grant::Pillars, 0, 0, nullptr},
    {49, Grant::Friend, 7, 4, nullptr},
    {49, Grant::Friend, 15, 1, nullptr},
    {48, Grant::Friend, 7, 1, nullptr},
    {35, Grant::Item, 0, 0, "変身カプセル"},
    {33, Grant::Job, 29, 3, nullptr},
    {33, Grant::Job, 30, 3, nullptr},
    {33, Grant::Licence, 5, 0, nullptr},
    {32, Grant::Job, 29, 0, nullptr},
    {31, Grant::Job, 28, 3, nullptr},
    {30, Grant::Job, 28, 0, nullptr},
    {29, Grant::Licence, 4, 0, nullptr},
    {29, Grant::Job, 23, 3, nullptr},
    {28, Grant::Licence, 43, 0, nullptr},
    {28, Grant::Job, 23, 0, nullptr},
    {28, Grant::Job, 13, 3, nullptr},
    {28, Grant::Item, 0, 0, "ミュージアムパス"},
    {28, Grant::Item, 0, 0, "金のストラップ"},
    {28, Grant::Item, 0, 0, "精霊の詩　白紙"},
    {28, Grant::Friend, 8, 0, nullptr},
    {28, Grant::Friend, 17, 0, nullptr},
    {25, Grant::Job, 13, 0, nullptr},
    {24, Grant::Licence, 3, 0, nullptr},
    {24, Grant::Job, 4, 3, nullptr},
    {23, Grant::Licence, 9, 0, nullptr},
    {22, Grant::Job, 6, 3, nullptr},
    {20, Grant::Item, 0, 0, "インカム"},
    {18, Grant::Job, 6, 0, nullptr},
    {17, Grant::Licence, 8, 0, nullptr},
    {17, Grant::Job, 5, 3, nullptr},
    {16, Grant::Licence, 7, 0, nullptr},
    {16, Grant::Job, 5, 0, nullptr},
    {16, Grant::Job, 4, 0, nullptr},
    {14, Grant::Licence, 2, 0, nullptr},
    {13, Grant::Job, 3, 3, nullptr},
    {11, Grant::Job, 3, 0, nullptr},
    {10, Grant::Item, 0, 0, "ホバーボード"},
    {10, Grant::Friend, 3, 0, nullptr},
    {10, Grant::Job, 2, 3, nullptr},
    {8, Grant::Job, 2, 0, nullptr},
    {8, Grant::Job, 1, 3, nullptr},
    {7, Grant::Job, 1, 0, nullptr},
    {6, Grant::Friend, 1, 0, nullptr},
    {6, Grant::Licence, 1, 0, nullptr},
};

constexpr const char* kKeyItems[] = {"壁紙１　ブルー", "ホバーボード", "インカム",
                                     "ミュージアムパス", "金のストラップ", "精霊の詩　白紙"};
constexpr const char* kStarterItems[] = {"ＲＵＶ", "壁紙１　ブルー"};
constexpr s32 kLicencesOff[] = {1, 2, 3, 4, 5, 7, 8, 9, 55};
constexpr s32 kJobsOff[] = {4, 5, 6, 13, 28, 29, 30};
constexpr s32 kFriendsReset[] = {1, 3, 7, 8, 15, 17};

// Takes away the whole count, so that a grant of one afterwards leaves exactly one.
void remove_all(const char* name) {
  const s32 n = scp_item_check_all(name);
  if (n > 0) scp_item_sub_all(name, n);
}

// Mode 2 reads the friendship and mode 0 writes it; a value already at or above v is left alone.
void raise_friend(s32 k, s32 v) {
  if (friend_point(2, k, 0) < v) friend_point(0, k, v);
}

void apply_grant(const GrantRow& g) {
  switch (g.kind) {
    case Grant::Licence: scp_license_set(g.id); break;
    case Grant::Job:
      if (scp_work_info_get(g.id) < g.value) scp_work_info_set(g.id, g.value);
      break;
    case Grant::Friend: raise_friend(g.id, g.value); break;
    case Grant::Item: scp_item_calc(g.item, 1); break;
    // Numbers int flags 13 to 19 with 1 to 7, and sets the first story flag of each of those
    // hashira_flag rows where that is above 0.
    case Grant::Pillars:
      for (s32 k = 1; k <= 7; ++k) {
        flag_int_set(static_cast<u32>(12 + k), static_cast<s16>(k));
        if (hashira_flag[k][0] > 0) flag_bit_set(static_cast<u32>(hashira_flag[k][0]));
      }
      break;
    // Handled by reset_and_grant before it gets here; the case keeps the switch complete.
    case Grant::DebugOnly: break;
  }
}

// Each test relies on the ones above it: chapter 23 fails the first two and gives 3. Rank 7 is not
// given; 53 goes straight to 8.
s32 people_rank_of(s32 c) {
  if (c < 4) return 1;
  if (c <= 13) return 2;
  if (c <= 23) return 3;
  if (c <= 28) return 4;
  if (c <= 32) return 5;
  if (c <= 52) return 6;
  return 8;
}

// Step 8 and the starter items: what every base chapter up to 53 resets,
// then the grants from c down. The starter items' counts of chapter 4's row
// come after the reset, so a jump keeps them at exactly 1.
void reset_and_grant(s32 c, bool reset) {
  // Everything is taken away before anything is granted, so a jump to a lower chapter does not
  // keep the listed licences, jobs and key items of a higher one.
  if (reset) {
    for (s32 n : kLicencesOff) scp_license_off(n);
    // Licence 43 is granted from chapter 28. Bases 26 and 27 neither remove nor grant it, so there
    // it stays as it was.
    if (c < 26) scp_license_off(43);
    for (s32 j : kJobsOff) scp_work_info_off(j);
    for (const char* name : kKeyItems) remove_all(name);
    // Starts below 0 so that grants of value 0 still count as a raise: friend 8 goes from -1 to 0
    // at chapter 28.
    for (s32 k : kFriendsReset) friend_point(0, k, -1);
    // Needed for a jump upwards, where scp_chapter_apply has not cleared the bit flags.
    flag_bit_clr(38);
    for (const GrantRow& g : kGrants) {
      if (g.kind == Grant::DebugOnly) {
        if (c == kTargetDebug) {
          flag_bit_set(17);
          // Licence 55 was removed with the others above and comes back just for target 53.
          scp_license_set(55);
        }
      } else if (g.from <= c) {
        apply_grant(g);
      }
    }
  }
  // Adds the difference to one: a count of 3 gives -2, a count of 0 gives 1. This stands outside
  // the reset, so target 99 gets it too.
  if (c >= 4 && c <= kChapterLast)
    for (const char* name : kStarterItems) scp_item_calc(name, 1 - scp_item_check(name));
}

// Must follow reset_and_grant, because it removes items granted there. Chapters 1 to 3 keep the
// current time.
void day_of(s32 c) {
  if (c >= 4 && c <= 34) {
    scp_game_time_set(4, 0, 0);
  } else if (c >= 35 && c <= 51) {
    scp_game_time_set(34, 0, 0);
    // The grants of chapters 20 and 28 have just given these three; for bases 35 to 51 they go
    // again, while 52 and 53 keep them.
    for (const char* name : {"インカム", "ミュージアムパス", "金のストラップ"}) remove_all(name);
    for (const char* name : {"ＧＰＳカード", "カタログレゾネ"})
      if (scp_item_check(name) <= 0) scp_item_calc(name, 1);
  } else if (c == 52 || c == kTargetDebug) {
    // The row of chapter 35 sets flag 45, and for base 52 that row has been applied, so the clear
    // has to come after the flag rows.
    flag_bit_clr(45);
  }
}

// Target 53 keeps the party as it is. Otherwise the first id starts a new party and the others
// join it, so the order of the ids matters.
void party_of(s32 c) {
  if (c == kTargetDebug) return;
  auto set = [](std::initializer_list<s32> ids) {
    bool first = true;
    for (s32 id : ids) {
      if (first) scp_party_set_new(id, kPartyPlain);
      else scp_party_set_add(id, 0);
      first = false;
    }
  };
  if (c < 25) {
    set({1});
  } else if (c <= 33) {
    set({1, 2});
    scp_level_calc(2, 8);
  } else if (c <= 36) {
    set({3});
    scp_level_calc(3, 7);
  } else if (c <= 43) {
    set({3, 4});
    scp_level_calc(3, 7);
    scp_level_calc(4, 22);
  } else if (c == 44) {
    set({3});
  } else if (c <= 50 || c == 52) {
    set({1, 2, 3});
  } else {
    set({1});
  }
  // Comes after the level calls, so the refill works on the levels they leave. Below chapter 25
  // there is no refill.
  if (c >= 25) scp_party_full_hpfp();
}
}  // namespace

// For example 20 gives 20, 60 gives 29, 99 gives 49, and 91 gives 0, which tells the caller to
// apply no presets.
s32 scp_chapter_base(s32 target) {
  if (target >= 1 && target <= kTargetDebug) return target;
  for (const SideStory& s : kSideStories)
    if (target >= s.first && target <= s.last) return s.base;
  return target == kTargetTomo5 ? 49 : 0;
}

s32 scp_chapter_apply(s32 target) {
  // Compares the target itself, not its base. Chapters stop at 52, so targets from 53 up never
  // clear the flags, while jumping to the current chapter does. Pass 1 or more: 0 or less also
  // passes this test and loses the flags although no preset follows.
  if (get_chapter() >= target) {
    // The first 64 of the 128 int flags (128 bytes): the story's own; the
    // rest stay.
    std::fill_n(GameEnv.int_flag, 64, s16(0));
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  }
  // This target and the enemy reset have base 0, so they must be handled before the lookup below.
  if (target == kTargetParamUp) {
    for (s32 k = 0; k < 10; ++k) scp_pc_param_set(0, k, 100, 2);
    return get_chapter();
  }
  if (target == kTargetEnemyReset) {
    // The first 256 bytes of the book: the counts of monsters 0 to 127 of
    // the 256.
    std::fill_n(GameEnv.enemy, 128, u16(0));
    return get_chapter();
  }
  const s32 c = scp_chapter_base(target);
  if (c == 0) return get_chapter();  // no preset
  // Raises to at least 5 each friendship whose hashira_flag row starts with a flag above 0. It
  // holds because the reset is skipped for this target; the reset would put several of them back
  // to -1.
  if (target == kTargetTomo5) {
    for (s32 k = 1; k < kHashiraRows; ++k)
      if (hashira_flag[k][0] > 0) raise_friend(k, 5);
  }
  // Rows add up: base 5 sets the rows of 2, 3, 4 and 5. Base 53 sets none.
  if (c <= kChapterLast)
    for (const FlagRow& r : kFlagRows)
      if (r.chapter <= flag_row_chapter(c)) set_flag_row(r);
  scp_people_rank_id_set(1, people_rank_of(c));
  reset_and_grant(c, target != kTargetTomo5);
  day_of(c);
  party_of(c);
  // Read from the flags again, so the answer is a chapter even when the target was a side story.
  return get_chapter();
}

// Loops over the pages until a target is applied or the choice is cancelled; choosing the
// next-page entry only moves scp_page_last on.
void setting_scp_flag() {
  global_data_read(3);
  global_data_read_wait();
  const s32 now = get_chapter();
  gh_trace("chapter=%d %s", now, chapter_data[now]);
  // Entries with 0 or a negative value are markers, not targets, and keep their own text.
  for (auto& page : scp_page)
    for (ScpPageItem& item : page)
      if (item.value >= 1 && item.value < kChapterTargets) item.text = chapter_data[item.value];
  // The page number outlives the call and can be set from outside, so it is checked before it
  // indexes the table.
  if (scp_page_last < 0 || scp_page_last >= kScpPages || scp_page[scp_page_last][0].value == -2) scp_page_last = 0;
  for (;;) {
    const ScpPageItem* page = scp_page[scp_page_last];
    const char* w[7] = {};
    s32 n = 0;
    // At most seven choices fit the select call; the eighth place of a page is left for the
    // closing 0. Unused texts stay null.
    while (n < 7 && page[n].value != 0) {
      w[n] = page[n].text;
      ++n;
    }
    scp_message(kMsgChapterMenu);
    const s32 sel = scp_message_select(w[0], w[1], w[2], w[3], w[4], w[5], w[6]);
    // n counts the filled choices, so a negative answer or one past them ends the menu with
    // nothing changed.
    if (sel < 0 || sel >= n) {
      scp_message_close();
      return;
    }
    const s32 value = page[sel].value;
    if (value == -1) {
      ++scp_page_last;
      // Wraps to the first page after the last one in use, marked either by the table's end or by
      // a first value of -2.
      if (scp_page_last >= kScpPages || scp_page[scp_page_last][0].value == -2) scp_page_last = 0;
      continue;
    }
    scp_message_close();
    const s32 after = scp_chapter_apply(value);
    gh_trace("chapter=%d %s", after, chapter_data[after]);
    return;
  }
}
