// The entries of the disc's common effect pack "system/effect.bin"
// (tools/disc/effects.cpp): effect files by index and name.
#pragma once
#include <vector>
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/pack_writer.h"

std::vector<PackEntry> effect_pack_entries();
// The entries of "system/force.bin": force 165 and "force_test".
std::vector<PackEntry> force_pack_entries();
// The entries of "system/coating.bin": two coatings (a tint held on the
// wearer), "coating_test" and the plain part 3's effect.
std::vector<PackEntry> coating_pack_entries();
// A force's ball effect of its own colour for entry n (effects.cpp):
// swelling from `from` to `to` times over `frames`, `lift` above its place.
std::vector<u8> force_ball_effect(s32 n, s16 frames, f32 from, f32 to, f32 lift = 0.0f);
// Puts a force-pack entry file at index n under the name "f<n>".
void force_pack_put(std::vector<PackEntry>& out, s32 n, std::vector<u8> data);
// The same ball's records, for files that add elements of their own.
std::vector<EffRec> force_ball_records(s32 n, s16 frames, f32 from, f32 to, f32 lift = 0.0f);
// The entries that play a model of their own with a node the force reads,
// and force 22's wave (tools/disc/force_carriers.cpp), put over the balls.
void force_carrier_entries(std::vector<PackEntry>& out);
// The entries of the press, field and target-moving forces
// (tools/disc/force_press_pack.cpp), put into the force pack's list.
void force_press_entries(std::vector<PackEntry>& out);
// Force 5's falling weight (tools/disc/force_weight_pack.cpp).
void force_weight_entries(std::vector<PackEntry>& out);
// The sparkle's model "effects/e000/e000" with its own 20-frame motion.
MdlDesc disc_sparkle_model();
