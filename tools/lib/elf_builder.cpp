/*
 * Writes a relocatable ELF object in memory: 32-bit big-endian PowerPC when ppc is set, otherwise
 * 64-bit little-endian x86-64. build reserves the ELF header, appends the four content sections,
 * the relocations, the symbols and the string tables, and then writes the section headers. Each
 * part is recorded in secs as it is placed, and a section's position there is its number in the
 * file. The ELF header is filled in last, when the table's offset and size are known.
 */
#include "tools/lib/elf_builder.h"
#include <map>
#include <stdexcept>
#include "base/byte_order.h"

namespace {
// Output buffer that writes values in the target's byte order; word takes 4 or 8 bytes, for fields
// whose width follows the ELF class.
struct Out {
  bool big, is64;
  std::vector<u8> b;
  void pad(size_t a) { b.resize((b.size() + a - 1) / a * a, 0); }
  void u8v(u8 v) { b.push_back(v); }
  void u16v(u16 v) { b.resize(b.size() + 2); big ? store_be16(&b[b.size() - 2], v) : store_le16(&b[b.size() - 2], v); }
  void u32v(u32 v) { b.resize(b.size() + 4); big ? store_be32(&b[b.size() - 4], v) : store_le32(&b[b.size() - 4], v); }
  void u64v(u64 v) {
    if (big) { u32v(static_cast<u32>(v >> 32)); u32v(static_cast<u32>(v)); }
    else { u32v(static_cast<u32>(v)); u32v(static_cast<u32>(v >> 32)); }
  }
  void word(u64 v) { is64 ? u64v(v) : u32v(static_cast<u32>(v)); }
};

struct Sec {
  std::string name;
  u32 type;
  u64 flags, offset, size, align, entsize;
  u32 link, info;
};

// Sets only the order of the relocation sections; the content sections follow the add_alloc calls
// in build.
const char* kAllocOrder[] = {".rodata", ".data", ".bss", ".text"};
}  // namespace

// Repeats the placement done by build, so the two must change together. For ppc with align 32 and
// 10 bytes of rodata, .rodata is at 64 and .data at 96.
u64 ElfBuilder::offset_of(const std::string& section) const {
  u64 off = ppc ? 52 : 64;
  auto up = [&](u64 v) { return (v + align - 1) / align * align; };
  off = up(off);
  if (section == ".rodata") return off;
  off = up(off + rodata.size());
  if (section == ".data") return off;
  off = up(off + data.size());
  // .bss takes no bytes in the file, so .text starts at the same offset.
  if (section == ".bss" || section == ".text") return off;
  throw std::invalid_argument("no section " + section);
}

