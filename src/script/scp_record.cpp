// The small records of GameEnv that scripts keep: per-character ranks, jobs
// and portraits, opened objects, catalogue, words, TV, hidden keys, the
// held jobs, move packs, the one-word box, the timer and the string list.
#include <algorithm>
#include <cstring>
#include "base/dev_line.h"
#include "battle/btl_if.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "menu/ruv_pages.h"
#include "ui/scp_msg.h"
#include "script/scp_state.h"
#include "script/scp_state_impl.h"
#include "battle/btl_hud.h"
#include "ui/ruv_data.h"

// Reads and writes the small script records in GameEnv, checking most indexes before they touch an
// array. The one-word box is the part with an order of calls: scp_single_word_param_check finds a
// word whose conditions hold and leaves its id in stock_id, scp_single_word_set moves that id into
// the stored list, and scp_single_word_get later chooses from the list for scp_single_word_start
// to show. The timer, string list and salary operations just forward.
s32 stock_id;

namespace {
constexpr s32 kUidBase = 1000;
// The bit count of the array sets the limit: 6976 bits give ids 1000 to 7975, so resizing
// common_open moves it.
constexpr s32 kUidMax = kUidBase + s32(sizeof GameEnv.common_open * 8) - 1;  // 7975
constexpr s32 kKeyMax = 99;
constexpr s32 kPhotoMax = 64;
constexpr s32 kWorkPairs = 256;
constexpr u32 kFlagMovepackOff = 42;
constexpr s32 kWordsMax = 100, kWordIdMax = 127, kCandidatesMax = 100;
constexpr s32 kMsgWord = 810008, kMsgNoWord = 810006;
constexpr const char* kBoxItem = "ひとことボックス";

// The stored index c - 1 of a per-character record, or -1 (a line).
s32 chara_index(const char* what, s32 c) { return scp_state_index_ok(what, c, 1, 3) ? c - 1 : -1; }

// A set bit is answered as its mask, not as 1, so callers must test for non-zero.
s32 masked(const void* bytes, s32 n) { return byte_bit(bytes, u32(n)) ? flag_bit_mask(u32(n)) : 0; }

bool word_id_ok(s32 id) { return id >= 1 && id <= kWordIdMax; }
// Caps the stored count before it is used as an array bound, as a count above 100 would run past
// the list.
s32 words_stored() { return std::min<s32>(GameEnv.single_word_c, kWordsMax); }

s32 word_message(s32 id) {
  const SINGLE_PARAM_SHEET_TAG* row = find_SINGLE_PARAM_SHEET(id);
  return row ? s32(row->message) : 0;
}
// Marks a word shown in this cycle and answers its message (0 without row).
s32 word_pick(s32 id) {
  // Without a sheet row the word is not marked as shown, and 0 tells the caller there is no
  // message.
  if (!word_id_ok(id) || !find_SINGLE_PARAM_SHEET(id)) return 0;
  word_bit_set(GameEnv.single_word3, u32(id), true);
  return word_message(id);
}

// Two sheet texts of bounded widths are equal (exactly: two empty ones too).
bool same_text(const char* a, size_t na, const char* b, size_t nb) {
  // A sheet text may fill its whole field with no terminating zero, so both lengths are bounded.
  // Lengths must match first, otherwise a mere prefix would pass as equal.
  const size_t la = strnlen(a, na);
  return la == strnlen(b, nb) && std::memcmp(a, b, la) == 0;
}
}  // namespace

