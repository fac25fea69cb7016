// Turns and costs: whose turn it is, the party's turns, the victory count,
// an action's energy cost, and the small services every battle unit uses
// (the effect counter, the party voice, motion effects, aim points).
#include "base/trace.h"
#include "battle/btl_sys.h"
#include "battle/btl_shot.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"
#include "effect/eff_if.h"
#include "platform/snd_if.h"
#include "battle/btl_hud.h"
#include "battle/btl_if.h"

namespace {
constexpr s32 kItemCmd = 101;
constexpr s32 kActionEndWait = 15;

void hide_cursors() {
  TargetCurOff();
  SubTargetCurOffAll();
}

bool enemy_left() { return battle_check_enemy_alive(0) != 0; }

// Clearing TURN is what lets battle_check_energy_full pick another member.
void turn_end(_BTL_CHARA_STATE* pc) {
  pc->ctrl &= ~btl_ctrl::TURN;
  battle_state_action_end_update(pc, 1);
}

s32 count_row(const _BATTLE_OBJECT* row, s32 n) {
  s32 c = 0;
  for (s32 i = 0; i < n; ++i) {
    const _BTL_CHARA_STATE& b = row[i]._bw;
    if (!(b.stat & btl_stat::GIMMICK) && b.hp != 0) ++c;
  }
  return c;
}
}  // namespace

// Returns slot + 1, or 0 for nobody. A member already holding TURN comes first, whatever its
// gauge. Otherwise the ready member with the smallest active_frame wins, and a tie keeps the lower
// slot: 40, 25, 25 returns 2.
s32 battle_check_energy_full(s32) {
  s32 held = 0;
  for (s32 i = 0; i < BTL_PC_MAX; ++i)
    if (GameEnv.party_id[i] && (bsys.pc_stat[i].ctrl & btl_ctrl::TURN)) held = i + 1;
  if (held) return held;
  s32 best = 0;
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    const _BTL_CHARA_STATE& b = bsys.pc_stat[i];
    if (b.hp == 0 || b.energy < ACTION_ENERGY_MAX || GameEnv.energy_timer == 0 || (b.stat & btl_stat::STOPPED) ||
        (b.ctrl & btl_ctrl::NPC))
      continue;
    if (!best || b.active_frame < bsys.pc_stat[best - 1].active_frame) best = i + 1;
  }
  return best;
}

// Serves party turns until nobody is ready, no enemy is left or a throw is made. The member is
// chosen afresh on each pass, so one still holding TURN gets its input continued.
void pc_action_func() {
  for (;;) {
    const s32 k = battle_check_energy_full(0);
    if (k == 0) return;
    bsys.active_pc = k - 1;
    _BTL_CHARA_STATE* pc = bsys.active_pc_stat = &bsys.pc_stat[k - 1];
    if (!enemy_left()) return;
    const s32 r = bonbon_input(pc);
    // Asked again because the enemies may have gone during the input; the turn is then closed
    // whatever r says.
    if (!enemy_left()) {
      hide_cursors();
      TsWait(kActionEndWait);
      return turn_end(pc);
    }
    if (r == btl_turn::THROW) {
      hide_cursors();
      // Without TURN nothing is thrown, though the function still returns.
      if (pc->ctrl & btl_ctrl::TURN) {
        gh_trace("battle turn %d throw", k - 1);
        bonbon_shot(nullptr);
        turn_end(pc);
      }
      return;
    }
    if (r == btl_turn::FORCE || r == btl_turn::ITEM) {
      hide_cursors();
      TsWait(kActionEndWait);
      turn_end(pc);
    }
    // Gives up the frame before choosing again; without it, input that returns at once would spin
    // here.
    TsWait(1);
  }
}

// Use the result as yes or no: counting stops at the first row with anyone in it, so two in F and
// three in C give 2. The S objects are looked at only when all the rows are empty.
s32 battle_check_enemy_alive(s32) {
  s32 c = 0;
  for (const _BATTLE_OBJECT_ROW& t : battle_obj_tbl.tbl) {
    if (c == 0) c += count_row(t.F, BTL_ROW_F);
    if (c == 0) c += count_row(t.C, BTL_ROW_C);
    if (c == 0) c += count_row(t.B, BTL_ROW_B);
  }
  if (c == 0) c = count_row(battle_obj_tbl.S, BTL_S_MAX);
  return c;
}

