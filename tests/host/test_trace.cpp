// The trace is UTF-8 throughout, so text tools read it: lines that carry the
// game's Shift-JIS text are converted, UTF-8 (host paths) is kept as it is.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "base/text_utf8.h"
#include "base/trace.h"
#include "tests/support/startup_fixture.h"

TEST(Trace, LinesAreUtf8) {
  const std::filesystem::path dir = gh_test::temp_dir("trace_utf8");
  const std::string path = (dir / "trace.txt").string();
  ASSERT_TRUE(gh_trace_open(path.c_str()));
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"plain ascii", "plain ascii"},
      // Katakana "su ra i mu" in Shift-JIS.
      {"dev: \x83\x58\x83\x89\x83\x43\x83\x80 ok", "dev: \xe3\x82\xb9\xe3\x83\xa9\xe3\x82\xa4\xe3\x83\xa0 ok"},
      // A half-width katakana byte and a full-width space.
      {"\xb1\x81\x40!", "\xef\xbd\xb1\xe3\x80\x80!"},
      // A path in UTF-8 stays as it is.
      {"start disc /tmp/\xe3\x81\x82", "start disc /tmp/\xe3\x81\x82"},
      // A lead byte with nothing after it is shown as '?'.
      {"cut \x83", "cut ?"},
  };
  for (const Case& c : cases) gh_trace("%s", c.in);
  // A line longer than any short buffer.
  const std::string long_sjis = std::string(600, 'x') + "\x83\x58";
  gh_trace("%s", long_sjis.c_str());
  ASSERT_TRUE(gh_trace_close());
  const std::vector<std::string> lines = gh_test::read_lines(path);
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(lines[i], cases[i].out) << i;
  EXPECT_EQ(lines.back(), std::string(600, 'x') + "\xe3\x82\xb9");
  std::filesystem::remove_all(dir);
}

// Message texts are UTF-16: characters past the first plane come as
// surrogate pairs; a surrogate without its partner is shown as '?'.
TEST(Trace, Utf16TextsInUtf8) {
  struct Case { std::u16string in; const char* out; };
  const Case cases[] = {
      {u"A\u00e9\u30bf", "A\xc3\xa9\xe3\x82\xbf"},
      {u"\U0001F600!", "\xf0\x9f\x98\x80!"},
      {std::u16string(1, char16_t(0xD83D)) + u"x" + char16_t(0xDE00), "?x?"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf16_to_utf8(c.in.data(), c.in.size()), c.out);
}
