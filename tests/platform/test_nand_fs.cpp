// The flash-memory stand-in: names, files, limits, and writes that never
// leave a half-written file.
#include <cstring>
#include "test_nand_fixture.h"

namespace {
// Drives the flash-memory calls on a temporary host directory and checks the result codes as well
// as the files left on the host. write_file runs the create, open, write and close sequence, and
// pattern supplies contents that differ by seed. The fixture's get, put, exists and home_entries
// go straight to the host files, so they also show what the flash calls hide. Injected codes and a
// lowered capacity bring about failures that the host directory would not give by itself. The
// banner test stands apart and works in memory alone.
std::vector<u8> pattern(size_t n, u8 seed) {
  std::vector<u8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<u8>(i * 7 + seed);
  return v;
}

// Creates (when missing) and writes a whole file; the first failing code.
s32 write_file(const std::string& path, const std::vector<u8>& bytes, u8 perm = 0x30) {
  s32 r = NANDCreate(path.c_str(), perm, 0);
  // An existing file is no failure here: it is rewritten, and perm then has no effect, since the
  // file keeps the permission it was created with.
  if (r != NAND_RESULT_OK && r != NAND_RESULT_EXISTS) return r;
  NANDFileInfo f;
  if ((r = NANDOpen(path.c_str(), &f, NAND_ACCESS_WRITE)) != NAND_RESULT_OK) return r;
  s32 n = NANDWrite(&f, bytes.data(), static_cast<u32>(bytes.size()));
  // Closed before n is looked at, so that a failed write does not leave the file open. The close's
  // own code counts once the write was complete.
  s32 c = NANDClose(&f);
  if (n < 0) return n;
  // A short write returns a count and not an error code. Adding 1000 keeps the result apart from
  // NAND_RESULT_OK even when nothing was written: 0 bytes give 1000, 100 bytes give 1100.
  if (static_cast<size_t>(n) != bytes.size()) return 1000 + n;
  return c;
}

using NandFs = NandDirTest;
}  // namespace

TEST_F(NandFs, BadPathsAreRefusedBeforeTheHostIsTouched) {
  // The thirteen-character name is one over the limit for a name. In the last path each name has
  // an allowed 12 characters, but five of them with their slashes make 65, so there the whole
  // length is at fault.
  const char* bad[] = {"",          "relative",       "/a/../b",   "/a/./b",     "//a",
                       "/a/",       "/thirteenchars", "/a\\b",     "/..",        "/title/\x01x",
                       "/aaaaaaaaaaaa/aaaaaaaaaaaa/aaaaaaaaaaaa/aaaaaaaaaaaa/aaaaaaaaaaaa"};
  for (const char* p : bad) {
    SCOPED_TRACE(p);
    u8 type;
    NANDStatus st;
    NANDFileInfo f;
    u32 num = 0;
    EXPECT_EQ(NANDCreate(p, 0x30, 0), NAND_RESULT_INVALID);
    EXPECT_EQ(NANDDelete(p), NAND_RESULT_INVALID);
    EXPECT_EQ(NANDGetType(p, &type), NAND_RESULT_INVALID);
    EXPECT_EQ(NANDGetStatus(p, &st), NAND_RESULT_INVALID);
    EXPECT_EQ(NANDOpen(p, &f, NAND_ACCESS_READ), NAND_RESULT_INVALID);
    EXPECT_EQ(NANDReadDir(p, nullptr, &num), NAND_RESULT_INVALID);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root_).parent_path() / "b"));
  EXPECT_TRUE(nand_path_ok("/abcdefghijkl/x"));   // 12 characters is fine
  EXPECT_TRUE(nand_path_ok("/"));
}

