// The dolphin of the dolphin-ride test scenes (tools/disc/dolphin.cpp), for
// the disc step and the benchmarks.
#pragma once
#include "tools/lib/mdl_writer.h"

// The disc's character at the party's size with the riders' nodes
// "Frame_a", "Frame_b" and "Frame_c" above it.
MdlDesc disc_dolphin_model();
