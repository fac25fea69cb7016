// Remote stand-in (WPAD) and its sample reader (KPAD): four remote channels,
// each a core remote alone, with a nunchuk, or with a classic controller.
// The host layer (or a test) sets each channel's state once per frame.
#pragma once
#include "base/types.h"

enum : s32 {
  WPAD_ERR_NONE = 0,
  WPAD_ERR_NO_CONTROLLER = -1,
  WPAD_ERR_COMMUNICATION_ERROR = -2,
  WPAD_ERR_TRANSFER = -3,
  WPAD_ERR_INVALID = -4,
};

enum : u32 {
  WPAD_DEV_CORE = 0,
  WPAD_DEV_FREESTYLE = 1,  // nunchuk
  WPAD_DEV_CLASSIC = 2,
  WPAD_DEV_NOT_FOUND = 253,
};

// Core remote button word.
enum : u32 {
  WPAD_BUTTON_LEFT = 0x0001, WPAD_BUTTON_RIGHT = 0x0002, WPAD_BUTTON_DOWN = 0x0004,
  WPAD_BUTTON_UP = 0x0008, WPAD_BUTTON_PLUS = 0x0010, WPAD_BUTTON_2 = 0x0100,
  WPAD_BUTTON_1 = 0x0200, WPAD_BUTTON_B = 0x0400, WPAD_BUTTON_A = 0x0800,
  WPAD_BUTTON_MINUS = 0x1000, WPAD_BUTTON_Z = 0x2000, WPAD_BUTTON_C = 0x4000,
  WPAD_BUTTON_HOME = 0x8000,
};

// Classic controller button word.
enum : u16 {
  WPAD_CL_BUTTON_UP = 0x0001, WPAD_CL_BUTTON_LEFT = 0x0002, WPAD_CL_TRIGGER_ZR = 0x0004,
  WPAD_CL_BUTTON_X = 0x0008, WPAD_CL_BUTTON_A = 0x0010, WPAD_CL_BUTTON_Y = 0x0020,
  WPAD_CL_BUTTON_B = 0x0040, WPAD_CL_TRIGGER_ZL = 0x0080, WPAD_CL_TRIGGER_R = 0x0200,
  WPAD_CL_BUTTON_PLUS = 0x0400, WPAD_CL_BUTTON_HOME = 0x0800, WPAD_CL_BUTTON_MINUS = 0x1000,
  WPAD_CL_TRIGGER_L = 0x2000, WPAD_CL_BUTTON_DOWN = 0x4000, WPAD_CL_BUTTON_RIGHT = 0x8000,
};

// Raw value ranges: nunchuk stick -128..127 (y up); classic sticks -512..511
// (y up), classic triggers 0..255.
struct WPADFSStatus {
  s8 fsStickX, fsStickY;
};
struct WPADCLStatus {
  u16 clButton;
  s16 clLStickX, clLStickY, clRStickX, clRStickY;
  u8 clTriggerL, clTriggerR;
};

struct WPADInfo {
  s32 dpd, speaker, attach, lowBat, nearempty;
  u8 battery;  // 0 (empty) .. 4
  u8 led, protocol, firmware;
};

using WPADCallback = void (*)(s32 chan, s32 result);
using WPADAlloc = void* (*)(u32 size);
using WPADFree = u8 (*)(void* p);

void WPADRegisterAllocator(WPADAlloc alloc, WPADFree free);
s32 WPADProbe(s32 chan, u32* type);
// Status request; the callback runs when the status has arrived (at the
// channel's next sample read, as the console delivered it a little later).
s32 WPADGetInfoAsync(s32 chan, WPADInfo* info, WPADCallback cb);
bool WPADIsDpdEnabled(s32 chan);
s32 WPADControlDpd(s32 chan, u32 on, WPADCallback cb);
// The remote's speaker: only switched on (1) and off (0) here; nothing plays.
enum : u32 { WPAD_SPEAKER_OFF = 0, WPAD_SPEAKER_ON = 1 };
s32 WPADControlSpeaker(s32 chan, u32 command, WPADCallback cb);
bool wpad_speaker_on(s32 chan);
// The newest raw extension status of the channel's ring buffer.
bool WPADGetLatestFS(s32 chan, WPADFSStatus* out);
bool WPADGetLatestCL(s32 chan, WPADCLStatus* out);

struct KPADVec2 {
  f32 x, y;
};
// The classic controller's part of a sample: its button word (held, newly
// pressed, released) and its left stick, -1..1 each axis, y up.
struct KPADClassic {
  u32 hold, trig, release;
  KPADVec2 lstick;
};
struct KPADStatus {
  u32 hold, trig, release;  // core remote button words
  u32 dev_type;
  s32 wpad_err;
  KPADVec2 pos;             // pointer position, -1..1 each axis, y down
  s8 dpd_valid_fg;          // > 0: the pointer sees the sensor bar (pos is valid)
  KPADClassic cl;           // with a classic controller (dev_type 2)
};
void KPADInit();
// Reads up to `count` samples, newest first; returns the number read.
s32 KPADRead(s32 chan, KPADStatus* samples, u32 count);

// Host side.
struct RemoteState {
  bool present;
  bool comm_error;   // probes with WPAD_ERR_COMMUNICATION_ERROR
  u32 dev_type;      // WPAD_DEV_CORE / FREESTYLE / CLASSIC
  u32 buttons;       // core remote word (nunchuk C and Z included)
  WPADFSStatus fs;
  WPADCLStatus cl;
  u8 battery;        // 0..4
  bool pointer;      // the pointer sees the sensor bar
  f32 px, py;        // pointer position, -1..1 (y down)
};
void wpad_host_set(s32 chan, const RemoteState& s);
RemoteState wpad_host_get(s32 chan);
void wpad_reset_for_test();
