// The running test program's own bytes, for export lists made from its
// symbols.
#pragma once
#include <filesystem>
#include <fstream>
#include <vector>
#include "base/types.h"

namespace gh_test {

// Read at once into a buffer of the file's size (a test program is 50-120 MB
// with its debug information; growing a buffer block by block copied it
// over and over). Empty when it cannot be read whole.
inline std::vector<u8> own_program_bytes() {
  std::ifstream f("/proc/self/exe", std::ios::binary);
  std::vector<u8> bytes(std::filesystem::file_size("/proc/self/exe"));
  f.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (size_t(f.gcount()) != bytes.size()) bytes.clear();
  return bytes;
}

}  // namespace gh_test
