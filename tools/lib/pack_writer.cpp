/*
 * Lays out a pack in one growing buffer: a header of 8 bytes, a directory of equally sized
 * entries, then the data blocks, each padded up to the alignment. Names, entry size and alignment
 * are checked first, so the directory can be filled in place while data is appended behind it.
 */
#include "tools/lib/pack_writer.h"
#include <cstring>
#include <stdexcept>
#include "base/byte_order.h"

std::vector<u8> pack_build(const std::vector<PackEntry>& entries, int loc_size, int align) {
  size_t longest = 0;
  for (const PackEntry& e : entries) longest = std::max(longest, e.name.size());
  // An entry is 8 bytes of offset and size, then the name and its zero: a longest name of 14 needs
  // 23 bytes and gets 24.
  if (loc_size == 0) loc_size = static_cast<int>(GH_ALIGN_UP(8 + longest + 1, size_t{4}));
  if (static_cast<size_t>(loc_size) < 8 + longest + 1 || loc_size > 0x7fff)
    throw std::invalid_argument("pack: directory entry too small for a name");
  if (align <= 0 || (align & (align - 1)) || align > 0x8000)
    throw std::invalid_argument("pack: alignment not a power of two of 16 bits");
  // A lookup compares whole names up to their terminator.
  for (const PackEntry& e : entries)
    if (e.name.find('\0') != std::string::npos) throw std::invalid_argument("pack: a name holds a zero byte");

  std::vector<u8> out(8 + entries.size() * loc_size, 0);
  store_le32(&out[0], static_cast<u32>(entries.size()));
  store_le16(&out[4], static_cast<u16>(loc_size));
  store_le16(&out[6], static_cast<u16>(align));
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackEntry& e = entries[i];
    size_t at = GH_ALIGN_UP(out.size(), static_cast<size_t>(align));
    // Points into out, so it must not be used after the resize and insert below, which may move
    // the buffer.
    u8* loc = &out[8 + i * loc_size];
    store_le32(loc, e.data.empty() ? 0 : static_cast<u32>(at));
    store_le32(loc + 4, static_cast<u32>(e.data.size()));
    std::memcpy(loc + 8, e.name.c_str(), e.name.size() + 1);
    if (e.data.empty()) continue;
    out.resize(at, 0);
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  out.resize(GH_ALIGN_UP(out.size(), static_cast<size_t>(align)), 0);
  // Offsets and sizes are signed 32-bit.
  if (out.size() > 0x7FFFFFFF) throw std::invalid_argument("pack: larger than 2 GB");
  return out;
}
