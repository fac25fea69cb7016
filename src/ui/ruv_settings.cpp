// The menu's settings and services: sound options, the use check of items
// and forces, map items used from the menu, a battle action's costs.
#include <algorithm>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "menu/ruv_if.h"
#include "battle/btl_hud.h"
#include "script/scp_talk.h"
#include "ui/scp_msg.h"
#include "platform/snd_if.h"
#include "script/scp_shop.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"

const f32 volume_table[11] = {0.0f, 0.14f, 0.28f, 0.41f, 0.53f, 0.65f, 0.76f, 0.84f, 0.91f, 0.96f, 1.0f};

namespace {
constexpr s32 kSurround = 3;  // the sound library's surround output

const _GAME_ENV& options(s32 from_load) { return from_load ? LoadGameEnv : GameEnv; }

// When a target type may be used: always, only in a battle menu, only in a
// battle menu with more than one member, or only while member k has a gauge.
enum class Use : u8 { Always, Battle, BattleParty, Gauge1, Gauge2, Gauge3 };
constexpr Use kUseRule[21] = {
    Use::Battle,      Use::Always, Use::Battle, Use::Always, Use::Battle,  // 0..4
    Use::BattleParty, Use::Gauge1, Use::Gauge2, Use::Gauge3, Use::Battle,  // 5..9
    Use::Battle,      Use::Battle, Use::Battle, Use::Battle, Use::Battle,  // 10..14
    Use::Battle,      Use::Battle, Use::Battle, Use::Battle, Use::Always,  // 15..19
    Use::Battle,                                                           // 20
};
}  // namespace

s32 RuvSoundModeToSoundLibMode(s32 value) { return value == 1 ? kSurround : 0; }
s32 SoundLibModeToRuvSoundMode(s32 mode) { return mode == kSurround ? 1 : 0; }

f32 ruv_volume_factor(s32 option) { return volume_table[std::clamp(option, 0, 10)]; }

void ExecSettingSoundMode(s32 from_load) {
  // The console's own sound setting wins over the one in the save.
  if (from_load) LoadGameEnv.opt_snd_mode = GameEnv.opt_snd_mode;
  const s32 mode = RuvSoundModeToSoundLibMode(options(from_load).opt_snd_mode);
  if (SndGetOutPutMode() != mode) SndSetOutPutMode(mode);
}

void ExecSettingBgmVolume(s32 from_load) { SetBgmMasterVolume(ruv_volume_factor(options(from_load).opt_vol_bgm)); }
void ExecSettingSeVolume(s32 from_load) { SetSeMasterVolume(ruv_volume_factor(options(from_load).opt_vol_se)); }

s32 ruv_item_force_use_check(_RUV_WORK* w, s32 target_type) {
  if (target_type < 0) return 0;
  if (target_type > 20) return 1;
  const bool battle = w && w->mode != 0;
  switch (kUseRule[target_type]) {
    case Use::Always: return 1;
    case Use::Battle: return battle;
    case Use::BattleParty: return battle && w->party_num > 1;
    case Use::Gauge1: return get_pc_gauge_btl(1) != nullptr;
    case Use::Gauge2: return get_pc_gauge_btl(2) != nullptr;
    case Use::Gauge3: return get_pc_gauge_btl(3) != nullptr;
  }
  return 0;
}

s32 ruv_map_item_use(s32 id) {
  switch (id) {
    case 36:  // tent: a player object to put it up, and a tent spot here
      if (Player1 && scp_tent_check()) {
        scp_tent_event(Player1);
        scp_party_full_hpfp();
        return 4;
      }
      scp_message2(760012, 760012);
      scp_message_close();
      return 2;
    case 38:  // echo radar
      return UseEchoRadar(0) ? 1 : 2;
    case 40:
      scp_single_word_start();
      return 2;
    case 46:
      scp_message2(760017, 760018);
      scp_message_close();
      flag_bit_set(35);
      return 3;
    case 120:
    case 121:  // hover board
      scp_hover_sys(0);
      return 0;
    default:
      return 0;
  }
}

void ruv_battle_itemfp_reduce(ruv_ret_work* action) {
  if (!action) return;
  _PC_PARAM_WORK* pc = pc_param_find(action->act_chara);
  if (!pc || !pc->save) return;
  if (action->act_type == 2) {
    const s32 slot = action->act_slot;
    if (slot < 0 || slot >= 18) return;
    ITEM_PARAM_SHEET_TAG* row = item_entry_row(pc->save->equip.btl_item[slot]);
    if (row && item_lost_calc(row)) slot_item_consumpt(slot, row, pc);
  } else if (action->act_type == 1) {
    FORCE_PARAM_SHEET_TAG* row = find_FORCE_PARAM_SHEET(action->act_no);
    auto* bs = static_cast<_BTL_CHARA_STATE*>(pc->btl_stat);
    // FP may have drained since the force was chosen: it stops at 0.
    if (row && bs) bs->fp = bs->fp > row->fp_use ? bs->fp - row->fp_use : 0;
  }
}
