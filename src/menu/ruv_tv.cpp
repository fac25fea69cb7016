// The TV schedule and the channel list over the TV sheet and GameEnv's
// programme records. Every index into tv_info is an id in 1..31: the sheet
// check (game/p_param_tv.cpp) takes out rows outside it, and the lookups
// here refuse any other id again, so a damaged save or sheet reaches no
// byte outside the records.
#include <cstring>
#include "base/trace.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "menu/ruv_tv.h"

const char* const genre_tbl[6] = {"", "ニュース", "ドラマ", "バラエティ", "情報", "スポーツ"};

s32 tv_id_end() {
  if (!tv_param_sheet || tv_param_sheet->tag_max <= 0) return 0;
  return tv_param_sheet->tag_max < TV_IDS ? tv_param_sheet->tag_max : TV_IDS;
}
const TV_PARAM_SHEET_TAG* tv_row(s32 id) {
  if (id < 1 || id >= tv_id_end()) return nullptr;
  return find_TV_PARAM_SHEET(id);
}
u32 tv_on_air(s32 id) {
  const TV_PARAM_SHEET_TAG* r = tv_row(id);
  if (!r) return 0;
  const u32 e = GameEnv.tv_info[id][0];
  return e >= 1 && e <= r->story_num ? e : 0;
}
bool tv_watched(s32 id, u32 e) {
  return id >= 1 && id < TV_IDS && e >= 1 && e <= u32(TV_EPISODES) && word_bit(&GameEnv.tv_info[id][1], e);
}
void tv_mark_watched(s32 id, s32 e) {
  if (id < 1 || id >= TV_IDS || e < 1 || e > TV_EPISODES) return;
  word_bit_set(&GameEnv.tv_info[id][1], u32(e), true);
  gh_trace("tv watched programme %d episode %d", id, e);
}

namespace {
s32 link_of(const TV_PARAM_SHEET_TAG* r) { return r->end_link ? r->end_link : r->id; }

// A random programme's next episode: one of the unwatched, in order, else
// any (it may be the same).
u32 draw_episode(s32 id, const TV_PARAM_SHEET_TAG* r) {
  u32 open[TV_EPISODES];
  s32 c = 0;
  for (u32 e = 1; e <= r->story_num; ++e)
    if (!tv_watched(id, e)) open[c++] = e;
  if (c > 0) return open[game_rand() % c];
  return u32(game_rand() % r->story_num) + 1;  // story_num 1..20 (sheet check)
}

void put_on_air(s32 id, u32 e) {
  GameEnv.tv_info[id][0] = e;
  gh_trace("tv on air programme %d episode %u", id, e);
}
// The list's start of a programme not on air.
void start(s32 id, const TV_PARAM_SHEET_TAG* r) {
  put_on_air(id, (r->flag & 2) ? u32(game_rand() % r->story_num) + 1 : 1);
}
}  // namespace

void TvPrgUpdata() {
  const u32 day = game_day(GameEnv.headline);
  // A saved day outside 0..999 could never be reached again: it counts as 0.
  const s32 saved = GameEnv.tv_update_day;
  const u32 last = saved < 0 || saved > 999 ? 0 : u32(saved);
  if (last >= day) return;
  GameEnv.tv_update_day = s32(day);
  const s32 end = tv_id_end();
  for (s32 i = 1; i < end; ++i) {
    const TV_PARAM_SHEET_TAG* r = tv_row(i);
    const u32 e = tv_on_air(i);
    if (!r || !e || !tv_watched(i, e)) continue;
    if (r->flag & 2) {
      GameEnv.tv_info[i][0] = draw_episode(i, r);
    } else if (e < r->story_num) {
      GameEnv.tv_info[i][0] = e + 1;
    } else {
      GameEnv.tv_info[i][0] = 0;
      s32 next = link_of(r);
      if (next < 1 || next >= TV_IDS) next = i;
      GameEnv.tv_info[next][0] = 1;
      gh_trace("tv schedule day %u programme %d ended, programme %d episode 1", day, i, next);
      continue;
    }
    gh_trace("tv schedule day %u programme %d episode %u", day, i, GameEnv.tv_info[i][0]);
  }
}

namespace {
bool receivable(const TV_PARAM_SHEET_TAG* r, const char* region) {
  for (const auto& name : r->regional) {
    const size_t n = strnlen(name, sizeof name);
    if ((n == 3 && std::memcmp(name, "all", 3) == 0) || (n == std::strlen(region) && std::memcmp(name, region, n) == 0))
      return true;
  }
  return false;
}

// The current field's region (tv_name, at most 15 bytes): false when there
// is no field or the name begins with '0' (nothing is received there).
bool region_of(char (&out)[16]) {
  out[0] = 0;
  const auto* mf = CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
  if (!mf) return false;
  const size_t n = strnlen(mf->tv_name, sizeof mf->tv_name);
  std::memcpy(out, mf->tv_name, n);
  out[n] = 0;
  return out[0] != '0';
}

// The member of a head's chain to list: the first on air from the head,
// else the head put on air. The walk stops after 32 steps.
s32 chain_listed(s32 head, const TV_PARAM_SHEET_TAG* hr) {
  s32 cur = head;
  for (s32 step = 0; step < TV_IDS; ++step) {
    if (tv_on_air(cur)) return cur;
    const TV_PARAM_SHEET_TAG* r = tv_row(cur);
    const s32 next = r ? link_of(r) : head;
    if (next == head || next == cur) break;
    cur = next;
  }
  start(head, hr);
  return head;
}
}  // namespace

s32 tv_list_build(s32 tv_type[TV_LIST_ROWS], s32 tv_num[TV_LIST_ROWS]) {
  for (s32 k = 0; k < TV_LIST_ROWS; ++k) tv_type[k] = tv_num[k] = 0;
  char region[16];
  if (!region_of(region)) return 0;
  const s32 end = tv_id_end();
  s32 n = 0;
  for (s32 g = 1; g <= 5; ++g) {
    for (s32 i = 1; i < end; ++i) {
      const TV_PARAM_SHEET_TAG* r = tv_row(i);
      if (!r || r->type != g || !receivable(r, region)) continue;
      s32 id = i;
      if (link_of(r) == i) {
        if (!tv_on_air(i)) start(i, r);
      } else {
        if (!(r->flag & 1)) continue;  // listed on behalf of its head
        id = chain_listed(i, r);
      }
      if (n < TV_LIST_ROWS) {
        tv_type[n] = id;
        tv_num[n] = s32(GameEnv.tv_info[id][0]);
        gh_trace("tv list row %d programme %d episode %d", n, id, tv_num[n]);
        ++n;
      }
    }
  }
  return n;
}
