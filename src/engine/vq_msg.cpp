// Message table: preparation, lookup and decoding (see vq_msg.h).
#include "engine/vq_msg.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include "engine/endian.h"
#include "engine/vq_fs_ext.h"

void* message_data;
char16_t gNum[kMsgNumSlots][kMsgNumUnits];
const char16_t gPlayerName[5] = u"タヴリン";

namespace {
s32 word_at(const u8* base, u64 at) {
  s32 v;
  std::memcpy(&v, base + at, 4);
  return v;
}

// Units of a text before its end, reading each insertion code with the unit
// after it (an insertion of gNum[0] is not the end); -1 when the text does
// not end within `avail` units. `unit(i)` reads unit i.
template <class Unit>
s64 text_length(u64 avail, Unit unit) {
  for (u64 i = 0; i < avail; ++i) {
    u16 u = unit(i);
    if (u == 0) return static_cast<s64>(i);
    if (u == kMsgInsert) ++i;
  }
  return -1;
}

bool refuse(const char* why, s64 entry) {
  fs_dev_line("msg table refused: %s (entry %lld)", why, static_cast<long long>(entry));
  return false;
}

// Every check before anything is converted. Records may lie in any order
// behind the index, and two ids may share one; records that partly overlap
// are refused, so each text is converted once and never covers the index or
// another record. `records` receives each distinct record's offset and unit
// count (its terminator included), in file order.
bool table_ok(const u8* p, u64 size, std::vector<std::pair<u64, u64>>& records) {
  if (size < 4) return refuse("no count", -1);
  s32 count = static_cast<s32>(load_le32(p));
  if (count < 0) return refuse("negative count", -1);
  u64 index_end = 4 + 8 * static_cast<u64>(count);
  if (index_end > size) return refuse("index outside the table", -1);
  records.clear();
  for (s32 i = 0; i < count; ++i) {
    s32 id = static_cast<s32>(load_le32(p + 4 + 8 * static_cast<u64>(i)));
    s32 off = static_cast<s32>(load_le32(p + 8 + 8 * static_cast<u64>(i)));
    if (i > 0 && id <= static_cast<s32>(load_le32(p + 4 + 8 * static_cast<u64>(i - 1))))
      return refuse("ids not ascending", i);
    if (off & 1) return refuse("odd record offset", i);
    if (off < 0 || static_cast<u64>(off) < index_end || static_cast<u64>(off) + 2 > size)
      return refuse("record outside", i);
    const u8* text = p + off + 2;
    s64 n = text_length((size - off - 2) / 2, [&](u64 k) { return load_le16(text + 2 * k); });
    if (n < 0) return refuse("text without end", i);
    records.emplace_back(static_cast<u64>(off), static_cast<u64>(n) + 1);
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  for (size_t r = 1; r < records.size(); ++r)
    if (records[r].first < records[r - 1].first + 2 + 2 * records[r - 1].second)
      return refuse("records overlap", -1);
  return true;
}
}  // namespace

s32 msgDataInit(void* data, u64 size) {
  auto* p = static_cast<u8*>(data);
  std::vector<std::pair<u64, u64>> records;
  if (!p || !table_ok(p, size, records)) return 0;
  // The file is little-endian: count, index words, then each text up to its
  // end (the two head bytes are single bytes).
  s32 count = static_cast<s32>(load_le32(p));
  for (u64 w = 0; w < 1 + 2 * static_cast<u64>(count); ++w) {
    u32 v = load_le32(p + 4 * w);
    std::memcpy(p + 4 * w, &v, 4);
  }
  for (const auto& [off, units] : records) {
    u8* text = p + off + 2;
    for (u64 k = 0; k + 1 < units; ++k) {
      u16 v = load_le16(text + 2 * k);
      std::memcpy(text + 2 * k, &v, 2);
    }
  }
  return 1;
}

_MSG_DATA* msgGetData(const void* table, s32 id) {
  const u8* p = static_cast<const u8*>(table ? table : system_msg_data);
  s32 count = word_at(p, 0);
  s32 lo = 0, hi = count;
  while (lo < hi) {
    s32 mid = (lo + hi) >> 1;
    if (word_at(p, 4 + 8 * static_cast<u64>(mid)) < id) lo = mid + 1;
    else hi = mid;
  }
  if (lo >= count || word_at(p, 4 + 8 * static_cast<u64>(lo)) != id) return nullptr;
  return reinterpret_cast<_MSG_DATA*>(const_cast<u8*>(p) + word_at(p, 8 + 8 * static_cast<u64>(lo)));
}

s32 msgDecode(const _MSG_DATA* src, char16_t* dst, u32 dst_units) {
  const u8* text = reinterpret_cast<const u8*>(src) + 2;
  auto unit = [&](u64 k) {
    u16 v;
    std::memcpy(&v, text + 2 * k, 2);
    return v;
  };
  // Room for units before the terminator; 0 when there is none at all.
  u32 room = dst_units ? dst_units - 1 : 0;
  u32 out = 0;
  auto put = [&](char16_t c) {
    if (out < room) dst[out++] = c;
  };
  s32 lines = 1;
  for (u64 k = 0;; ++k) {
    u16 u = unit(k);
    if (u == 0) break;
    if (u == kMsgInsert) {
      u16 n = unit(++k);
      // Player name, or a number slot; a slot without its terminator gives
      // its 15 characters, a number outside the slots nothing.
      const char16_t* ins = n == 1 ? gPlayerName : n < kMsgNumSlots ? gNum[n] : u"";
      for (int i = 0; i < kMsgNumUnits - 1 && ins[i]; ++i) put(ins[i]);
      continue;
    }
    if (u == kMsgNewLine) ++lines;
    put(static_cast<char16_t>(u));
  }
  if (dst_units) dst[out] = 0;
  return lines;
}
