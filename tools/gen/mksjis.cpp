// mksjis OUT.cpp: writes the program's Shift-JIS tables (code_Ascii, code_SJis)
// from the C library's CP932 converter. Positions it maps nothing to hold
// U+0020; lead bytes without a row hold 0xFFFF in code_Ascii.
#include <cstdio>
#include <exception>
#include <fstream>
#include "tools/lib/cp932.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mksjis OUT.cpp\n");
    return 2;
  }
  try {
    const std::vector<u8> leads = cp932::row_leads();
    u16 row_of[256];
    for (u16& r : row_of) r = 0xFFFF;
    for (size_t i = 0; i < leads.size(); ++i) row_of[leads[i]] = u16(i);
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// Written by mksjis from the C library's CP932 converter; do not edit.\n"
        << "#include \"engine/sjistoucs2.h\"\n\n"
        << "const u16 code_Ascii[256] = {";
    for (u32 i = 0; i < 256; ++i) {
      char b[16];
      std::snprintf(b, sizeof b, "%s0x%04X,", i % 12 ? " " : "\n  ", row_of[i]);
      out << b;
    }
    out << "\n};\n\nconst u16 code_SJis[kSjisRows][192] = {\n";
    for (u8 lead : leads) {
      char b[32];
      std::snprintf(b, sizeof b, "  // lead 0x%02X", lead);
      out << b << "\n  {";
      for (u32 t = 0x40; t <= 0xFF; ++t) {
        u16 c = cp932::decode(lead, u8(t));
        std::snprintf(b, sizeof b, "%s0x%04X,", (t - 0x40) % 12 ? " " : "\n    ", c ? c : 0x20);
        out << b;
      }
      out << "\n  },\n";
    }
    out << "};\n";
    if (!out) throw std::runtime_error("cannot write the table");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mksjis: %s\n", e.what());
    return 1;
  }
  return 0;
}
