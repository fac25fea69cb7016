/*
 * Gathers the problems of a 64-bit ELF object as text, so one run reports them together; only an
 * object that cannot be parsed ends the check early. Section and symbol rules work on the parsed
 * ElfFileInfo, while relocations and file offsets are read from the raw bytes, with section i of
 * the parsed list matched to header i of the file. A separate routine compares symbol bindings
 * across two sets of objects.
 */
#include "tools/lib/module_check.h"
#include <algorithm>
#include <set>
#include <cxxabi.h>
#include <cstdlib>
#include "base/byte_order.h"
#include "engine/vq_elf.h"
#include "engine/vq_fs.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"

namespace {
// Gives the name back unchanged when it is not a mangled C++ name. The demangler allocates its
// result with malloc, hence the free, which also accepts null.
std::string demangled(const std::string& name) {
  int st = 0;
  char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &st);
  std::string out = st == 0 && d ? d : name;
  std::free(d);
  return out;
}
}  // namespace

std::vector<std::string> module_check(const std::vector<u8>& obj, const std::vector<u8>& exports) {
  std::vector<std::string> bad;
  ElfFileInfo info;
  try {
    info = elf_read_file(obj);
  } catch (const std::exception& e) {
    // The later steps index the raw header and section table, so an unreadable object can only
    // yield this one message.
    return {e.what()};
  }
  // A list of what is allowed: an unlisted name is reported, .init_array or .eh_frame for example.
  // The empty name is the null section at index 0.
  static const std::set<std::string> kPlaced = {"", ".rodata", ".data", ".bss", ".text", ".rela.rodata",
                                                ".rela.data", ".rela.text", ".symtab", ".strtab", ".shstrtab"};
  constexpr u64 kAlloc = 2;
  for (const ElfSection& s : info.sections) {
    if (!kPlaced.count(s.name)) bad.push_back("section " + s.name + " is not allowed in a module");
    if ((s.flags & kAlloc) && s.align > 32) bad.push_back("section " + s.name + " is aligned above 32");
  }
  bool entry_first = false;
  for (const ElfSymbol& s : info.symbols)
    if (s.name == "_DLL_ENTRY" && s.shndx < info.sections.size() && info.sections[s.shndx].name == ".text" && s.value == 0)
      entry_first = true;
  if (!entry_first) bad.push_back("_DLL_ENTRY is not the first function of .text");

  // Relocation types, read straight from the rela sections.
  const u64 shoff = load_le32(&obj[40]) | static_cast<u64>(load_le32(&obj[44])) << 32;
  for (size_t i = 0; i < info.sections.size(); ++i) {
    if (info.sections[i].type != 4) continue;
    const u8* h = &obj[shoff + i * 64];
    u64 off = load_le32(h + 24), n = info.sections[i].size / 24;
    // Stops before an entry that would run past the end of the object.
    for (u64 k = 0; k < n && off + k * 24 + 24 <= obj.size(); ++k) {
      u32 type = load_le32(&obj[off + k * 24 + 8]);
      if (type != 1 && type != 2 && type != 4 && type != 10 && type != 11)
        bad.push_back(info.sections[i].name + ": relocation type " + std::to_string(type) + " is not supported");
    }
  }

  std::vector<ExpRow> exported;
  try {
    exported = exp_read(exports);
  } catch (const std::exception& e) {
    bad.push_back(std::string("the export list is refused: ") + e.what());
  }
  constexpr u8 kWeak = 2;
  // Section index 0 marks an undefined symbol, that is an import. The symbol table's first entry
  // is also undefined but nameless, so it is skipped.
  for (const ElfSymbol& s : info.symbols) {
    if (s.shndx != 0 || s.name.empty()) continue;
    // An undefined weak name would link to address 0 and be called there.
    if (s.bind == kWeak)
      bad.push_back("refers to " + s.name + " weakly, and nothing defines it");
    else if (!exp_find(exported, s.name))
      bad.push_back("imports " + s.name + ", which the export list lacks");
  }

  // The linked module must fit what the loader keeps of it.
  u32 extent = 0, need = 0;
  if (!elf_get_size(obj.data(), static_cast<u32>(obj.size()), &extent, &need)) {
    bad.push_back("the loader refuses the image");
  } else {
    u64 end = 0;
    const ElfSection *text = nullptr, *bss = nullptr;
    for (size_t i = 0; i < info.sections.size(); ++i) {
      const u8* h = &obj[shoff + i * 64];
      u64 off = load_le32(h + 24) | static_cast<u64>(load_le32(h + 28)) << 32;
      if (info.sections[i].name == ".text") { text = &info.sections[i]; end = off + text->size; }
      if (info.sections[i].name == ".bss") bss = &info.sections[i];
    }
    // .bss takes no file bytes and is counted from the end of .text, rounded up to its alignment:
    // .text ending at 0x1234 with a .bss of 0x100 aligned to 32 gives 0x1240 + 0x100 = 0x1340. An
    // alignment of 0 counts as 1, which avoids dividing by zero.
    if (text && bss) end = (end + std::max<u64>(bss->align, 1) - 1) / std::max<u64>(bss->align, 1) * std::max<u64>(bss->align, 1) + bss->size;
    if (end > need) bad.push_back("allocated sections end past what the loader keeps");
  }
  return bad;
}

std::vector<std::string> module_own_names(const std::vector<std::vector<u8>>& own,
                                          const std::vector<std::vector<u8>>& library) {
  constexpr u8 kGlobal = 1, kWeak = 2;
  std::set<std::string> weak;
  for (const auto& o : library)
    for (const ElfSymbol& s : elf_read_file(o).symbols)
      if (s.shndx != 0 && s.bind == kWeak && !s.name.empty()) weak.insert(s.name);
  std::set<std::string> names;
  // Only strong definitions count here, so a weak copy of a library routine in a module object is
  // not listed. Matching uses the mangled names; the set then sorts the demangled ones and drops
  // repeats.
  for (const auto& o : own)
    for (const ElfSymbol& s : elf_read_file(o).symbols)
      if (s.shndx != 0 && s.bind == kGlobal && weak.count(s.name)) names.insert(demangled(s.name));
  return {names.begin(), names.end()};
}
