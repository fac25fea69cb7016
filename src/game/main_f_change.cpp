// The scene change: a task that fades the screen, tears the old scene down,
// brings the new one up in a fixed order with a minimum duration, starts its
// music and fades back in.
#include <cstring>
#include "battle/btl_if.h"
#include "effect/eff_if.h"
#include "engine/u_main.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cam.h"
#include "engine/vq_disp.h"
#include "engine/vq_fb.h"
#include "engine/vq_lgt.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/transcript.h"
#include "game/u_etc.h"
#include "base/trace.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "script/scp_chara.h"
#include "script/scp_if.h"
#include "battle/btl_hud.h"

namespace {
constexpr s32 kChangeStack = 0x6000;
constexpr s32 kSceneStack = 0x10000;
constexpr u32 kFlagDevScreenFade = 3866;  // fade out over a held copy of the screen
constexpr u32 kFlagDevFadeTime = 3867;    // fade times from debug value 0
constexpr u32 kScreenSaveSize = 640 * 480 * 4;

// Free while no change holds it; a change waits for it and keeps it to its end.
s32 change_free = 1;

void wait_fade_end() {
  while (!IsFadeEnd()) TsWait(1);
}

void wait_no_delayed_free() {
  while (vq_get_delay_free_count() != 0) TsWait(1);
}

void screen_save_buf_ensure() {
  if (!ScreenSaveBuf) ScreenSaveBuf = _vq_malloc(kScreenSaveSize);
}

// The scene's share of the run-time state goes back to its start.
void scene_state_reset() {
  game_state_scene_reset();  // switches 3850 and 3843, GameFlag, PauseFlagB, MainFuncInitFlag
  CurrentCameraMotion = nullptr;
  scp_event_camera = nullptr;
  camera_pop();
  camera_system_init();
  scp_jump_work_init();
  TargetCurOff();
  ObjAlphaScale = 1.0f;
  MapLightScale = 1.0f;
  BattleCtrlSpeedSet(100);
  CC_EFM_EffectScene(0);
  SetBkColor(0);
  DeleteAllPointLight();
  scp_bref_z_scale_offset(1.0f, 0.0f);
  scp_effect_set_prim(0);
  scp_cam_keep_rot();
  MainFuncInitFlag = 0;
}

// The new scene's ambient effect groups go into sound slot 1 when they differ
// from the loaded ones.
void stage_se_groups_load() {
  if (stage_se_grp == _stage_se_grp && stage_se_grp2 == _stage_se_grp2) return;
  stage_se_hd = -1;
  FreeSe(1);
  while (LoadSeSync() != 0) TsWait(1);
  if (stage_se_grp >= 0) LoadSe(1, stage_se_grp, 1);
  if (stage_se_grp2 >= 0) LoadSe(1, stage_se_grp2, 1);
  gh_trace("scene ambient groups %d %d", stage_se_grp, stage_se_grp2);
}

void stage_music_start(s32 bgm_before, s32 bgm_count) {
  if (LoadedFirstMapChangeFunc()) return;  // the load page started the music
  if (GetBgmCount() != bgm_count) return;  // music was started during the change
  s32 b = scp_get_stage_bgm();
  if (b >= 0) {
    if (b != bgm_before) PlayBgm(b);
  } else {
    StopBgm(30);
  }
}
}  // namespace

void main_func_change2_ctrl(_TsSys* task) {
  auto* req = static_cast<_MAIN_FUNC_REQUEST*>(task->work);
  main_func_change(req->name, req->mode, req->time, req->time2, req->free);
  _vq_free(req);
  task->work = nullptr;
  TsDoneOne(task);
}

_TsSys* main_func_change2(const char* name, s32 mode, s32 time, s32 time2, s32 free) {
  GameFlag |= GAME_FLAG_SCENE_CHANGE;
  auto* req = static_cast<_MAIN_FUNC_REQUEST*>(_vq_small_alloc(sizeof(_MAIN_FUNC_REQUEST)));
  std::memset(req, 0, sizeof *req);
  main_func_name_set(req->name, name);
  req->mode = mode;
  req->time = time;
  req->time2 = time2;
  req->free = free;
  gh_trace("scene request %s mode %d", req->name, mode);
  _TsSys* t = _TsCreate(&TsDrawGrp0, main_func_change2_ctrl, kChangeStack);
  t->work = req;
  return t;
}

