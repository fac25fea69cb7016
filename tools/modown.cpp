// modown OUT OWN.o... -- LIB.o...: writes OUT, the shared library's names
// that the module's own objects define (one a line).
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include "tools/lib/disc_writer.h"
#include "tools/lib/module_check.h"

// Splits the object files at "--" into two lists of whole file images, then writes the names
// module_own_names returns for the pair.
int main(int argc, char** argv) {
  std::vector<std::vector<u8>> own, lib;
  bool in_lib = false;
  // Starts at 2 because argv[1] is OUT: in `modown o a.o -- b.o`, a.o lands in own and b.o in lib.
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      in_lib = true;
      continue;
    }
    try {
      (in_lib ? lib : own).push_back(read_whole_file(argv[i]));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "modown: %s\n", e.what());
      return 1;
    }
  }
  if (argc < 3 || !in_lib) {
    std::fprintf(stderr, "usage: modown OUT OWN.o... -- LIB.o...\n");
    return 2;
  }
  try {
    std::ofstream out(argv[1]);
    for (const std::string& n : module_own_names(own, lib)) out << n << '\n';
    // An ofstream does not throw by default, so a failed open also surfaces here.
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "modown: %s\n", e.what());
    return 1;
  }
  return 0;
}
