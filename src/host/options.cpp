#include "host/options.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

HostOptions g_host_options;

namespace {
void usage(FILE* f) {
  std::fprintf(f,
               "usage: gamehost [options]\n"
               "  --disc DIR          directory read as the game disc (default: disc)\n"
               "  --nand DIR          directory that holds flash memory (default: nand)\n"
               "  --headless          no window and no audio device\n"
               "  --frames N          stop after N frames\n"
               "  --input FILE        scripted controller input\n"
               "  --screenshot N      capture frame N (may repeat)\n"
               "  --screenshot-dir D  where captures are written (default: .)\n"
               "  --trace FILE        write the run's trace to FILE (- for standard output)\n");
}

bool to_long(const char* s, long& v) {
  char* end = nullptr;
  v = std::strtol(s, &end, 10);
  return end && *end == 0 && end != s;
}
}  // namespace

bool host_parse_options(int argc, char** argv, HostOptions& o, int& code) {
  code = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    long n = 0;
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      usage(stdout);
      return false;
    } else if (!std::strcmp(a, "--headless")) {
      o.headless = true;
    } else if (!std::strcmp(a, "--disc") && value(v)) {
      o.disc = v;
    } else if (!std::strcmp(a, "--nand") && value(v)) {
      o.nand = v;
    } else if (!std::strcmp(a, "--frames") && value(v) && to_long(v, n) && n >= 0) {
      o.frames = n;
    } else if (!std::strcmp(a, "--input") && value(v)) {
      o.input = v;
    } else if (!std::strcmp(a, "--screenshot") && value(v) && to_long(v, n) && n >= 0) {
      o.shot_frames.push_back(n);
    } else if (!std::strcmp(a, "--screenshot-dir") && value(v)) {
      o.shot_dir = v;
    } else if (!std::strcmp(a, "--trace") && value(v)) {
      o.trace = v;
    } else {
      std::fprintf(stderr, "gamehost: bad option '%s'\n", a);
      usage(stderr);
      code = 2;
      return false;
    }
  }
  return true;
}
