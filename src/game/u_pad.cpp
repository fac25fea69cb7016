// The per-frame controller read: GameCube pads with their own auto-repeat,
// remote probes and status requests, remote samples, then the builders.
#include "game/u_pad.h"
#include "ui/n_warning.h"
#include <cstring>
#include <initializer_list>
#include "game/pad_links.h"
#include "sdk/pad.h"

_MPAD_DATA MPadData[4];
_CN_DATA CnData[4];
const _CN_CONFIG CN_Config = {0x10, 64, 12, 3, {-1, -1, -1, -1}};
MPadFunc MPadFuncTbl[4];
s32 wpad_probe_ret[4];
u32 wpad_probet[4];
WPADInfo wpad_info[4];
u32 wpad_flag[4];
KPADStatus kpad_data[4][16];
s32 kpad_ret[4];
_C_KPAD_DATA c_kpad_data[4];
_MPAD_WORK MPadWork[4];
u32 pad_ctrl_cycle;

namespace {
bool g_pad_inited;
PADStatus g_pad_status[4];

// Squaring tests both directions at once: -20 gives 400 and becomes 0, while -21 gives 441 and
// passes whole, without rescaling.
s16 stick_dead(s8 v) { return static_cast<s16>(v * v > 400 ? v : 0); }
s16 trigger_dead(u8 v) { return static_cast<s16>(v > 20 ? v : 0); }

// The repeat rule shared by the pad words and the virtual pads: a new press
// arms the first delay; a held word repeats every `repeat` frames after it.
template <class Rec>
void auto_repeat(Rec& r) {
  // With a delay of 12 and a repeat of 3, a press at frame 0 reports at frames 0, 12, 15, 18 and
  // so on. Pressing another button while one is held restarts the delay, and a repeat then reports
  // the whole held word.
  r.rpt = r.trg;
  if (r.trg) {
    r.ttt = static_cast<s16>(CN_Config.delay);
  } else if (r.cnt) {
    if (--r.ttt <= 0) {
      r.ttt = static_cast<s16>(CN_Config.repeat);
      r.rpt = r.cnt;
    }
  }
}

void read_gamecube_pads() {
  PADRead(g_pad_status);
  u32 reset = 0;
  bool connected[4] = {};
  for (s32 c = 0; c < 4; ++c) {
    CnData[c].stat = 0;
    CnData[c].err = g_pad_status[c].err;
    switch (g_pad_status[c].err) {
      case PAD_ERR_NO_CONTROLLER:
        // Port 0 is the top bit of the mask, port 3 is 0x10000000; the ports are gathered so that
        // one PADReset call serves them together.
        if (SIProbe(c) == SI_ERROR_NO_RESPONSE) reset |= 0x80000000u >> c;
        break;
      case PAD_ERR_NONE:
        CnData[c].stat = 255;
        connected[c] = true;
        break;
      // A failed transfer still counts as connected for the mirroring below, but stat stays 0.
      case PAD_ERR_TRANSFER:
        connected[c] = true;
        break;
      default:
        break;
    }
  }
  if (reset) PADReset(reset);

  // Mirroring of one port onto another (no port is mirrored in this configuration).
  for (s32 c = 0; c < 4; ++c) {
    s32 to = CN_Config.copy_pad[c];
    if (!connected[c] || to < 0 || to > 3) continue;
    const PADStatus& s = g_pad_status[c];
    auto live = [](int v) { return v * v > 400; };
    if (s.button || live(s.stickX) || live(s.stickY) || live(s.substickX) || live(s.substickY) ||
        live(s.triggerL) || live(s.triggerR)) {
      g_pad_status[to] = s;
      CnData[to].stat = CnData[c].stat;
    }
  }

  for (s32 c = 0; c < 4; ++c) {
    _CN_DATA& d = CnData[c];
    const PADStatus& s = g_pad_status[c];
    s16 sx = stick_dead(s.stickX), sy = stick_dead(s.stickY);
    s16 cx = stick_dead(s.substickX), cy = stick_dead(s.substickY);
    if (d.stat != 255) continue;
    u32 buttons = s.button;
    if (CN_Config.flag & 0x10) {  // the stick read on the previous frame acts as directions
      // Stored aly is positive downwards, so a value under -64 is the stick pushed up. The level
      // itself does not count: 64 gives no direction, 65 does.
      if (d.alx < -CN_Config.analev) buttons |= 0x80000;
      if (d.alx > CN_Config.analev) buttons |= 0x20000;
      if (d.aly < -CN_Config.analev) buttons |= 0x40000;
      if (d.aly > CN_Config.analev) buttons |= 0x10000;
    }
    // The edges need the old cnt, so they come before it is overwritten. With cnt 6 and buttons 3,
    // ntg is 4 (let go), trg is 1 (newly pressed) and bak is 6.
    d.ntg = d.cnt & ~buttons;
    d.bak = d.cnt;
    d.trg = buttons & ~d.cnt;
    d.cnt = buttons;
    d.alx = sx;
    d.aly = static_cast<s16>(-sy);
    d.arx = cx;
    d.ary = static_cast<s16>(-cy);
    d.abl = trigger_dead(s.triggerL);
    d.abr = trigger_dead(s.triggerR);
    auto_repeat(d);
  }
}
}  // namespace

