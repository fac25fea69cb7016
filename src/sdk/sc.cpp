#include "sdk/sc.h"
#include <cstdio>
#include "base/trace.h"

ScSettings g_sc_settings;

namespace {
SCButtonCallback g_reset_cb;
SCButtonCallback g_power_cb;
}  // namespace

// The settings are in memory at once: the status is ready from the start.
void SCInit() {}
u32 SCCheckStatus() { return SC_STATUS_READY; }
u8 SCGetLanguage() { return g_sc_settings.language; }
u8 SCGetSoundMode() { return g_sc_settings.sound_mode; }
u8 SCGetProgressiveMode() { return g_sc_settings.progressive; }

void OSSetResetCallback(SCButtonCallback cb) { g_reset_cb = cb; }
void OSSetPowerCallback(SCButtonCallback cb) { g_power_cb = cb; }
void SCPressResetButton() { if (g_reset_cb) g_reset_cb(); }
void SCPressPowerButton() { if (g_power_cb) g_power_cb(); }

void gh_exit(int code) {
  gh_trace("exit %d", code);
  gh_trace_close();
  std::fflush(nullptr);
  std::_Exit(code);
}

namespace {
// The game's own ways out end with one line saying which.
[[noreturn]] void leave(int code, const char* what) {
  std::printf("gamehost: %s (exit %d)\n", what, code);
  gh_exit(code);
}
}  // namespace

void OSRestart(u32) { leave(GH_EXIT_RESTART, "the game restarted"); }
void OSReturnToMenu() { leave(GH_EXIT_MENU, "the game returned to the console menu"); }
void OSShutdownSystem() { leave(GH_EXIT_POWER_OFF, "the game powered off"); }
