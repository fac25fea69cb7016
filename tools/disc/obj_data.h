// The disc's object data, for the disc step and the tests.
#pragma once
#include <filesystem>
#include <utility>
#include <vector>
#include "base/types.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"

// The motion numbers a party character's motion list holds.
extern const std::vector<size_t> kPartyMotions;
// The party figure's battle motion `number` (601 ... 1002) at the figure's
// own size, before the pack scales it; empty for a number it lacks.
MotDesc disc_battle_motion(size_t number);
// The character pack "btl/<number>.btl" of a party member (2001 … 2003).
std::vector<u8> disc_party_pack(int number);
// The same with motions of its own beside the party's (number, motion).
std::vector<u8> disc_party_pack(int number, const std::vector<std::pair<size_t, MotDesc>>& extra);
// The ally's pack "btl/2013.btl" (character 4): tools/disc/ally_pack.cpp.
void disc_ally_pack(const std::filesystem::path& root);
// The disc's character and its motions at the party figures' size (about
// 20 units tall).
void disc_party_scale(MdlDesc& m);
MotDesc disc_party_scaled(MotDesc d);
// An enemy's motion of `frames`: its body bobs by `bob` and leans `back`
// at the half, its height scaled toward `squash`; its other nodes stay.
MotDesc disc_enemy_motion(const MdlDesc& m, f32 frames, f32 bob, f32 back, f32 squash);
// Appends a still track for each of the model's nodes (every object after
// the first), each at its place.
void disc_node_tracks(MotDesc& d, const MdlDesc& m);
// An enemy's pack "btl/1<model>.btl" (models 100 to 102; 101 has no node
// "Frame_kao"): the hit nodes and motions 1 idle (40 frames), 2 hit (12),
// 3 and 4 deaths (30, 20).
std::vector<u8> disc_enemy_pack(int model);
// The surf jet's pack "btl/2153.btl" (model word 153): node "Frame_isu",
// motions 101, 103, 305, 308.
std::vector<u8> disc_jet_pack();
