/*
 * Runs the game frame by frame: stop test, input, control, drawing, syncing, showing the picture
 * and handling resets. game_frame works SysStopFlag out afresh each time, and the flag decides
 * between the normal control and draw phases and a saved screen with overlays. The reset and power
 * callbacks only leave flags, which CheckReset picks up near the end of the frame.
 */
#include "engine/mainloop.h"
#include "engine/run_stop.h"
#include "engine/dev.h"
#include "engine/frame_stubs.h"
#include "game/debug_menu.h"
#include "effect/wm_efm.h"
#include "engine/vq_sdw.h"
#include "platform/jx_home.h"
#include "platform/jx_movie.h"
#include "ui/n_warning.h"
#include "game/cam.h"
#include "game/game.h"
#include "game/main_f.h"
#include "game/transcript.h"
#include "engine/vq_fb.h"
#include "engine/vq_gs.h"
#include "engine/vq_pkt.h"
#include "platform/jx_sound.h"
#include "platform/snd_if.h"
#include "sdk/gx.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "platform/jx_fsys.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "base/trace.h"
#include "platform/jx_record.h"
#include "sdk/pad.h"
#include "sdk/sc.h"

u32 FrameCount;
u32 FrameCount2;
u32 FrameIndex;
u8 reset_called;
u8 power_called;
s64 gh_frame_limit = -1;

namespace {
// Warning bits the previous stop test saw: a warning that is new to the
// main loop gets the screen saved for the stopped frames to show. The test
// runs before the swap, so the copy goes behind the lists the last frame
// sent and holds its finished picture.
s32 g_seen_warning;

void stop_test() {
  s32 home = tHOME_GetButtonMenuSwitch();
  s32 warning = CheckWarning();
  if (warning && !g_seen_warning && !home) {
    SaveSentScreenEx(ScreenTempBuf2);
    gh_trace("frame %u warning stop %#x", FrameCount2, static_cast<u32>(warning));
  }
  g_seen_warning = warning;
  if (home || tFSYS_GetWarningMsg() >= 0 || warning) {
    SysStopFlag = 1;
    // Reloaded while a cause lasts, so five more stopped frames follow once it is gone: the count
    // goes from 5 to 0, each step still setting the flag.
    SysStopWait = 5;
  } else if (SysStopWait) {
    --SysStopWait;
    SysStopFlag = 1;
  }
}

void control_level(s32 i) {
  ExecPrgList(CtrlGrpTbl[i]);
  ExecPrgList(CtrlGrpTbl_Dest[i]);
  TsGrpExec(TsCtrlGrpTbl[i]);
}

// Runs the control levels once and the battle layers by the count from BattleCtrlCheck. With n =
// 2, the CtrlB lists run once, while the CtrlB2 lists, the camera and the effects run twice. With
// n below 1, camera and effects are skipped too.
void control_pass() {
  GameUpdateCtrl();
  s32 n = BattleCtrlCheck();
  if (n < 1) {  // only while the battle layers are paused
    for (s32 i = 0; i < 4; ++i) control_level(i);
    return;
  }
  for (s32 k = 0; k < n; ++k) {
    if (k >= 1) GameUpdateCtrl();
    for (s32 i = 0; i < 4; ++i) {
      if (k == 0) {
        control_level(i);
        // Read again at each level, so a pause raised by one level's lists already holds back the
        // battle lists after it.
        if (!PauseFlagB) {
          ExecPrgList(CtrlBGrpTbl[i]);
          ExecPrgList(CtrlBGrpTbl_Dest[i]);
          TsGrpExec(TsCtrlBGrpTbl[i]);
        }
      }
      if (!PauseFlagB) {
        ExecPrgList(CtrlB2GrpTbl[i]);
        ExecPrgList(CtrlB2GrpTbl_Dest[i]);
        TsGrpExec(TsCtrlB2GrpTbl[i]);
      }
    }
    camera_calc();
    effect_sys_ctrl();
  }
}

void draw_task_level(s32 i) {
  TsGrpExecDraw(TsCtrlGrpTbl[i]);
  TsGrpExecDraw(TsCtrlBGrpTbl[i]);
  TsGrpExecDraw(TsCtrlB2GrpTbl[i]);
  TsGrpExec(TsDrawGrpTbl[i]);
}

void draw_phase() {
  for (s32 i = 0; i < 3; ++i) {
    gh_trace("frame %u draw level %d", FrameCount2, i);
    draw_task_level(i);
    // Comes after the level 0 tasks but before the level 0 program lists.
    if (i == 0) GameUpdateDraw();
    ExecPrgList(&gSystemGrp[PRG_DRAW0 + i]);
    ExecPrgList(&gSystemGrp[PRG_DRAW0_DEST + i]);
  }
  gh_trace("frame %u draw level 3", FrameCount2);
  draw_task_level(3);
  effect_sys_draw();
  DrawShadowAll();
  ExecPrgList(&gSystemGrp[PRG_DRAW_EFFECT]);
  tMOVIE_Draw();
  if (tHOME_ban_switch) ExecPrgList(&gSystemGrp[PRG_HOME]);
}

// While stopped, the saved screen stays under the overlays.
void draw_stopped() {
  gh_trace("frame %u draw stopped", FrameCount2);
  DrawStoreScreen(PostEffectPrim, 0, 0, 0, 0xffffffffu, 0, ScreenTempBuf2);
  if (CheckWarning()) ExecPrgList(&gSystemGrp[PRG_WARNING]);
  ExecPrgList(&gSystemGrp[PRG_HOME]);
}

void debug_report(const char* text) { gh_trace("report %s", text); }
}  // namespace

