// The aim over the battle grid: which cells hold targets, the row and
// neighbour searches, the object the aim names, the thrown bonbon's
// target and the per-frame aim from the pad.
#include "battle/btl_target.h"
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_entry_impl.h"
#include "battle/btl_hud.h"
#include "battle/btl_sys.h"
#include "engine/vq_mtx.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"

// Turns pad input into an aim over cells named by slot x, tier y and row z, and answers which
// object a cell, the aim or a throw names. target_get_xz is the base query: the row scans, the
// neighbour search and the grid-wide search go through it and so share its rules for targets and
// the aura. target_select uses them and stores the result in bsys.tgt and bsys.tgt_x, tgt_y and
// tgt_z, which target_obj_get reads back. The table gives the slot count by tier, then by row.
const s32 x_max_tbl[BTL_TGT_TIERS][3] = {
    {BTL_ROW_F, BTL_ROW_C, BTL_ROW_B}, {BTL_ROW_F, BTL_ROW_C, BTL_ROW_B}, {BTL_ROW_F, BTL_ROW_C, BTL_ROW_B},
    {BTL_S_MAX, BTL_S_MAX, BTL_S_MAX}, {1, 1, 1},
};

namespace {
constexpr u32 kUp = MPAD_UP | MPAD_STICK_UP, kDown = MPAD_DOWN | MPAD_STICK_DOWN,
              kLeft = MPAD_LEFT | MPAD_STICK_LEFT, kRight = MPAD_RIGHT | MPAD_STICK_RIGHT;
constexpr u32 kStick = MPAD_STICK_UP | MPAD_STICK_DOWN | MPAD_STICK_LEFT | MPAD_STICK_RIGHT;
constexpr s32 kConfused = 0x20000;
constexpr s32 kNearRows = 8, kScanRows = 12;
constexpr s32 kSweepParts[2] = {60, 96};
constexpr s32 kSweepBand = 64;

s32 row_of(s32 z) { return z == 0 || z == 1 ? z : 2; }
s32 wrap_row(s32 z) { return z < 0 ? 2 : z > 2 ? 0 : z; }
bool tier_ok(s32 y) { return y >= 0 && y < BTL_TGT_TIERS; }

// The object of a cell within the table: tiers 0..2 the grid, 3 the S
// slots, 4 the aura; nothing outside.
_BATTLE_OBJECT* cell(s32 x, s32 y, s32 z) {
  // The tier is tested first because it indexes x_max_tbl.
  if (!tier_ok(y) || x < 0 || x >= x_max_tbl[y][row_of(z)]) return nullptr;
  return battle_obj_at(x, y, row_of(z));
}

bool occupied(const _BATTLE_OBJECT* o) {
  return o && o->bw && o->bw->hp != 0 && !(o->bw->ctrl & btl_ctrl::NO_TARGET);
}

bool aura_stands() {
  const _BTL_CHARA_STATE* b = battle_obj_tbl.aura.bw;
  return b && (b->ctrl & btl_ctrl::AURA_STANDS) && b->hp != 0;
}

bool is_aura(const _BATTLE_OBJECT* o) { return o && o->bw && (o->bw->stat & btl_stat::AURA); }
// Looser than occupied(): NO_TARGET is ignored, so an aim already on an object can stay there
// after new searches would pass it over.
bool alive(const _BATTLE_OBJECT* o) { return o && o->bw && o->bw->hp > 0; }

// The row scans of left and right: from slot x of row z in tier y toward
// dir, on to the neighbouring rows (and tiers past the first or last row),
// over the slot counts of tier 0.
_BATTLE_OBJECT* scan(s32 x, s32 y, s32 z, s32 dir, s32 aura) {
  z = row_of(z);
  // Three tiers of three rows make nine, so the tenth pass returns to the starting row in full and
  // reaches the slots skipped at first, the current target among them. Going left from row 0 of
  // tier 1 leads to row 2 of tier 0.
  for (s32 rows = 0; rows < kScanRows; ++rows) {
    const s32 n = x_max_tbl[0][z];
    if (dir < 0) {
      for (x = x < n ? x : n - 1; x >= 0; --x)
        if (_BATTLE_OBJECT* o = target_get_xz(x, z, 1, y, aura)) return o;
      if (z == 0) y = y <= 0 ? 2 : y - 1;
      z = z == 0 ? 2 : z - 1;
      x = x_max_tbl[0][z] - 1;
    } else {
      for (x = x < 0 ? 0 : x; x < n; ++x)
        if (_BATTLE_OBJECT* o = target_get_xz(x, z, 1, y, aura)) return o;
      if (z == 2) y = y >= 2 ? 0 : y + 1;
      z = z == 2 ? 0 : z + 1;
      x = 0;
    }
  }
  return nullptr;
}

// The first target of three tiers from tier y on, rows 0..2, slots upward.
_BATTLE_OBJECT* search(s32 y, s32 aura) {
  for (s32 t = 0; t < BTL_TIERS; ++t, y = y >= 2 ? 0 : y + 1)
    for (s32 z = 0; z < 3; ++z)
      for (s32 x = 0; x < x_max_tbl[0][z]; ++x)
        if (_BATTLE_OBJECT* o = target_get_xz(x, z, 1, y, aura)) return o;
  return nullptr;
}

// An active_pc out of range falls back to member 0, so the reference is valid at any time.
_BTL_CHARA_STATE& active_member() { return bsys.pc_stat[bsys.active_pc >= 0 && bsys.active_pc < BTL_PC_MAX ? bsys.active_pc : 0]; }

bool sweeps(const _BTL_CHARA_STATE& pc) {
  const auto* p = static_cast<const _PC_PARAM_WORK*>(pc.param);
  if (!p) return false;
  for (s32 part : kSweepParts)
    if (pc_equip_check(p, part)) return true;
  return false;
}

// Marks every target of t's row and tier while a full charge that will
// sweep is aimed near the centre line.
void sweep_preview(_BATTLE_OBJECT* t, u32 cnt, s32 aura) {
  if ((cnt & MPAD_BTL_HOLD) || bsys.bonbon_pow != ACTION_ENERGY_MAX || !sweeps(active_member())) return;
  // Both ends are excluded: a bonbon_y of 63 passes, 64 does not.
  if (bsys.bonbon_y <= -kSweepBand || bsys.bonbon_y >= kSweepBand || !tier_ok(t->y)) return;
  const s32 z = row_of(t->z);
  for (s32 x = 0; x < x_max_tbl[t->y][z]; ++x)
    if (_BATTLE_OBJECT* o = target_get_xz(x, z, 1, t->y, aura)) SetSubTargetCur(o);
}
}  // namespace

