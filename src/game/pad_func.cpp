// The builder of the virtual pads: a remote alone, a remote with nunchuk, a
// classic controller or a GameCube pad all map onto the same buttons and sticks.
#include <algorithm>
#include "game/game_env.h"
#include "game/pad_links.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"

namespace {
// A pending request raised by clear_hold. The next tavrin_pad_func call, whichever pad it reads,
// zeroes the camera hold of every MPadWork entry and lowers the flag again.
bool g_clear_hold;

// Counted in calls of remote_nunchuk while the button is held, the press included: letting go
// after 14 counted calls is still a tap, after 15 it is not.
constexpr s32 kCamHoldTapFrames = 15;

// D-pad of a held/pressed/released triple onto the virtual pad's words.
void dpad(_MPAD_DATA* d, u32 hold, u32 trig, u32 rel, u32 up, u32 down, u32 left, u32 right) {
  // One translation serves all three words, so a press and its release name the same virtual bits.
  // The results are OR-ed in, keeping bits the caller has already set.
  auto map = [&](u32 w) {
    u32 v = 0;
    if (w & up) v |= MPAD_UP;
    if (w & down) v |= MPAD_DOWN;
    if (w & left) v |= MPAD_LEFT;
    if (w & right) v |= MPAD_RIGHT;
    return v;
  };
  d->cnt |= map(hold);
  d->trg |= map(trig);
  d->ntg |= map(rel);
}

void plus_minus_buttons(_MPAD_DATA* d, bool in_battle, bool plus, bool minus) {
  if (in_battle) return;
  if (plus) d->trg |= MPAD_HOVER;
  if (minus && check_ruv_gps_open()) d->trg |= MPAD_GPS;
}

// Dead zone without rescaling: squaring covers both signs, so -19..19 become 0 while 20 (20 * 20 =
// 400) passes unchanged.
s16 cut(int v) { return static_cast<s16>(v * v < 400 ? 0 : v); }

// Writes no stick values, and tavrin_pad_func does not raise its result to 1 for it, so stick
// directions and auto-repeat are skipped unless a GameCube pad takes over.
void remote_alone(_MPAD_DATA* d, const KPADStatus& k, bool in_battle) {
  if (k.trig & WPAD_BUTTON_A) d->trg |= MPAD_DECIDE2 | MPAD_DECIDE;
  if (k.trig & WPAD_BUTTON_B) d->trg |= MPAD_CANCEL;
  dpad(d, k.hold, k.trig, k.release, WPAD_BUTTON_UP, WPAD_BUTTON_DOWN, WPAD_BUTTON_LEFT, WPAD_BUTTON_RIGHT);
  plus_minus_buttons(d, in_battle, k.trig & WPAD_BUTTON_PLUS, k.trig & WPAD_BUTTON_MINUS);
}

void remote_nunchuk(int id, _MPAD_DATA* d, const KPADStatus& k, bool in_battle) {
  _MPAD_WORK& w = MPadWork[id];
  WPADFSStatus fs{};
  WPADGetLatestFS(id, &fs);
  // The option exchanges C and Z for everything below, so the rest of this function must test
  // btn_c and btn_z, not the raw bits.
  const bool swap = GameEnv.opt_key != 0;
  const u32 btn_c = swap ? WPAD_BUTTON_Z : WPAD_BUTTON_C;
  const u32 btn_z = swap ? WPAD_BUTTON_C : WPAD_BUTTON_Z;

  s16 x = cut(fs.fsStickX);
  // Down becomes positive. Raising -128 to -127 first keeps the negated value within 127.
  s16 y = cut(-std::max<int>(fs.fsStickY, -127));
  // Only some of the slots are written below, so values left from an earlier call must be cleared
  // first.
  std::fill(&d->stick[0][0], &d->stick[0][0] + 8, s16{0});
  if (k.trig & WPAD_BUTTON_HOME) d->trg |= MPAD_HOME;
  // While this button is held the stick fills the right pair and the left stays zero, so
  // stick_directions reports no direction.
  if (k.hold & btn_z) {
    d->stick[0][2] = x;
    d->stick[0][3] = y;
  } else {
    d->stick[0][0] = x;
    d->stick[0][1] = y;
  }
  if (k.trig & WPAD_BUTTON_A) d->trg |= MPAD_DECIDE2 | MPAD_DECIDE;
  if (k.trig & btn_c) d->trg |= MPAD_DECIDE;

  if (!in_battle) {
    // With the stick deflected and no hold running, the press gives MPAD_DECIDE2 at once. With a
    // neutral stick it starts a camera hold, and MPAD_DECIDE2 waits for the release, when a tap
    // can be told from a hold. A running hold stays in the second branch even if the stick moves.
    bool neutral = x == 0 && y == 0;
    if (!neutral && !w.cam_hold) {
      if (k.trig & btn_c) d->trg |= MPAD_DECIDE2;
    } else {
      if (k.trig & btn_c) {
        w.cam_hold = 1;
        w.cam_hold_time = 0;
      }
      if (w.cam_hold) {
        // Must be tested before the hold is dropped further down. The releasing call no longer
        // adds to the counter.
        if ((k.release & btn_c) && w.cam_hold_time < kCamHoldTapFrames) d->trg |= MPAD_DECIDE2;
        if (k.hold & btn_c) {
          ++w.cam_hold_time;
          if (k.trig & btn_z) d->trg |= MPAD_CAM_HOLD_Z;
        } else {
          w.cam_hold = 0;
        }
      }
    }
  }
  // A Z press that was used as part of the camera hold must not also cancel or open the menu.
  if (!(d->trg & MPAD_CAM_HOLD_Z) && (k.trig & (btn_z | WPAD_BUTTON_B))) d->trg |= MPAD_CANCEL | MPAD_MENU;

  dpad(d, k.hold, k.trig, k.release, WPAD_BUTTON_UP, WPAD_BUTTON_DOWN, WPAD_BUTTON_LEFT, WPAD_BUTTON_RIGHT);
  if (!in_battle) {
    if (k.trig & WPAD_BUTTON_LEFT) d->trg |= MPAD_TURN_L;
    if (k.trig & WPAD_BUTTON_RIGHT) d->trg |= MPAD_TURN_R;
    if (k.hold & WPAD_BUTTON_UP) d->stick[1][3] = -128;
    if (k.hold & WPAD_BUTTON_DOWN) d->stick[1][3] = 127;
    plus_minus_buttons(d, false, k.trig & WPAD_BUTTON_PLUS, k.trig & WPAD_BUTTON_MINUS);
  } else {
    if (k.hold & btn_c) d->cnt |= MPAD_BTL_HOLD;
    if (k.trig & WPAD_BUTTON_1) d->trg |= MPAD_R;
    if (k.trig & btn_z) d->trg |= MPAD_BTL_Z;
  }
  // Slot 2 is the right pair of set 1. During a camera hold the stick therefore replaces the value
  // the D-pad has just put in stick[1][3].
  int slot = (!in_battle && !w.cam_hold) ? 0 : 2;
  d->stick[1][slot] = x;
  d->stick[1][slot + 1] = y;
}

void classic(int id, _MPAD_DATA* d, bool in_battle) {
  WPADCLStatus cl{};
  WPADGetLatestCL(id, &cl);
  _C_KPAD_DATA& c = c_kpad_data[id];
  // Presses and releases are derived here from the held word of the last call, so c.hold must be
  // updated last. With 0110 held before and 0011 now, trig is 0001 and release is 0100.
  u32 now = cl.clButton;
  c.trig = now & ~c.hold;
  c.release = c.hold & ~now;
  c.hold = now;

  // Dead zone, y downwards, then the classic range scaled onto the pad's.
  auto scale = [](int v, bool flip) {
    // The dead zone applies to the raw value, before the quarter scale: 19 gives 0, 20 gives 5,
    // and a flipped -100 gives 25.
    int t = v * v < 400 ? 0 : v;
    if (flip) t = -t;
    return static_cast<s16>(f2i_sat(static_cast<float>(t) * 0.25f));
  };
  s16 lx = scale(cl.clLStickX, false), ly = scale(cl.clLStickY, true);
  s16 rx = scale(cl.clRStickX, false), ry = scale(cl.clRStickY, true);
  d->stick[0][0] = lx;
  d->stick[0][1] = ly;
  d->stick[0][2] = rx;
  d->stick[0][3] = ry;

  if (c.trig & (WPAD_CL_BUTTON_A | WPAD_CL_BUTTON_X)) d->trg |= MPAD_DECIDE2 | MPAD_DECIDE;
  if (c.trig & WPAD_CL_TRIGGER_L) d->trg |= MPAD_L;
  if (c.trig & WPAD_CL_TRIGGER_R) d->trg |= MPAD_R;
  if (c.trig & (WPAD_CL_BUTTON_Y | WPAD_CL_BUTTON_B)) d->trg |= MPAD_CANCEL | MPAD_MENU;
  dpad(d, c.hold, c.trig, c.release, WPAD_CL_BUTTON_UP, WPAD_CL_BUTTON_DOWN, WPAD_CL_BUTTON_LEFT,
       WPAD_CL_BUTTON_RIGHT);
  auto pulled = [](u8 t) { return t * t >= 400; };
  if (!in_battle) {
    if (pulled(cl.clTriggerL)) d->cnt |= MPAD_TRIG_L;
    if (pulled(cl.clTriggerR)) d->cnt |= MPAD_TRIG_R;
    if (c.trig & WPAD_CL_TRIGGER_ZL) d->trg |= MPAD_TURN_L;
    if (c.trig & WPAD_CL_TRIGGER_ZR) d->trg |= MPAD_TURN_R;
    plus_minus_buttons(d, false, c.trig & WPAD_CL_BUTTON_PLUS, c.trig & WPAD_CL_BUTTON_MINUS);
    d->stick[1][0] = lx;
    d->stick[1][1] = ly;
  } else {
    // In battle the right trigger means hold, the left one is not read, and only the right stick
    // reaches set 1.
    if (pulled(cl.clTriggerR)) d->cnt |= MPAD_BTL_HOLD;
    d->stick[1][0] = 0;
    d->stick[1][1] = 0;
  }
  d->stick[1][2] = rx;
  d->stick[1][3] = ry;
}

void gamecube(int id, _MPAD_DATA* d) {
  const _CN_DATA& p = CnData[id];
  if (p.trg & 0x10) d->trg |= MPAD_HOME;
  if (p.trg & 0x40) d->trg |= MPAD_L;
  if (p.trg & 0x20) d->trg |= MPAD_R;
  if (p.trg & 0x100) d->trg |= MPAD_DECIDE2 | MPAD_DECIDE;
  if (p.trg & 0x200) d->trg |= MPAD_CANCEL;
  if (p.trg & 0x800) d->trg |= MPAD_MENU;
  auto map = [](u32 w) {
    u32 v = 0;
    if (w & 0x1) v |= MPAD_LEFT;
    if (w & 0x2) v |= MPAD_RIGHT;
    if (w & 0x8) v |= MPAD_UP;
    if (w & 0x4) v |= MPAD_DOWN;
    return v;
  };
  d->cnt |= map(p.cnt);
  d->trg |= map(p.trg);
  d->rpt |= map(p.rpt);
  d->ntg |= map(p.ntg);
  if (p.abl) d->cnt |= MPAD_TRIG_L;
  if (p.abr) d->cnt |= MPAD_TRIG_R | MPAD_BTL_HOLD;
  // Both stick sets get the same four values, with no dead zone applied here.
  for (auto& set : d->stick) {
    set[0] = p.alx;
    set[1] = p.aly;
    set[2] = p.arx;
    set[3] = p.ary;
  }
}

// Stick set 0's left stick as direction buttons, against the previous frame.
void stick_directions(_MPAD_DATA* d) {
  // The limits are exclusive: 64 gives no direction, 65 does.
  u32 dirs = 0;
  if (d->stick[0][1] < -64) dirs |= MPAD_STICK_UP;
  if (d->stick[0][1] > 64) dirs |= MPAD_STICK_DOWN;
  if (d->stick[0][0] < -64) dirs |= MPAD_STICK_LEFT;
  if (d->stick[0][0] > 64) dirs |= MPAD_STICK_RIGHT;
  // bak is the cnt saved by the last call that got this far. A stick going from 70 to 30 on y
  // drops MPAD_STICK_DOWN from dirs, so it lands in ntg.
  u32 before = d->bak & 0xF000;
  d->trg |= dirs & ~before;
  d->cnt |= dirs;
  d->ntg |= before & ~dirs;
}
}  // namespace