TEST_F(NandFs, FilesKeepPermissionAttributeAndOwner) {
  std::string p = home("f1");
  ASSERT_EQ(NANDCreate(p.c_str(), 0x34, 7), NAND_RESULT_OK);
  // Asks for another permission and attribute on purpose: 0x34 and 7 in the status below show that
  // the refused call changed nothing.
  EXPECT_EQ(NANDCreate(p.c_str(), 0x30, 0), NAND_RESULT_EXISTS);
  NANDStatus st;
  ASSERT_EQ(NANDGetStatus(p.c_str(), &st), NAND_RESULT_OK);
  EXPECT_EQ(st.permission, 0x34);
  EXPECT_EQ(st.attribute, 7);
  EXPECT_EQ(st.ownerId, NANDProgramOwnerId());
  EXPECT_EQ(st.groupId, NANDProgramGroupId());
  // A rewrite keeps them.
  ASSERT_EQ(write_file(p, pattern(100, 1)), NAND_RESULT_OK);
  ASSERT_EQ(NANDGetStatus(p.c_str(), &st), NAND_RESULT_OK);
  EXPECT_EQ(st.permission, 0x34);
  EXPECT_EQ(st.attribute, 7);
  // Outside the home directory everything belongs to the system.
  ASSERT_EQ(NANDGetStatus("/title", &st), NAND_RESULT_OK);
  EXPECT_EQ(st.ownerId, 0u);

  u8 type = 0;
  EXPECT_EQ(NANDGetType(p.c_str(), &type), NAND_RESULT_OK);
  EXPECT_EQ(type, NAND_TYPE_FILE);
  EXPECT_EQ(NANDGetType(kNandHomeDir, &type), NAND_RESULT_OK);
  EXPECT_EQ(type, NAND_TYPE_DIR);
  EXPECT_EQ(NANDGetType(home("none").c_str(), &type), NAND_RESULT_NOEXISTS);
  // Creating a file does not create the folder it should go in.
  EXPECT_EQ(NANDCreate((home("no") + "/x").c_str(), 0x30, 0), NAND_RESULT_NOEXISTS);
}

TEST_F(NandFs, WriteReadAndDelete) {
  std::string p = home("data");
  auto bytes = pattern(40000, 3);
  ASSERT_EQ(write_file(p, bytes), NAND_RESULT_OK);
  EXPECT_EQ(get(p), bytes);

  NANDFileInfo f;
  ASSERT_EQ(NANDOpen(p.c_str(), &f, NAND_ACCESS_READ), NAND_RESULT_OK);
  u32 len = 0;
  EXPECT_EQ(NANDGetLength(&f, &len), NAND_RESULT_OK);
  EXPECT_EQ(len, 40000u);
  std::vector<u8> back(50000);
  EXPECT_EQ(NANDRead(&f, back.data(), 50000), 40000);  // short at the end
  EXPECT_EQ(NANDWrite(&f, back.data(), 1), NAND_RESULT_ACCESS);
  EXPECT_EQ(NANDClose(&f), NAND_RESULT_OK);
  back.resize(40000);
  EXPECT_EQ(back, bytes);

  // A file written anew holds exactly what was written: no tail of a longer
  // old file is left behind it.
  ASSERT_EQ(write_file(p, pattern(10, 9)), NAND_RESULT_OK);
  EXPECT_EQ(get(p), pattern(10, 9));
  // Opened for reading and writing, the old contents are there to work on.
  ASSERT_EQ(write_file(p, bytes), NAND_RESULT_OK);
  ASSERT_EQ(NANDOpen(p.c_str(), &f, NAND_ACCESS_RW), NAND_RESULT_OK);
  EXPECT_EQ(NANDWrite(&f, back.data(), 5), 5);
  EXPECT_EQ(NANDClose(&f), NAND_RESULT_OK);
  auto now = get(p);
  ASSERT_EQ(now.size(), 40000u);
  // Five bytes written at the start leave the length at 40000 and bytes 5 to 39999 as they were,
  // unlike the write-only open above, which dropped the old contents.
  EXPECT_TRUE(std::equal(now.begin() + 5, now.end(), bytes.begin() + 5));

  EXPECT_EQ(NANDDelete(p.c_str()), NAND_RESULT_OK);
  EXPECT_EQ(NANDDelete(p.c_str()), NAND_RESULT_NOEXISTS);
  EXPECT_EQ(NANDDelete(kNandHomeDir), NAND_RESULT_OK);  // empty now
  // Brings the home directory back after its deletion; without it the create in write_file would
  // find no folder.
  ASSERT_EQ(NANDInit(), NAND_RESULT_OK);
  ASSERT_EQ(write_file(p, bytes), NAND_RESULT_OK);
  EXPECT_EQ(NANDDelete(kNandHomeDir), NAND_RESULT_NOTEMPTY);
}

