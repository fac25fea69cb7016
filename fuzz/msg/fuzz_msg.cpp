// Fuzzes the message table: the input is a "system/msg.bin" image. It is
// checked and prepared in place (msgDataInit); when accepted, every index
// entry is looked up (msgGetData) and decoded (msgDecode) into buffers of
// several sizes, and ids around each entry are looked up too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "engine/vq_msg.h"

// What vq_msg uses of other units.
void fs_dev_line(const char*, ...) {}
alignas(4) u8 system_msg_data[4];
const u32 system_msg_data_size = 4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that a read past the image is caught.
  u8* image = static_cast<u8*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(image, data, size);
  for (int k = 0; k < 35; ++k)
    for (int i = 0; i < 16; ++i) gNum[k][i] = static_cast<char16_t>(k & 1 ? 'n' : i < 3 ? 'm' : 0);
  if (msgDataInit(image, size)) {
    s32 count;
    std::memcpy(&count, image, 4);
    for (s32 i = 0; i < count; ++i) {
      s32 id;
      std::memcpy(&id, image + 4 + 8 * static_cast<size_t>(i), 4);
      _MSG_DATA* m = msgGetData(image, id);
      if (!m) std::abort();  // an accepted table finds each of its ids
      for (u32 cap : {0u, 1u, 8u, 75u, 4096u}) {
        std::vector<char16_t> dst(cap ? cap : 1);
        msgDecode(m, dst.data(), cap);
      }
      msgGetData(image, id - 1);
      msgGetData(image, id + 1);
    }
  }
  std::free(image);
  return 0;
}
