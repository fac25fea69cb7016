// Host files over the --host folder: paths, the handle table, the link's
// answers, listings and the save dialog.
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <set>
#include <fcntl.h>
#include <unistd.h>
#include "engine/dev_alloc.h"
#include "engine/vq_fs.h"
#include "base/dev_line.h"
#include "game/debug_print.h"
#include "sdk/host_files.h"
#include "tests/platform/fs_fixture.h"

namespace {
class HostFiles : public FsTest {
 protected:
  void TearDown() override {
    hf_test_reset();
    FsTest::TearDown();
  }
  void put(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((host / rel).parent_path());
    std::ofstream(host / rel, std::ios::binary) << text;
  }
  static std::vector<u8> table() {
    const u8* p = reinterpret_cast<const u8*>(tHFIO_handle);
    return std::vector<u8>(p, p + sizeof tHFIO_handle);
  }
};
}  // namespace

// "C:\" is the folder, the drive letter in either case, backslashes or
// slashes; prefix 1 puts a name under "C:\temp\".
TEST_F(HostFiles, HostPathsLieInTheFolder) {
  put("temp/dataimg/a.bin", "abcdef");
  for (const char* p : {"dataimg/a.bin", "dataimg\\a.bin"}) {
    const s32 h = tHFIO_Open(p, 0, 1);
    ASSERT_GE(h, 0) << p;
    EXPECT_EQ(tHFIO_handle[h].use, h);
    EXPECT_EQ(tHFIO_GetOpenFileSize(h), 6u);
    char buf[4] = {};
    EXPECT_EQ(tHFIO_Seek(h, 2, 0), 0);
    EXPECT_EQ(tHFIO_Read(h, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "cde");
    tHFIO_Close(h);
    EXPECT_EQ(tHFIO_handle[h].use, -1);
  }
  for (const char* p : {"c:\\temp\\dataimg\\a.bin", "C:/temp/dataimg/a.bin", "C:\\temp\\.\\x\\..\\dataimg\\a.bin"}) {
    const s32 h = tHFIO_Open(p, 0, 0);
    ASSERT_GE(h, 0) << p;
    tHFIO_Close(h);
  }
}

// A missing file, and every path that leaves the folder, is -1 and leaves
// the handle table as it was, however often it is asked.
TEST_F(HostFiles, MissingAndOutsidePathsLeaveTheTable) {
  std::ofstream(host.parent_path() / (host.filename().string() + "_out.bin")) << "x";  // exists beside the folder
  const std::string beside = "C:\\..\\" + host.filename().string() + "_out.bin";
  const std::string long_name(300, 'n');
  struct Case {
    std::string path;
    s32 prefix;
  } cases[] = {
      {"missing.bin", 1}, {long_name, 1}, {long_name, 0}, {beside, 0}, {"..\\..\\" + host.filename().string() + "_out.bin", 1},
      {"D:\\temp\\missing.bin", 0}, {"/etc/hostname", 0}, {"\\etc\\hostname", 0}, {"temp\\..\\..\\x", 0},
  };
  const std::vector<u8> before = table();
  for (int round = 0; round < 40; ++round)
    for (const Case& c : cases) EXPECT_EQ(tHFIO_Open(c.path.c_str(), 0, c.prefix), -1) << c.path;
  EXPECT_EQ(table(), before);
  // Writing outside the folder is refused the same way.
  EXPECT_EQ(tHFIO_Open(beside.c_str(), 1, 0), -1);
  EXPECT_EQ(FsCreate(beside.c_str(), 0x1001), nullptr);
  std::filesystem::remove(host.parent_path() / (host.filename().string() + "_out.bin"));
}

TEST_F(HostFiles, TheThirtyThirdOpenStops) {
  put("temp/f.bin", "1");
  for (int i = 0; i < 32; ++i) ASSERT_EQ(tHFIO_Open("f.bin", 0, 1), i);
  EXPECT_EXIT(tHFIO_Open("f.bin", 0, 1), testing::ExitedWithCode(70), "fatal: HFIO_Open ");
}

TEST_F(HostFiles, BadHandlesStopWithTheirMessages) {
  put("temp/f.bin", "1");
  const s32 h = tHFIO_Open("f.bin", 0, 1);
  tHFIO_Close(h);  // no longer in use
  char b[4];
  for (s32 bad : {h, -1, 32}) {
    EXPECT_EXIT(tHFIO_GetOpenFileSize(bad), testing::ExitedWithCode(70), "HFIO_GetOpenFileSize ");
    EXPECT_EXIT(tHFIO_Seek(bad, 0, 0), testing::ExitedWithCode(70), "HFIO_Seek ");
    EXPECT_EXIT(tHFIO_Read(bad, b, 1), testing::ExitedWithCode(70), "HFIO_Read ");
    EXPECT_EXIT(tHFIO_Write(bad, b, 1), testing::ExitedWithCode(70), "HFIO_Write ");
    EXPECT_EXIT(tHFIO_Close(bad), testing::ExitedWithCode(70), "HFIO_Close ");
  }
  EXPECT_EXIT(tHFIO_Open("f.bin", 3, 1), testing::ExitedWithCode(70), "HFIO_Open open_type\\[3\\]");
  const s32 g = tHFIO_Open("f.bin", 0, 1);
  EXPECT_EXIT(tHFIO_Seek(g, 0, 3), testing::ExitedWithCode(70), "HFIO_Seek origin\\[3\\]");
  char out[128];
  EXPECT_EXIT(tHFIO_Dialog(out, "c:\\", 2, "", ""), testing::ExitedWithCode(70), "HFIO_Dialog open_type\\[2\\]");
}

// Link errors 1 and 107 are repeated until the open succeeds; 110 is a
// missing file; 2 and 100-109 otherwise are fatal.
TEST_F(HostFiles, TheLinksAnswers) {
  put("temp/f.bin", "12");
  hf_test_inject_open({1, 107, 1, 107, 107});
  const s32 h = tHFIO_Open("f.bin", 0, 1);
  ASSERT_EQ(h, 0);
  EXPECT_EQ(tHFIO_GetOpenFileSize(h), 2u);
  tHFIO_Close(h);
  const std::vector<u8> before = table();
  hf_test_inject_open({107, 110});
  EXPECT_EQ(tHFIO_Open("f.bin", 0, 1), -1);
  EXPECT_EQ(table(), before);
  for (s32 fatal : {2, 100, 105, 109}) {
    hf_test_inject_open({fatal});
    EXPECT_EXIT(tHFIO_Open("f.bin", 0, 1), testing::ExitedWithCode(70),
                "HFIO_Open .*\\[" + std::to_string(fatal) + "\\]");
  }
}

// Without a host folder there is no device: opens give -1, dialogs -1.
TEST_F(HostFiles, NoFolderNoDevice) {
  hfio_set_root("");
  tHFIO_Init();
  EXPECT_EQ(tHFIO_Open("f.bin", 0, 1), -1);
  EXPECT_EQ(tHFIO_Open("f.bin", 1, 1), -1);
  char out[128];
  EXPECT_EQ(tHFIO_Dialog(out, "c:\\", 1, "*.bmp", ".bmp"), -1);
  s32 n = 5;
  EXPECT_EQ(tHFIO_GetFileList("", nullptr, &n, 0), nullptr);
  EXPECT_EQ(n, 0);
}

TEST_F(HostFiles, ListsSkipDotNamesAndHonourModes) {
  put("temp/dataimg/l/a.txt", "aaa");
  put("temp/dataimg/l/b.bin", "bb");
  put("temp/dataimg/l/.hidden", "h");
  put("temp/dataimg/l/sub/x", "");
  auto names = [](sce_dirent* d, s32 n) {
    std::set<std::string> s;
    for (s32 i = 0; i < n; ++i) s.insert(d[i].d_name);
    return s;
  };
  s32 n = 0;
  sce_dirent* d = tHFIO_GetFileList("l", nullptr, &n, 0);
  EXPECT_EQ(names(d, n), (std::set<std::string>{"a.txt", "b.bin", "sub"}));
  d = tHFIO_GetFileList("l", nullptr, &n, 1);
  ASSERT_EQ(names(d, n), (std::set<std::string>{"a.txt", "b.bin"}));
  for (s32 i = 0; i < n; ++i) EXPECT_EQ(d[i].d_stat.st_size, std::strcmp(d[i].d_name, "a.txt") ? 2u : 3u);
  d = tHFIO_GetFileList("l", nullptr, &n, 2);
  ASSERT_EQ(n, 1);
  EXPECT_STREQ(d[0].d_name, "sub");
  EXPECT_EQ(d[0].d_stat.st_mode & 0x1000, 0x1000u);
  d = tHFIO_GetFileList("l", "*.txt", &n, 0);
  EXPECT_EQ(names(d, n), (std::set<std::string>{"a.txt"}));
  EXPECT_EQ(tHFIO_GetFileList("l", "*.none", &n, 0), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(tHFIO_GetFileList("nodir", nullptr, &n, 0), nullptr);
  // The file layer's host type lists through the host.
  FsSetType(0);
  d = FsGetFileList("l", nullptr, &n, 1);
  EXPECT_EQ(names(d, n), (std::set<std::string>{"a.txt", "b.bin"}));
}

// Host files of 4 GiB or more (sparse, so they cost nothing) are refused
// with a line, as missing and left out of lists, instead of passing as
// files of size 0; one byte less still opens with its size.
TEST_F(HostFiles, FilesOfFourGibibytesOrMoreAreRefused) {
  static std::vector<std::string> lines;
  lines.clear();
  struct Sink {  // the lines come here for the test, then to the game's list again
    Sink() {
      gh_dev_line_set_sink([](const char* t) {
        lines.push_back(t);
        return 0;
      });
    }
    ~Sink() { gh_dev_line_set_sink(debug_print_add); }
  } sink;
  put("temp/dataimg/big/max.bin", "");
  put("temp/dataimg/big/over.bin", "");
  for (auto [name, size] : {std::pair{"max.bin", 0xFFFFFFFFll}, std::pair{"over.bin", 0x100000000ll}}) {
    const int fd = ::open((host / "temp/dataimg/big" / name).c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  }
  const s32 h = tHFIO_Open("dataimg/big/max.bin", 0, 1);
  ASSERT_GE(h, 0);
  EXPECT_EQ(tHFIO_GetOpenFileSize(h), 0xFFFFFFFFu);
  tHFIO_Close(h);
  EXPECT_TRUE(lines.empty());
  for (s32 type : {0, 2}) {  // read, and read with write
    lines.clear();
    EXPECT_EQ(tHFIO_Open("dataimg/big/over.bin", type, 1), -1) << type;
    ASSERT_EQ(lines.size(), 1u) << type;
    EXPECT_EQ(lines[0].rfind("host file of 4294967296 bytes refused", 0), 0u) << lines[0];
  }
  s32 n = 0;
  sce_dirent* d = tHFIO_GetFileList("big", nullptr, &n, 1);
  ASSERT_EQ(n, 1);
  EXPECT_STREQ(d[0].d_name, "max.bin");
  EXPECT_EQ(d[0].d_stat.st_size, 0xFFFFFFFFu);
}

// A list whose array cannot grow ends there with what it has; a name longer
// than a record holds is cut at 255 bytes.
TEST_F(HostFiles, ListsEndWhereTheyCannotGrow) {
  for (int i = 0; i < 40; ++i) put("temp/dataimg/many/f" + std::to_string(i), "");
  constexpr u32 kSmall = 4096;
  _HeapInfo* old = vq_heap_set_current(vq_heap_init(_OSAlloc(kSmall), kSmall));
  s32 n = 0;
  sce_dirent* d = tHFIO_GetFileList("many", nullptr, &n, 0);
  vq_heap_set_current(old);
  ASSERT_NE(d, nullptr);
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 40);
  for (s32 i = 0; i < n; ++i) EXPECT_EQ(d[i].d_name[0], 'f');
  sce_dirent* list = nullptr;
  s32 k = 0;
  ASSERT_TRUE(fs_dirent_push(list, k, std::string(300, 'n').c_str(), false, 7));
  EXPECT_EQ(std::strlen(list[0].d_name), 255u);
  EXPECT_EQ(list[0].d_stat.st_size, 7u);
}

// The save dialog: the filter's first pattern when no extension is given;
// a cancelled dialog and an answer outside the folder write nothing.
TEST_F(HostFiles, SaveDialog) {
  const char msg[] = "bmp";
  EXPECT_EQ(FsWriteFileDlg("c:\\", "BMP files (*.bmp)|*.bmp|All files (*.*)|*.*", nullptr, msg, 3), 3);
  EXPECT_TRUE(std::filesystem::exists(host / "out000.bmp"));
  EXPECT_EQ(FsWriteFileDlg("C:\\", "All files (*.*)|*.*", nullptr, msg, 3), 3);
  EXPECT_TRUE(std::filesystem::exists(host / "out000"));
  char out[128];
  EXPECT_EQ(tHFIO_Dialog(out, "c:\\", 0, "*.*", nullptr), 0);  // nobody to ask what to open
  const auto count = [&] { return std::distance(std::filesystem::recursive_directory_iterator(host), {}); };
  const auto files = count();
  for (const char* answer : {"D:\\x.bmp", "C:\\..\\x.bmp", "\\x.bmp"}) {
    hf_test_dialog_answer(answer);
    EXPECT_EQ(tHFIO_Dialog(out, "c:\\", 1, "*.bmp", ".bmp"), -1) << answer;
    EXPECT_EQ(FsWriteFileDlg("c:\\", "*.bmp", ".bmp", msg, 3), 0) << answer;
  }
  hf_test_dialog_answer("");
  hfio_test_cancel_dialog(true);
  EXPECT_EQ(FsWriteFileDlg("c:\\", "*.bmp", ".bmp", msg, 3), 0);
  EXPECT_EQ(count(), files);
  EXPECT_FALSE(std::filesystem::exists(host.parent_path() / "x.bmp"));
  EXPECT_EQ(FsWork.open_num, 0);
}
