/*
 * Lists the lead bytes of the table and converts byte pairs through one iconv descriptor, which
 * decode opens on first use and keeps.
 */
#include "tools/lib/cp932.h"
#include <iconv.h>
#include <algorithm>
#include <stdexcept>

namespace cp932 {

std::vector<u8> row_leads() {
  std::vector<u8> leads;
  auto add = [&](u32 a, u32 b) {
    for (u32 l = a; l <= b; ++l) leads.push_back(u8(l));
  };
  add(0x81, 0x84);
  add(0x87, 0x9F);
  add(0xE0, 0xEA);
  add(0xED, 0xEE);
  add(0xFA, 0xFC);
  return leads;
}

u16 decode(u8 lead, u8 trail) {
  static iconv_t cd = [] {
    iconv_t c = iconv_open("UTF-16BE", "CP932");
    if (c == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter in the C library");
    return c;
  }();
  // Resets the shared descriptor, so that a failed call cannot affect the next one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {char(lead), char(trail)};
  u8 out[8] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 2, ol = sizeof out;
  // Exactly one 16-bit unit is accepted: a pair that converts to two characters writes 4 bytes and
  // gives 0.
  if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || sizeof out - ol != 2) return 0;
  return u16(out[0] << 8 | out[1]);
}

std::vector<u16> double_byte_chars() {
  std::vector<u16> chars;
  for (u8 lead : row_leads())
    for (u32 t = 0x40; t <= 0xFF; ++t)
      if (u16 c = decode(lead, u8(t))) chars.push_back(c);
  std::sort(chars.begin(), chars.end());
  chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
  return chars;
}

}  // namespace cp932
