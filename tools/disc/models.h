// Descriptions of the disc's models, for the disc step and the tests that
// check what the engine makes of them.
#pragma once
#include "tools/lib/mdl_writer.h"

// The fallback character: skinned trunk and cloak under "Frame_turn1" and
// "Frame_turn2", a head with damage morphs "d.01" / "d.02" and the mouth
// morph "m.01", opaque, translucent, additive and textured materials, a
// three-image "_eye" texture; the talk motion as its own motion data.
MdlDesc disc_character_model();
// The same character as the figure the party and the scenes' characters
// wear: every material opaque, no glow under the feet, trunk and cloak
// closed at their ends (the fallback's other materials are there for the
// drawing's tests).
MdlDesc disc_figure_model();
// The prop "map/001/001.mdl": a vertex-coloured box and a post.
MdlDesc disc_prop_model();
