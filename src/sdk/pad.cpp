/*
 * Answers controller reads from states the host stores per port. PADRead runs the poll hook first,
 * so the hook can refill the ports through pad_host_set before they are turned into records.
 * PADReset only counts the call and marks ports for one refused read.
 */
#include "sdk/pad.h"
#include <cstring>

namespace {
PadPortState g_port[4];
bool g_not_ready[4];
u32 g_reset_count, g_reset_mask;
void (*g_poll)();
}  // namespace

void pad_host_set_poll(void (*poll)()) { g_poll = poll; }

void PADInit() {}
void SISetSamplingRate(u32) {}

u32 PADRead(PADStatus status[4]) {
  if (g_poll) g_poll();
  u32 answered = 0;
  for (s32 c = 0; c < 4; ++c) {
    PADStatus& s = status[c];
    std::memset(&s, 0, sizeof s);
    const PadPortState& p = g_port[c];
    // An empty port is tested first, so its pending reset flag survives until a controller
    // appears.
    if (!p.connected) {
      s.err = PAD_ERR_NO_CONTROLLER;
    } else if (g_not_ready[c]) {
      s.err = PAD_ERR_NOT_READY;
      g_not_ready[c] = false;
    } else if (p.transfer_error) {
      s.err = PAD_ERR_TRANSFER;
    } else {
      s = p.status;
      s.err = PAD_ERR_NONE;
      // Port 0 is the top bit: port 1 gives 0x40000000 and port 3 gives 0x10000000.
      answered |= 0x80000000u >> c;
    }
  }
  return answered;
}

void PADReset(u32 mask) {
  ++g_reset_count;
  g_reset_mask = mask;
  for (s32 c = 0; c < 4; ++c)
    if (mask & (0x80000000u >> c)) g_not_ready[c] = true;
}

void PADRecalibrate(u32 mask) { PADReset(mask); }

s32 SIProbe(s32 chan) {
  if (chan < 0 || chan > 3) return SI_ERROR_NO_RESPONSE;
  return g_port[chan].connected ? 0 : SI_ERROR_NO_RESPONSE;
}

void pad_host_set(s32 chan, const PadPortState& s) {
  if (chan >= 0 && chan < 4) g_port[chan] = s;
}
PadPortState pad_host_get(s32 chan) { return (chan >= 0 && chan < 4) ? g_port[chan] : PadPortState{}; }
void pad_test_reset_ports() {
  for (PadPortState& p : g_port) p = {};
  for (bool& n : g_not_ready) n = false;
  g_reset_count = g_reset_mask = 0;
  g_poll = nullptr;
}

u32 pad_test_reset_count() { return g_reset_count; }
u32 pad_test_last_reset_mask() { return g_reset_mask; }