TEST_F(NandFs, PermissionsDecideWhoReadsAndWrites) {
  std::string p = home("ro");
  ASSERT_EQ(NANDCreate(p.c_str(), NAND_PERM_OWNER_READ, 0), NAND_RESULT_OK);
  NANDFileInfo f;
  EXPECT_EQ(NANDOpen(p.c_str(), &f, NAND_ACCESS_WRITE), NAND_RESULT_ACCESS);
  EXPECT_EQ(NANDOpen(p.c_str(), &f, NAND_ACCESS_READ), NAND_RESULT_OK);
  NANDClose(&f);
  std::string q = home("none");
  // With no permission bits set the create still succeeds; the refusal comes at the open.
  ASSERT_EQ(NANDCreate(q.c_str(), 0, 0), NAND_RESULT_OK);
  EXPECT_EQ(NANDOpen(q.c_str(), &f, NAND_ACCESS_READ), NAND_RESULT_ACCESS);
}

TEST_F(NandFs, ListingIsSortedAndShowsOnlyFlashNames) {
  for (const char* n : {"zeta", "alpha", "tavrin_usr03"}) ASSERT_EQ(NANDCreate(home(n).c_str(), 0x30, 0), 0);
  // put bypasses the flash calls, so this file and the next exist on the host under names the
  // listing must leave out: both are longer than 12 characters.
  put(home("alpha") + ".nand-partial", {1, 2, 3});  // left by a host crash
  put(home("longer_than_12"), {1});
  u32 num = 0;
  // Without a buffer the call reports just the number of entries.
  ASSERT_EQ(NANDReadDir(kNandHomeDir, nullptr, &num), NAND_RESULT_OK);
  ASSERT_EQ(num, 3u);
  // Room for three names of 12 characters, each with its terminator.
  char names[3 * 13];
  ASSERT_EQ(NANDReadDir(kNandHomeDir, names, &num), NAND_RESULT_OK);
  ASSERT_EQ(num, 3u);
  const char* p = names;
  for (const char* want : {"alpha", "tavrin_usr03", "zeta"}) {
    EXPECT_STREQ(p, want);
    // The names are packed one behind the other, not in fixed slots: "alpha" takes 6 bytes, so the
    // next name starts at offset 6.
    p += std::strlen(p) + 1;
  }
  // A buffer for fewer entries gets only that many.
  num = 1;
  ASSERT_EQ(NANDReadDir(kNandHomeDir, names, &num), NAND_RESULT_OK);
  EXPECT_EQ(num, 1u);
  // Listing a file gives the same code as listing something that does not exist.
  EXPECT_EQ(NANDReadDir(home("alpha").c_str(), nullptr, &num), NAND_RESULT_NOEXISTS);
}

