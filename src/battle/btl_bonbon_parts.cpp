// The bonbon's parts and coatings at a hit, their item-hit tasks, and the
// battle camera effect request. See docs/battle_states.md.
#include "battle/btl_bonbon_parts.h"
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_param.h"
#include "battle/btl_sys.h"
#include "battle/btl_target.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/cam.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_param.h"

using C = _BTL_CHARA_STATE;

namespace {
// Head of a singly linked list, newest first. bon_item_eff pushes a work once its task exists, and
// the task's done hook takes it out again.
_BON_ITEM_EFF_WORK* live_works = nullptr;

// The thrower's parameter work when it is one of the party's combatants.
_PC_PARAM_WORK* member_of(const C* bw) {
  // The pointer must lie inside bsys.pc_stat, so a combatant kept elsewhere gives null. The save
  // check lets bonbon_parts_dmg read pc->save->equip without testing it again.
  if (!bw || bw < bsys.pc_stat || bw >= bsys.pc_stat + BTL_PC_MAX || (bw->stat & btl_stat::ENEMY)) return nullptr;
  auto* pc = static_cast<_PC_PARAM_WORK*>(bw->param);
  return pc && pc->save ? pc : nullptr;
}

bool has_force(const ITEM_PARAM_SHEET_TAG& row) { return row.force_pow_2 != 0 || row.force_pow_3 != 0; }

// The attachments of one kind: queued into *work or worn at once; each
// costs its energy.
void attachments(u8 (*slots)[2], s32 n, _BON_ITEM_EFF_WORK** work, const f32* pos, C* bw, C* tgt, _PC_PARAM_WORK* pc,
                 s32 wait, s32 tempo) {
  // An empty slot costs nothing. *work stays null until the first row with a force makes it, and
  // later rows join that same work.
  for (s32 k = 0; k < n; ++k) {
    ITEM_PARAM_SHEET_TAG* row = item_entry_row(slots[k]);
    if (!row) continue;
    if (!has_force(*row)) {
      gh_trace("bonbon part %d worn at once", s32(row->id));
      battle_bonbon_parts_consumpt(pc, row, 0);
    } else {
      *work = bon_item_eff(*work, bw, tgt, row, wait, tempo, pos);
    }
    // Worked out in 64 bits so the product cannot overflow before the clamp: a row with energy 3
    // takes 30. The cost falls due here, at the hit, even for rows that play later.
    bw->energy = btl_energy_clamp(s64(bw->energy) - 10 * s64(row->energy));
  }
}

void unlink(_BON_ITEM_EFF_WORK* w) {
  // p points at the link itself, so removing the head needs no special case. A work not in the
  // list changes nothing.
  for (_BON_ITEM_EFF_WORK** p = &live_works; *p; p = &(*p)->next)
    if (*p == w) {
      *p = w->next;
      return;
    }
}

// Waits n frames; false when the battle ended meanwhile.
bool wait_in_battle(s32 n) {
  if (n > 0) TsWait(n);
  return bsys.init != 0;
}

// The item effect of force id fid on the struck one; false when the id has none.
bool step_one_effect(s32 fid, C* tgt) {
  // Ids 157 and 159 are not in the table, so they answer false like any other unlisted id.
  static constexpr struct {
    s32 id;
    void (*f)(C*);
  } kEffects[] = {{150, f150_func}, {151, f151_func}, {152, f152_func}, {153, f153_func}, {154, f154_func},
                  {155, f155_func}, {156, f156_func}, {158, f158_func}, {160, f160_func}};
  for (const auto& e : kEffects)
    if (e.id == fid) {
      e.f(tgt);
      return true;
    }
  return false;
}

void after_visual(s32 fid, C* bw, C* tgt, const f32* pos) {
  switch (fid) {
    case 60: return f900_func(tgt, pos);
    case 33: return f901_func(bw, pos);
    case 59: return f902_func(tgt, pos);
    case 164: return f164_func(tgt, pos);
    case 165: return f165_func(tgt, pos);
    default: return;
  }
}
}  // namespace

s32 bonbon_parts_dmg(const f32* pos, C* thrower, C* struck) {
  _PC_PARAM_WORK* pc = member_of(thrower);
  if (!pc || !pos) return 0;
  _PC_EQUIP& eq = pc->save->equip;
  _BON_ITEM_EFF_WORK *parts = nullptr, *coatings = nullptr;
  // Parts and coatings get separate works and so separate tasks. If no hit itself waits, three
  // parts play at frames 2, 4 and 6, and two coatings at 15 and 25.
  attachments(eq.bonbon_parts, BON_PART_SLOTS, &parts, pos, thrower, struck, pc, BON_PART_WAIT, BON_PART_TEMPO);
  attachments(eq.bonbon_coating, BON_COATING_SLOTS, &coatings, pos, thrower, struck, pc, BON_COATING_WAIT,
              BON_COATING_TEMPO);
  gh_trace("bonbon parts pc %d parts %d coatings %d energy %d", thrower->party_id, parts ? parts->c : 0,
           coatings ? coatings->c : 0, thrower->energy);
  return 0;
}

