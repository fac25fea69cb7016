// The entries of the disc's common effect pack "system/effect.bin"
// (tools/disc/effects.cpp): effect files by index and name.
#pragma once
#include <vector>
#include "tools/lib/pack_writer.h"

std::vector<PackEntry> effect_pack_entries();