// ---- per-character records ----
s32 scp_people_rank_id_set(s32 c, s32 id) {
  // The id is answered even when c is refused, so the result does not tell whether anything was
  // stored.
  if (const s32 i = chara_index("scp_people_rank_id_set", c); i >= 0) GameEnv.people_rank_id[i] = id;
  return id;
}
s32 scp_people_rank_id_get(s32 c) {
  const s32 i = chara_index("scp_people_rank_id_get", c);
  return i >= 0 ? GameEnv.people_rank_id[i] : 0;
}
s32 scp_people_rank_get(s32 c) {
  const s32 i = chara_index("scp_people_rank_get", c);
  const PEOPLE_RANK_PARAM_SHEET_TAG* row = i >= 0 ? find_PEOPLE_RANK_PARAM_SHEET(GameEnv.people_rank_id[i]) : nullptr;
  return row ? row->rank : 0;
}
s32 scp_today_job_id_set(s32 c, s32 job) {
  if (const s32 i = chara_index("scp_today_job_id_set", c); i >= 0) GameEnv.today_job_id[i] = job;
  return job;
}
s32 scp_ruv_photo_set(s32 c, s32 photo) {
  // Setting the photo already in place also answers -1, which spares the data reload below; -1
  // therefore does not always mean bad input.
  if (c < 1 || c > 3 || photo > kPhotoMax || GameEnv.ruv_photo_no[c - 1] == photo) return -1;
  GameEnv.ruv_photo_no[c - 1] = photo;
  ruv_photo_data_init(0);
  return photo;
}
s32 scp_ruv_photo_get(s32 c) { return c >= 1 && c <= 3 ? GameEnv.ruv_photo_no[c - 1] : -1; }

// ---- bit records ----
void scp_treasure_open_set(s32 uid, s32 sw) {
  if (scp_state_index_ok("scp_treasure_open_set", uid, kUidBase, kUidMax))
    word_bit_set(GameEnv.common_open, u32(uid - kUidBase), sw != 0);
}
void scp_catalog_set(s32 n) {
  if (scp_state_index_ok("scp_catalog_set", n, 0, sizeof GameEnv.catalog * 8 - 1)) byte_bit_set(GameEnv.catalog, u32(n), true);
}
s32 scp_catalog_get(s32 n) {
  return scp_state_index_ok("scp_catalog_get", n, 0, sizeof GameEnv.catalog * 8 - 1) ? masked(GameEnv.catalog, n) : 0;
}
s32 scp_word_set(s32 id) {
  // Ids past the end are answered quietly here; only negative ones go on to be refused by the
  // index check.
  if (id >= s32(sizeof GameEnv.word * 8)) return id;
  if (scp_state_index_ok("scp_word_set", id, 0, sizeof GameEnv.word * 8 - 1)) byte_bit_set(GameEnv.word, u32(id), true);
  return id;
}
u32 scp_tv_look_flg_get(s32 n) { return scp_state_index_ok("scp_tv_look_flg_get", n, 0, 31) ? GameEnv.tv_info[n][1] : 0; }
s32 scp_tv_story_islook(s32 n, s32 e) {
  if (!scp_state_index_ok("scp_tv_story_islook", n, 0, 31) || !scp_state_index_ok("scp_tv_story_islook", e, 0, 31))
    return 0;
  return word_bit(&GameEnv.tv_info[n][1], u32(e)) ? flag_bit_mask(u32(e)) : 0;
}

// ---- counters and single values ----
s32 scp_secret_key_set(s32 k) {
  if (!scp_state_index_ok("scp_secret_key_set", k, 0, 63)) return 0;
  s8& key = GameEnv.secret_key[k];
  // The sum is made in s32 and clamped before it is narrowed, so s8 cannot overflow: 99 stays 99,
  // and a stored -5 becomes 0.
  key = s8(std::clamp(s32(key) + 1, 0, kKeyMax));
  return key;
}
s32 scp_secret_key_get(s32 k) { return scp_state_index_ok("scp_secret_key_get", k, 0, 63) ? GameEnv.secret_key[k] : 0; }
s32 scp_situation_set(s32 id) {
  GameEnv.headline.situation_id = s8(id);
  // Answers the value as stored, which is narrowed to s8: 300 comes back as 44.
  return GameEnv.headline.situation_id;
}
s32 scp_situation_get() { return GameEnv.headline.situation_id; }
s32 scp_1day_salary_get() { return get_1day_salary(); }

