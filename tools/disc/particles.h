// The start-up particle sets ("effects/bref/map", "force", "monster", "hit",
// each ".breff" and ".breft"), for discs that want them: the default disc
// holds only the character set "chr" (tools/disc/particles.cpp).
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

struct ParticleFile {
  std::string path;  // from the disc root
  std::vector<u8> bytes;
};
std::vector<ParticleFile> particle_startup_files();