// A command overrides the item and force arguments, its kind deciding how its row is read. Costs
// are tenfold the sheet value: a force of 35 takes a gauge of 1000 to 650. With neither sheet the
// cost is a full gauge.
void battle_energy_use(_BTL_CHARA_STATE* bw, const _BTL_CMD* cmd, const ITEM_PARAM_SHEET_TAG* item,
                       const FORCE_PARAM_SHEET_TAG* force, s32) {
  if (cmd) {
    item = cmd->kind == kItemCmd ? static_cast<const ITEM_PARAM_SHEET_TAG*>(cmd->row) : nullptr;
    force = cmd->kind == kItemCmd ? nullptr : static_cast<const FORCE_PARAM_SHEET_TAG*>(cmd->row);
  }
  const s32 use = item ? 10 * s32(item->energy) : force ? 10 * s32(force->energy) : ACTION_ENERGY_MAX;
  // Subtracts in 64 bits so that the clamp sees the true result, not an overflowed one.
  bw->energy = btl_energy_clamp(s64(bw->energy) - use);
}

void battle_eff_smf(s32 n) { bsys.btl_eff_smf += n; }

// Voices 1 to 4 map to ids 17 apart; other numbers pass through as ids.
void PlaySe3DPc(s32, s32 n, const f32* pos) {
  const s32 id = n == 1 ? 1 : n == 2 ? 18 : n == 3 ? 35 : n == 4 ? 52 : n;
  PlaySe3D(id, pos[0], pos[1], pos[2]);
}

void obj_effect_play(_BATTLE_OBJECT* w) {
  if (!(GameFlag & GAME_FLAG_BATTLE_EFFECT) || (GameFlag & GAME_FLAG_RESULT_FADE) || !(w->obj_stat & 0x1) || !w->data ||
      !w->data->eff_res)
    return;
  // The player sets eff_back to 1 when the effect ends or starts fading, so 0 means w->eff is
  // still running and has to be broken off.
  if (w->eff && w->eff_back == 0) {
    _EFFECT_PLAY_WORK* e = w->eff;
    w->eff = nullptr;
    effect_break(e);
  }
  if (w->bw && (w->bw->ctrl & btl_ctrl::SELF_BOMB)) {
    w->eff = nullptr;
    return;
  }
  // Lowered before the new play, since the player gets this flag's address below and raises it at
  // the end.
  w->eff_back = 0;
  for (f32& d : w->draw_shift) d = 0.0f;
  w->eff = effect_play_pac(static_cast<_RESOURCE_WORK*>(w->data->eff_res), w->pos, w->rot, 0, nullptr, w->motnum);
  if (w->eff) {
    w->eff->eff_back = &w->eff_back;
    w->eff->btl_obj = w;
  }
}

// Aims at the height of node 1 but keeps the object's own x and z, so animation doesn't sway the
// point sideways. Nodes that can't be resolved fall back to pos_tmp. With all set, nodes 2 and 0
// also fill tgt_pos2 and tgt_pos3.
void get_tgt_pos(_BATTLE_OBJECT* w, f32* dst, s32 all) {
  auto node = [w](s32 k, f32* out) {
    static const f32 zero[3] = {0.0f, 0.0f, 0.0f};
    if (w->mdl && w->obj_id[k] >= 0) {
      u_CalcLwApply(w->mdl, w->obj_id[k], out, zero);
    } else {
      for (int i = 0; i < 3; ++i) out[i] = w->pos_tmp[i];
    }
  };
  f32 p[4] = {};
  node(1, p);
  dst[0] = w->pos_tmp[0], dst[1] = p[1], dst[2] = w->pos_tmp[2], dst[3] = 1.0f;
  if (!all) return;
  node(2, w->tgt_pos2);
  node(0, w->tgt_pos3);
}

