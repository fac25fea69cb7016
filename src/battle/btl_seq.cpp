// The battle sequence: one call of encount_func runs a battle from the roll
// to the return to the field, inside the calling task. The set-up and the
// tear-down are btl_start.cpp.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_boss.h"
#include "battle/btl_encount.h"
#include "battle/btl_if.h"
#include "battle/btl_line.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/p_param_util.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"
#include "script/scp_battle.h"
#include "script/scp_chapter.h"
#include "script/scp_event.h"
#include "script/scp_fade.h"
#include "script/scp_map.h"
#include "script/scp_state.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

namespace {
constexpr u32 kScreenSaveSize = 640 * 480 * 4;  // a 640 x 480 texture of format 6
constexpr s32 kWipeTime = 20, kWipeKind = 3;
constexpr s32 kMessagePartTime = 740029;
constexpr u32 kEnemiesDieSwitch = 3863, kSwitch3847 = 3847, kBtl28Flag = 3423;
constexpr s32 kPrgHeadBattle = 40;
// These are AND masks, so a set bit survives. They differ only in bit 0x4000: kExitClear leaves it
// alone and kIdleClear drops it, so the exit flag that battle_back_to_field raises lasts until the
// final mask in encount_func.
constexpr u32 kExitClear = 0x7cdffe2fu, kIdleClear = 0x7cdfbe2fu;
static_assert(~kExitClear == GAME_FLAG_BATTLE_EXIT_CLEAR);
static_assert(~kIdleClear == (GAME_FLAG_BATTLE_EXIT_CLEAR | GAME_FLAG_BATTLE_EXIT));

// An existing buffer is used again, so the second capture of a set-up overwrites the first instead
// of allocating. False means no memory: the callers then go on without the picture.
bool capture_screen() {
  if (!ScreenSaveBuf) ScreenSaveBuf = _vq_malloc(kScreenSaveSize);
  if (!ScreenSaveBuf) {
    gh_dev_line("encount_func: no room for the screen capture");
    return false;
  }
  SaveScreen();
  return true;
}

// The delayed form is for a picture that draw lists may still name. Nulling the pointer makes a
// second call harmless and lets the next capture allocate afresh.
void free_capture(bool delayed) {
  if (!ScreenSaveBuf) return;
  if (delayed) {
    _vq_delay_free(ScreenSaveBuf, VQ_ATTR_DELAY, 32);
  } else {
    _vq_free(ScreenSaveBuf);
  }
  ScreenSaveBuf = nullptr;
}

bool object_data_loading() {
  // The list is a ring closed by ObjectDataRoot, which is not a pack itself. A null link also ends
  // the walk. One unready pack is enough, whoever asked for it.
  for (_OBJECT_DATA_PACK* p = ObjectDataRoot.next; p && p != &ObjectDataRoot; p = p->next)
    if (p->proc != OBJ_DATA_READY) return true;
  return false;
}

// Kind 4 has no texts of its own and takes the default ones, as kind 0 does.
void result_texts(s32 kind, s32 mode, s32 opt) {
  switch (kind) {
    case 1: return battle_result_msg_all2(mode, opt);
    case 2: return battle_result_msg_all3(mode, opt);
    case 3: return battle_result_msg_all4(mode, opt);
    case 5: return battle_result_msg_all5(mode, opt);
    default: return battle_result_msg_all(mode, opt);
  }
}

// Overwrites the party ids with those held in party_tmp, so that array must still hold the party
// from before the battle. Both callers do this for kinds 1 and 2 alone.
void restore_party() {
  for (s32 i = 0; i < BTL_PC_MAX; ++i) GameEnv.party_id[i] = party_tmp[i];
  GameFlag &= ~GAME_FLAG_PARTY_SWAP;
  party_change_end();
}

// The bonbon part-time battle's item choice.
void part_time_items() {
  static constexpr char kBait[] = "ボンボンバイト", kBaitX[] = "ボンボンバイトＸ", kFlying[] = "フライングスルー";
  const bool h = scp_item_check_all(kBait) > 0, hx = scp_item_check_all(kBaitX) > 0;
  GameFlag &= ~GAME_FLAG_SPECIAL_ITEM;
  if (GameEnv.int_flag[34] < 0x7fff) ++GameEnv.int_flag[34];  // 16 bits: saturates
  _PC_EQUIP* eq = pc_equip_get(GameEnv.party_id[0]);
  if (eq) {
    std::memset(eq->bonbon_coating[0], 0, 2);
    std::memset(eq->bonbon_parts[0], 0, 2);
  }
  s32 x;
  // Equal means both items are held or neither is, and then the player is asked. With just one
  // held, that one is used without a question.
  if (h == hx) {
    scp_message(kMessagePartTime);
    s32 k;
    // A negative answer repeats the question. Answer 0 is the first text, kBaitX, and any other
    // answer is kBait.
    do k = scp_message_select(kBaitX, kBait, nullptr, nullptr, nullptr, nullptr, nullptr);
    while (k < 0);
    x = k == 0 ? 1 : 0;
    // Here h equals hx, so a missing kBait means neither was held: one of the chosen item is
    // added.
    if (!h) scp_item_calc(x ? kBaitX : kBait, 1);
  } else {
    x = hx ? 1 : 0;
  }
  if (!eq) return;
  if (x) {
    GameFlag |= GAME_FLAG_SPECIAL_ITEM;
    const ITEM_PARAM_SHEET_TAG* it = find_name_ITEM_PARAM_SHEET(kFlying);
    eq->bonbon_coating[0][0] = it ? u8(it->id) : 0;
    // The top bit is set in any case and the low three bits carry the item's type: type 3 gives
    // 0x83, a missing row 0x80.
    eq->bonbon_coating[0][1] = u8(0x80 | ((it ? it->type : 0) & 7));
  }
}

// Steps 3 to 23: from the captured screen to the battle running. False on a
// set-up error (no battle is held).
bool battle_setup(s32 mode, ENEMY_ENCOUNTER_SHEET_TAG** row_out) {
  // CurrentFld will point at the battle map later in the set-up, so the field's slot and its two
  // switches are noted while they can still be read.
  currenct_fld_tmp = CurrentFld;
  currenct_fld_tmp_ctrl = CurrentFld ? CurrentFld->ctrl : 0;
  currenct_fld_tmp_draw = CurrentFld ? CurrentFld->draw : 0;
  // Paired with the call with 1 in encount_func, which is made both after a failed set-up and
  // after a finished battle.
  scp_task_switch_all(0);
  cpu_timer_start();
  _FsAllocWXCansel();
  GameFlag |= GAME_FLAG_NO_PREFETCH;
  global_data_read(3);
  global_data_read_wait();
  if (capture_screen()) {
    TsWait(1);
    DrawStoreScreen(FBPrim, 0, 0, 0, 0xffffffffu, 0, ScreenSaveBuf);
  }
  flag_bit_clr(kEnemiesDieSwitch);
  flag_bit_clr(kSwitch3847);
  CC_EFM_EffectScene(1);
  GameFlag |= GAME_FLAG_BATTLE_SCENE | GAME_FLAG_BATTLE_EFFECT;
  const s32 id = encount_tile_id_get(0);
  encount_time = 0;
  battle_entry_info_init(&def_btl_entry, 0);
  // Both rows are looked up before the music, camera, objects and field are touched, so a missing
  // row can return early with little for encount_func to undo.
  ENEMY_ENCOUNTER_SHEET_TAG* row = find_ENEMY_ENCOUNTER_SHEET(id);
  if (!row) {
    gh_dev_line("encount_func:指定のエンカウンターがありません");
    encount_set_tile = 0;
    return false;
  }
  ENEMY_AREA_PARAM_SHEET_TAG* area = find_ENEMY_AREA_PARAM_SHEET(area_id_get_ENEMY_ENCOUNTER_SHEET(row, 0));
  if (!area) {
    gh_dev_line("encount_func:指定のエリアがありません");
    encount_set_tile = 0;
    return false;
  }
  *row_out = row;
  param_util::FieldText<sizeof row->map_name> map(row->map_name);
  gh_trace("battle start %d map %s kind %d mode %d", row->id, map.s, row->sp_battle, mode);
  sp_battle_set(row->sp_battle);
  StopBgm(0);
  // -1 stands for no stage sound playing. encount_func starts it again from stage_se_id once the
  // battle is over.
  if (stage_se_hd != -1) {
    StopSe(stage_se_hd, 0);
    stage_se_hd = -1;
  }
  SetAllSeVolume(0.0f, 8);
  PlayBgm(row->bgm_crc);
  screen_wipe_start(kWipeTime, kWipeKind);
  party_change_end();
  // The push has to come before battle_camera_set, while the camera is still the field's.
  camera_push();
  battle_camera_set();
  for (int i = 0; i < 4; ++i) camera_pos[i] = battle_camera_base[0].pos[i];
  camera_pos[3] = 0.0f;
  obj_stat_del(0x1);
  obj_pos_push_all();
  scp_back_color_set(0);
  if (CurrentFld) CurrentFld->ctrl = CurrentFld->draw = 0;
  TsWait(4);
  GameEnv2.next_read_id = -1;
  entry_set_ENEMY_ENCOUNTER_SHEET(&def_btl_entry, row, area, 0);
  map_fld_wait(0);
  map_fld_wait(1);
  atb_term(1);
  // While this stays set, battle_back_to_field frees the battle map once the field is restored.
  bmap_unique = 1;
  char path[64];
  // With the flag set, btl47 is replaced by btl28. Otherwise the name serves as both folder and
  // file: btl12 gives map/btl/btl12/btl12.
  if (std::strcmp(map.s, "btl47") == 0 && flag_bit(kBtl28Flag)) {
    std::snprintf(path, sizeof path, "map/btl/btl28/btl28");
  } else {
    std::snprintf(path, sizeof path, "map/btl/%s/%s", map.s, map.s);
  }
  map_fld_read(path, 1, 0);
  map_fld_wait(1);
  for (s32 i = 0; i < 8; ++i) {
    const s32 m = def_btl_entry.model_list[i];
    // Enemy model 5 is object data 1005. Only a model that had to be read is noted in model_free;
    // one already present is not listed. Zero is an empty entry.
    if (m && !obj_data_find(m + 1000)) {
      def_btl_entry.model_free[i] = m + 1000;
      obj_data_read(m + 1000, 0, 0);
    }
  }
  // The same rule for the party, except that the model number is used as it is, without the 1000.
  // Slots without an id or a parameter record are passed over.
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    _PC_PARAM_WORK* pc = GameEnv.party_id[i] ? GameEnv2.party_pc[i].get() : nullptr;
    if (!pc) continue;
    const s32 m = pc_param_model(pc);
    if (!obj_data_find(m)) {
      def_btl_entry.model_free_pc[i] = m;
      obj_data_read(m, 0, 0);
    }
  }
  if (row->sp_battle == 1) part_time_items();
  encount_set_tile = 0;
  while (screen_wipe_check()) TsWait(1);
  TsWait(1);
  if (capture_screen()) TsWait(1);
  screen_wipe_start(kWipeTime, kWipeKind);
  // The wipe is held as soon as it starts, so the reads and the map change below happen behind it.
  // It runs on when the pause is lifted after battle_start.
  screen_wipe_pause(1);
  boss_cut_in_load();
  for (s32 n = 0; object_data_loading(); ++n) {
    if (n % 30 == 0) gh_trace("battle read.. %d", n);
    TsWait(1);
  }
  // From here CurrentFld is the battle map and currenct_fld_tmp is the only name left here for the
  // field. NextFld may have been null, hence the checks below.
  CurrentFld = NextFld;
  NextFld = nullptr;
  map_fld_set();
  if (CurrentFld) CurrentFld->ctrl = CurrentFld->draw = 0;
  if (currenct_fld_tmp) currenct_fld_tmp->ctrl = currenct_fld_tmp->draw = 1;
  scp_back_color_set(0);
  battle_start(&def_btl_entry, row);
  battle_start_event(&def_btl_entry);
  bsys.sp_battle = row->sp_battle;
  if (CurrentFld) {
    if (CurrentFld->fld) fld_pri_shift(CurrentFld->fld, 1);
    CurrentFld->ctrl = CurrentFld->draw = 1;
  }
  screen_wipe_pause(0);
  while (screen_wipe_check()) TsWait(1);
  screen_wipe_end();
  free_capture(true);
  // Raised last, when the wipe has finished, so the flag is not seen during loading.
  GameFlag |= GAME_FLAG_BATTLE;
  return true;
}