// ---- held jobs ----
s32 scp_work_info_set(s32 job, s32 value) {
  for (auto& w : GameEnv.work) {
    // Takes the first pair that holds the job or is empty. This relies on the list having no gaps:
    // an empty pair ahead of the job's own would be filled instead and the job listed twice. With
    // all 256 pairs held by other jobs the answer is -1.
    if (w[0] != s8(job) && w[0] != 0) continue;
    w[0] = s8(job);
    w[1] = s8(value);
    return w[1];
  }
  return -1;
}
s32 scp_work_info_get(s32 job) {
  for (const auto& w : GameEnv.work)
    if (w[0] == s8(job)) return w[1];
  return -1;
}
s32 scp_work_info_off(s32 job) {
  auto* work = GameEnv.work;
  for (s32 i = 0; i < kWorkPairs; ++i) {
    if (work[i][0] != s8(job)) continue;
    // Closes the gap that scp_work_info_set must not meet. Removing pair 254 moves one pair and
    // removing 255 moves none; the last pair is then zeroed, because the shift leaves a copy in
    // it.
    std::memmove(work[i], work[i + 1], sizeof work[0] * size_t(kWorkPairs - 1 - i));
    work[kWorkPairs - 1][0] = work[kWorkPairs - 1][1] = 0;
    return 1;
  }
  return 0;
}

// ---- move packs ----
void scp_movepack_learning(const char* fld_file) {
  if (const MAPFLAG_PARAM_SHEET_TAG* row = fld_file ? find2_MAPFLAG_PARAM_SHEET(fld_file) : nullptr)
    movepack_learning2(row);
}
void scp_movepack_onoff(s32 sw) {
  if (sw != 0) flag_bit_clr(kFlagMovepackOff);
  else flag_bit_set(kFlagMovepackOff);
}
// The flag means switched off, so a non-zero answer says that move packs are disabled.
s32 scp_movepack_check() { return masked(GameEnv.bit_flag, kFlagMovepackOff); }
// The second word serves as a backup of the first: 1 copies into it, 4 clears only the first, and
// 2 brings the copy back. Operation 3 merges the copy in without losing bits set since.
void scp_movepack_flag_operation(s32 op) {
  u32& a = GameEnv.movepack_flag;
  u32& b = GameEnv.movepack_flag2;
  switch (op) {
    case 0: std::swap(a, b); break;
    case 1: b = a; break;
    case 2: a = b; break;
    case 3: a |= b; break;
    case 4: a = 0; break;
    default: break;
  }
}

// ---- the one-word box ----
s32 scp_single_word_param_check() {
  const s32 sums[4] = {scp_pc_param_get(0, 6, 2), scp_pc_param_get(0, 7, 2), scp_pc_param_get(0, 8, 2),
                       scp_pc_param_get(0, 9, 2)};
  const s32 day = s32(game_day(GameEnv.headline));
  const MAPFLAG_PARAM_SHEET_TAG* map = scp_state_map_row();
  // A map whose single_name begins with the character 0 offers no words.
  if (!map || map->single_name[0] == '0') return 0;
  auto rows = param_util::rows_of<SINGLE_PARAM_SHEET_TAG>(single_param_sheet);
  // The search starts at the row with id 1, and rows ahead of it are ignored. If no such row
  // exists the loop does not run and the answer is 0.
  auto first = std::find_if(rows.begin(), rows.end(), [](const SINGLE_PARAM_SHEET_TAG& r) { return r.id == 1; });
  const s32 stored = words_stored();
  for (auto it = first; it != rows.end(); ++it) {
    const SINGLE_PARAM_SHEET_TAG& r = *it;
    if (!word_id_ok(r.id)) continue;
    // A word already in the stored list is passed over, so it is not offered twice.
    if (std::find(GameEnv.single_word, GameEnv.single_word + stored, r.id) != GameEnv.single_word + stored) continue;
    bool here = false;
    for (const auto& name : r.regional) here = here || same_text(name, sizeof name, map->single_name, sizeof map->single_name);
    if (!here || day < r.days) continue;
    // The order must match sums above, since the two arrays are compared index by index; all four
    // minimums have to be met.
    const s32 mins[4] = {r.affection, r.sincerity, r.celebrity, r.artistic};
    bool enough = true;
    for (s32 k = 0; k < 4; ++k) enough = enough && sums[k] >= mins[k];
    if (!enough) continue;
    // The first fitting row in sheet order wins. When nothing fits, stock_id keeps its former
    // value, so the return value has to be checked before storing.
    stock_id = r.id;
    return 1;
  }
  return 0;
}

