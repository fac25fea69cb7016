// The force pack's entries of the press, field and target-moving forces:
// balls of their own colour. Force 6's press (30) and the fields of 26 and
// 140 (130, 655) stand over the field; 26's lasts through its first pass.
// The slot effects of 52, 55 and 194 (260, 275, 970) stay small and steady
// on their combatant until the status update removes them. The others are
// balls on their target: the revivals (200, 210), the sink's two under
// each target (985, 986), the drain's start and return (1050, 1052) and
// 213's two (1065, 1066). The drain (1051) and the maw (1060) play models
// of their own (tools/disc/force_carriers.cpp).
#include "tools/disc/effect_pack.h"
#include <string>


void force_press_entries(std::vector<PackEntry>& out) {
  force_pack_put(out, 30, force_ball_effect(30, 90, 6.0f, 14.0f, 20.0f));
  for (s32 n : {130, 655}) force_pack_put(out, n, force_ball_effect(n, 150, 6.0f, 14.0f, 20.0f));
  for (s32 n : {260, 275, 970}) force_pack_put(out, n, force_ball_effect(n, 32000, 1.2f, 1.2f));
  for (s32 n : {200, 210, 1050, 1052, 1065, 1066}) force_pack_put(out, n, force_ball_effect(n, 30, 1.5f, 4.0f));
  for (s32 n : {985, 986}) force_pack_put(out, n, force_ball_effect(n, 60, 2.0f, 3.0f));
}
