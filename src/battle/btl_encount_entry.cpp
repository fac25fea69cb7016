// The fill of the battle entry from an encounter row and an area row: the
// rare enemy, a fixed formation or a random draw of groups, each enemy on a
// free slot its size allows.
#include <cmath>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_encount.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"

_ENCOUNT_ENTRY_WORK encount_entry_work;

namespace {
constexpr s32 kFormationId = 100;
constexpr s32 kLastGroup = 10;  // drawing it ends the draw
constexpr s32 kRedrawMax = 16;
constexpr f32 kAuraChance[7] = {0.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f};
// Rare enemies and the story flag that lets each appear.
constexpr struct { s32 id; u32 flag; } kAura[] = {{191, 9}, {192, 28}, {193, 15}, {194, 46}};

_ENCOUNT_ENTRY_WORK& W = encount_entry_work;

constexpr const ParamBits& bits_named(const char* name) {
  for (const ParamBits& b : ENEMY_BITS)
    if (std::string_view(b.name) == name) return b;
  return ENEMY_BITS[0];
}
constexpr const ParamBits& kGimmick = bits_named("gimmick");

s32 gimmick_of(const ENEMY_PARAM_SHEET_TAG* e) { return param_bits_get(e, kGimmick); }

// Slot x of row z (0 F, 1 C, 2 B) on tier y, and its group.
s32& slot_id(_BTL_ENTRY* e, s32 y, s32 z, s32 x) {
  _BTL_ENTRY_ROW& r = e->tbl[y];
  return z == 0 ? r.F[x] : z == 1 ? r.C[x] : r.B[x];
}
s32& slot_group(_BTL_ENTRY* e, s32 y, s32 z, s32 x) {
  _BTL_ENTRY_ROW& r = e->tbl[y];
  return z == 0 ? r.FG[x] : z == 1 ? r.CG[x] : r.BG[x];
}
// The area code of slot x of row z.
s8 area_code(const ENEMY_AREA_PARAM_SHEET_TAG* a, s32 z, s32 x) {
  return s8(z == 0 ? a->f_tbl[x] : z == 1 ? a->c_tbl[x] : a->b_tbl[x]);
}
s8& work_code(s32 z, s32 x) { return z == 0 ? W.area_work.f[x] : z == 1 ? W.area_work.c[x] : W.area_work.b[x]; }

void count_group(s32 g) {
  if (W.group_use[g] == 0) ++W.group_use_c;
  ++W.group_use[g];
}

// Puts the enemy on tier height - 1 of the slot and marks the entry. A
// height of 4 takes no grid slot; one outside 1..4 is refused.
void place(const ENEMY_PARAM_SHEET_TAG* e, s32 z, s32 x, s32 g) {
  if (e->height == 4) return;
  if (e->height < 1 || e->height > 4) {
    gh_dev_line("encount: enemy %d height %d: not placed", e->id, e->height);
    return;
  }
  slot_id(W.entry, e->height - 1, z, x) = e->id;
  slot_group(W.entry, e->height - 1, z, x) = g;
  W.entry->flag |= gimmick_of(e) ? BTL_ENTRY_GIMMICK : BTL_ENTRY_ORDINARY;
  gh_trace("encount place %d at %d %d %d group %d", e->id, x, e->height - 1, z, g);
}

void rare_roll(ENEMY_ENCOUNTER_SHEET_TAG* row) {
  const s32 a = row->aura;
  f32 q = a <= 6 ? kAuraChance[a] : 0.0f;
  if (flag_bit(12)) q *= 2.0f;
  if (a == 0 || float_rand() > q) return;
  const bool viewer = (GameFlag & GAME_FLAG_MAP_VIEWER) != 0;
  s32 cand[4], n = 0;
  for (const auto& k : kAura)
    if (viewer || flag_bit(k.flag)) cand[n++] = k.id;
  if (n == 0) return;
  W.entry->aura = cand[game_rand() % n];
  W.entry->auraG = -1;
  battle_entry_model_add(W.entry, W.entry->aura);
  gh_trace("encount aura %d", W.entry->aura);
}

void formation(ENEMY_ENCOUNTER_SHEET_TAG* row, ENEMY_AREA_PARAM_SHEET_TAG* area) {
  const ENEMY_PARAM_SHEET_TAG* ene[kLastGroup] = {};
  for (s32 k = 0; k < kLastGroup; ++k) {
    if (row->per[k].ene == 0) continue;
    ene[k] = find_ENEMY_PARAM_SHEET(row->per[k].ene);
    if (!ene[k]) continue;
    battle_entry_model_add(W.entry, ene[k]->model_id);
    count_group(k);
    const s32 data = ene[k]->model_id + 1000;
    if (!obj_data_find(data)) obj_data_read(data, 0, 0);
    obj_data_find_wait(data);
  }
  for (s32 z = 0; z < 3; ++z)
    for (s32 x = 0; x < BTL_ROW_LEN[z]; ++x) {
      const s32 k = area_code(area, z, x) - 2;
      if (k < 0) continue;
      if (k >= kLastGroup || !ene[k]) {
        gh_dev_line("イベントバトル指定の敵グループに居ないグループが入っています");
        continue;
      }
      place(ene[k], z, x, k);
    }
}

void random_draw(ENEMY_ENCOUNTER_SHEET_TAG* row) {
  const s32 n = group_per_tbl_ENEMY_ENCOUNTER_SHEET(row->group_per);
  for (s32 i = 0; i < n; ++i) {
    f32 score[BTL_GROUP_MAX];
    for (s32 k = 0; k < BTL_GROUP_MAX; ++k) score[k] = 0.00001f + f32(row->per[k].per) * float_rand();
    s32 g = -1;
    for (s32 k = 0; k < BTL_GROUP_MAX; ++k)
      if (W.group_use[k] == 0 && row->per[k].per != 0 && (g < 0 || score[k] > score[g])) g = k;
    if (g < 0) {
      gh_trace("G MAX END");
      return;
    }
    if (g == kLastGroup) return;
    const s32 c = row->per[g].c < 1 ? 1 : row->per[g].c;
    const s32 count = game_rand() % c + 1;
    for (s32 j = 0; j < count; ++j)
      if (encount_entry_set_one(g) == 1) break;
  }
}

bool offers_ordinary(const ENEMY_ENCOUNTER_SHEET_TAG* row) {
  for (s32 k = 0; k < kLastGroup; ++k) {
    const ENCOUNTER_PER& p = row->per[k];
    if (p.ene == 0 || p.c == 0) continue;
    const ENEMY_PARAM_SHEET_TAG* e = find_ENEMY_PARAM_SHEET(p.ene);
    if (e && gimmick_of(e) == 0) return true;
  }
  return false;
}
}  // namespace

