#include "engine/vq_elf.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "engine/endian.h"
#include "engine/vq_fs.h"
#include "base/trace.h"

ExpHeader* g_exp;

namespace {
constexpr u16 kEmPpc = 20;
constexpr u16 kEmX86_64 = 62;
constexpr u32 kShtProgbits = 1, kShtSymtab = 2, kShtRela = 4, kShtNobits = 8;
constexpr u64 kShfAlloc = 2;
constexpr u16 kShnAbs = 0xFFF1;
constexpr u16 kShnUndef = 0;

// A bounds-checked view of one relocatable image in either of the two forms.
struct Elf {
  u8* base;
  u32 size;
  bool is64, big;
  u16 machine;
  u64 shoff;
  u32 shnum, shstrndx;

  u16 r16(const u8* p) const { return big ? load_be16(p) : load_le16(p); }
  u32 r32(const u8* p) const { return big ? load_be32(p) : load_le32(p); }
  u64 r64(const u8* p) const {
    u64 a = r32(p), b = r32(p + 4);
    return big ? (a << 32 | b) : (b << 32 | a);
  }
  void w32(u8* p, u32 v) const { big ? store_be32(p, v) : store_le32(p, v); }
  void w64(u8* p, u64 v) const {
    if (big) { store_be32(p, static_cast<u32>(v >> 32)); store_be32(p + 4, static_cast<u32>(v)); }
    else { store_le32(p, static_cast<u32>(v)); store_le32(p + 4, static_cast<u32>(v >> 32)); }
  }
  u64 rword(const u8* p) const { return is64 ? r64(p) : r32(p); }
  void wword(u8* p, u64 v) const { is64 ? w64(p, v) : w32(p, static_cast<u32>(v)); }

  u8* sh(u32 i) const { return base + shoff + static_cast<u64>(i) * (is64 ? 64 : 40); }
  u32 sh_name(u32 i) const { return r32(sh(i)); }
  u32 sh_type(u32 i) const { return r32(sh(i) + 4); }
  u64 sh_flags(u32 i) const { return rword(sh(i) + 8); }
  u8* sh_addr_p(u32 i) const { return sh(i) + (is64 ? 16 : 12); }
  u64 sh_addr(u32 i) const { return rword(sh_addr_p(i)); }
  u8* sh_offset_p(u32 i) const { return sh(i) + (is64 ? 24 : 16); }
  u64 sh_offset(u32 i) const { return rword(sh_offset_p(i)); }
  u64 sh_size(u32 i) const { return rword(sh(i) + (is64 ? 32 : 20)); }
  u32 sh_link(u32 i) const { return r32(sh(i) + (is64 ? 40 : 24)); }
  u32 sh_info(u32 i) const { return r32(sh(i) + (is64 ? 44 : 28)); }
  u64 sh_align(u32 i) const { u64 a = rword(sh(i) + (is64 ? 48 : 32)); return a ? a : 1; }
  u64 sh_entsize(u32 i) const { return rword(sh(i) + (is64 ? 56 : 36)); }

