// The litter-sweeping game: pieces of paper, cans and jewels copied from
// the preloaded litter maps and shown as sub-fields on spots of the current
// map, and the four-line counter of what was picked up.
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_block.h"
#include "script/scp_minigame.h"
#include "script/scp_minigame_impl.h"
#include "script/scp_subfld.h"
#include "ui/n_field.h"

GOMI_WORK gomi_work;
s32 gomi_start;

namespace {
constexpr s32 kSpotCommonId = 154;
constexpr s32 kRestartWait = 2;

// The kind of the next piece: each kind weighs a fresh draw times what is
// still wanted of it; ties go to paper, then cans.
s32 pick_kind(const s32 want[kGomiKinds], const s32 placed[kGomiKinds]) {
  const f32 a = float_rand() * f32(want[kGomiPaper] - placed[kGomiPaper]);
  const f32 b = float_rand() * f32(want[kGomiCan] - placed[kGomiCan]);
  const f32 c = float_rand() * f32(want[kGomiJewel] - placed[kGomiJewel]);
  if (a >= b && a >= c) return kGomiPaper;
  if (b >= a && b >= c) return kGomiCan;
  return kGomiJewel;
}

// A piece of kind k on the spot: a private copy of the preloaded map as a
// litter sub-field, its parts carrying the kind's common id and the spot's
// id (so its walls answer for the spot), the first part at the spot. False
// when the piece could not be made.
bool place_piece(_FLD_OBJ* spot, s32 k) {
  const void* image = gomi_fld[k];
  const s32 size = gomi_fld_size[k];
  if (!image || size <= 0) return false;
  void* copy = _vq_malloc(u32(size));
  if (!copy) return false;
  std::memcpy(copy, image, size_t(size));
  _SCP_SUBFLD* sub = scp_subfld_entry_mem(copy, &gSystemGrp[SUBFLD_CTRL_LIST], 1);
  if (!sub) return false;
  sub->flag |= SUBFLD_DRAW | SUBFLD_ANIM | SUBFLD_LITTER;
  _FLD_MAP* map = sub->fld->map;
  const s32 nobj = map ? map->nobj : 0;
  for (s32 i = 0; i < nobj; ++i) {
    map->obj[i].common_id = kGomiCommonId[k];
    map->obj[i].id = spot->id;
  }
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  scp_subfld_pos_rot(sub, origin, spot->rot);
  if (nobj > 0) {
    std::memcpy(map->obj[0].pos, spot->pos, sizeof spot->pos);
    fld_atb_set2(sub->fld, 0);
    spot->user = &map->obj[0];
  }
  gh_trace("gomi scattered %d %d", spot->uid, k);
  return true;
}

void scatter(s32 id, s32 id2, const s32 want[kGomiKinds], s32 placed[kGomiKinds]) {
  _FLD_ENV* fld = CurrentFld ? CurrentFld->fld : nullptr;
  const s64 n = s64(id2) - s64(id) + 1;
  // A reversed range has no spot; a table the heap cannot hold scatters
  // nothing either.
  if (n <= 0 || !fld || !fld->map) return;
  const u64 bytes = u64(n) * (sizeof(_FLD_OBJ*) + 1);
  if (bytes > 0x7FFFFFFFu) return;
  auto* table = static_cast<_FLD_OBJ**>(_vq_malloc(u32(bytes)));
  if (!table) return;
  std::memset(table, 0, size_t(bytes));
  u8* used = reinterpret_cast<u8*>(table + n);
  s64 found = 0;
  for (s32 i = 0; i < fld->map->nobj && found < n; ++i) {
    _FLD_OBJ& o = fld->map->obj[i];
    if (o.uid >= id && o.uid <= id2 && o.common_id == kSpotCommonId) table[found++] = &o;
  }
  const s64 pieces = s64(want[0]) + want[1] + want[2];
  for (s64 p = 0; p < pieces; ++p) {
    const s64 at = scp_first_free(game_rand() % n, n, [&](s64 i) { return !used[i]; });
    if (at < 0) break;
    used[at] = 1;
    if (!table[at]) continue;
    const s32 k = pick_kind(want, placed);
    if (place_piece(table[at], k)) ++placed[k];
  }
  _vq_free(table);
}
}  // namespace

void _scp_gomi_start(s32 time, s32 id, s32 id2, s32 gomi_norma, s32 gomi_a, s32 gomi_b, s32 gomi_c) {
  if (gomi_start) {
    gomi_start = 0;
    CenterStrListEnd();
    TsWait(kRestartWait);
  }
  gomi_start = 1;
  const s32 want[kGomiKinds] = {gomi_a, gomi_b, gomi_c};
  s32 placed[kGomiKinds] = {};
  scatter(id, id2, want, placed);
  gomi_work = GOMI_WORK{time, gomi_norma, {0, 0, 0}, {placed[0], placed[1], placed[2]}};
}

void scp_gomi_start(s32 id) {
  const SWEEPER_PARAM_SHEET_TAG* r = find_SWEEPER_PARAM_SHEET(id);
  if (!r) return;
  const s32 time = s32(param_draw(r->time[0], r->time[1]));
  const s32 norma = s32(param_draw(r->norma[0], r->norma[1]));
  const s32 kami = s32(param_draw(r->kami[0], r->kami[1]));
  const s32 kan = s32(param_draw(r->kan[0], r->kan[1]));
  const s32 jewel = s32(param_draw(r->jewel[0], r->jewel[1]));
  _scp_gomi_start(time, r->st, r->ed, norma, kami, kan, jewel);
}

// The counter's formats: two-digit numbers; the runs of blanks before the
// full-width blank are part of them.
void scp_gomi_line(char* out, s32 n) {
  const GOMI_WORK& w = gomi_work;
  switch (n) {
    case 0: std::snprintf(out, kStrListBytes, "紙くず　を　%2dコ　以上　拾え！", w.gomi_norma); break;
    case 1: std::snprintf(out, kStrListBytes, "紙くず     　%2d／%2d", w.gomi_c[0], w.gomi_max[0]); break;
    case 2: std::snprintf(out, kStrListBytes, "空き缶        　%2d", w.gomi_c[1]); break;
    case 3: std::snprintf(out, kStrListBytes, "宝石         　%2d", w.gomi_c[2]); break;
    default: out[0] = 0; break;
  }
}

void scp_gomi_print() {
  char line[kStrListBytes];
  for (s32 n = 0; n < 4; ++n) {
    scp_gomi_line(line, n);
    CenterStrListCtrl(line, n);
  }
}

void scp_gomi_get(s32 common_id) {
  for (s32 k = 0; k < kGomiKinds; ++k)
    if (common_id == kGomiCommonId[k]) ++gomi_work.gomi_c[k];
  gh_trace("gomi counted %d", common_id);
  scp_gomi_print();
}

void scp_gomi_state(GOMI_WORK* out) {
  if (out) *out = gomi_work;
}

void scp_gomi_end() {
  gomi_start = 0;
  CenterStrListEnd();
  gh_trace("gomi ended");
}
