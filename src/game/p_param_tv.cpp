// The TV sheet's rows checked once, when the sheet is prepared. The schedule
// and the channel list index the 32 programme records of GameEnv.tv_info by
// id and link, and walk link chains to their head: a row they could not
// follow safely is taken out of the sheet (its id cleared, so no lookup of
// a programme finds it) with a development line.
#include "game/debug_print.h"
#include "game/p_param.h"

namespace {
constexpr s32 kIds = 32;        // tv_info records; 0 is not used
constexpr s32 kEpisodes = 20;   // slots per programme

void refuse(TV_PARAM_SHEET_TAG& r, const char* why, s32 v) {
  debug_print_addf("tv_param.bin: programme %d refused: %s %d", r.id, why, v);
  r.id = 0;
}

TV_PARAM_SHEET_TAG* row_of(TV_PARAM_SHEET_TAG* rows, s32 n, s32 id) {
  if (id <= 0) return nullptr;
  for (s32 i = 0; i < n; ++i)
    if (rows[i].id == id) return &rows[i];
  return nullptr;
}
s32 link_of(const TV_PARAM_SHEET_TAG& r) { return r.end_link ? r.end_link : r.id; }
}  // namespace

void tv_sheet_check(PARAM_SHEET* sh) {
  if (!sh || sh->tag_max <= 0) return;
  auto* rows = param_rows<TV_PARAM_SHEET_TAG>(sh);
  const s32 n = sh->tag_max;
  for (s32 i = 0; i < n; ++i) {
    TV_PARAM_SHEET_TAG& r = rows[i];
    if (r.id == 0) continue;
    if (r.id >= kIds) refuse(r, "id above", kIds - 1);
    else if (r.story_num == 0 || r.story_num > kEpisodes) refuse(r, "episodes", r.story_num);
    else if (r.end_link >= kIds) refuse(r, "link to", r.end_link);
  }
  // A link must name a programme the sheet keeps; taking one out can break
  // the links to it, so repeat until nothing changes.
  for (bool changed = true; changed;) {
    changed = false;
    for (s32 i = 0; i < n; ++i) {
      TV_PARAM_SHEET_TAG& r = rows[i];
      if (r.id == 0 || link_of(r) == r.id || row_of(rows, n, r.end_link)) continue;
      refuse(r, "link to a missing programme", r.end_link);
      changed = true;
    }
  }
  // A series head lists its chain: the chain must lead back to the head.
  for (s32 i = 0; i < n; ++i) {
    TV_PARAM_SHEET_TAG& head = rows[i];
    if (head.id == 0 || !(head.flag & 1) || link_of(head) == head.id) continue;
    const TV_PARAM_SHEET_TAG* cur = &head;
    bool back = false;
    for (s32 step = 0; step < kIds && cur && !back; ++step) {
      const s32 next = link_of(*cur);
      back = next == head.id;
      cur = next == cur->id ? nullptr : row_of(rows, n, next);
    }
    if (!back) refuse(head, "chain not back at its head from", head.end_link);
  }
}
