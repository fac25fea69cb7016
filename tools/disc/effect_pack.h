// The entries of the disc's common effect pack "system/effect.bin": the
// hover boards' models "hover_board.mdl" and "hover_jet.mdl".
#pragma once
#include <vector>
#include "tools/lib/pack_writer.h"

std::vector<PackEntry> effect_pack_entries();