_BATTLE_OBJECT* target_get_xz(s32 x, s32 z, s32 tier_only, s32 y, s32 aura) {
  const s32 r = row_of(z);
  if (aura && aura_stands()) {
    _BATTLE_OBJECT* a = &battle_obj_tbl.aura;
    if (a->x == x && row_of(a->z) == r && (!tier_only || a->y == y)) return a;
  }
  if (tier_only) {
    _BATTLE_OBJECT* o = cell(x, y, r);
    return occupied(o) ? o : nullptr;
  }
  for (s32 t = 0; t < BTL_TIERS; ++t)
    if (_BATTLE_OBJECT* o = cell(x, t, r); occupied(o)) return o;
  return nullptr;
}

_BATTLE_OBJECT* find_fs_obj(s32 x, s32 y, s32 z, s32 dir, s32 tier_only, s32 aura) {
  if (dir == 0 || !tier_ok(y)) return nullptr;
  const s32 n = x_max_tbl[y][row_of(z)];
  if (dir > 0) {
    for (s32 i = x < 0 ? 0 : x; i < n; ++i)
      if (_BATTLE_OBJECT* o = target_get_xz(i, z, tier_only, y, aura)) return o;
  } else {
    for (s32 i = x < n ? x : n - 1; i >= 0; --i)
      if (_BATTLE_OBJECT* o = target_get_xz(i, z, tier_only, y, aura)) return o;
  }
  return nullptr;
}

_BATTLE_OBJECT* target_get_near(_BATTLE_OBJECT* obj, s32 dir, s32 aura) {
  if (!obj || !tier_ok(obj->y)) return nullptr;
  const s32 y = obj->y;
  s32 z = row_of(obj->z);
  for (s32 step = 0; step < kNearRows; ++step) {
    // From row 2 with dir 1 the order is 0, 1, 2 and round again. The third step is obj's own row,
    // so another target beside it can be the answer when the other rows are empty.
    z = wrap_row(z + dir);
    _BATTLE_OBJECT* best = nullptr;
    f32 best_d = 0.0f;
    for (s32 x = 0; x < x_max_tbl[y][z]; ++x) {
      _BATTLE_OBJECT* o = target_get_xz(x, z, 1, y, aura);
      if (!o || o == obj) continue;
      const f32 d = CalcDistanceXZ(obj->pos, o->pos_tmp);
      if (!best || d < best_d) best = o, best_d = d;
    }
    if (best) return best;
  }
  return nullptr;
}

_BATTLE_OBJECT* target_obj_get() {
  // The aura is answered by pointer because a lookup by its coordinates could name the object of a
  // grid cell instead.
  if (is_aura(bsys.tgt)) return bsys.tgt;
  if (bsys.tgt_y == -1) return nullptr;
  return battle_obj_at(bsys.tgt_x, bsys.tgt_y, bsys.tgt_z);
}

