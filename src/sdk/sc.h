// Console settings and the console's buttons, as the start-up reads them.
// The settings this PC reports are fixed here, in one place.
#pragma once
#include "base/types.h"

enum : u8 {
  SC_STATUS_READY = 0,
  SC_STATUS_BUSY = 1,
};
// TV formats the settings can report.
enum : u32 { VI_NTSC = 0, VI_PAL = 1, VI_MPAL = 2, VI_EURGB60 = 5 };
enum : u8 { SC_SOUND_MONO = 0, SC_SOUND_STEREO = 1, SC_SOUND_SURROUND = 2 };

// The defaults of this PC: Japanese text, stereo, NTSC, progressive scan off.
struct ScSettings {
  u8 language = 0;
  u8 sound_mode = SC_SOUND_STEREO;
  u8 progressive = 0;      // the console is set to progressive scan
  u8 component_cable = 0;  // a cable that can carry it is present
  u32 tv_format = VI_NTSC;
};
// Tests may change them before start-up.
extern ScSettings g_sc_settings;

void SCInit();
u32 SCCheckStatus();
u8 SCGetLanguage();
u8 SCGetSoundMode();
u8 SCGetProgressiveMode();

// The console's reset and power buttons. The host presses them; the game's
// callbacks only set a flag (interrupt context on the console).
using SCButtonCallback = void (*)();
void OSSetResetCallback(SCButtonCallback cb);
void OSSetPowerCallback(SCButtonCallback cb);
void SCPressResetButton();   // host side: calls the reset callback
void SCPressPowerButton();   // host side: calls the power callback

// Leaving the program: each way out is a process exit code of gamehost.
enum : int {
  GH_EXIT_STOP = 0,       // normal stop (frame count reached)
  GH_EXIT_HOST = 1,       // the disc, the trace or a capture could not be read or written
  GH_EXIT_BAD_OPTIONS = 2,
  GH_EXIT_FATAL = 70,     // fatal error
  GH_EXIT_RESTART = 80,   // the game asked to restart
  GH_EXIT_MENU = 81,      // the game asked to return to the console menu
  GH_EXIT_POWER_OFF = 82, // the game asked to power off
};
[[noreturn]] void OSRestart(u32 code);
[[noreturn]] void OSReturnToMenu();
[[noreturn]] void OSShutdownSystem();
// Ends the process with the given code, flushing what the host keeps open.
[[noreturn]] void gh_exit(int code);
