#include "engine/vq_elf.h"
#include <algorithm>
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_fs.h"
#include "host/trace.h"

ExpHeader* g_exp;

namespace {
constexpr u16 kEmPpc = 20;
constexpr u16 kEmX86_64 = 62;
constexpr u32 kShtSymtab = 2, kShtRela = 4, kShtNobits = 8;
constexpr u64 kShfAlloc = 2;
constexpr u16 kShnAbs = 0xFFF1;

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
  return nullptr;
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
  for (u32 t = 0; t < ntable; ++t) {
    u32 count = load_be32(b + 8 + t * 8), off = load_be32(b + 12 + t * 8);
    if (off > size || count > (size - off) / 8 || (off & 3)) return false;
  }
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

bool elf_get_size(const void* image, u32 size, u32* extent, u32* need) {
  Elf e;
  if (open(e, image, size)) return false;
  u64 n = 0, x = 0;
  for (u32 i = 1; i < e.shnum; ++i) {
    u64 aligned = align_up(e.sh_size(i), e.sh_align(i));
    if (e.sh_flags(i) & kShfAlloc) n += aligned;
    else x = std::max<u64>(x, e.sh_offset(i) + aligned);
  }
  n += 256;
  if (n > 0xffffffffu || x > 0xffffffffu) return false;
  if (extent) *extent = static_cast<u32>(x);
  if (need) *need = static_cast<u32>(n);
  return true;
}

void* elf_link(void* image, u32 size, u32 capacity, ElfLinkReport* report) {
  ElfLinkReport local{};
  ElfLinkReport* r = report ? report : &local;
  *r = ElfLinkReport{};
  Elf e;
  if ((r->malformed = open(e, image, size))) return nullptr;
  if (capacity < size) capacity = size;

  u32 text = find_section(e, ".text"), bss = find_section(e, ".bss");
  if (!text || e.sh_type(text) == kShtNobits) return (r->malformed = "no .text section"), nullptr;
  for (u32 i = 0; i < e.shnum; ++i) e.wword(e.sh_addr_p(i), reinterpret_cast<std::uintptr_t>(e.base + e.sh_offset(i)));
  // .bss moves behind .text; until it is cleared that area still holds the
  // file's following bytes (relocation data), which the link reads.
  u64 bss_off = 0, bss_size = 0;
  if (bss) {
    bss_off = align_up(e.sh_offset(text) + e.sh_size(text), e.sh_align(bss));
    bss_size = e.sh_size(bss);
    if (bss_off > capacity || bss_size > capacity - bss_off) return (r->malformed = ".bss does not fit the block"), nullptr;
    e.wword(e.sh_offset_p(bss), bss_off);
    e.wword(e.sh_addr_p(bss), reinterpret_cast<std::uintptr_t>(e.base + bss_off));
  }
  const u64 text_addr = e.sh_addr(text);
  auto sec_size = [&](u32 i) { return i == bss ? bss_size : e.sh_size(i); };

  u32 symtab = 0;
  for (u32 i = 1; i < e.shnum && !symtab; ++i)
    if (e.sh_type(i) == kShtSymtab) symtab = i;
  const u32 symsz = e.is64 ? 24 : 16;
  u64 nsym = 0;
  if (symtab) {
    if (e.sh_entsize(symtab) != symsz) return (r->malformed = "bad symbol size"), nullptr;
    nsym = e.sh_size(symtab) / symsz;
    u8* s0 = e.base + e.sh_offset(symtab);
    for (u64 k = 0; k < nsym; ++k) {
      u8* s = s0 + k * symsz;
      u32 name = e.r32(s);
      u16 shndx = e.r16(s + (e.is64 ? 6 : 14));
      u8* valp = s + (e.is64 ? 8 : 4);
      u64 value = e.rword(valp);
      if (shndx == kShnAbs) {
        value += text_addr;
      } else if (shndx == 0) {
        const char* nm = name ? e.section_string(e.sh_link(symtab), name) : nullptr;
        if (name && !nm) return (r->malformed = "bad symbol name"), nullptr;
        if (!nm || !*nm) continue;
        value = elf_find_export(static_cast<s32>(calc_crc_code(nm)));
        if (!value) note_missing(r, nm);
      } else if (shndx < e.shnum) {
        value += e.sh_addr(shndx);
      }
      e.wword(valp, value);
    }
  }

  PpcPending pend{};
  const u32 relsz = e.is64 ? 24 : 12;
  for (u32 i = 1; i < e.shnum; ++i) {
    if (e.sh_type(i) != kShtRela) continue;
    u32 target = e.sh_info(i);
    if (target == 0 || target >= e.shnum || e.sh_type(target) == kShtNobits)
      return (r->malformed = "relocations for a bad section"), nullptr;
    if (e.sh_entsize(i) != relsz) return (r->malformed = "bad relocation size"), nullptr;
    const u8* r0 = e.base + e.sh_offset(i);
    for (u64 k = 0; k < e.sh_size(i) / relsz; ++k) {
      const u8* rel = r0 + k * relsz;
      u64 off = e.rword(rel);
      u64 info = e.rword(rel + (e.is64 ? 8 : 4));
      s64 addend = e.is64 ? static_cast<s64>(e.r64(rel + 16)) : static_cast<s32>(e.r32(rel + 8));
      u64 sym = e.is64 ? info >> 32 : info >> 8;
      u32 type = static_cast<u32>(e.is64 ? info & 0xffffffffu : info & 0xff);
      if (sym >= nsym) return (r->malformed = "relocation symbol out of range"), nullptr;
      if (off > sec_size(target)) return (r->malformed = "relocation outside its section"), nullptr;
      u64 s = symtab ? e.rword(e.base + e.sh_offset(symtab) + sym * symsz + (e.is64 ? 8 : 4)) : 0;
      u64 place = e.sh_addr(target) + off;
      u8* p = e.base + e.sh_offset(target) + off;
      u64 room = sec_size(target) - off;
      bool ok = e.machine == kEmPpc ? reloc_ppc(type, p, s + addend, place, room, pend)
                                    : reloc_x86(type, p, s + addend, place, room);
      if (!ok) {
        char what[48];
        std::snprintf(what, sizeof what, "relocation type %u", type);
        note_missing(r, what);
      }
    }
  }
  if (r->errors) gh_trace("dll link_err %d", r->errors);
  if (bss) std::memset(e.base + bss_off, 0, bss_size);
  // Instruction and data caches are coherent on this processor: nothing to flush.
  return reinterpret_cast<void*>(text_addr);
}
