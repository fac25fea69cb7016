// The running test program's own bytes, for export lists made from its
// symbols.
#pragma once
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <span>
#include "base/types.h"

namespace gh_test {

// The file mapped, not read: a test program is 50-120 MB with its debug
// information, of which the symbol table is a small part. Empty when it
// cannot be mapped.
class OwnProgram {
 public:
  OwnProgram() {
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        data_ = static_cast<const u8*>(p);
        size_ = size_t(st.st_size);
      }
    }
    if (fd >= 0) close(fd);
  }
  ~OwnProgram() {
    if (data_) munmap(const_cast<u8*>(data_), size_);
  }
  OwnProgram(const OwnProgram&) = delete;
  OwnProgram& operator=(const OwnProgram&) = delete;
  operator std::span<const u8>() const { return {data_, size_}; }

 private:
  const u8* data_ = nullptr;
  size_t size_ = 0;
};

// For one full expression: elf_read_file(own_program_bytes()).
inline OwnProgram own_program_bytes() { return {}; }

}  // namespace gh_test