void battle_entry_info_init(_BTL_ENTRY* entry, s32 id) {
  std::memset(entry, 0, sizeof *entry);
  if (id == 0) return;
  for (s32 z = 0; z < 3; ++z)
    for (s32 x = 0; x < BTL_ROW_LEN[z]; ++x) slot_id(entry, 0, z, x) = id;
}

void battle_entry_model_add(_BTL_ENTRY* entry, s32 model_id) {
  for (s32 m : entry->model_list)
    if (m == model_id) return;
  for (s32& m : entry->model_list)
    if (m == 0) {
      m = model_id;
      return;
    }
}

namespace {
// The enemies already on the grid, each slot of any tier once: where its
// slot lies on the floor and the row of the enemy standing there.
struct Occupant {
  f32 q[3];
  s32 r;
  const ENEMY_PARAM_SHEET_TAG* e;
};
struct Occupants {
  Occupant at[BTL_ROW_F + BTL_ROW_C + BTL_ROW_B];
  s32 n = 0;
};

void occupants_of(_BTL_ENTRY* entry, Occupants& out) {
  out.n = 0;
  s32 last_occ = 0;
  const ENEMY_PARAM_SHEET_TAG* e2 = nullptr;
  for (s32 r = 0; r < 3; ++r)
    for (s32 j = 0; j < BTL_ROW_LEN[r]; ++j) {
      s32 occ = 0;
      for (s32 y = 0; y < BTL_TIERS; ++y) occ |= slot_id(entry, y, r, j);
      if (occ == 0) continue;
      // Neighbours are mostly of one kind: the row found last is kept.
      if (occ != last_occ) {
        last_occ = occ;
        e2 = find_ENEMY_PARAM_SHEET(occ);
      }
      Occupant& o = out.at[out.n++];
      f32 q[4] = {};
      battle_pos_get(q, j, 0, r);
      o = {{q[0], q[1], q[2]}, r, e2};
    }
}

// Whether ene on slot x of row z keeps clear of every enemy on the grid (an
// enemy without a row blocks every slot).
bool clear_of(const Occupants& occ, const ENEMY_PARAM_SHEET_TAG* ene, s32 z, s32 x) {
  f32 p[4] = {};
  battle_pos_get(p, x, 0, z);
  for (s32 i = 0; i < occ.n; ++i) {
    const Occupant& o = occ.at[i];
    if (!o.e) return false;
    const f32 dx = p[0] - o.q[0], dy = p[1] - o.q[1], dz = p[2] - o.q[2];
    const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const f32 size = o.r == z ? f32(ene->box_x + o.e->box_x) : f32(ene->box_z + o.e->box_z);
    if (d - 0.5f * size < 0.0f) return false;
  }
  return true;
}
}  // namespace

