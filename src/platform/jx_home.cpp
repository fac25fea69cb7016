// The home-button menu over the game (platform/jx_home.h).
#include "platform/jx_home.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_fs.h"
#include "engine/vq_pkt.h"
#include "game/debug_print.h"
#include "game/u_pad.h"
#include "base/trace.h"
#include "platform/jx_sound.h"
#include "sdk/gx.h"
#include "sdk/mtx.h"
#include "sdk/os_time.h"
#include "sdk/sc.h"
#include "sdk/tpl.h"

HBMDataInfo tHOME_hbm_info;
// One entry per channel, refreshed by tHOME_KeyProc; a null kpad means the channel has no usable
// input.
HBMControllerData tHOME_hbm_controller;
s32 tHOME_init_flag;
// 1 while the menu is open: tHOME_Process then runs the menu instead of looking for the HOME
// button.
s32 tHOME_button_switch;
// Sound phase: 1 fading the game out, 2 menu audible with the game silenced, 3 menu left and the
// game's volumes restored.
s32 tHOME_sound_lv;
s64 tHOME_fade_start_tick;
s32 tHOME_ban_switch;
// Phase of the prohibited icon: 0 not shown, 1 fading in, 2 fully shown, 3 fading out.
s32 tHOME_ban_lv;
u8 tHOME_ban_alpha;
s64 tHOME_ban_tick;
TPLPalette* tHOME_icon_tpl;
void* tHOME_se_data;
void* tHOME_se_buf;