void clear_hold() { g_clear_hold = true; }

// Returns -1 when the probe reports no usable controller, 0 for a remote alone or an unhandled
// device, and 1 when a pad with sticks was read.
int tavrin_pad_func(int id, _MPAD_DATA* dst) {
  // The builders only OR bits in, so the four words must start empty.
  dst->cnt = dst->trg = dst->rpt = dst->ntg = 0;
  if (g_clear_hold) {
    for (_MPAD_WORK& w : MPadWork) w.cam_hold = w.cam_hold_time = 0;
    g_clear_hold = false;
  }
  const u32 flags = GameFlag;
  const bool in_battle = flags & GAME_FLAG_BATTLE_SCENE;
  int ret = 0;
  s32 probe = wpad_probe_ret[id];
  if (probe >= WPAD_ERR_INVALID && probe <= WPAD_ERR_NO_CONTROLLER) {
    ret = -1;
  } else {
    const KPADStatus& k = kpad_data[id][0];
    switch (k.dev_type) {
      case WPAD_DEV_CORE: remote_alone(dst, k, in_battle); break;
      case WPAD_DEV_FREESTYLE: remote_nunchuk(id, dst, k, in_battle); ret = 1; break;
      case WPAD_DEV_CLASSIC: classic(id, dst, in_battle); ret = 1; break;
      default: break;
    }
  }
  // Tried only when no pad with sticks was found. Bits from a remote alone stay set and merge with
  // those of the GameCube pad.
  if (ret != 1 && CnData[id].stat == 255) {
    ret = 1;
    gamecube(id, dst);
  }
  if (ret == 1) {
    stick_directions(dst);
    // Saved after the stick directions were added, for the next comparison, and before the lock
    // below masks cnt, so a direction held through a lock is not a new press when the lock ends.
    dst->bak = dst->cnt;
    mpad_auto_repeat(*dst);
  }
  if (flags & GAME_FLAG_CTRL_LOCK) {
    dst->cnt &= ~MPAD_LOCKED_BITS;
    dst->trg &= ~MPAD_LOCKED_BITS;
  }
  return ret;
}
