// The disc's system folder. The pack holds the names of the disc's top
// folders, so a fresh disc has at least one real pack to read.
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"

GH_DISC_STEP(a_system) {
  std::vector<PackEntry> e;
  for (const char* name : {"system", "dll", "map", "menu", "sound"})
    e.push_back({name, std::vector<u8>(name, name + std::char_traits<char>::length(name) + 1)});
  disc_write_file(root, "system/disc_index.pak", pack_build(e));
}