// Never returns, so none of the tear-down after encount_func's loop runs for this case. That is
// why the field, the map and the party are put back here. It is reached for mode 0 only.
[[noreturn]] void battle_lost(s32 kind) {
  gh_trace("battle end lost");
  InitRUVSelectAction();
  scp_battle_lose_calc(1);
  GameFlag &= ~GAME_FLAG_BATTLE;
  n_Dest_Gauge();
  result_texts(kind, 0, 1);
  DeleteAllPrgList(&gSystemGrp[kPrgHeadBattle]);
  // Taken before battle_field_restore, which can change CurrentFld. The map is freed only if the
  // slot did change, or the one in use would go.
  _FLD_SLOT* bmap = CurrentFld;
  battle_field_restore();
  if (bmap && bmap != CurrentFld) map_fld_free(bmap, 0);
  if (kind == 1 || kind == 2) restore_party();
  GameFlag |= GAME_FLAG_BATTLE_LOST;
  // Without a main function the name is empty, matches neither case and leads to scp_go_bed. The
  // two named functions are started again instead.
  const char* name = CurrentMainFunc ? CurrentMainFunc->name : "";
  if (std::strcmp(name, "scene268") == 0 || std::strcmp(name, "m_null") == 0) {
    main_func_change2(name, 3, 30, 50, 1);
  } else {
    scp_go_bed();
  }
  for (;;) TsWait(1);
}

