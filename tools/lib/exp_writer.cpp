#include "tools/lib/exp_writer.h"
#include <algorithm>
#include <stdexcept>
#include "engine/endian.h"
#include "engine/vq_fs.h"

std::vector<u8> exp_build(const std::vector<ExpSymbol>& symbols) {
  struct Row { s32 hash; u32 addr; const std::string* name; };
  std::vector<Row> rows;
  for (const ExpSymbol& s : symbols) rows.push_back({static_cast<s32>(calc_crc_code(s.name.c_str())), s.addr, &s.name});
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.hash < b.hash; });
  std::vector<Row> uniq;
  for (const Row& r : rows) {
    if (!uniq.empty() && uniq.back().hash == r.hash) {
      if (*uniq.back().name != *r.name)
        throw std::runtime_error("export names share a hash: " + *uniq.back().name + " and " + *r.name);
      continue;
    }
    uniq.push_back(r);
  }
  std::vector<u8> out(16 + uniq.size() * 8);
  store_be32(&out[0], 1);
  store_be32(&out[4], 0);
  store_be32(&out[8], static_cast<u32>(uniq.size()));
  store_be32(&out[12], 16);
  for (size_t i = 0; i < uniq.size(); ++i) {
    store_be32(&out[16 + i * 8], static_cast<u32>(uniq[i].hash));
    store_be32(&out[20 + i * 8], uniq[i].addr);
  }
  return out;
}
