// Build step: turns the text source of the built-in message table into the
// C++ source that holds it (system_msg_data).
//   mkmsgtbl <source.txt> <out.cpp>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include "tools/lib/msg_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkmsgtbl <source.txt> <out.cpp>\n");
    return 2;
  }
  try {
    std::vector<u8> image = msg_table_build(msg_parse_file(argv[1]));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << msg_table_cpp(image, "data/msg/system.txt");
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkmsgtbl: %s\n", e.what());
    return 1;
  }
  return 0;
}
