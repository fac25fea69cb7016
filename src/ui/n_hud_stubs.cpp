// STAND-IN for the field heads-up display until it is built: there is no
// gauge display; the target cursor is the battle stand-in's
// (battle/btl_target_stubs.cpp).
#include "ui/n_hud.h"
#include "base/trace.h"
#include "battle/btl_if.h"
#include "menu/ruv_if.h"

void n_SetGaugeCmd(s32, u32) {}

// The gauges are numbered in the order the members ask; the member's battle
// state is what the menus' get_pc_gauge_btl then answers for it.
namespace {
s32 g_gauges = -1;  // -1: no gauge display
}  // namespace
void n_Init_Gauge() {
  g_gauges = 0;
  for (void*& g : ruv_stub.gauge) g = nullptr;
  gh_trace("n_Init_Gauge");
}
s32 n_InitGaugeUser(s32 chara_id, _BTL_CHARA_STATE* bw) {
  if (g_gauges < 0 || g_gauges >= 3) return -1;
  if (chara_id >= 1 && chara_id <= 3) ruv_stub.gauge[chara_id] = bw;
  gh_trace("n_InitGaugeUser %d %d", chara_id, g_gauges);
  return g_gauges++;
}
void n_Dest_Gauge() {
  if (g_gauges < 0) return;
  g_gauges = -1;
  for (void*& g : ruv_stub.gauge) g = nullptr;
  gh_trace("n_Dest_Gauge");
}
// Only a shown cursor leaves a trace line, so that scene changes (which
// hide it whether or not it shows) add none.
void TargetCurOff() {
  if (!btl_tgt_stub.cur_on) return;
  btl_tgt_stub.cur_on = 0;
  btl_tgt_stub.cur = nullptr;
  btl_tgt_stub.cur_pc = nullptr;
  gh_trace("TargetCurOff");
}