// Every way a write can fail on the way leaves the old file whole and no
// partial file behind.
TEST_F(NandFs, AFailedWriteLeavesTheOldFileWhole) {
  std::string p = home("slot");
  // 17408 bytes are 1024 more than one block of 16384, so the file spans two.
  auto old_bytes = pattern(17408, 1), new_bytes = pattern(17408, 2);
  ASSERT_EQ(write_file(p, old_bytes), NAND_RESULT_OK);
  // For Write the code may also be a byte count: 100 and 0 stand for short writes, which
  // write_file turns into failures. The Close cases show that the new bytes must not replace the
  // old file until the close has succeeded.
  struct Case {
    NandOp op;
    s32 code;
  } cases[] = {
      {NandOp::Open, NAND_RESULT_BUSY},       {NandOp::Open, NAND_RESULT_AUTHENTICATION},
      {NandOp::Write, NAND_RESULT_ECC_CRIT},  {NandOp::Write, NAND_RESULT_CORRUPT},
      {NandOp::Write, 100},                   {NandOp::Write, 0},
      {NandOp::Close, NAND_RESULT_MAXBLOCKS}, {NandOp::Close, NAND_RESULT_CORRUPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    // The injected code is used up by one call, so the write after the loop goes through.
    nand_test_inject(c.op, c.code);
    EXPECT_NE(write_file(p, new_bytes), NAND_RESULT_OK);
    EXPECT_EQ(get(p), old_bytes);
    // Looks at the host's own entries, because NANDReadDir would hide a partial file left behind.
    EXPECT_EQ(home_entries(), std::vector<std::string>{"slot"});
  }
  ASSERT_EQ(write_file(p, new_bytes), NAND_RESULT_OK);
  EXPECT_EQ(get(p), new_bytes);
}

TEST_F(NandFs, CheckAndLimits) {
  // Starts at a value the call must overwrite, so that the 0 below is an answer and not a
  // leftover.
  u32 answer = 99;
  ASSERT_EQ(NANDCheck(2, 1, &answer), NAND_RESULT_OK);
  EXPECT_EQ(answer, 0u);
  // Lack of room is not an error of the call: it returns OK and puts the verdict into the bits of
  // answer.
  EXPECT_EQ(NANDCheck(NAND_HOME_MAX_BLOCKS + 1, 1, &answer), NAND_RESULT_OK);
  EXPECT_EQ(answer, NAND_CHECK_HOME_NOSPACE);
  EXPECT_EQ(NANDCheck(1, NAND_HOME_MAX_INODES + 1, &answer), NAND_RESULT_OK);
  EXPECT_EQ(answer, NAND_CHECK_HOME_NOINODES);

  // The whole memory: 10 blocks and 5 files left besides the folders.
  u32 hb, hi, ab, ai;
  nand_host_usage(&hb, &hi, &ab, &ai);
  // Measured from what is already in use, so that 10 blocks and 5 files just fit, while 11 and 6
  // are each one too many.
  nand_test_set_capacity(ab + 10, ai + 5);
  EXPECT_EQ(NANDCheck(11, 6, &answer), NAND_RESULT_OK);
  EXPECT_EQ(answer, NAND_CHECK_SYS_NOSPACE | NAND_CHECK_SYS_NOINODES);
  EXPECT_EQ(NANDCheck(10, 5, &answer), NAND_RESULT_OK);
  EXPECT_EQ(answer, 0u);
  // Files use whole blocks: 16385 bytes take two.
  ASSERT_EQ(write_file(home("a"), pattern(16385, 0)), NAND_RESULT_OK);
  // The file took two of the 10 blocks, which leaves 8.
  EXPECT_EQ(NANDCheck(9, 1, &answer), NAND_RESULT_OK);
  EXPECT_EQ(answer, NAND_CHECK_SYS_NOSPACE);
  // Writes and creations past the limits fail and change nothing.
  EXPECT_EQ(write_file(home("b"), pattern(9 * 16384, 0)), NAND_RESULT_MAXBLOCKS);
  // The create had succeeded before the write was refused, so b stays behind as an empty file.
  EXPECT_EQ(get(home("b")).size(), 0u);
  // ai was taken before a and b were made. These two already exceed the one further file now
  // allowed, so c is refused.
  nand_test_set_capacity(ab + 10, ai + 1);
  EXPECT_EQ(NANDCreate(home("c").c_str(), 0x30, 0), NAND_RESULT_MAXFILES);
  EXPECT_FALSE(exists(home("c")));

  nand_test_inject(NandOp::Check, NAND_RESULT_CORRUPT);
  EXPECT_EQ(NANDCheck(1, 1, &answer), NAND_RESULT_CORRUPT);
}

TEST_F(NandFs, InjectedCodesComeAfterTheSkippedCalls) {
  u8 type;
  // The 2 lets two calls through first: the third gets the code, and the fourth is normal again.
  nand_test_inject(NandOp::GetType, NAND_RESULT_BUSY, 2);
  EXPECT_EQ(NANDGetType(kNandHomeDir, &type), NAND_RESULT_OK);
  EXPECT_EQ(NANDGetType(kNandHomeDir, &type), NAND_RESULT_OK);
  EXPECT_EQ(NANDGetType(kNandHomeDir, &type), NAND_RESULT_BUSY);
  EXPECT_EQ(NANDGetType(kNandHomeDir, &type), NAND_RESULT_OK);
}

TEST(NandBanner, InitSetsSignatureAndCutsComments) {
  static NANDBanner b;
  // Filled with a non-zero byte so that the zeros checked below must have been written by
  // NANDInitBanner.
  std::memset(&b, 0xAA, sizeof b);
  char16_t long_text[40];
  for (int i = 0; i < 39; ++i) long_text[i] = u'A' + static_cast<char16_t>(i % 26);
  long_text[39] = 0;
  NANDInitBanner(&b, 0, u"Dummy title", long_text);
  EXPECT_EQ(b.signature.get(), NAND_BANNER_SIGNATURE);
  EXPECT_EQ(b.flag.get(), 0u);
  EXPECT_EQ(b.iconSpeed.get(), 0);
  EXPECT_EQ(b.comment[0][0].get(), u'D');
  // The title has 11 units, so its terminator is at index 11.
  EXPECT_EQ(b.comment[0][11].get(), 0);
  EXPECT_EQ(b.comment[1][30].get(), long_text[30]);
  EXPECT_EQ(b.comment[1][31].get(), 0);  // cut at 31 units
  EXPECT_EQ(reinterpret_cast<const u8*>(&b.comment[0][0])[0], 0);  // big-endian 'D'
}
