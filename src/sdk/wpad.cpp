/*
 * Answers the game's remote calls on four channels from a state the host stores with
 * wpad_host_set. Probes and the latest-status getters read that state directly, while KPADRead
 * turns it into one sample and works out presses and releases against the previous read. The dpd
 * and speaker flags are kept beside it, so a new host state does not change them. An info request
 * is only noted, and its callback runs inside a later KPADRead on the same channel.
 */
#include "sdk/wpad.h"
#include "base/trace.h"

namespace {
struct Channel {
  RemoteState state;
  // Buttons as of the last KPADRead, not the last host update: a press and release between two
  // reads goes unseen.
  u32 prev_buttons;
  u32 prev_cl;
  bool dpd;
  bool speaker;
  WPADInfo* info_out;
  WPADCallback info_cb;
};
Channel g_ch[4];
bool valid(s32 c) { return c >= 0 && c < 4; }
}  // namespace

void wpad_reset_for_test() {
  // Also drops a pending info request without calling it back.
  for (Channel& c : g_ch) c = Channel{};
}

void WPADRegisterAllocator(WPADAlloc, WPADFree) {}
void KPADInit() {}

s32 WPADProbe(s32 chan, u32* type) {
  if (!valid(chan) || !g_ch[chan].state.present) {
    if (type) *type = WPAD_DEV_NOT_FOUND;
    return WPAD_ERR_NO_CONTROLLER;
  }
  if (g_ch[chan].state.comm_error) return WPAD_ERR_COMMUNICATION_ERROR;
  if (type) *type = g_ch[chan].state.dev_type;
  return WPAD_ERR_NONE;
}

s32 WPADGetInfoAsync(s32 chan, WPADInfo* info, WPADCallback cb) {
  if (!valid(chan) || !g_ch[chan].state.present) return WPAD_ERR_NO_CONTROLLER;
  // Only one request is held per channel, so a second one before the next KPADRead replaces the
  // first. `info` must stay valid until then.
  g_ch[chan].info_out = info;
  g_ch[chan].info_cb = cb;
  return WPAD_ERR_NONE;
}

bool WPADIsDpdEnabled(s32 chan) { return valid(chan) && g_ch[chan].dpd; }

s32 WPADControlDpd(s32 chan, u32 on, WPADCallback cb) {
  if (!valid(chan)) return WPAD_ERR_INVALID;
  g_ch[chan].dpd = on != 0;
  // The callback runs before this call returns, and no remote has to be present.
  if (cb) cb(chan, WPAD_ERR_NONE);
  return WPAD_ERR_NONE;
}

s32 WPADControlSpeaker(s32 chan, u32 command, WPADCallback cb) {
  if (!valid(chan)) return WPAD_ERR_INVALID;
  g_ch[chan].speaker = command == WPAD_SPEAKER_ON;
  gh_trace("remote %d speaker %u", chan, command);
  if (cb) cb(chan, WPAD_ERR_NONE);
  return WPAD_ERR_NONE;
}
bool wpad_speaker_on(s32 chan) { return valid(chan) && g_ch[chan].speaker; }

bool WPADGetLatestFS(s32 chan, WPADFSStatus* out) {
  if (!valid(chan) || !g_ch[chan].state.present) return false;
  *out = g_ch[chan].state.fs;
  return true;
}

bool WPADGetLatestCL(s32 chan, WPADCLStatus* out) {
  if (!valid(chan) || !g_ch[chan].state.present) return false;
  *out = g_ch[chan].state.cl;
  return true;
}

s32 KPADRead(s32 chan, KPADStatus* samples, u32 count) {
  if (!valid(chan)) return 0;
  Channel& c = g_ch[chan];
  if (c.info_cb) {  // the status answer arrives with the channel's next samples
    WPADCallback cb = c.info_cb;
    // Cleared before the call, so that a callback which asks for info again has its new request
    // kept for the next read.
    c.info_cb = nullptr;
    s32 result = c.state.present ? WPAD_ERR_NONE : WPAD_ERR_NO_CONTROLLER;
    if (c.info_out && c.state.present) {
      *c.info_out = WPADInfo{};
      c.info_out->attach = c.state.dev_type != WPAD_DEV_CORE;
      c.info_out->battery = c.state.battery;
      c.info_out->lowBat = c.state.battery <= 1;
      c.info_out->nearempty = c.state.battery == 0;
      c.info_out->dpd = c.dpd;
    }
    cb(chan, result);
  }
  if (!c.state.present || count == 0) {
    // Forgetting the old buttons makes those still held at the next successful read count as new
    // presses; no release is reported for them here.
    c.prev_buttons = 0;
    c.prev_cl = 0;
    return 0;
  }
  // One sample is written, however large `count` is.
  KPADStatus& s = samples[0];
  s.hold = c.state.buttons;
  // With 0b0110 before and 0b0011 now, trig is 0b0001 and release 0b0100.
  s.trig = c.state.buttons & ~c.prev_buttons;
  s.release = c.prev_buttons & ~c.state.buttons;
  s.dev_type = c.state.dev_type;
  s.wpad_err = WPAD_ERR_NONE;
  s.pos = c.state.pointer ? KPADVec2{c.state.px, c.state.py} : KPADVec2{0, 0};
  s.dpd_valid_fg = c.state.pointer ? 1 : 0;
  // Any other device counts as no buttons, so changing away from the classic type releases those
  // that were held.
  const u32 cl = c.state.dev_type == WPAD_DEV_CLASSIC ? c.state.cl.clButton : 0;
  s.cl.hold = cl;
  s.cl.trig = cl & ~c.prev_cl;
  s.cl.release = c.prev_cl & ~cl;
  // Raw -512..511 as -1..1.
  s.cl.lstick = c.state.dev_type == WPAD_DEV_CLASSIC
                    ? KPADVec2{c.state.cl.clLStickX / 512.0f, c.state.cl.clLStickY / 512.0f}
                    : KPADVec2{0, 0};
  c.prev_buttons = c.state.buttons;
  c.prev_cl = cl;
  return 1;
}

void wpad_host_set(s32 chan, const RemoteState& s) {
  // The previous buttons stay, so the next KPADRead reports the difference.
  if (valid(chan)) g_ch[chan].state = s;
}
RemoteState wpad_host_get(s32 chan) { return valid(chan) ? g_ch[chan].state : RemoteState{}; }