// Gives the builders the file-local template, so virtual pads repeat with the same CN_Config
// timing as the pad words.
void mpad_auto_repeat(_MPAD_DATA& d) { auto_repeat(d); }

void PadInit() {
  if (g_pad_inited) return;
  g_pad_inited = true;
  PADInit();
  SISetSamplingRate(0);
  WPADRegisterAllocator(nullptr, nullptr);  // the stand-in allocates nothing
  KPADInit();
  std::memset(g_pad_status, 0, sizeof g_pad_status);
  std::memset(CnData, 0, sizeof CnData);
  std::memset(MPadData, 0, sizeof MPadData);
  std::memset(c_kpad_data, 0, sizeof c_kpad_data);
  std::memset(wpad_flag, 0, sizeof wpad_flag);
}

void pad_reset_for_test() {
  // Must be dropped before the PadInit call below, which would otherwise return at once.
  g_pad_inited = false;
  std::memset(MPadFuncTbl, 0, sizeof MPadFuncTbl);
  std::memset(wpad_probe_ret, 0, sizeof wpad_probe_ret);
  std::memset(wpad_probet, 0, sizeof wpad_probet);
  std::memset(kpad_data, 0, sizeof kpad_data);
  std::memset(kpad_ret, 0, sizeof kpad_ret);
  std::memset(MPadWork, 0, sizeof MPadWork);
  pad_ctrl_cycle = 0;
  PadInit();
}

void WPADGetInfoAsyncCallback(s32 chan, s32 result) {
  if (chan < 0 || chan > 3) return;
  // Set on failure too: the bit says that the request has ended, not that wpad_info is valid. A
  // failed request leaves the battery warning as it was.
  wpad_flag[chan] |= 1;
  if (chan == 0 && result == WPAD_ERR_NONE) {
    if (wpad_info[0].battery == 0) SetWarning(8);
    else ClrWarning(8);
  }
}

void PadRead() {
  ++pad_ctrl_cycle;
  read_gamecube_pads();

  for (s32 c = 0; c < 4; ++c) {
    wpad_probe_ret[c] = WPADProbe(c, &wpad_probet[c]);
    // Staggers the requests: within each 30 frames channel 0 asks at 0, channel 1 at 6, channel 2
    // at 12 and channel 3 at 18. The bit is cleared before the call so that the callback's setting
    // of it is not lost.
    if (wpad_probe_ret[c] == WPAD_ERR_NONE && pad_ctrl_cycle % 30 == static_cast<u32>(6 * c)) {
      wpad_flag[c] &= ~1u;
      WPADGetInfoAsync(c, &wpad_info[c], WPADGetInfoAsyncCallback);
    }
  }

  for (s32 c = 0; c < 4; ++c) {
    kpad_ret[c] = KPADRead(c, kpad_data[c], 16);
    tHOME_KeyProc(c);
    if (kpad_ret[c] > 0) {
      bool menu = tHOME_GetButtonMenuSwitch() != 0;
      // The pointer is kept on only while the menu switch is non-zero; testing the present state
      // first avoids sending the same command every frame.
      if (WPADIsDpdEnabled(c) && !menu) WPADControlDpd(c, 0, nullptr);
      else if (!WPADIsDpdEnabled(c) && menu) WPADControlDpd(c, 1, nullptr);
    }
  }

  for (s32 p = 0; p < 4; ++p) {
    for (MPadFunc f : MPadFuncTbl) {
      // Builders are tried in table order and the first to return 1 claims the pad; later ones are
      // not called for it.
      if (!f || f(p, &MPadData[p]) != 1) continue;
      _MPAD_DATA& d = MPadData[p];
      for (u32* w : {&d.cnt, &d.trg, &d.rpt, &d.ntg}) {
        // Opposite directions cannot both stand: up beats down and left beats right, so 0x300
        // becomes 0x100. Each word is cleaned by itself, bak not at all.
        if ((*w & MPAD_UP) && (*w & MPAD_DOWN)) *w &= ~MPAD_DOWN;
        if ((*w & MPAD_LEFT) && (*w & MPAD_RIGHT)) *w &= ~MPAD_RIGHT;
      }
      break;
    }
  }
}