namespace {
constexpr u32 kHomeRemote = 0x8000, kHomeClassic = 0x800;
constexpr s64 kFadeMs = 300, kEffectMs = 250;
constexpr s64 kBanInMs = 250, kBanShowMs = 1000, kBanOutMs = 250;
// A stick value of 1.0 moves the cursor 1 / 28.444444 = 0.03515625 per call, the same as
// kDigitalStep.
constexpr f32 kStickStep = 28.444444f;  // 256 / 9
// The diagonal step is 0.03515625 / sqrt(2) = 0.024859 on each axis, so a diagonal covers the same
// distance as a straight move.
constexpr f32 kDigitalStep = 0.03515625f, kDigitalDiag = 0.024859f;

s64 now_ms() { return OSTicksToMilliseconds(OSGetTime()); }

// A whole file of "HomeButton2"; its size in *size (0 when it is missing).
void* load(const char* file, u32* size) {
  char path[64];
  std::snprintf(path, sizeof path, "HomeButton2%s", file);
  s32 n = 0;
  void* p = FsAllocWX(path, &n);
  *size = p && n > 0 ? u32(n) : 0;
  return *size ? p : nullptr;
}

// Top is 228 and bottom -228, so y grows upwards in what is drawn; callers choose only the width.
void ortho(f32 left, f32 right) {
  Mtx44 m;
  C_MTXOrtho(m, 228.0f, -228.0f, left, right, 0.0f, -16777215.0f);
  GXSetProjection(m, GX_ORTHOGRAPHIC);
  Mtx id;
  PSMTXIdentity(id);
  GXLoadPosMtxImm(id, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
}

// The icon's alpha for this frame, moving the phase on when its time is up.
u8 ban_phase_alpha() {
  const s64 now = now_ms(), el = now - tHOME_ban_tick;
  switch (tHOME_ban_lv) {
    case 1:
      // The factor 255.9 is cut to a whole number, so the result stays within 0-255: 125 ms into
      // the fade gives 127.95, stored as 127.
      if (el < kBanInMs) return u8(255.9f * f32(el) / f32(kBanInMs));
      // The next phase is timed from now, not from the planned end, so a late frame does not
      // shorten it.
      tHOME_ban_lv = 2, tHOME_ban_tick = now;
      return 255;
    case 2:
      if (el < kBanShowMs) return 255;
      tHOME_ban_lv = 3, tHOME_ban_tick = now;
      return u8(255.9f * f32(kBanOutMs) / f32(kBanOutMs));
    default:
      if (el < kBanOutMs) return u8(255.9f * f32(kBanOutMs - el) / f32(kBanOutMs));
      tHOME_ban_lv = 1, tHOME_ban_tick = now;
      return 0;
  }
}
}  // namespace

const char* tHOME_LayoutName(s32 language) {
  static const char* const kNames[7] = {"/homeBtn.arc",     "/homeBtn_ENG.arc", "/homeBtn_GER.arc",
                                        "/homeBtn_FRA.arc", "/homeBtn_SPA.arc", "/homeBtn_ITA.arc",
                                        "/homeBtn_NED.arc"};
  return language >= 0 && language < 7 ? kNames[language] : kNames[0];
}

// Loads the menu's data, creates the menu and its sound, then resets the state. A file that fails
// to load is passed on as null with size 0.
void tHOME_Init() {
  for (HBMKPadData& k : tHOME_hbm_controller.wiiCon) k = HBMKPadData{nullptr, {0, 0}, 0};
  const s32 language = SCGetLanguage();
  tHOME_UseGameServices();
  HBMDataInfo& i = tHOME_hbm_info;
  i = HBMDataInfo{};
  i.layoutBuf = load(tHOME_LayoutName(language), &i.layoutSize);
  i.spkSeBuf = load("/SpeakerSe.arc", &i.spkSeSize);
  i.msgBuf = load("/home.csv", &i.msgSize);
  i.configBuf = load("/config.txt", &i.configBufSize);
  i.mem = _vq_malloc(THOME_MEM_SIZE);
  i.memSize = i.mem ? THOME_MEM_SIZE : 0;
  i.sound_callback = nullptr;
  i.backFlag = 1;
  i.region = language >= 0 && language <= 6 ? language : 0;
  i.cursor = 0;
  i.messageFlag = 0;
  i.frameDelta = 1.0f;
  // This is the ratio of the two widths given to ortho: 832 for the menu to 608 for the icon,
  // about 1.368.
  i.adjust = {52.0f / 38.0f, 1.0f};
  i.pAllocator = nullptr;
  gh_trace("home layout %s region %d", tHOME_LayoutName(language), i.region);
  HBMCreate(&i);

  u32 icon_size = 0;
  tHOME_icon_tpl = static_cast<TPLPalette*>(load("/homeBtnIcon.tpl", &icon_size));
  if (!tHOME_icon_tpl) debug_print_add("home menu: HomeButton2/homeBtnIcon.tpl is missing: no prohibited icon");
  if (tHOME_icon_tpl && !TPLBind(tHOME_icon_tpl, icon_size)) {
    debug_print_addf("home menu: homeBtnIcon.tpl refused");
    tHOME_icon_tpl = nullptr;
  }
  u32 se_size = 0;
  tHOME_se_data = load("/HomeButtonSe.arc", &se_size);
  tHOME_se_buf = _vq_malloc(THOME_SE_BUF_SIZE);
  HBMCreateSound(tHOME_se_data, se_size, tHOME_se_buf, tHOME_se_buf ? THOME_SE_BUF_SIZE : 0);
  HBMSetAdjustFlag(1);

  tHOME_button_switch = tHOME_sound_lv = 0;
  tHOME_fade_start_tick = 0;
  tHOME_ban_switch = tHOME_ban_lv = 0;
  tHOME_ban_alpha = 0;
  tHOME_ban_tick = 0;
  // Drawing happens through this list entry, not from tHOME_Process.
  EntryPrgList(&gSystemGrp[PRG_HOME], tHOME_Draw, THOME_CELL_SIZE);
  tHOME_init_flag = 1;
}

void tHOME_Term() { tHOME_init_flag = 0; }

void tHOME_test_reset() {
  hbm_reset_for_test();
  tHOME_hbm_info = HBMDataInfo{};
  tHOME_hbm_controller = HBMControllerData{};
  tHOME_init_flag = tHOME_button_switch = tHOME_sound_lv = 0;
  tHOME_fade_start_tick = 0;
  tHOME_ban_switch = tHOME_ban_lv = 0;
  tHOME_ban_alpha = 0;
  tHOME_ban_tick = 0;
  tHOME_icon_tpl = nullptr;
  tHOME_se_data = tHOME_se_buf = nullptr;
}

s32 tHOME_GetButtonMenuSwitch() { return tHOME_button_switch; }

// Returns -1 while the menu is closed, also on the call that opens it; HBMCalc first runs on the
// next call.
s32 tHOME_Process() {
  if (tHOME_button_switch) return tHOME_Exe();
  tHOME_Check();
  return -1;
}

void tHOME_Check() {
  // While the icon is showing, further HOME presses are ignored.
  if (tHOME_ban_lv != 0) return;
  for (s32 c = 0; c < 4; ++c) {
    HBMKPadData& k = tHOME_hbm_controller.wiiCon[c];
    if (wpad_probe_ret[c] != 0 || !k.kpad) continue;
    const KPADStatus& s = *k.kpad;
    // The comparison is exact: HOME pressed in the same sample as another button does not count.
    if (s.trig != kHomeRemote && s.cl.trig != kHomeClassic) continue;
    k.use_devtype = s.dev_type;
    // While the menu is prohibited, the press only starts the icon's first phase.
    if (tHOME_ban_switch == 1) {
      tHOME_ban_alpha = 0;
      tHOME_ban_tick = now_ms();
      tHOME_ban_lv = 1;
      return;
    }
    // Data that was refused leaves the menu unavailable: HOME does nothing.
    if (!HBMIsAvailable()) return;
    HBMInit();
    // Starts the 300 ms fade that tHOME_Exe waits for before it switches to the menu's sound.
    tHOME_sound_lv = 1;
    tHOME_fade_start_tick = now_ms();
    tSSYS_SetMasterVolume2(0.0f, s32(kFadeMs));
    tSSYS_ClearEffect(s32(kEffectMs));
    tHOME_button_switch = 1;
    SaveScreenEx(ScreenTempBuf2);
    gh_trace("home open channel %d", c);
    return;
  }
}

s32 tHOME_Exe() {
  const s32 choice = HBMCalc(&tHOME_hbm_controller);
  if (choice >= 0) {
    gh_trace("Select Btn:%d", choice);
    gh_trace("Reassigned:%d", 0);
    tHOME_button_switch = 0;
    // Master volume drops to 0 before the game's volumes are restored, so they come back through
    // the 300 ms rise and not with a jump.
    tSSYS_SetMasterVolume2(0.0f, 0);
    tSSYS_ClearEffect(0);
    tSARC_RestoreAllVolume();
    tSSYS_SetMasterVolume2(1.0f, s32(kFadeMs));
    // Phase 3 also keeps the test below from silencing the game again when a choice is made within
    // the first 300 ms.
    tHOME_sound_lv = 3;
  }
  if (tHOME_sound_lv == 1 && now_ms() - tHOME_fade_start_tick >= kFadeMs) {
    // The game's volumes go to 0 before master volume returns to 1; in the other order the game
    // would be heard again under the menu.
    tSARC_SetAllVolumeWithBup(0.0f);
    for (s32 c = 0; c < 4; ++c) WPADControlSpeaker(c, WPAD_SPEAKER_ON, nullptr);
    tSSYS_SetMasterVolume2(1.0f, 0);
    tHOME_sound_lv = 2;
    gh_trace("home sound phase 2");
  }
  HBMUpdateSound();
  return choice;
}

void tHOME_KeyProc(s32 pad_no) {
  if (pad_no < 0 || pad_no > 3) return;
  HBMKPadData& k = tHOME_hbm_controller.wiiCon[pad_no];
  s32& probe = wpad_probe_ret[pad_no];
  // Results 0, -2, -3, -4 and -7 pass; any other clears kpad, which hides the channel from
  // tHOME_Check.
  if (probe == -1 || probe == -5 || probe == -6 || probe < -7 || probe > 0) {
    k.kpad = nullptr;
    return;
  }
  KPADStatus& s = kpad_data[pad_no][0];
  if (probe == WPAD_ERR_COMMUNICATION_ERROR) {
    // The device type and error are saved before the sample is wiped: old buttons and positions
    // vanish, but the switch below still knows the device. As probe is a reference, tHOME_Check
    // sees the sample's own error.
    const u32 dev = s.dev_type;
    const s32 err = s.wpad_err;
    s = KPADStatus{};
    s.dev_type = dev;
    probe = err;
  }
  k.kpad = &s;
  const bool pointer = s.dpd_valid_fg > 0;
  switch (s.dev_type) {
    case WPAD_DEV_CORE:
    case WPAD_DEV_FREESTYLE:
      k.use_devtype = s.dev_type;
      // Without a valid pointer the cursor stays where it was.
      if (pointer) k.pos = HBMVec2{s.pos.x, s.pos.y};
      break;
    case WPAD_DEV_CLASSIC: {
      k.use_devtype = WPAD_DEV_CLASSIC;
      // The call already moves k.pos; its result only says whether a direction is held. A held
      // direction or a moved stick takes precedence over the pointer.
      const bool dpad = tHOME_CalcDigtalCursorPos(s.cl.hold, &k.pos) != 0;
      bool stick = false;
      if ((!pointer || !dpad) && (s.cl.lstick.x != 0.0f || s.cl.lstick.y != 0.0f)) {
        k.pos.x = std::clamp(k.pos.x + s.cl.lstick.x / kStickStep, -1.0f, 1.0f);
        // Stick y is subtracted because cursor y grows downwards, as the negative step for kUp
        // shows.
        k.pos.y = std::clamp(k.pos.y - s.cl.lstick.y / kStickStep, -1.0f, 1.0f);
        stick = true;
      }
      if (pointer && !dpad && !stick) k.pos = HBMVec2{s.pos.x, s.pos.y};
      break;
    }
    default: break;
  }
}

// Opposite or three directions match no case and move nothing, yet the result is still non-zero,
// so the caller counts the pad as held.
s32 tHOME_CalcDigtalCursorPos(u32 buttons, HBMVec2* pos) {
  constexpr u32 kUp = 0x1, kLeft = 0x2, kDown = 0x4000, kRight = 0x8000;
  const u32 b = buttons & (kUp | kLeft | kDown | kRight);
  f32 dx = 0, dy = 0;
  switch (b) {
    case kUp: dy = -kDigitalStep; break;
    case kDown: dy = kDigitalStep; break;
    case kLeft: dx = -kDigitalStep; break;
    case kRight: dx = kDigitalStep; break;
    case kUp | kLeft: dx = -kDigitalDiag, dy = -kDigitalDiag; break;
    case kUp | kRight: dx = kDigitalDiag, dy = -kDigitalDiag; break;
    case kDown | kLeft: dx = -kDigitalDiag, dy = kDigitalDiag; break;
    case kDown | kRight: dx = kDigitalDiag, dy = kDigitalDiag; break;
    default: break;
  }
  // From x = 0.98 a step right would reach about 1.015 and is held at 1.
  pos->x = std::clamp(pos->x + dx, -1.0f, 1.0f);
  pos->y = std::clamp(pos->y + dy, -1.0f, 1.0f);
  return s32(b);
}

void tHOME_SetBanSwitch(s32 on) {
  gh_trace("home ban %d", on);
  if (on == 1) {
    tHOME_ban_switch = 1;
  } else {
    tHOME_ban_switch = 0;
    // Lifting the ban also removes an icon that is still showing, at once.
    tHOME_ban_lv = 0;
  }
}

void tHOME_Draw(void*, _PRG_CELL*) {
  if (!tHOME_init_flag) return;
  // The icon and the menu are never drawn together: tHOME_Check opens the menu only while the icon
  // phase is 0.
  if (tHOME_ban_lv == 0) {
    if (!tHOME_button_switch) return;
    BeginDisplayList2();
    BeginDisplay2D();
    ortho(-416.0f, 416.0f);
    HBMDraw();
    EndDisplay2D();
    EndDisplayList2(FBPrim, 0);
    return;
  }
  tHOME_ban_alpha = ban_phase_alpha();
  tHOME_DrawBanIcon(tHOME_ban_alpha);
}

void tHOME_DrawBanIcon(u8 alpha) {
  BeginDisplayList2();
  BeginDisplay2D();
  ortho(-304.0f, 304.0f);
  // A square of 56 by 56 units near the upper left corner; texture row 0 lies on its upper edge, y
  // = 188.
  const f32 xy[4][2] = {{-256, 132}, {-256, 188}, {-200, 188}, {-200, 132}};
  const f32 st[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  // White with the alpha in the lowest byte: alpha 127 gives 0xFFFFFF7F.
  hbm_draw_tpl_quad(tHOME_icon_tpl, 0, xy, st, 0xFFFFFF00u | alpha);
  EndDisplay2D();
  EndDisplayList2(FBPrim, 0);
}
