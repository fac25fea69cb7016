/*
 * Keeps a generation stamp for each page of one address span, so that a caller can tell whether
 * memory was written since a given moment, and converts arrays between byte orders in place.
 * gh_mark_written stamps the pages, gh_written_advance starts a new generation, and
 * gh_written_stamp returns the newest stamp in a range.
 */
#include "base/byte_order.h"
#include <algorithm>

namespace gh_written {
std::atomic<u32> g_page[kSpan >> kPageShift];
// Starts at 1, so stamp 0 means never marked.
std::atomic<u32> g_generation{1};
}  // namespace gh_written

void gh_mark_written(const void* p, u64 n) {
  using namespace gh_written;
  if (!n) return;
  const std::uintptr_t o = reinterpret_cast<std::uintptr_t>(p) - kBase;
  // An address below kBase wraps to a huge offset and is rejected here too.
  if (o >= kSpan) return;
  const std::uintptr_t last = std::min<u64>(u64(o) + n - 1, kSpan - 1);
  const u32 g = g_generation.load(std::memory_order_relaxed);
  for (std::uintptr_t k = o >> kPageShift; k <= last >> kPageShift; ++k) g_page[k].store(g, std::memory_order_relaxed);
}

u32 gh_written_stamp(const void* p, u64 n) {
  using namespace gh_written;
  if (!n) return 0;
  const std::uintptr_t o = reinterpret_cast<std::uintptr_t>(p) - kBase;
  if (o >= kSpan) return 0;
  const std::uintptr_t last = std::min<u64>(u64(o) + n - 1, kSpan - 1);
  u32 m = 0;
  for (std::uintptr_t k = o >> kPageShift; k <= last >> kPageShift; ++k)
    m = std::max(m, g_page[k].load(std::memory_order_relaxed));
  return m;
}

u32 gh_written_advance() { return gh_written::g_generation.fetch_add(1, std::memory_order_relaxed) + 1; }

namespace {
template <class U, U (*conv)(U)>
void convert_array(void* p, u32 count) {
  auto* b = static_cast<unsigned char*>(p);
  for (u32 i = 0; i < count; ++i, b += sizeof(U)) {
    U v;
    // Copying through v allows unaligned data.
    std::memcpy(&v, b, sizeof(U));
    v = conv(v);
    std::memcpy(b, &v, sizeof(U));
  }
}
}  // namespace

void be_to_host_16(void* p, u32 n) { if (gh_endian::host_is_little) convert_array<u16, be16_to_host>(p, n); }
void be_to_host_32(void* p, u32 n) { if (gh_endian::host_is_little) convert_array<u32, be32_to_host>(p, n); }
// Swapping bytes is its own inverse, so one routine serves both directions.
void host_to_be_16(void* p, u32 n) { be_to_host_16(p, n); }
void host_to_be_32(void* p, u32 n) { be_to_host_32(p, n); }
void le_to_host_16(void* p, u32 n) { if (!gh_endian::host_is_little) convert_array<u16, le16_to_host>(p, n); }
void le_to_host_32(void* p, u32 n) { if (!gh_endian::host_is_little) convert_array<u32, le32_to_host>(p, n); }