std::vector<u8> ElfBuilder::build() const {
  Out o{ppc, !ppc, {}};
  o.b.resize(ppc ? 52 : 64, 0);
  // Section 0 is the null entry ELF requires, so real sections count from 1.
  std::vector<Sec> secs{{"", 0, 0, 0, 0, 0, 0, 0, 0}};
  std::map<std::string, u32> index;
  auto add_alloc = [&](const char* name, const std::vector<u8>* bytes, u32 type, u64 flags, u64 size) {
    o.pad(align);
    Sec s{name, type, flags, o.b.size(), size, align, 0, 0, 0};
    if (bytes) o.b.insert(o.b.end(), bytes->begin(), bytes->end());
    index[name] = static_cast<u32>(secs.size());
    secs.push_back(s);
  };
  // Type 1 has bytes in the file and type 8 has none. Flags 2, 3 and 6 mean allocated, allocated
  // and writable, and allocated and executable.
  add_alloc(".rodata", &rodata, 1, 2, rodata.size());
  add_alloc(".data", &data, 1, 3, data.size());
  add_alloc(".bss", nullptr, 8, 3, bss_size);
  add_alloc(".text", &text, 1, 6, text.size());

  // Relocation sections, one per patched section that has any.
  const u32 relsz = ppc ? 12 : 24, symsz = ppc ? 16 : 24;
  for (const char* target : kAllocOrder) {
    std::vector<const ElfBuildReloc*> rs;
    for (auto& r : relocs)
      if (r.section == target) rs.push_back(&r);
    if (rs.empty()) continue;
    o.pad(4);
    Sec s{std::string(".rela") + target, 4, 0, o.b.size(), rs.size() * relsz, 4, relsz, 0, index[target]};
    for (auto* r : rs) {
      o.word(r->offset);
      // The 32-bit form packs the symbol number above an 8-bit type, so symbol 3 with type 10
      // gives 0x30A; the 64-bit form gives each half 32 bits.
      if (ppc) { o.u32v(r->sym << 8 | (r->type & 0xff)); o.u32v(static_cast<u32>(r->addend)); }
      else { o.u64v(static_cast<u64>(r->sym) << 32 | r->type); o.u64v(static_cast<u64>(r->addend)); }
    }
    secs.push_back(s);
  }

  // Symbols: the null symbol, then the list; names in .strtab.
  std::vector<u8> strtab{0};
  o.pad(4);
  u32 symtab_index = static_cast<u32>(secs.size());
  // The link names the next section, so .strtab must be pushed right after .symtab. The final 1 is
  // the first global symbol, as only the null symbol comes before it.
  Sec st{".symtab", 2, 0, o.b.size(), (syms.size() + 1) * symsz, 4, symsz, symtab_index + 1, 1};
  o.b.resize(o.b.size() + symsz, 0);
  for (const ElfBuildSym& s : syms) {
    u32 name = 0;
    if (!s.name.empty()) {
      name = static_cast<u32>(strtab.size());
      strtab.insert(strtab.end(), s.name.begin(), s.name.end());
      strtab.push_back(0);
    }
    // No section means an undefined symbol and 0xFFF1 an absolute one; an unknown section name
    // makes at() throw.
    u16 shndx = s.section.empty() ? 0 : s.section == "*ABS*" ? 0xFFF1 : static_cast<u16>(index.at(s.section));
    o.u32v(name);
    // The two ELF classes order the symbol fields differently. 0x10 marks a global symbol without
    // a type.
    if (ppc) { o.u32v(static_cast<u32>(s.value)); o.u32v(0); o.u8v(0x10); o.u8v(0); o.u16v(shndx); }
    else { o.u8v(0x10); o.u8v(0); o.u16v(shndx); o.u64v(s.value); o.u64v(0); }
  }
  secs.push_back(st);
  Sec str{".strtab", 3, 0, o.b.size(), strtab.size(), 1, 0, 0, 0};
  o.b.insert(o.b.end(), strtab.begin(), strtab.end());
  secs.push_back(str);

  std::vector<u8> shstr{0};
  std::vector<u32> names;
  for (auto& s : secs) {
    if (s.name.empty()) { names.push_back(0); continue; }
    names.push_back(static_cast<u32>(shstr.size()));
    shstr.insert(shstr.end(), s.name.begin(), s.name.end());
    shstr.push_back(0);
  }
  // The table holds its own name too, so this is added before its size is taken. names runs
  // parallel to secs: .rodata is at 1 and .data at 9.
  names.push_back(static_cast<u32>(shstr.size()));
  for (char c : std::string(".shstrtab")) shstr.push_back(static_cast<u8>(c));
  shstr.push_back(0);
  Sec sh{".shstrtab", 3, 0, o.b.size(), shstr.size(), 1, 0, 0, 0};
  o.b.insert(o.b.end(), shstr.begin(), shstr.end());
  secs.push_back(sh);

  o.pad(8);
  u64 shoff = o.b.size();
  for (size_t i = 0; i < secs.size(); ++i) {
    const Sec& s = secs[i];
    o.u32v(names[i]);
    o.u32v(s.type);
    o.word(s.flags);
    o.word(0);
    o.word(s.offset);
    o.word(s.size);
    o.u32v(s.link);
    o.u32v(s.info);
    o.word(s.align);
    o.word(s.entsize);
  }

  // ELF header.
  Out h{ppc, !ppc, {}};
  const u8 ident[16] = {0x7f, 'E', 'L', 'F', static_cast<u8>(ppc ? 1 : 2), static_cast<u8>(ppc ? 2 : 1), 1};
  h.b.assign(ident, ident + 16);
  h.u16v(1);
  h.u16v(ppc ? 20 : 62);
  h.u32v(1);
  h.word(0);
  h.word(0);
  h.word(shoff);
  h.u32v(ppc ? 0x80000000u : 0);
  h.u16v(ppc ? 52 : 64);
  h.u16v(0);
  h.u16v(0);
  h.u16v(ppc ? 40 : 64);
  h.u16v(static_cast<u16>(secs.size()));
  // The section name table is found by this index, so .shstrtab has to stay the last section.
  h.u16v(static_cast<u16>(secs.size() - 1));
  std::copy(h.b.begin(), h.b.end(), o.b.begin());
  return o.b;
}
