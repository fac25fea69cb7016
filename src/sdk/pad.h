// GameCube pad stand-in: four controller ports read once per frame. The host
// layer (or a test) sets what each port reports; the game reads it through
// PADRead as it would read the serial bus.
#pragma once
#include "base/types.h"

enum : u16 {
  PAD_BUTTON_LEFT = 0x0001, PAD_BUTTON_RIGHT = 0x0002, PAD_BUTTON_DOWN = 0x0004,
  PAD_BUTTON_UP = 0x0008, PAD_TRIGGER_Z = 0x0010, PAD_TRIGGER_R = 0x0020,
  PAD_TRIGGER_L = 0x0040, PAD_BUTTON_A = 0x0100, PAD_BUTTON_B = 0x0200,
  PAD_BUTTON_X = 0x0400, PAD_BUTTON_Y = 0x0800, PAD_BUTTON_START = 0x1000,
};

enum : s8 {
  PAD_ERR_NONE = 0,
  PAD_ERR_NO_CONTROLLER = -1,
  PAD_ERR_NOT_READY = -2,
  PAD_ERR_TRANSFER = -3,
};

inline constexpr s32 SI_ERROR_NO_RESPONSE = 8;

struct PADStatus {
  u16 button;
  s8 stickX, stickY;         // -128..127, y positive up
  s8 substickX, substickY;
  u8 triggerL, triggerR;     // 0..255
  u8 analogA, analogB;
  s8 err;
};

void PADInit();
// Fills four records; returns a bit mask of the ports that answered.
u32 PADRead(PADStatus status[4]);
// Resets the ports in `mask` (bit 0x80000000 >> chan); a reset port reports
// PAD_ERR_NOT_READY on the next read if a controller is present.
void PADReset(u32 mask);
void PADRecalibrate(u32 mask);
// Serial probe of one port: 0 when something answers, SI_ERROR_NO_RESPONSE when not.
s32 SIProbe(s32 chan);
void SISetSamplingRate(u32 setting);

// Host side: called at the start of every PADRead, so the host can hand over
// the frame's controller states (keyboard, game controllers or a script).
void pad_host_set_poll(void (*poll)());

// Host side: what a port reports from now on.
struct PadPortState {
  bool connected;
  bool transfer_error;  // answers, but with an error this frame
  PADStatus status;     // err is ignored: derived from the flags above
};
void pad_host_set(s32 chan, const PadPortState& s);
PadPortState pad_host_get(s32 chan);
// For tests: number of PADReset calls and the last mask.
u32 pad_test_reset_count();
u32 pad_test_last_reset_mask();
// For tests: every port empty and ready, no poll hook, the counts at 0, as
// at process start (a port left without a controller is reset, and the
// next read of it is "not ready").
void pad_test_reset_ports();
