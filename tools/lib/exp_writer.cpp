/*
 * Writes, reads and searches a table of name hashes and addresses. exp_symbols_of() picks the
 * names from a parsed program, exp_build() hashes, sorts and stores them, and exp_read() unpacks
 * the stored table for exp_find(). The rows have to stay in signed hash order throughout, because
 * the lookup is a binary search with that comparison.
 */
#include "tools/lib/exp_writer.h"
#include <algorithm>
#include <stdexcept>
#include "base/byte_order.h"
#include "engine/vq_dll.h"
#include "engine/vq_fs.h"
#include "tools/lib/elf_symbols.h"

std::vector<u8> exp_build(const std::vector<ExpSymbol>& symbols, std::vector<std::string>* dropped) {
  struct Row { s32 hash; u32 addr; const std::string* name; };
  std::vector<Row> rows;
  for (const ExpSymbol& s : symbols) rows.push_back({static_cast<s32>(calc_crc_code(s.name.c_str())), s.addr, &s.name});
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.hash < b.hash; });
  std::vector<Row> uniq;
  // Sorting has put equal hashes side by side, so rows i to j - 1 share one hash. If they also
  // share one name, the first row stands for them all.
  for (size_t i = 0; i < rows.size();) {
    size_t j = i + 1;
    bool clash = false;
    for (; j < rows.size() && rows[j].hash == rows[i].hash; ++j)
      if (*rows[j].name != *rows[i].name) clash = true;
    if (!clash) uniq.push_back(rows[i]);
    else if (dropped)
      for (size_t k = i; k < j; ++k) dropped->push_back(*rows[k].name);
    i = j;
  }
  // The single descriptor fills bytes 8 to 15, so the rows start at 16; three rows make 16 + 3 * 8
  // = 40 bytes.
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

std::vector<ExpSymbol> exp_symbols_of(const ElfFileInfo& program) {
  static const std::string kForwarder = kDllForwarderPrefix;
  std::vector<ExpSymbol> out;
  for (const ElfSymbol& s : program.symbols) {
    if (s.name.empty() || !dll_exports_symbol(s.type, s.bind, s.shndx)) continue;
    // A row has 32 bits for the address; the cast below would cut a larger one short.
    if (s.value >> 32) throw std::runtime_error("export above 4 GB: " + s.name);
    out.push_back({s.name, static_cast<u32>(s.value)});
    if (s.name.compare(0, kForwarder.size(), kForwarder) == 0)
      out.push_back({s.name.substr(kForwarder.size()), static_cast<u32>(s.value)});
  }
  return out;
}

std::vector<ExpRow> exp_read(const std::vector<u8>& list) {
  const u64 size = list.size();
  if (size < 16) throw std::runtime_error("export list shorter than its header");
  const u64 ntable = load_be32(&list[0]);
  // The sums are 64-bit, so a huge count read from the list cannot wrap round and pass.
  if (ntable == 0 || 8 + ntable * 8 > size) throw std::runtime_error("export list descriptors outside the list");
  const u64 count = load_be32(&list[8]), off = load_be32(&list[12]);
  if (off < 8 + ntable * 8 || off + count * 8 > size || (off & 3))
    throw std::runtime_error("export table outside the list or over its header");
  std::vector<ExpRow> rows(count);
  for (u64 i = 0; i < count; ++i) {
    rows[i] = {static_cast<s32>(load_be32(&list[off + i * 8])), load_be32(&list[off + i * 8 + 4])};
    if (i && rows[i].hash <= rows[i - 1].hash) throw std::runtime_error("export table not sorted by signed hash");
  }
  return rows;
}

u32 exp_find(const std::vector<ExpRow>& rows, const std::string& name) {
  const s32 h = static_cast<s32>(calc_crc_code(name.c_str()));
  // For a hash that is not listed this lands on the next higher row or the end, hence the test for
  // equality below.
  auto at = std::lower_bound(rows.begin(), rows.end(), h, [](const ExpRow& r, s32 v) { return r.hash < v; });
  return at != rows.end() && at->hash == h ? at->addr : 0;
}
