// gamehost: the program entry on this PC.
#include <cstdio>
#include <filesystem>
#include "host/options.h"
#include "sdk/os_arena.h"

int main(int argc, char** argv) {
  int code = 0;
  if (!host_parse_options(argc, argv, g_host_options, code)) return code;
  const HostOptions& o = g_host_options;
  if (!std::filesystem::is_directory(o.disc)) {
    std::fprintf(stderr, "gamehost: disc directory '%s' not found\n", o.disc.c_str());
    return 1;
  }
  OSInitMemory();
  std::printf("gamehost: disc %s, game memory MEM1 %p-%p MEM2 %p-%p\n", o.disc.c_str(),
              OSGetMEM1ArenaLo(), OSGetMEM1ArenaHi(), OSGetMEM2ArenaLo(), OSGetMEM2ArenaHi());
  long frames = o.frames < 0 ? 0 : o.frames;
  std::printf("gamehost: ran %ld frames%s\n", frames, o.headless ? " headless" : "");
  return 0;
}