_BON_ITEM_EFF_WORK* bon_item_eff(_BON_ITEM_EFF_WORK* w, C* bw, C* tgt, ITEM_PARAM_SHEET_TAG* row, s32 wait, s32 tempo,
                                 const f32* pos) {
  // Only the call that makes the work stores the combatants, position and timing; later calls just
  // append their row.
  if (!w) {
    w = static_cast<_BON_ITEM_EFF_WORK*>(_vq_malloc(sizeof(_BON_ITEM_EFF_WORK)));
    if (!w) return nullptr;
    std::memset(w, 0, sizeof *w);
    _TsSys* t = _TsCreate(&TsCtrlGrp2, bon_item_eff_ctrl, BON_ITEM_TASK_STACK);
    if (!t) {
      _vq_free(w);
      return nullptr;
    }
    t->work = w;
    t->done_func = bon_item_eff_done;
    w->task = t;
    w->bw = bw, w->tgt = tgt;
    w->num = bw ? bw->num : nullptr;
    w->wait = wait, w->tempo = tempo;
    // Copied because the task reads it after this call has returned. pos must hold four floats;
    // with a null pos the position stays zero.
    if (pos) std::memcpy(w->pos, pos, sizeof w->pos);
    w->next = live_works;
    live_works = w;
  }
  if (w->c >= BON_ITEM_EFF_MAX) {
    gh_dev_line("bon_item_eff: work full, item %d left out", row ? s32(row->id) : -1);
    return w;
  }
  w->itag[w->c++] = row;
  gh_trace("bonbon item %d queued wait %d tempo %d", row ? s32(row->id) : -1, wait, tempo);
  return w;
}

void bon_item_eff_ctrl(_TsSys* task) {
  auto* w = static_cast<_BON_ITEM_EFF_WORK*>(task->work);
  // w->c is read again on each pass, so a row appended while the task waits is still played.
  if (w && wait_in_battle(w->wait))
    for (s32 i = 0; i < w->c; ++i) {
      if (i > 0 && !wait_in_battle(w->tempo)) break;
      battle_bonbon_item_hit(w->bw, w->tgt, w->itag[i], 0, w->num, w->pos);
      if (!bsys.init) break;
    }
  TsDoneOne(task);
}

void bon_item_eff_done(_TsSys* task) {
  auto* w = static_cast<_BON_ITEM_EFF_WORK*>(task->work);
  // Cleared first, so a second call for the same task finds no work and cannot free it twice.
  task->work = nullptr;
  if (!w) return;
  unlink(w);
  _vq_free(w);
}

void bon_item_eff_all_end() {
  // Each pass must shorten the list. With a task that happens through the done hook, so the head
  // is read afresh every time.
  while (live_works) {
    _BON_ITEM_EFF_WORK* w = live_works;
    if (w->task) {
      TsDoneOne(w->task);  // its done hook unlinks and frees the work
    } else {
      unlink(w);
      _vq_free(w);
    }
  }
}

void bon_item_eff_test_reset() { live_works = nullptr; }

void battle_bonbon_item_hit(C* bw, C* tgt, ITEM_PARAM_SHEET_TAG* row, s32, _BTL_DMG_NUM_WORK* num, const f32* pos) {
  if (!row || !bsys.init) return;
  FORCE_PARAM_SHEET_TAG* f = row->ftag.get();
  const s32 fid = f ? s32(f->id) : -1;
  // The order matters: step_one_effect runs first, and a listed id ends the test. Only for item
  // 75, with a force other than 170 and 171, does f075_func's result replace f, which may then
  // differ from fid.
  if (!step_one_effect(fid, tgt) && fid != 170 && fid != 171 && row->id == BON_ITEM_75) f = f075_func(tgt, pos);
  // A holding effect may have outlasted the battle.
  if (!bsys.init) return;
  s32 n = 0;
  if (f) {
    _BTL_TGT_WORK t;
    std::memset(&t, 0, sizeof t);
    // With no targets the force and visual are skipped, but the attachment is still worn down
    // below.
    n = pc_battle_target_enum_pc(&t, bw, row->target_type, tgt);
    if (n > 0) {
      t.main_tgt = tgt;
      t.item = row, t.force = f, t.num = num;
      force_param_calc(1, &t, 1);
      // Forces 171 and 155 have their results applied by their own functions instead of
      // param_calc_set. 155 has also run its step-one effect by now.
      if (f->id == 171) f171_func_qx(&t);
      else if (f->id == 155) f155_func_qx(&t);
      else param_calc_set(&t);
      after_visual(f->id, bw, tgt, pos);
    }
  }
  gh_trace("bonbon item %d fired force %d targets %d", s32(row->id), f ? s32(f->id) : -1, n);
  // If the battle has ended by this point, the attachment is not worn down.
  if (!bsys.init) return;
  battle_bonbon_parts_consumpt(member_of(bw), row, 0);
  gh_trace("bonbon item %d worn", s32(row->id));
}

void battle_cam_effect_set(const _BATTLE_CAMERA_BASE* preset, s32 wait, s32 end, f32 opt) {
  // An end of zero marks that no effect has been set, so there is nothing to restart.
  if (!preset && bsys.ef_cam_end == 0.0f) return;
  bsys.ef_cam_c = 0.0f;
  bsys.ef_cam_wait = f32(wait);
  bsys.ef_cam_end = f32(end);
  if (preset) std::memcpy(&bsys.ef_cam, preset, sizeof bsys.ef_cam);
  bsys.ef_cam_c = 0.0f;
  bsys.ef_cam_opt = opt;
  gh_trace("battle camera effect %s wait %d end %d", preset ? "preset" : "restart", wait, end);
}
