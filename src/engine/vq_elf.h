// Linking plug-in modules in place: relocatable ELF images (32-bit
// big-endian PowerPC, or 64-bit little-endian x86-64 as our own modules are
// built) bound to the main program through the export list "dll/system.exp".
#pragma once
#include "base/types.h"

// The export list, prepared in place by elf_set_exp_symbol: host order, each
// table descriptor's offset replaced by the table's address.
struct ExpEntry {
  s32 hash;   // calc_crc_code of the exported name
  u32 addr;   // its address in the main program
};
struct ExpTableDesc {
  u32 count;
  ptr32<ExpEntry> table;
};
struct ExpHeader {
  u32 ntable;
  u32 unused;
  ExpTableDesc desc[1];  // ntable of them
};

extern ExpHeader* g_exp;

// Prepares the list read from "dll/system.exp" (`size` bytes) and installs it.
// Returns false (and converts and installs nothing) when a descriptor or
// table lies outside the list, or a table overlaps the header, the
// descriptors or another table.
bool elf_set_exp_symbol(void* list, u32 size);
// Address exported under `hash`, or 0.
u32 elf_find_export(s32 hash);

// What a link found wrong.
struct ElfLinkReport {
  s32 errors;                 // unresolved names and unknown relocation types
  s32 missing_count;          // names kept below (at most 4)
  char missing[4][64];
  const char* malformed;      // non-null when the image was refused as malformed
  s64 symbol;                 // the symbol `malformed` is about ("symbol N ..."), else -1
};

// Sizes of an image: `need` = bytes the linked module keeps (its allocated
// sections, aligned, plus 256); `extent` = the end of everything else.
// Returns false when the image is malformed (then nothing is written).
bool elf_get_size(const void* image, u32 size, u32* extent, u32* need);

// Links the image in place. `size` is the image's own size (the file's, not
// its block's); `capacity` is the size of the block that holds it (at least
// `size`; .bss is placed behind .text inside it).
// Returns the address of .text (the entry function), or null when the image
// is malformed, before anything is patched: sections, section headers and
// ELF header that overlap, relocations of anything but allocated code and
// data, symbols or relocations out of range, a defined symbol whose section
// index names no section (neither absolute nor one of the image's),
// allocated sections (.bss in its new place) ending past `need`. Link errors
// are counted in `report` and the image is linked as far as it can be.
void* elf_link(void* image, u32 size, u32 capacity, ElfLinkReport* report = nullptr);