  bool in_image(u64 off, u64 len) const { return off <= size && len <= size - off; }
  const char* name_of(u32 i) const { return section_string(shstrndx, sh_name(i)); }
  // A zero-terminated string at `off` of string section `s`, or null.
  const char* section_string(u32 s, u32 off) const {
    if (s >= shnum || sh_type(s) == kShtNobits || off >= sh_size(s)) return nullptr;
    const char* p = reinterpret_cast<const char*>(base + sh_offset(s) + off);
    if (!std::memchr(p, 0, sh_size(s) - off)) return nullptr;
    return p;
  }
};

u64 align_up(u64 v, u64 a) { return (a & (a - 1)) ? v : (v + a - 1) & ~(a - 1); }

// The link patches sections, symbols and section headers in place and reads
// them again afterwards, so no byte of the file may belong to two of them:
// the ELF header, the section header table and every section with bytes are
// disjoint (as a well-formed file has them anyway).
const char* overlap(const Elf& e) {
  struct Range { u64 begin, end; };
  std::vector<Range> r;
  r.reserve(e.shnum + 2);
  r.push_back({0, e.is64 ? 64u : 52u});
  r.push_back({e.shoff, e.shoff + static_cast<u64>(e.shnum) * (e.is64 ? 64 : 40)});
  for (u32 i = 0; i < e.shnum; ++i)
    if (e.sh_type(i) != kShtNobits && e.sh_size(i) != 0) r.push_back({e.sh_offset(i), e.sh_offset(i) + e.sh_size(i)});
  std::sort(r.begin(), r.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
  u64 end = 0;
  for (const Range& x : r) {
    if (x.begin < end) return "sections overlap";
    end = std::max(end, x.end);
  }
  return nullptr;
}

const char* open(Elf& e, const void* image, u32 size) {
  e.base = static_cast<u8*>(const_cast<void*>(image));
  e.size = size;
  const u8* h = e.base;
  if (size < 52 || std::memcmp(h, "\x7f" "ELF", 4) != 0) return "not an ELF image";
  e.is64 = h[4] == 2;
  e.big = h[5] == 2;
  if ((h[4] != 1 && h[4] != 2) || (h[5] != 1 && h[5] != 2)) return "bad ELF class or byte order";
  if (e.is64 && size < 64) return "truncated ELF header";
  if (e.r16(h + 16) != 1) return "not a relocatable image";
  e.machine = e.r16(h + 18);
  if (!(e.machine == kEmPpc && !e.is64 && e.big) && !(e.machine == kEmX86_64 && e.is64 && !e.big))
    return "unsupported machine";
  e.shoff = e.is64 ? e.r64(h + 40) : e.r32(h + 32);
  u32 shentsize = e.r16(h + (e.is64 ? 58 : 46));
  e.shnum = e.r16(h + (e.is64 ? 60 : 48));
  e.shstrndx = e.r16(h + (e.is64 ? 62 : 50));
  if (shentsize != (e.is64 ? 64u : 40u)) return "bad section header size";
  if (e.shnum == 0 || !e.in_image(e.shoff, static_cast<u64>(e.shnum) * shentsize)) return "section headers outside the image";
  if (e.shstrndx >= e.shnum) return "bad section name table";
  // Every section, the null one included: a name or string table index may
  // point at any of them.
  for (u32 i = 0; i < e.shnum; ++i) {
    if (e.sh_type(i) != kShtNobits && !e.in_image(e.sh_offset(i), e.sh_size(i))) return "section outside the image";
    if (e.sh_offset(i) > size) return "section outside the image";
  }
  for (u32 i = 1; i < e.shnum; ++i)
    if (!e.name_of(i)) return "bad section name";
  return overlap(e);
}

u32 find_section(const Elf& e, const char* name) {
  for (u32 i = 1; i < e.shnum; ++i)
    if (std::strcmp(e.name_of(i), name) == 0) return i;
  return 0;
}

void note_missing(ElfLinkReport* r, const char* name) {
  ++r->errors;
  if (r->missing_count < 4) {
    std::snprintf(r->missing[r->missing_count], sizeof r->missing[0], "%s", name);
    ++r->missing_count;
  }
}

// Relocation of the 32-bit PowerPC set. Patched sections hold big-endian words.
struct PpcPending {
  u8* places[16];
  int count;
};

bool reloc_ppc(u32 type, u8* p, u64 s_plus_a, u64 place, u64 room, PpcPending& pend) {
  u32 sa = static_cast<u32>(s_plus_a), pp = static_cast<u32>(place);
  switch (type) {
    case 1:
    case 24:
      if (room < 4) return false;
      store_be32(p, load_be32(p) + sa);
      return true;
    case 6:
      if (room < 2 || pend.count == 16) return false;
      pend.places[pend.count++] = p;
      return true;
    case 4: {
      if (room < 2) return false;
      u16 half = load_be16(p);
      if (pend.count == 0) {
        store_be16(p, static_cast<u16>(half + sa));
        return true;
      }
      u32 f = half + sa, full = 0;
      for (int i = pend.count - 1; i >= 0; --i) {
        full = f + (static_cast<u32>(load_be16(pend.places[i])) << 16);
        if (half & 0x8000) full -= 0x10000;
        store_be16(pend.places[i], static_cast<u16>((full >> 16) + ((full & 0x8000) ? 1 : 0)));
      }
      store_be16(p, static_cast<u16>(full));
      pend.count = 0;
      return true;
    }
    case 10:
      if (room < 4) return false;
      store_be32(p, load_be32(p) | (((sa & 0x7fffffffu) - (pp & 0x7fffffffu)) & 0x03FFFFFCu));
      return true;
    default:
      return false;
  }
}

// Relocation of the x86-64 set our modules use: fields are replaced, and a
// value that does not fit its field is an error rather than silently cut.
bool reloc_x86(u32 type, u8* p, u64 s_plus_a, u64 place, u64 room) {
  switch (type) {
    case 1:  // R_X86_64_64
      if (room < 8) return false;
      store_le32(p, static_cast<u32>(s_plus_a));
      store_le32(p + 4, static_cast<u32>(s_plus_a >> 32));
      return true;
    case 2:  // R_X86_64_PC32
    case 4: {  // R_X86_64_PLT32: every target is in reach, so it is a direct call
      s64 d = static_cast<s64>(s_plus_a - place);
      if (room < 4 || d != static_cast<s32>(d)) return false;
      store_le32(p, static_cast<u32>(d));
      return true;
    }
    case 10:  // R_X86_64_32
      if (room < 4 || (s_plus_a >> 32)) return false;
      store_le32(p, static_cast<u32>(s_plus_a));
      return true;
    case 11: {  // R_X86_64_32S
      s64 v = static_cast<s64>(s_plus_a);
      if (room < 4 || v != static_cast<s32>(v)) return false;
      store_le32(p, static_cast<u32>(v));
      return true;
    }
    default:
      return false;
  }
}
}  // namespace

bool elf_set_exp_symbol(void* list, u32 size) {
  auto* b = static_cast<u8*>(list);
  if (size < 8) return false;
  u32 ntable = load_be32(b);
  if (ntable == 0 || ntable > (size - 8) / 8) return false;
  // Tables are converted in place: each must lie inside the list, clear of
  // the header and descriptors and of every other table, all checked before
  // anything is converted.
  struct Table { u64 begin, end; };
  std::vector<Table> tables;
  tables.reserve(ntable);
  const u64 first = 8 + u64{ntable} * 8;
  for (u32 t = 0; t < ntable; ++t) {
    u64 count = load_be32(b + 8 + t * 8), off = load_be32(b + 12 + t * 8);
    if (off > size || count > (size - off) / 8 || (off & 3)) return false;
    if (count == 0) continue;
    if (off < first) return false;
    tables.push_back({off, off + count * 8});
  }
  std::sort(tables.begin(), tables.end(), [](const Table& x, const Table& y) { return x.begin < y.begin; });
  for (size_t i = 1; i < tables.size(); ++i)
    if (tables[i].begin < tables[i - 1].end) return false;
  auto* h = static_cast<ExpHeader*>(list);
  h->ntable = ntable;
  h->unused = load_be32(b + 4);
  for (u32 t = 0; t < ntable; ++t) {
    u32 count = load_be32(b + 8 + t * 8), off = load_be32(b + 12 + t * 8);
    auto* table = reinterpret_cast<ExpEntry*>(b + off);
    be_to_host_32(table, count * 2);
    h->desc[t].count = count;
    h->desc[t].table = table;
  }
  g_exp = h;
  return true;
}

u32 elf_find_export(s32 hash) {
  if (!g_exp || g_exp->desc[0].count == 0) return 0;
  const ExpEntry* t = g_exp->desc[0].table;
  s32 lo = 0, hi = static_cast<s32>(g_exp->desc[0].count) - 1;
  while (lo < hi) {  // lower bound under signed comparison
    s32 mid = (lo + hi) / 2;
    if (t[mid].hash < hash) lo = mid + 1;
    else hi = mid;
  }
  return t[lo].hash == hash ? t[lo].addr : 0;
}

namespace {
// need: the allocated sections, each aligned, plus 256 (what the loader keeps
// of a linked module); extent: the end of the other sections.
void sizes(const Elf& e, u64* extent, u64* need) {
  // Saturated far above any image size: huge alignments must not wrap.
  constexpr u64 kHuge = u64{1} << 40;
  u64 n = 0, x = 0;
  for (u32 i = 1; i < e.shnum; ++i) {
    u64 aligned = std::min(align_up(e.sh_size(i), e.sh_align(i)), kHuge);
    if (e.sh_flags(i) & kShfAlloc) n = std::min(n + aligned, kHuge);
    else x = std::max<u64>(x, e.sh_offset(i) + aligned);
  }
  *extent = x;
  *need = n + 256;
}
}  // namespace

bool elf_get_size(const void* image, u32 size, u32* extent, u32* need) {
  Elf e;
  if (open(e, image, size)) return false;
  u64 n = 0, x = 0;
  sizes(e, &x, &n);
  if (n > 0xffffffffu || x > 0xffffffffu) return false;
  if (extent) *extent = static_cast<u32>(x);
  if (need) *need = static_cast<u32>(n);
  return true;
}

namespace {
struct Rel {
  u64 off, sym;
  s64 addend;
  u32 type;
};
Rel read_rel(const Elf& e, const u8* rel) {
  u64 info = e.rword(rel + (e.is64 ? 8 : 4));
  return {e.rword(rel), e.is64 ? info >> 32 : info >> 8,
          e.is64 ? static_cast<s64>(e.r64(rel + 16)) : static_cast<s32>(e.r32(rel + 8)),
          static_cast<u32>(e.is64 ? info & 0xffffffffu : info & 0xff)};
}
u32 sym_size(const Elf& e) { return e.is64 ? 24 : 16; }
u32 rel_size(const Elf& e) { return e.is64 ? 24 : 12; }
u16 sym_shndx(const Elf& e, const u8* s) { return e.r16(s + (e.is64 ? 6 : 14)); }
u8* sym_value_p(u8* s, const Elf& e) { return s + (e.is64 ? 8 : 4); }

// Everything the link follows in the symbol and relocation tables, checked
// before a byte is patched: a refused image is left as it was read. A
// defined symbol lies in one of the image's sections or is absolute: one
// with any other section index would keep its raw value, and relocations
// would write that small number into the module as an address.
const char* check_tables(const Elf& e, u32 symtab, ElfLinkReport* r) {
  u64 nsym = 0;
  if (symtab) {
    if (e.sh_entsize(symtab) != sym_size(e)) return "bad symbol size";
    nsym = e.sh_size(symtab) / sym_size(e);
    const u8* s0 = e.base + e.sh_offset(symtab);
    for (u64 k = 0; k < nsym; ++k) {
      const u8* s = s0 + k * sym_size(e);
      u32 name = e.r32(s);
      const u16 shndx = sym_shndx(e, s);
      if (shndx == kShnUndef && name && !e.section_string(e.sh_link(symtab), name)) return "bad symbol name";
      if (shndx != kShnUndef && shndx != kShnAbs && shndx >= e.shnum) {
        r->symbol = static_cast<s64>(k);
        return "in no section";
      }
    }
  }
  for (u32 i = 1; i < e.shnum; ++i) {
    if (e.sh_type(i) != kShtRela) continue;
    // Only the module's own code and data are patched, never a table the
    // link reads.
    u32 target = e.sh_info(i);
    if (target == 0 || target >= e.shnum || e.sh_type(target) != kShtProgbits || !(e.sh_flags(target) & kShfAlloc))
      return "relocations for a bad section";
    if (e.sh_entsize(i) != rel_size(e)) return "bad relocation size";
    const u8* r0 = e.base + e.sh_offset(i);
    for (u64 k = 0; k < e.sh_size(i) / rel_size(e); ++k) {
      Rel rel = read_rel(e, r0 + k * rel_size(e));
      if (rel.sym >= nsym) return "relocation symbol out of range";
      if (rel.off > e.sh_size(target)) return "relocation outside its section";
    }
  }
  return nullptr;
}
}  // namespace

void* elf_link(void* image, u32 size, u32 capacity, ElfLinkReport* report) {
  ElfLinkReport local{};
  ElfLinkReport* r = report ? report : &local;
  *r = ElfLinkReport{};
  r->symbol = -1;
  Elf e;
  if ((r->malformed = open(e, image, size))) return nullptr;
  if (capacity < size) capacity = size;

  u32 text = find_section(e, ".text"), bss = find_section(e, ".bss");
  if (!text || e.sh_type(text) == kShtNobits) return (r->malformed = "no .text section"), nullptr;
  if (bss && e.sh_type(bss) != kShtNobits) return (r->malformed = ".bss has bytes"), nullptr;
  // .bss moves behind .text; until it is cleared that area still holds the
  // file's following bytes (relocation data), which the link reads.
  u64 bss_off = 0, bss_size = 0;
  if (bss) {
    bss_off = align_up(e.sh_offset(text) + e.sh_size(text), e.sh_align(bss));
    bss_size = e.sh_size(bss);
    if (bss_off > capacity || bss_size > capacity - bss_off) return (r->malformed = ".bss does not fit the block"), nullptr;
  }
  // The loader shrinks the linked module to `need` bytes: every allocated
  // section, .bss in its new place, must end inside them.
  u64 extent = 0, need = 0;
  sizes(e, &extent, &need);
  for (u32 i = 1; i < e.shnum; ++i) {
    if (!(e.sh_flags(i) & kShfAlloc)) continue;
    u64 end = i == bss ? bss_off + bss_size : e.sh_offset(i) + e.sh_size(i);
    if (end > need) return (r->malformed = "allocated sections end past the kept size"), nullptr;
  }
  u32 symtab = 0;
  for (u32 i = 1; i < e.shnum && !symtab; ++i)
    if (e.sh_type(i) == kShtSymtab) symtab = i;
  if ((r->malformed = check_tables(e, symtab, r))) return nullptr;

  for (u32 i = 0; i < e.shnum; ++i) e.wword(e.sh_addr_p(i), reinterpret_cast<std::uintptr_t>(e.base + e.sh_offset(i)));
  if (bss) {
    e.wword(e.sh_offset_p(bss), bss_off);
    e.wword(e.sh_addr_p(bss), reinterpret_cast<std::uintptr_t>(e.base + bss_off));
  }
  const u64 text_addr = e.sh_addr(text);

  const u64 nsym = symtab ? e.sh_size(symtab) / sym_size(e) : 0;
  u8* s0 = symtab ? e.base + e.sh_offset(symtab) : nullptr;
  for (u64 k = 0; k < nsym; ++k) {
    u8* s = s0 + k * sym_size(e);
    u32 name = e.r32(s);
    u16 shndx = sym_shndx(e, s);
    u8* valp = sym_value_p(s, e);
    u64 value = e.rword(valp);
    if (shndx == kShnAbs) {
      value += text_addr;
    } else if (shndx == kShnUndef) {
      const char* nm = name ? e.section_string(e.sh_link(symtab), name) : nullptr;
      if (!nm || !*nm) continue;
      value = elf_find_export(static_cast<s32>(calc_crc_code(nm)));
      if (!value) note_missing(r, nm);
    } else {
      value += e.sh_addr(shndx);  // in range: checked above
    }
    e.wword(valp, value);
  }

  PpcPending pend{};
  for (u32 i = 1; i < e.shnum; ++i) {
    if (e.sh_type(i) != kShtRela) continue;
    const u32 target = e.sh_info(i);
    const u8* r0 = e.base + e.sh_offset(i);
    for (u64 k = 0; k < e.sh_size(i) / rel_size(e); ++k) {
      Rel rel = read_rel(e, r0 + k * rel_size(e));
      u64 s = e.rword(sym_value_p(s0 + rel.sym * sym_size(e), e));
      u64 place = e.sh_addr(target) + rel.off;
      u8* p = e.base + e.sh_offset(target) + rel.off;
      u64 room = e.sh_size(target) - rel.off;
      bool ok = e.machine == kEmPpc ? reloc_ppc(rel.type, p, s + rel.addend, place, room, pend)
                                    : reloc_x86(rel.type, p, s + rel.addend, place, room);
      if (!ok) {
        char what[48];
        std::snprintf(what, sizeof what, "relocation type %u", rel.type);
        note_missing(r, what);
      }
    }
  }
  if (r->errors) gh_trace("dll link_err %d", r->errors);
  if (bss) std::memset(e.base + bss_off, 0, bss_size);
  // Instruction and data caches are coherent on this processor: nothing to flush.
  return reinterpret_cast<void*>(text_addr);
}
