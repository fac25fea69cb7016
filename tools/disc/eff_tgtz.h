// The disc's move-toward-target effects (tools/disc/eff_tgtz.cpp).
#pragma once
#include <vector>
#include "tools/lib/mdl_writer.h"
#include "tools/lib/pack_writer.h"

// The party character's effect pack ("effects/chara/p001.bin"): entry 199,
// played with the lunge (motion 199), pushes the character and a blue ball
// by the travel of its own "Frame_a"; the other entries are empty.
std::vector<PackEntry> chara_effect_entries();
// The effect browser's model "effects/e002/e002": a green plate and a box
// on its node "Frame_tip", which travels 20 units along x over the model's
// 20-frame motion.
MdlDesc disc_tgtz_model();
