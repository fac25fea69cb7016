/*
 * Turns an ELF image held in memory into a list of its sections and the entries of its first
 * symbol table. The header leads to the section headers, and these lead to the names and symbols,
 * so each stage is checked before the next reads through it. Names are copied out of the image, so
 * the result does not need the input bytes afterwards.
 */
#include "tools/lib/elf_symbols.h"
#include <cstring>
#include <stdexcept>
#include "base/byte_order.h"

namespace {
void need(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("ELF: ") + what);
}
u64 r64(const u8* p) { return load_le32(p) | static_cast<u64>(load_le32(p + 4)) << 32; }
}  // namespace

ElfFileInfo elf_read_file(std::span<const u8> b) {
  need(b.size() >= 64 && std::memcmp(b.data(), "\x7f" "ELF", 4) == 0, "not an ELF file");
  need(b[4] == 2 && b[5] == 1, "not a 64-bit little-endian file");
  u64 shoff = r64(&b[40]);
  u32 shentsize = load_le16(&b[58]), shnum = load_le16(&b[60]), shstrndx = load_le16(&b[62]);
  // Subtracting from the file size, once shoff is known to fit, avoids the wrap that shoff + shnum
  // * 64 could have with a huge offset.
  need(shentsize == 64 && shoff <= b.size() && shnum * 64ull <= b.size() - shoff, "bad section headers");
  need(shstrndx < shnum, "bad section name table");
  auto sh = [&](u32 i) { return &b[shoff + i * 64ull]; };
  auto str = [&](u32 sec, u64 off) {
    const u8* h = sh(sec);
    u64 o = r64(h + 24), n = r64(h + 32);
    need(o <= b.size() && n <= b.size() - o && off < n, "bad string");
    const char* s = reinterpret_cast<const char*>(&b[o + off]);
    need(std::memchr(s, 0, n - off) != nullptr, "unterminated string");
    return std::string(s);
  };
  ElfFileInfo info;
  u32 symtab = 0;
  for (u32 i = 0; i < shnum; ++i) {
    const u8* h = sh(i);
    ElfSection s{i ? str(shstrndx, load_le32(h)) : "", load_le32(h + 4), r64(h + 8), r64(h + 32), r64(h + 48)};
    if (s.type == 2 && !symtab) symtab = i;
    info.sections.push_back(s);
  }
  if (!symtab) return info;
  const u8* h = sh(symtab);
  u64 off = r64(h + 24), size = r64(h + 32);
  u32 strsec = load_le32(h + 40);
  need(off <= b.size() && size <= b.size() - off && strsec < shnum, "bad symbol table");
  // Entry 0 is the reserved null symbol, so symbols[0] holds entry 1 of the table. The division
  // drops a 24-byte entry that is cut off at the end.
  for (u64 k = 1; k < size / 24; ++k) {
    const u8* s = &b[off + k * 24];
    u32 name = load_le32(s);
    info.symbols.push_back({name ? str(strsec, name) : "", r64(s + 8), static_cast<u8>(s[4] & 0xf),
                            static_cast<u8>(s[4] >> 4), load_le16(s + 6)});
  }
  return info;
}
