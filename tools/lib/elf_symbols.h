// Reads the symbol table of an x86-64 ELF file (gamehost, a module object).
#pragma once
#include <span>
#include <string>
#include <vector>
#include "base/types.h"

struct ElfSymbol {
  std::string name;
  u64 value;
  u8 type;     // STT_*
  u8 bind;     // STB_*
  u16 shndx;
};
struct ElfSection {
  std::string name;
  u32 type;
  u64 flags, size, align;
};

struct ElfFileInfo {
  std::vector<ElfSection> sections;
  std::vector<ElfSymbol> symbols;  // from .symtab
};

// Throws std::runtime_error on anything that is not a well-formed ELF64 LE file.
ElfFileInfo elf_read_file(std::span<const u8> bytes);
