// Encounters: the field's encounter parameters and the roll while walking,
// the choice of the encounter row, and the special battle kinds. The fill
// of the battle entry is btl_encount_entry.cpp.
#include "battle/btl_encount.h"
#include <cmath>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/p_param_util.h"
#include "script/scp_hover.h"
#include "script/scp_state.h"

namespace {
// Decides when a walk turns into a battle and which sheet row it uses. encount_set_floor loads a
// floor's timing, rate, rows and enemy ids; encount_roll then counts calls in encount_time and
// rolls against a rising chance. encount_tile_id_get picks a row for the battle, and a tile set by
// encount_tile_set overrides both the off switches and that pick. sp_battle_set prepares the
// special battles instead, swapping the party or setting flags.
constexpr s32 kDefaultMax = 450;
constexpr u32 kNoBattleSwitch = 3878;
constexpr u32 kEncountOffFlag = 35;
constexpr s32 kLastFloorRowId = 254;
constexpr f32 kSineFull = 16383.75f;

// The fields are fixed-width and may fill their width: compare within them.
bool floor_is(const ENEMY_ENCOUNTER_SHEET_TAG& r, const char* name) {
  return param_util::text_eq(r.floor_name, name);
}
bool same_floor(const ENEMY_ENCOUNTER_SHEET_TAG& a, const ENEMY_ENCOUNTER_SHEET_TAG& b) {
  // floor_is wants a plain string, so b's field goes through a FieldText temporary, which lives
  // until the comparison is done.
  return floor_is(a, param_util::FieldText<sizeof b.floor_name>(b.floor_name).s);
}
}  // namespace

s32 encount_max = kDefaultMax;
// In percent: encount_roll compares it with a random number scaled by 100.
f32 encount_rate;
s32 encount_time;
s32 encount_set_tile;
ENEMY_ENCOUNTER_SHEET_TAG* current_encounter_tag;
ENEMY_ENCOUNTER_SHEET_TAG* current_encounter_tag_sub[ENCOUNT_SUB_MAX];
s32 enemy_id_tbl[ENCOUNT_ENEMY_ID_MAX];
// The party ids as they were before sp_battle_set replaced them.
s32 party_tmp[BTL_PC_MAX];

void encount_test_reset() {
  encount_max = kDefaultMax;
  encount_rate = 0.0f;
  encount_time = encount_set_tile = 0;
  current_encounter_tag = nullptr;
  std::memset(current_encounter_tag_sub, 0, sizeof current_encounter_tag_sub);
  std::memset(enemy_id_tbl, 0, sizeof enemy_id_tbl);
  std::memset(party_tmp, 0, sizeof party_tmp);
  std::memset(&encount_entry_work, 0, sizeof encount_entry_work);
}

void encount_param_set(s32 max, f32 rate) {
  encount_max = max;
  encount_rate = rate;
  gh_trace("encount_param_set %d %.3f", max, double(rate));
}

// Bit 0 of the flag stops encount_roll, unless a tile is set.
void encounut_off() { GameEnv.flag |= 1u; }
void encounut_on() { GameEnv.flag &= ~1u; }
void encount_tile_set(s32 id) {
  encount_set_tile = id;
  gh_trace("encount_tile_set %d", id);
}
s32 encount_tile_get() { return encount_set_tile; }
void current_floor_enemy_read() { gh_trace("current_floor_enemy_read"); }

void encount_set_floor(const char* floor_name) {
  auto rows = param_util::rows_of<ENEMY_ENCOUNTER_SHEET_TAG>(enemy_encounter_sheet);
  size_t at = rows.size();
  for (size_t i = 0; i < rows.size(); ++i)
    if (floor_is(rows[i], floor_name)) {
      at = i;
      break;
    }
  current_encounter_tag = at < rows.size() ? &rows[at] : nullptr;
  enemy_id_tbl[0] = 0;
  // Cleared first, so a floor without a row keeps rate 0 and has no random battles.
  encount_param_set(0, 0.0f);
  std::memset(current_encounter_tag_sub, 0, sizeof current_encounter_tag_sub);
  if (!current_encounter_tag) return;
  const ENEMY_ENCOUNTER_SHEET_TAG& top = rows[at];
  // Single precision throughout, as the parameters were always computed.
  const f32 frames = 15.0f * (30.0f * f32(top.encount_time));
  // The longest walk and the top chance: an encount_time of 100 gives 450 calls, an encount_par of
  // 50 gives 0.25 percent.
  encount_param_set(s32(0.01f * frames), 0.01f * (0.5f * f32(top.encount_par)));
  s32 ids = 0, subs = 0;
  for (size_t i = at; i < rows.size(); ++i) {
    // One entry is held back for the closing 0. Ids past the limit are dropped, and an enemy named
    // twice is listed twice.
    for (const ENCOUNTER_PER& p : rows[i].per)
      if (p.ene != 0 && ids < ENCOUNT_ENEMY_ID_MAX - 1) enemy_id_tbl[ids++] = p.ene + 1000;
    enemy_id_tbl[ids] = 0;
    if (rows[i].id > kLastFloorRowId || subs >= ENCOUNT_SUB_MAX) break;
    // Only rows that follow one another count as the same floor, so a floor's rows must stay
    // together in the sheet.
    if (i + 1 >= rows.size() || !same_floor(rows[i + 1], top)) break;
    current_encounter_tag_sub[subs++] = &rows[i + 1];
  }
  gh_trace("encount_set_floor %s: max %d rate %.3f rows %d ids %d", floor_name, encount_max,
           double(encount_rate), subs + 1, ids);
}