s32 encount_entry_check_area(s32 z, s32 x, s32 enemy_id) {
  const ENEMY_PARAM_SHEET_TAG* ene = find_ENEMY_PARAM_SHEET(enemy_id);
  if (!ene) return 0;
  Occupants occ;
  occupants_of(W.entry, occ);
  return clear_of(occ, ene, z, x) ? 1 : 0;
}

s32 encount_entry_set_one(s32 g) {
  const ENEMY_PARAM_SHEET_TAG* ene = find_ENEMY_PARAM_SHEET(W.tile->per[g].ene);
  if (!ene) return 1;
  // The grid does not change while the slots are tried: its enemies are
  // gathered once.
  Occupants occ;
  occupants_of(W.entry, occ);
  struct { s8 z, x; } cand[BTL_ROW_F + BTL_ROW_C + BTL_ROW_B];
  s32 n = 0;
  for (s32 z = 0; z < 3; ++z) {
    if (ene->characteristic != 0 && ene->characteristic != z + 1) continue;
    for (s32 x = 0; x < BTL_ROW_LEN[z]; ++x) {
      const s32 c = work_code(z, x);
      if ((c == 1 || (c != 0 && c - 1 == g)) && clear_of(occ, ene, z, x)) cand[n++] = {s8(z), s8(x)};
    }
  }
  if (n == 0) {
    W.group_use[g] = -1;
    return 0;
  }
  const auto at = cand[game_rand() % n];
  battle_entry_model_add(W.entry, ene->model_id);
  count_group(g);
  place(ene, at.z, at.x, g);
  work_code(at.z, at.x) = 0;
  if (W.group_use[g] >= W.tile->per[g].c) W.group_use[g] = -1;
  return 0;
}

void entry_set_ENEMY_ENCOUNTER_SHEET(_BTL_ENTRY* entry, ENEMY_ENCOUNTER_SHEET_TAG* row,
                                     ENEMY_AREA_PARAM_SHEET_TAG* area, s32) {
  for (s32 redraw = 0;; ++redraw) {
    entry->flag = 0;
    W = {};
    W.entry = entry;
    W.tile = row;
    W.area = area;
    for (s32 x = 0; x < BTL_ROW_B; ++x) W.area_work.b[x] = s8(area->b_tbl[x]);
    for (s32 x = 0; x < BTL_ROW_C; ++x) W.area_work.c[x] = s8(area->c_tbl[x]);
    for (s32 x = 0; x < BTL_ROW_F; ++x) W.area_work.f[x] = s8(area->f_tbl[x]);
    rare_roll(row);
    if (row->id >= kFormationId) return formation(row, area);
    random_draw(row);
    if ((entry->flag & BTL_ENTRY_ORDINARY) || !(entry->flag & BTL_ENTRY_GIMMICK) || !offers_ordinary(row)) return;
    if (redraw >= kRedrawMax) {
      gh_dev_line("encount: row %d drew only gimmick enemies %d times: kept", row->id, kRedrawMax);
      return;
    }
    battle_entry_info_init(entry, 0);
  }
}