void main_func_change(const char* name_in, s32 mode, s32 time, s32 time2, s32 free) {
  char name[kMainFuncNameSize];
  main_func_name_set(name, name_in);
  const s32 arrival = scp_map_next_id;  // the new scene's entry takes it

  // 1-3: the music playing now, the second start-up stage, the clock; the lock.
  s32 bgm_before = GetCurrentBgmNo();
  InitSystemWX();
  cpu_timer_start();
  if (flag_bit(kFlagDevFadeTime)) time = time2 = f2i_sat(debug_val[0]);
  while (!change_free) TsWait(1);
  change_free = 0;
  // A change queued behind another runs after that one has cleared the
  // change-running bit: raise it again for this change.
  GameFlag |= GAME_FLAG_SCENE_CHANGE;
  gh_trace("scene change %s begin mode %d", name, mode);

  // 4: the new scene's record: a fresh read for the running scene itself,
  // else the one read ahead when there is one.
  if (CurrentMainFunc && std::strncmp(CurrentMainFunc->name, name, kMainFuncNameSize) == 0)
    InitializeFunc = main_func_dll_read(name, 1);
  else
    InitializeFunc = main_func_dll_read(name, 0);
  s32 bgm_count = GetBgmCount();

  // 5-7: ambient effect off, then the picture goes.
  if (stage_se_hd != -1) {
    StopSe(stage_se_hd, 0);
    stage_se_hd = -1;
  }
  _CROSS_FADE* cross = nullptr;
  if (mode & MAIN_FUNC_CROSS_FADE) {
    screen_save_buf_ensure();
    SaveScreen();
    TsWait(1);
    cross = CrossFade(time2, -1, 0x80, 0);
  }
  const bool held_fade = flag_bit(kFlagDevScreenFade) && (mode & MAIN_FUNC_FADE_OUT);
  _CROSS_FADE* held = nullptr;
  if (held_fade) {
    screen_save_buf_ensure();
    SaveScreen();
    TsWait(1);
    held = CrossFade(1, -1, 0xff, 0);
    FadeSet(10, time);
  } else if (mode & MAIN_FUNC_FADE_OUT) {
    FadeSet(0x4000a, time);
    wait_fade_end();
  }
  gh_trace("scene %s faded out", name);

  // 8-11: the old scene stops: global data complete, field and displays off,
  // run-time state reset, every per-map task and program ended.
  global_data_read_wait();
  if (CurrentFld) CurrentFld->draw = 0;
  n_SetGaugeCmd(0, 1);
  n_SetGaugeCmd(1, 1);
  n_SetGaugeCmd(2, 1);
  EndStatus();
  scene_state_reset();
  TsWait(1);
  MapJumpDoneExe();

  // 12: the held picture goes once the fade to black is over. The copy is
  // drawn for one more frame and read by the graphics side one frame later.
  if (held_fade) {
    wait_fade_end();
    if (held) held->delay = 0;
    TsWait(2);
    if (!(mode & MAIN_FUNC_CROSS_FADE)) {  // else the cross-fade still shows it
      _vq_delay_free(ScreenSaveBuf, VQ_ATTR_DELAY, 2);
      ScreenSaveBuf = nullptr;
    }
  }

  // 13-16: the new module is ready; the old scene goes.
  while (InitializeFunc->proc != 1) TsWait(1);
  main_func_say_fallback(InitializeFunc);
  if (CurrentMainFunc) {
    MapJumpDoneExe();
    gh_trace("scene %s torn down", CurrentMainFunc->name);
    scp_chara_list_release();
    CurrentMainFunc = nullptr;
    main_func_dll_clean(free);
  }
  battle_free();
  CurrentCameraPush = nullptr;
  _MAIN_FUNC_INFO* info = main_func_dll_find(name);
  if (!info) info = main_func_dll_read(name, 0);
  while (info->proc != 1) TsWait(1);

  // 17: entering from a loaded save: the saved record becomes the game state.
  if (GameFlag & GAME_FLAG_LOAD) {
    std::memcpy(&GameEnv, &LoadGameEnv, sizeof GameEnv);
    party_change_end();
    // The rebuild sets hit and force points to the maxima: the saved ones win.
    for (s32 i = 0; i < 20; ++i) {
      GameEnv.pc_param_work[i].save.hp = LoadGameEnv.pc_param_work[i].save.hp;
      GameEnv.pc_param_work[i].save.fp = LoadGameEnv.pc_param_work[i].save.fp;
    }
  }

  // 18-20: the scene declares and reads its data.
  wait_no_delayed_free();
  GameFlag &= ~GAME_FLAG_PRELOAD;
  const _MAIN_FUNC_ENTRY* entry = main_func_entry(info);
  if (entry && entry->read_main) {
    gh_trace("scene read_main %s", name);
    entry->read_main();
  } else {
    debug_print_addf("scene %s has no read_main", name);
  }
  stage_se_groups_load();

  // 21: never shorter than the minimum, however fast the rest was.
  while (static_cast<f32>(cpu_timer_get2()) < kMainFuncMinMs) TsWait(1);

  // 22-25: sounds of the old scene off, parked objects freed, the scene's
  // main task started, and its objects awaited.
  StopAllSe(0);
  ReleaseAll3DActor();
  wait_no_delayed_free();
  obj_delay_free();
  if (entry && entry->main_ctrl) {
    info->tp = _TsCreate(&TsCtrlGrp2, entry->main_ctrl, kSceneStack);
  } else {
    // Nothing would ever set the flag: the scene starts without objects.
    debug_print_addf("scene %s has no main_ctrl", name);
    MainFuncInitFlag = 1;
  }
  CurrentMainFunc = info;
  InitializeFunc = nullptr;
  gh_trace("scene %s started at %d ms", name, cpu_timer_get2());
  while (MainFuncInitFlag == 0) TsWait(1);
  gh_trace("scene %s objects ready", name);
  transcript_scene_entered(name, CurrentFld ? CurrentFld->name : nullptr, arrival);

  // 26-28: stage music and ambient effect.
  stage_music_start(bgm_before, bgm_count);
  if (stage_se_id != -1) {
    while (LoadSeSync() != 0) TsWait(1);
    stage_se_hd = PlaySe(1, stage_se_id);
  }
  scp_push_stage_sound();

  // 29-30: the picture comes back.
  if (mode & MAIN_FUNC_CROSS_FADE) {
    FadeSet(6, 0);
    if (cross) cross->delay = 0;
  }
  if (mode & MAIN_FUNC_FADE_IN) {
    FadeSet(6, time2);
    gh_trace("scene %s fading in", name);
    if (mode & MAIN_FUNC_FADE_WAIT) wait_fade_end();
  } else {
    FadeSet(6, 0);
  }

  // 31-32: one more stage of global data; the lock goes.
  GameFlag &= ~GAME_FLAG_SCENE_CHANGE;
  if (!(GameFlag & GAME_FLAG_KEEP)) {
    global_data_read(global_data_read_proc() + 1);
    global_data_read_wait();
  }
  gh_trace("scene change %s end at %d ms", name, cpu_timer_get2());
  change_free = 1;
}