_BATTLE_OBJECT* target_obj_get_shot(_BTL_CHARA_STATE* thrower) {
  if (thrower && (thrower->stat & kConfused)) {
    _BATTLE_OBJECT* pick[BTL_TGT_MAX];
    s32 n = 0;
    for (_BATTLE_OBJECT* o = btl_obj_root.next; o && o != &btl_obj_root && n < BTL_TGT_MAX; o = o->next) {
      const _BTL_CHARA_STATE* b = o->bw;
      if (b && !(b->ctrl & btl_ctrl::DEAD) && !(b->stat & btl_stat::FATAL) && (b->stat & btl_stat::ENEMY))
        pick[n++] = o;
    }
    // Nobody to fly at: no draw.
    if (n == 0) return nullptr;
    return pick[btl_entry_impl::rand30() % n];
  }
  if (_BATTLE_OBJECT* o = target_obj_get()) return o;
  // With no aimed object target_select goes straight to its search, so a direction held on the pad
  // cannot move the aim here. The second lookup may still give null.
  target_select(0);
  return target_obj_get();
}

s32 target_select(s32 mode) {
  const _MPAD_DATA& pad = MPadData[0];
  u32 p = pad.rpt | pad.trg;
  // In mode 0 the stick bits steer the aim only while no power is charged and the hold button is
  // down; otherwise only the remaining pad bits count.
  if (mode == 0 && !(bsys.bonbon_pow == 0 && (pad.cnt & MPAD_BTL_HOLD))) p &= ~kStick;
  const s32 aura = mode == 0;
  _BATTLE_OBJECT* cur = target_obj_get();
  // An aura that has fallen, no longer stands, or is met in another mode gives way to the nearest
  // ordinary target before the pad is looked at. If there is none, cur is null and the search
  // below takes over.
  if (is_aura(cur) && !(mode == 0 && alive(cur) && (cur->bw->ctrl & btl_ctrl::AURA_STANDS)))
    cur = target_get_near(cur, 1, 0);
  _BATTLE_OBJECT* n = nullptr;
  bool extra = false, moved = false;
  if (!alive(cur)) {
    // The search begins in the lost target's tier, so the aim stays there if anything is left in
    // it.
    n = search(cur && cur->y >= 0 && cur->y < BTL_TIERS ? cur->y : 0, aura);  // the grid's tiers only
    if (!n) {
      gh_dev_line("target_select: no target anywhere");
      return 0;
    }
  } else {
    enum { kNone, kLeftScan, kRightScan } then = kNone;
    const bool charging = ACTION_ENERGY_MAX > 0 && bsys.bonbon_pow != 0;
    if (p & kUp) {
      if (!(n = target_get_near(cur, 1, aura))) then = kLeftScan;
    } else if (p & kDown) {
      n = target_get_near(cur, -1, aura);
      // Down lowers the row, so landing on a higher one means it wrapped: row 0 to row 2 sets
      // extra, row 1 to row 0 does not.
      extra = !n || row_of(cur->z) < row_of(n->z);
      if (!n) then = kRightScan;
    } else if (p & kLeft) {
      then = kLeftScan;
    } else if (p & kRight) {
      then = kRightScan;
    } else if (charging && (p & MPAD_BTL_Z)) {
      then = kRightScan;
    }
    // Starting one slot past the aim skips the current target. From slot 0 this passes -1, which
    // finds nothing in that row and moves on to the next.
    if (then == kLeftScan) n = scan(bsys.tgt_x - 1, bsys.tgt_y, bsys.tgt_z, -1, aura);
    if (then == kRightScan) n = scan(bsys.tgt_x + 1, bsys.tgt_y, bsys.tgt_z, 1, aura);
    // A scan that goes all the way round can return cur itself, which is no move.
    moved = n && n != cur;
  }
  const bool searched = !alive(cur);
  const bool changed = searched || moved;
  if (moved) bsys.prev_tgt = cur;
  // After a search the old target is gone, so the new one is recorded as the previous one too.
  if (searched) bsys.prev_tgt = n;
  _BATTLE_OBJECT* t = changed ? n : cur;
  if (alive(t)) {
    bsys.tgt = t;
    bsys.tgt_x = t->x, bsys.tgt_y = t->y, bsys.tgt_z = t->z;
    TargetCurOn();
    SetTargetCur(t, active_member().gauge_id);
    // Cleared before the preview marks its row, or marks from an earlier aim would remain beside
    // the new ones.
    SubTargetCurOffAll();
    sweep_preview(t, pad.cnt, aura);
  }
  if (moved) PlaySe(0, BTL_SE_TARGET);
  const s32 r = !changed ? 0 : extra ? 2 : 1;
  if (r) gh_trace("target select %d at %d %d %d se %d", r, t->x, t->y, t->z, moved ? BTL_SE_TARGET : 0);
  return r;
}
