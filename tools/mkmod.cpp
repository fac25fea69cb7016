// mkmod EXPORTS OBJECT OUT: checks a linked module object and installs it.
#include <cstdio>
#include <exception>
#include "tools/lib/disc_writer.h"
#include "tools/lib/module_check.h"

// Loads OBJECT and has module_check compare it with the EXPORTS bytes; OUT gets an unchanged copy
// of OBJECT, and only when the returned problem list is empty.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkmod EXPORTS OBJECT OUT\n");
    return 2;
  }
  try {
    auto obj = read_whole_file(argv[2]);
    auto problems = module_check(obj, read_whole_file(argv[1]));
    for (const auto& p : problems) std::fprintf(stderr, "mkmod: %s: %s\n", argv[2], p.c_str());
    // Tested after the loop so that one run prints every problem.
    if (!problems.empty()) return 1;
    std::filesystem::path out(argv[3]);
    disc_write_file(out.parent_path(), out.filename().string(), obj);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkmod: %s\n", e.what());
    return 1;
  }
  return 0;
}
