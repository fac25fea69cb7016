// Controllers and the four virtual pads. Everything that reacts to input
// reads MPadData only; the developer tools alone read CnData[0].
#pragma once
#include "base/types.h"
#include "sdk/wpad.h"

// Virtual buttons. The field loop opens the field menu on MPAD_MENU (the
// GameCube pad's Y, the classic Y and B, with a nunchuk its Z or the
// remote's B) and asks for the hover board on MPAD_HOVER (+, outside
// battle); docs/input_map.md.
enum : u32 {
  MPAD_HOME = 0x1,
  MPAD_MENU = 0x2,
  MPAD_DECIDE2 = 0x4,
  MPAD_DECIDE = 0x8,
  MPAD_CANCEL = 0x10,
  MPAD_HOVER = 0x20,
  MPAD_GPS = 0x40,
  MPAD_UP = 0x100, MPAD_DOWN = 0x200, MPAD_LEFT = 0x400, MPAD_RIGHT = 0x800,
  MPAD_STICK_UP = 0x1000, MPAD_STICK_DOWN = 0x2000, MPAD_STICK_LEFT = 0x4000, MPAD_STICK_RIGHT = 0x8000,
  MPAD_TRIG_L = 0x10000, MPAD_TRIG_R = 0x20000,
  MPAD_TURN_L = 0x40000, MPAD_TURN_R = 0x80000,
  MPAD_CAM_HOLD_Z = 0x100000,
  MPAD_L = 0x2000000, MPAD_R = 0x4000000,
  MPAD_BTL_HOLD = 0x8000000, MPAD_BTL_Z = 0x10000000,
};
inline constexpr u32 MPAD_LOCKED_BITS = 0x1F0000;  // removed while GameFlag 0x400 is raised

struct _MPAD_DATA {
  u32 cnt, trg, rpt, ntg, bak;
  s16 ttt, pad;
  s16 stick[2][4];  // {left x, left y, right x, right y}; y positive downwards
  s16 analog[8];
  s16 vector[4][8];
};

struct _CN_DATA {
  u32 flag, stat;
  s32 err;
  u32 pid;
  u32 cnt, trg, rpt, ntg, bak;
  s16 ttt;
  s16 alx, aly, arx, ary;
  s16 abl, abr;
};

struct _CN_CONFIG {
  u32 flag;     // 0x10: the main stick also acts as direction buttons
  s32 analev;   // stick level for that
  s32 delay;    // frames before the first repeat
  s32 repeat;   // frames between repeats
  s32 copy_pad[4];
};

struct _MPAD_WORK {
  s32 init, flag, cam_hold, cam_hold_time;
};

struct _C_KPAD_DATA {
  u32 hold, trig, release;
};

using MPadFunc = int (*)(int id, _MPAD_DATA* dst);

extern _MPAD_DATA MPadData[4];
extern _CN_DATA CnData[4];
extern const _CN_CONFIG CN_Config;
extern MPadFunc MPadFuncTbl[4];
extern s32 wpad_probe_ret[4];
extern u32 wpad_probet[4];
extern WPADInfo wpad_info[4];
extern u32 wpad_flag[4];
extern KPADStatus kpad_data[4][16];
extern s32 kpad_ret[4];
extern _C_KPAD_DATA c_kpad_data[4];
extern _MPAD_WORK MPadWork[4];
extern u32 pad_ctrl_cycle;

void PadInit();
void PadRead();
void WPADGetInfoAsyncCallback(s32 chan, s32 result);
int tavrin_pad_func(int id, _MPAD_DATA* dst);
void clear_hold();

// The auto-repeat rule of the pad words, shared with the builders.
void mpad_auto_repeat(_MPAD_DATA& d);

// For tests: forget that PadInit ran and clear every record.
void pad_reset_for_test();
