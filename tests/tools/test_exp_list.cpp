// The export list as the tools read it back: what mkexp checks of its own
// output and what mkmod checks imports against.
#include <gtest/gtest.h>
#include <stdexcept>
#include "engine/endian.h"
#include "engine/vq_fs.h"
#include "tools/lib/exp_writer.h"

TEST(ExportListReader, ReadsBackEveryNameAtItsAddress) {
  std::vector<ExpSymbol> syms;
  // Addresses run from 0x400000 to 0x400C70 (name_199), all distinct and none 0, so a look-up that
  // lands on a neighbouring row shows, and 0 can mean an absent name below.
  for (int i = 0; i < 200; ++i) syms.push_back({"name_" + std::to_string(i), 0x400000u + 16u * i});
  auto rows = exp_read(exp_build(syms));
  ASSERT_EQ(rows.size(), 200u);
  for (const ExpSymbol& s : syms) EXPECT_EQ(exp_find(rows, s.name), s.addr) << s.name;
  EXPECT_EQ(exp_find(rows, "absent"), 0u);
}

TEST(ExportListReader, RefusesWhatTheLoaderCannotUse) {
  const auto good = exp_build({{"a", 1}, {"b", 2}, {"c", 3}});
  // A nonzero cut shortens the image to that many bytes; otherwise value overwrites the big-endian
  // word at byte at. The wrapping case needs 0xFFFFFFF8: adding just 8 gives 0 in 32 bits, which
  // would pass a naive end check.
  struct Case { const char* what; size_t at; u32 value; size_t cut; } cases[] = {
      {"shorter than the header", 0, 0, 12},
      {"no table", 0, 0, 0},
      {"descriptors past the end", 0, 0x20000000, 0},
      {"table past the end", 8, 0x40000000, 0},
      {"table offset that wraps in 32 bits", 12, 0xFFFFFFF8, 0},
      {"table over the descriptors", 12, 8, 0},
      {"rows out of order", 16, 0x7FFFFFFF, 0},
  };
  for (const Case& c : cases) {
    // A fresh copy each time, so one case's damage can't cause the next one's refusal.
    auto bad = good;
    if (c.cut) bad.resize(c.cut);
    else store_be32(&bad[c.at], c.value);
    EXPECT_THROW(exp_read(bad), std::runtime_error) << c.what;
  }
}