void game_frame() {
  ++FrameCount2;
  // Alternates between 0 and 1 and tells PktSwap which side to use this frame.
  FrameIndex = FrameCount2 & 1;
  SysStopFlag = 0;
  gh_trace("frame %u begin", FrameCount2);
  stop_test();
  gh_trace("frame %u stop %d wait %d", FrameCount2, SysStopFlag, SysStopWait);
  PktSwap(static_cast<s32>(FrameIndex));
  tMOVIE_SwapCheck();
  DEMOBeforeRender();
  PadRead();
  tSOUND_Update();
  ClearMatrix();
  ClearScene();
  GameDebugCtrl();
  // PauseFlag alone skips control but still draws the scene; SysStopFlag also replaces the
  // drawing. An ExecSpeed of 0 draws without any control pass.
  if (!PauseFlag && !SysStopFlag) {
    for (u32 p = 0; p < ExecSpeed; ++p) {
      gh_trace("frame %u control pass %u", FrameCount2, p);
      control_pass();
    }
    tMOVIE_Decode();
  }
  if (!SysStopFlag) {
    gh_trace("frame %u after control", FrameCount2);
    ExecPrgList(&gSystemGrp[PRG_AFTER_CTRL]);
    ExecPrgList(&gSystemGrp[PRG_AFTER_CTRL_DEST]);
    ExecPrgList(&gSystemGrp[PRG_BEFORE_DRAW_DEST]);
    draw_phase();
  } else {
    draw_stopped();
  }
  gh_trace("frame %u sync", FrameCount2);
  BgFuncSync();
  SoundSync();
  if (!SysStopFlag) vq_alloc_sync();
  FsSync(0);
  if (!SysStopFlag) {
    ExecPrgList(&gSystemGrp[PRG_FB]);
    TsGrpExec(&TsDrawGrpFB);
  }
  DEMODoneRender();
  gh_trace("frame %u reset check", FrameCount2);
  CheckReset();
  gh_trace("frame %u packet send", FrameCount2);
  // This frame's packets go out only after DEMODoneRender has copied out the picture of those sent
  // before.
  PktSend();
  tMOVIE_Update();
  transcript_frame_end();
}

void game_main() {
  for (;;) {
    // A negative limit means none. The test comes before the frame, so a limit of 3 runs three
    // frames and 0 runs none.
    if (gh_frame_limit >= 0 && FrameCount2 >= static_cast<u64>(gh_frame_limit)) return;
    if (gh_stop_due()) return;
    game_frame();
  }
}

void CheckReset() {
  // Without the home menu, requests are acted on at once. The flag is cleared first so that one
  // request is not handled twice.
  if (!tHOME_init_flag) {
    if (reset_called) {
      reset_called = 0;
      StartReset(0);
    }
    if (power_called) {
      power_called = 0;
      StartReset(2);
    }
    return;
  }
  // While a warning is up, the home menu is not processed and its choices wait.
  if (!CheckWarning()) {
    switch (tHOME_Process()) {
      case 1:
        debug_report("Return to WiiMenu.\n");
        StartReset(1);
        break;
      case 2:
        debug_report("Reset.\n");
        StartReset(0);
        break;
      default: break;
    }
  }
  // Held while a save is being written; acted on in the first frame after.
  if (tRECORD_Saving()) return;
  if (reset_called) {
    if (tHOME_GetButtonMenuSwitch() && !CheckWarning())
      HBMStartBlackOut();
    else
      StartReset(0);
    reset_called = 0;
  }
  if (power_called) StartReset(2);
}

// Mutes and blanks the output, unhooks the callbacks, closes the home menu, then leaves by mode: 0
// restarts, 1 returns to the menu, 2 powers off.
void StartReset(s32 mode) {
  gh_trace("reset mode %d", mode);
  SetMasterVolume(0.0f);
  VISetBlack(true);
  // Blanking takes effect only after a flush and a retrace, hence the waits before anything is
  // torn down.
  VIFlush();
  VIWaitForRetrace();
  VIWaitForRetrace();
  // Unhooked so that no late graphics or audio event calls back into the game during shutdown.
  GXSetBreakPtCallback(nullptr);
  GXSetDrawSyncCallback(nullptr);
  GXSetDrawDoneCallback(nullptr);
  AXRegisterCallback(nullptr);
  PADRecalibrate(0xf0000000);
  tHOME_Term();
  switch (mode) {
    // The cases have no break and rely on these calls not returning.
    case 0: OSRestart(0);
    case 1: OSReturnToMenu();
    case 2: OSShutdownSystem();
    default: break;
  }
}

// Only notes the request; the restart itself runs from the main loop, outside the callback.
void ResetCallback() { reset_called = 1; }
void PowerCallback() { power_called = 1; }
