// mkdisc DIR: builds the synthetic disc image into DIR from the data writers.
#include <cstdio>
#include <exception>
#include "tools/lib/disc_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdisc DIR\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    int n = disc_run_steps(argv[1]);
    std::printf("mkdisc: %d steps written to %s\n", n, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkdisc: %s\n", e.what());
    return 1;
  }
  return 0;
}
