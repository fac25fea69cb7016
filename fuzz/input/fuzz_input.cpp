// Fuzzes the scripted-input reader: any text is read or refused with a
// message naming its line; what is read holds only values in range.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "host/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HostInputScript s;
  std::string err;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!host_parse_input(text, s, err)) {
    if (err.rfind("input line ", 0) != 0) std::abort();
    return 0;
  }
  for (const HostInputLine& l : s.lines) {
    if (l.first < 1 || l.last < l.first || l.last > 0xFFFFFFFFL) std::abort();
    if (l.device < 0 || l.device >= HOST_DEV_COUNT) std::abort();
    if (l.state.buttons > 0xFFFF || l.state.classic > 0xFFFF) std::abort();
    (void)s.at(l.first, l.device);
  }
  return 0;
}
