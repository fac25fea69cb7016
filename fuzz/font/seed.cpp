// Writes the seeds of fuzz_font into a folder: small fonts from the font
// writer, each behind a short string of UTF-16 units.
#include <cstdio>
#include <fstream>
#include <string>
#include "tools/lib/font_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const u8 units[] = {0x00, 'A', 0x30, 0x42, 0x00, '\n', 0x30, 0x00, 0x00, 'Z'};
  int k = 0;
  for (u32 px : {8u, 12u}) {
    FontDesc desc;
    desc.pixel_size = px;
    desc.chars = {u'A', u'B', u'あ', 0x3000};
    const std::vector<u8> font = font_build(desc);
    std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(k++), std::ios::binary);
    out.put(char(sizeof units));
    out.write(reinterpret_cast<const char*>(units), sizeof units);
    out.write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
  }
  return 0;
}
