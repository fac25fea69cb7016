// STAND-IN for the field heads-up display until it is built: there is no
// gauge display, no status display and no target cursor, so every call
// finds nothing to act on.
#include "ui/n_hud.h"
#include "base/trace.h"

void n_SetGaugeCmd(s32, u32) {}
void EndStatus() {}
void TargetCurOff() {}
s32 CenterStrListAdd(const char* str, s32 erase_time) {
  gh_trace("strlist add %.64s %d", str ? str : "", erase_time);
  return 0;
}
s32 CenterStrListSub(const char* str) {
  gh_trace("strlist sub %.64s", str ? str : "");
  return 0;
}
void CenterStrListEnd() { gh_trace("strlist end"); }