s32 scp_single_word_check() {
  // The box is tested first; without it the search does not run and stock_id is left alone.
  return scp_item_check(kBoxItem) > 0 && scp_single_word_param_check() ? 1 : 0;
}

s32 scp_single_word_set() {
  const s32 c = words_stored();
  GameEnv.single_word_c = u8(c);
  if (stock_id == 0 || c >= kWordsMax) return 0;
  if (!word_id_ok(stock_id)) {
    gh_dev_line("scp_single_word_set: word id %d outside 1..%d", stock_id, kWordIdMax);
    stock_id = 0;
    return 0;
  }
  GameEnv.single_word[c] = u8(stock_id);
  GameEnv.single_word_c = u8(c + 1);
  stock_id = 0;
  // 2 reports that this word filled the list: with 99 stored, the next one makes 100. Otherwise 1
  // means stored and 0 means nothing was added.
  return c + 1 == kWordsMax ? 2 : 1;
}

// Chooses in three stages: a word not shown before, then a random one not yet shown in this cycle,
// then, with all shown, a new cycle. single_word2 remembers words for good, while single_word3 is
// emptied at each new cycle.
s32 scp_single_word_get() {
  const s32 c = words_stored();
  if (c == 0) return 0;
  s32 fresh = 0, cand[kCandidatesMax], n = 0;
  for (s32 i = 0; i < c; ++i) {
    const s32 id = GameEnv.single_word[i];
    if (!word_id_ok(id)) continue;
    // Later entries overwrite fresh, so among several unseen words the one stored last is shown
    // first.
    if (!word_bit(GameEnv.single_word2, u32(id))) fresh = id;
    else if (!word_bit(GameEnv.single_word3, u32(id)) && n < kCandidatesMax) cand[n++] = id;
  }
  if (fresh) {
    word_bit_set(GameEnv.single_word2, u32(fresh), true);
    word_bit_set(GameEnv.single_word3, u32(fresh), true);
    return word_message(fresh);
  }
  if (n > 0) return word_pick(cand[game_rand() % n]);
  // Every stored word has had its turn, so their cycle marks are cleared and the draw is made from
  // the whole list. The word shown last may come up again at once.
  for (s32 i = 0; i < c; ++i)
    if (word_id_ok(GameEnv.single_word[i])) word_bit_set(GameEnv.single_word3, GameEnv.single_word[i], false);
  return word_pick(GameEnv.single_word[game_rand() % c]);
}

void scp_single_word_start() {
  const s32 msg = scp_single_word_get();
  if (msg != 0) {
    scp_message(kMsgWord);
    scp_message(msg);
  } else {
    scp_message(kMsgNoWord);
  }
  scp_message_wait();
  scp_message_close();
}

// ---- countdown timer and string list ----
void scp_timer_start(s32 seconds) { StartBattleTimer2(seconds, seconds, 1); }
s32 scp_timer_pause() { return PauseBattleTimer(); }
s32 scp_timer_depause() { return DePauseBattleTimer(); }
s32 scp_timer_get() { return GetBattleTimer(); }
void scp_timer_end() { EndBattleTimer2(); }
s32 scp_strlist_add(const char* str, s32 erase_time) { return CenterStrListAdd(str, erase_time); }
s32 scp_strlist_sub(const char* str) { return CenterStrListSub(str); }
void scp_strlist_end() { CenterStrListEnd(); }
