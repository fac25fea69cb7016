// The boss battle's effect files (tools/disc/boss_battle.cpp), for the
// benchmarks that play them without the disc.
#pragma once
#include <vector>
#include "base/types.h"
#include "tools/lib/mdl_writer.h"

// The shield's and carriers' model "effects/e230/e230": the box corners
// "Frame_a" … "Frame_d" and the riding nodes "Frame_001" … "Frame_004".
MdlDesc boss_effect_model();
// The effect pack with entries 26-29 playing that model (m230.bin, m234.bin).
std::vector<u8> boss_effect_pack();
