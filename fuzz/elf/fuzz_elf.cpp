// Fuzzes the module linker on images of both machines: any input is linked
// in a block of its own size plus room for .bss; ASan catches any access
// outside it. The export list is a small fixed one.
#include <cstdint>
#include <cstring>
#include <vector>
#include "engine/vq_elf.h"
#include "sdk/os_arena.h"
#include "tools/lib/exp_writer.h"

void gh_trace(const char*, ...) {}  // the linker notes link errors in the trace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The list lives in game memory, as it does in gamehost: its table
  // address is kept in a 32-bit field.
  static bool ready = [] {
    OSInitMemory();
    auto l = exp_build({{"engine_fn", 0x401000}, {"engine_data", 0x402000}});
    void* at = OSGetMEM1ArenaLo();
    std::memcpy(at, l.data(), l.size());
    return elf_set_exp_symbol(at, static_cast<u32>(l.size()));
  }();
  (void)ready;
  if (size > (1u << 20)) return 0;
  std::vector<u8> image(data, data + size);
  image.resize(size + 4096);
  u32 need = 0;
  if (elf_get_size(image.data(), static_cast<u32>(size), nullptr, &need) && need > image.size()) return 0;
  ElfLinkReport r{};
  elf_link(image.data(), static_cast<u32>(size), static_cast<u32>(image.size()), &r);
  return 0;
}
