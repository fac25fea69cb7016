// STAND-IN for the field heads-up display until it is built: there is no
// gauge display; the target cursor is the battle stand-in's
// (battle/btl_target_stubs.cpp).
#include "ui/n_hud.h"
#include "base/trace.h"
#include "battle/btl_if.h"

void n_SetGaugeCmd(s32, u32) {}
// Only a shown cursor leaves a trace line, so that scene changes (which
// hide it whether or not it shows) add none.
void TargetCurOff() {
  if (!btl_tgt_stub.cur_on) return;
  btl_tgt_stub.cur_on = 0;
  btl_tgt_stub.cur = nullptr;
  btl_tgt_stub.cur_pc = nullptr;
  gh_trace("TargetCurOff");
}
