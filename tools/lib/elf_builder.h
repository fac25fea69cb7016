// Builds small relocatable ELF images for tests: 32-bit big-endian PowerPC or
// 64-bit little-endian x86-64, laid out as modules are: allocated sections
// first (.rodata, .data, .bss sharing .text's offset, .text), then
// relocations, .symtab, .strtab, .shstrtab and the section headers.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

struct ElfBuildSym {
  std::string name;
  std::string section;  // "" = undefined, "*ABS*" = absolute
  u64 value = 0;
};
struct ElfBuildReloc {
  std::string section;  // the section patched
  u64 offset;
  u32 sym;              // index into the symbol list, 1-based (0 = none)
  u32 type;
  s64 addend;
};

struct ElfBuilder {
  bool ppc = true;  // false: x86-64
  std::vector<u8> rodata, data, text;
  u32 bss_size = 0;
  u32 align = 4;    // of every allocated section
  std::vector<ElfBuildSym> syms;
  std::vector<ElfBuildReloc> relocs;

  std::vector<u8> build() const;
  // File offset of a section's data in the built image.
  u64 offset_of(const std::string& section) const;
};
