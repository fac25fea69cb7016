// Fuzzes the banner source reader: the input is the whole source file in a
// block of exactly its size (ASan catches a read past it), read into a
// banner record whose texts must come out terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/jx_record.h"
#include "game/transcript.h"

// The save layer's message stand-ins report to the run's transcript, which
// is never open here.
void transcript_message(TranscriptMsg, s32, const char*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > sizeof(NANDBanner) + 4096) return 0;
  std::vector<u8> src(data, data + size);
  static NANDBanner b;
  std::memset(&b, 0, sizeof b);
  const s32 n = tRECORD_BannerFromSource(b, src.data(), static_cast<s32>(size));
  if (n < 0 || n > static_cast<s32>(NAND_BANNER_ICON_MAX)) std::abort();
  if (n > 0 && (b.comment[0][NAND_BANNER_COMMENT_MAX - 1] != 0 || b.comment[1][NAND_BANNER_COMMENT_MAX - 1] != 0))
    std::abort();
  if (n > 0 && NANDBannerSize(static_cast<u32>(n)) > size) std::abort();
  return 0;
}
