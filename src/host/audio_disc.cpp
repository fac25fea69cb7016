/*
 * Reads files under the disc directory of the host options; each call opens its file anew and
 * closes it on return, so no handle or position is kept between calls.
 */
#include "host/audio_disc.h"
#include <cstdio>
#include <memory>
#include <string>
#include "host/options.h"

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open_disc(const char* path) {
  std::string p = g_host_options.disc;
  if (!path) return File{};
  // A path without a leading slash gets one: "sound/a" and "/sound/a" open the same file.
  if (*path != '/') p += '/';
  p += path;
  return File{std::fopen(p.c_str(), "rb")};
}
}  // namespace

s64 audio_disc_file_size(const char* path) {
  File f = open_disc(path);
  if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return -1;
  long n = std::ftell(f.get());
  return n < 0 ? -1 : n;
}

bool audio_disc_read(const char* path, u32 offset, void* buf, u32 size) {
  File f = open_disc(path);
  if (!f || std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(buf, 1, size, f.get()) == size;
}
