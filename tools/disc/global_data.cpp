// The data the staged global loader reads at start-up: the three common
// effect packs, the field images of common field objects and the dance
// motion. Small stand-ins of the right kind: the effect packs are empty
// packs, each field image is a field with no parts and no models; the motion
// is the disc character's walk. The particle sets are optional and not written.
#include <cstring>
#include "tools/disc/motions.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"

namespace {
void put32(std::vector<u8>& b, u32 v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<u8>(v >> (8 * i)));  // little-endian
}
void put_chunk_head(std::vector<u8>& b, const char id[4], u32 size) {
  b.insert(b.end(), id, id + 4);
  put32(b, size);
}

// A field chunk file: header, an empty part list, an empty model list, end.
std::vector<u8> empty_field(const char* name) {
  std::vector<u8> b;
  put_chunk_head(b, "FHDR", 152);
  char n[24] = {};
  std::strncpy(n, name, sizeof n - 1);
  b.insert(b.end(), n, n + 24);
  put32(b, 0);                   // field flags
  b.insert(b.end(), 31 * 4, 0);  // reserved
  put_chunk_head(b, "FMAP", 8);
  put32(b, 0);  // parts
  put32(b, 0);
  put_chunk_head(b, "FMDL", 8);
  put32(b, 0);  // models
  put32(b, 0);
  b.insert(b.end(), 8, 0);  // end of the chain
  return b;
}

}  // namespace

GH_DISC_STEP(global_data) {
  for (const char* pack : {"system/effect.bin", "system/coating.bin", "system/force.bin"})
    disc_write_file(root, pack, pack_build({}));
  for (const char* map : {"common/system/a_t_box01_1.map", "common/system/hkey02.map", "common/search/a_kouseki_1.map",
                          "common/search/a_kouseki_aft_1.map", "common/search/gomikm.map",
                          "common/search/gomikn.map", "common/search/gomijw.map"}) {
    const char* base = std::strrchr(map, '/') + 1;
    disc_write_file(root, map, empty_field(base));
  }
  disc_write_file(root, "character/m066/m066_test.mot", mot_build(disc_walk_motion()));
}
