// Writing the disc image: a file that already holds the bytes is left as it
// is (its time too), any other is replaced whole.
#include <gtest/gtest.h>
#include "tests/support/startup_fixture.h"
#include "tools/lib/disc_writer.h"

namespace {
namespace fs = std::filesystem;

TEST(DiscWriter, RewritesAFileOnlyWhenItsBytesChange) {
  const fs::path dir = gh_test::temp_dir("disc_writer");
  const fs::path p = dir / "a/b.bin";
  using Ticks = fs::file_time_type::duration;  // a day ago (<chrono> does not build with CP932 literals)
  const fs::file_time_type old_time = fs::file_time_type::clock::now() - Ticks(86400 * Ticks::period::den / Ticks::period::num);
  struct Case { const char* what; std::vector<u8> before, after; bool rewritten; } cases[] = {
      {"same bytes", {1, 2, 3}, {1, 2, 3}, false},
      {"both empty", {}, {}, false},
      {"one byte differs", {1, 2, 3}, {1, 2, 4}, true},
      {"longer", {1, 2, 3}, {1, 2, 3, 0}, true},
      {"shorter", {1, 2, 3}, {1, 2}, true},
      {"emptied", {1, 2, 3}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disc_write_file(dir, "a/b.bin", c.before);
    fs::last_write_time(p, old_time);
    disc_write_file(dir, "a/b.bin", c.after);
    EXPECT_EQ(read_whole_file(p), c.after);
    EXPECT_EQ(fs::last_write_time(p) != old_time, c.rewritten);
  }
  // A folder in the file's place is not taken for the file.
  fs::remove(p);
  fs::create_directories(p);
  EXPECT_THROW(disc_write_file(dir, "a/b.bin", {}), std::exception);
  fs::remove_all(dir);
}
}  // namespace