void battle_back_to_field(s32 kind) {
  obj_set_height_all();
  battle_end(0);
  _FLD_SLOT* bmap = CurrentFld;
  battle_field_restore();
  if (bmap && bmap != CurrentFld && bmap_unique) map_fld_free(bmap, 0);
  scp_back_color_set(0);
  while (LoadSeSync()) TsWait(1);
  obj_set_height_all();
  if (TsCtrlBtlEff_Dest) TsGrpDone(&TsCtrlBtlEff_Dest->child);
  if (kind == 1 || kind == 2) restore_party();
  obj_stat_clr();
  obj_pos_pop_all();
  // The mask goes first and the exit flag is raised after it, as the last step.
  GameFlag &= kExitClear;
  CC_EFM_EffectScene(0);
  GameFlag |= GAME_FLAG_BATTLE_EXIT;
}
}  // namespace

_FLD_SLOT* currenct_fld_tmp;
s32 currenct_fld_tmp_ctrl, currenct_fld_tmp_draw;
s32 bmap_unique;
void* fld_cam[5];

// Answers 0 for a negative roll, a lost scripted battle, or a scripted battle whose set-up failed.
// It answers 1 for a win, for a roll that starts no battle, and for a failed set-up in mode 0.
s32 encount_func(s32 mode) {
  // Read before battle_setup stops the field's music and starts the battle's, so that it can be
  // played again at the end.
  const s32 bgm = GetCurrentBgmNo();
  if (GameFlag & GAME_FLAG_DEV_CHAPTER) {
    GameFlag &= ~GAME_FLAG_DEV_CHAPTER;
    setting_scp_flag();
  }
  const s32 roll = encount_roll(mode);
  s32 result = roll < 0 ? 0 : 1;
  bool held = false;
  if (roll == 1) {
    held = true;
    ENEMY_ENCOUNTER_SHEET_TAG* row = nullptr;
    if (!battle_setup(mode, &row)) {
      // Step 29 from a set-up error: the scripts paused at the start go on;
      // a script is not told it won. The capture is drawn in this frame's
      // lists (the picture kept up during loading), which the graphics side
      // reads after the frame: it goes when they have run.
      free_capture(true);
      obj_set_height_all();
      CC_EFM_EffectScene(0);
      scp_task_switch_all(1);
      if (mode != 0) {
        gh_dev_line("encount_func: no battle: a scripted battle answers 0");
        result = 0;
      }
    } else {
      const s32 kind = row->sp_battle;
      for (;;) {
        if (GameFlag & GAME_FLAG_BOSS) boss_battle_update();
        // The party is checked before the enemies, so if both sides fall in the same frame the
        // battle counts as lost.
        if (battle_result_standing() == 0) {
          if (mode == 0) battle_lost(kind);
          result = 0;
          break;
        }
        if (!battle_check_enemy_alive(0)) break;
        if (battle_check_energy_full(0)) pc_action_func();
        TsWait(1);
      }
      GameFlag &= ~GAME_FLAG_BATTLE;
      flag_bit_clr(kEnemiesDieSwitch);
      InitRUVSelectAction();
      // Battle effects still running are waited out before the gauges, the result texts and the
      // field come back.
      for (s32 n = 0; bsys.btl_eff_smf != 0; ++n) {
        if (n % 30 == 0) gh_trace("effect end wait..");
        TsWait(1);
      }
      if (result == 1)
        while (bsys.ene_smf != 0) TsWait(1);
      n_Dest_Gauge();
      gh_trace("battle end %s", result ? "won" : "lost");
      result_texts(kind, mode, 0);
      if (mode == 0) scp_battle_win_calc(1);
      battle_back_to_field(kind);
      _FADE_ENV* fade = FadeSet(6, 30);
      // The fade is held still by a zero step while the music stops over 30 frames. The step is
      // given back only if the same fade is still current, as another may have replaced it during
      // the wait.
      const s32 da = fade ? fade->da : 0;
      if (fade) fade->da = 0;
      StopBgm(30);
      TsWait(30);
      PlayBgm(bgm);
      if (stage_se_id != -1) stage_se_hd = PlaySe(0, stage_se_id);
      SetAllSeVolume(1.0f, 30);
      if (fade && FadeEnv == fade) fade->da = da;
      scp_task_switch_all(1);
      // A successful set-up has already released its capture, so this does nothing unless a buffer
      // was made since.
      free_capture(false);
      obj_set_height_all();
      CC_EFM_EffectScene(0);
    }
  }
  // Runs on every return, also when the roll held no battle.
  GameFlag &= kIdleClear;
  if (held) scp_go_map_battle_win();
  return result;
}