s32 encount_tile_id_get(s32) {
  if (encount_set_tile) return encount_set_tile;
  if (!current_encounter_tag) return 0;
  ENEMY_ENCOUNTER_SHEET_TAG* cand[ENCOUNT_SUB_MAX + 1];
  s32 n = 0;
  while (n < ENCOUNT_SUB_MAX && current_encounter_tag_sub[n]) {
    cand[n] = current_encounter_tag_sub[n];
    ++n;
  }
  // The first row is not among the further ones, so it is added last. With three further rows the
  // roll is % 4, the same chance for each.
  cand[n] = current_encounter_tag;
  const s32 k = game_rand() % (n + 1);
  gh_trace("###encount id: %d : %d", k, cand[k]->id);
  return cand[k]->id;
}

s32 area_id_get_ENEMY_ENCOUNTER_SHEET(ENEMY_ENCOUNTER_SHEET_TAG* row, s32) {
  return row->area[game_rand() % 10];
}

s32 group_per_tbl_ENEMY_ENCOUNTER_SHEET(s32 code) {
  switch (code) {
    // Codes 1, 2 and 4 roll anew at each call, giving 1 to 2, 1 to 3 and 2 to 4; the others are
    // fixed, and an unknown code counts as 1.
    case 0: return 1;
    case 1: return (game_rand() & 1) + 1;
    case 2: return game_rand() % 3 + 1;
    case 3: return 2;
    case 4: return game_rand() % 3 + 2;
    case 5: return 3;
    case 6: return 4;
    default: return 1;
  }
}

s32 encount_roll(s32 mode) {
  if (!encount_set_tile) {
    if ((GameEnv.flag & 1u) || flag_bit(kNoBattleSwitch) || encount_rate == 0.0f) return -1;
  }
  if (!(GameFlag & GAME_FLAG_SCRIPT_BATTLE) && mode == 0 && flag_bit(kEncountOffFlag)) {
    // While the flag holds, the walk starts over and encount_off counts down to 0, where it stays.
    encount_time = 0;
    GameEnv.encount_off = GameEnv.encount_off > 1 ? GameEnv.encount_off - 1 : 0;
    return -1;
  }
  ++encount_time;
  const s32 half = encount_max / 2;
  // The ramp is full at half of encount_max: with 450, call 75 gives a third and call 225 gives 1.
  // A half of 0 skips the division.
  const f32 f = (half <= 0 || encount_time >= half) ? 1.0f : f32(encount_time) / f32(half);
  const f32 p = encount_rate * vq_sin(s32(kSineFull * f));
  // A set tile or a walk of encount_max calls brings a battle without the roll.
  if (encount_set_tile || encount_time >= encount_max || float_rand() * 100.0f < p) {
    gh_trace("encount roll mode %d time %d: battle", mode, encount_time);
    return 1;
  }
  return 0;
}

void sp_battle_set(s32 kind) {
  static constexpr char kPowerRod[] = "パワーロッド";
  switch (kind) {
    case 0:
    case 3:
      return;
    case 1:
    case 2: {
      scp_hover_off();
      for (s32 i = 0; i < BTL_PC_MAX; ++i) {
        // Each id is saved before its place is cleared, as the swapped party has a single member.
        party_tmp[i] = GameEnv.party_id[i];
        GameEnv.party_id[i] = 0;
      }
      GameFlag |= GAME_FLAG_PARTY_SWAP;
      // Kind 2 plays id 7; kind 1 plays id 6 if the item is owned, else 5.
      GameEnv.party_id[0] = kind == 2 ? 7 : scp_item_check_all(kPowerRod) ? 6 : 5;
      party_change_end();
      // Runs after the change, so that it is the new party that is filled up.
      party_full_hpfp();
      return;
    }
    case 4:
      GameFlag |= GAME_FLAG_EVENT_BATTLE | GAME_FLAG_BOSS;
      for (s32 id : {1230, 1231, 1232, 1233, 1233, 1233, 1233, 1234}) obj_data_read(id, 0, 0);
      return;
    case 5:
      GameFlag |= GAME_FLAG_EVENT_BATTLE;
      return;
    default:
      gh_dev_line("不明な特殊戦闘が指定されています");
  }
}
