/*
 * Exercises the asynchronous disc reads on real files in a folder made fresh for each test. A
 * request is queued with a priority, served piece by piece, and ends with a status in its file
 * block and, if one was given, a call to on_read, which records it in g_done. The dvd_test_ calls
 * steer the timing: reads can be held, cut into small pieces or made to fail, and a test waits for
 * things to settle before it looks at results.
 */
#include <unistd.h>
#include <algorithm>
#include <mutex>
#include "sdk/dvd.h"
#include "tests/platform/disc_fixture.h"

namespace {
// Guards g_done while callbacks add to it. The tests read the list without the lock, which is why
// they first wait until the reads have settled or been drained.
std::mutex g_mu;
std::vector<std::pair<DVDFileInfo*, s32>> g_done;
// The result is the byte count of a finished read or a negative code such as DVD_RESULT_CANCELED.
// Each call adds an entry, so a double delivery shows up in the list's size.
void on_read(s32 result, DVDFileInfo* f) {
  std::lock_guard<std::mutex> g(g_mu);
  g_done.push_back({f, result});
}
}  // namespace

class DvdTest : public DiscTest {
 protected:
  // g_done outlives a test, so entries from the one before have to go.
  void SetUp() override { DiscTest::SetUp(); g_done.clear(); }
};

TEST_F(DvdTest, OpenLengthExistenceAndPathsInsideTheDisc) {
  put("system/a.bin", pattern_bytes(1000));
  DVDFileInfo f;
  ASSERT_TRUE(DVDOpen("system/a.bin", &f));
  EXPECT_EQ(DVDGetLength(&f), 1000u);
  // A leading slash and a "." step lead to the same file as the plain path.
  EXPECT_TRUE(DVDOpen("/system/./a.bin", &f));
  EXPECT_GE(DVDConvertPathToEntrynum("system/a.bin"), 0);
  EXPECT_EQ(DVDConvertPathToEntrynum("system/b.bin"), -1);
  EXPECT_FALSE(DVDOpen("system/b.bin", &f));
  EXPECT_FALSE(DVDOpen("system", &f));  // a folder is not a file
  EXPECT_FALSE(DVDOpen("../outside", &f));
  EXPECT_FALSE(DVDOpen("system/../../outside", &f));
}

TEST_F(DvdTest, ReadsWholeUnitsAndZeroFillsPastTheEnd) {
  auto data = pattern_bytes(100);
  put("f.bin", data);
  DVDFileInfo f;
  ASSERT_TRUE(DVDOpen("f.bin", &f));
  // The 0xEE fill makes it visible that bytes 100 to 127 are really written as zeros and not just
  // left alone.
  std::vector<u8> buf(128, 0xEE);
  // Lengths must be multiples of 32. 100 is refused at once and leaves the block free for the next
  // request; 128 is four units.
  EXPECT_FALSE(DVDReadAsyncPrio(&f, buf.data(), 100, 0, nullptr, 2));  // not a whole unit
  ASSERT_TRUE(DVDReadAsyncPrio(&f, buf.data(), 128, 0, on_read, 2));
  dvd_test_wait_settled();
  EXPECT_EQ(DVDGetFileInfoStatus(&f), DVD_STATE_END);
  // The count is the length asked for, 128, although the file gave just 100 bytes.
  EXPECT_EQ(DVDGetTransferredSize(&f), 128u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), buf.begin()));
  EXPECT_EQ(buf[100], 0);
  EXPECT_EQ(buf[127], 0);
  ASSERT_EQ(g_done.size(), 1u);
  EXPECT_EQ(g_done[0].second, 128);
}

TEST_F(DvdTest, HigherPriorityIsServedFirstAndCancelWorksQueuedOrRunning) {
  put("f.bin", pattern_bytes(4096));
  DVDFileInfo a, b, c, d;
  for (auto* f : {&a, &b, &c, &d}) ASSERT_TRUE(DVDOpen("f.bin", f));
  std::vector<u8> ba(4096), bb(4096), bc(4096), bd(4096);
  // 4096 bytes in pieces of 64 make 64 pieces, which gives a running read many points at which a
  // cancel can take effect.
  dvd_test_set_piece_size(64);
  // The hold must be on before the first request; otherwise a could finish before the others are
  // queued behind it.
  dvd_test_hold_reads(true);
  ASSERT_TRUE(DVDReadAsyncPrio(&a, ba.data(), 4096, 0, on_read, 2));
  dvd_test_wait_settled();  // a is running and held
  EXPECT_EQ(DVDGetFileInfoStatus(&a), DVD_STATE_BUSY);
  EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_BUSY);
  ASSERT_TRUE(DVDReadAsyncPrio(&b, bb.data(), 4096, 0, on_read, 2));
  // A smaller number is a higher priority, so c overtakes b although b was queued first.
  ASSERT_TRUE(DVDReadAsyncPrio(&c, bc.data(), 4096, 0, on_read, 1));
  ASSERT_TRUE(DVDReadAsyncPrio(&d, bd.data(), 4096, 0, on_read, 2));
  EXPECT_EQ(DVDGetFileInfoStatus(&b), DVD_STATE_WAITING);
  EXPECT_FALSE(DVDReadAsyncPrio(&b, bb.data(), 32, 0, on_read, 2));  // block in use
  EXPECT_TRUE(DVDCancelAsync(&d.cb));  // queued: ends at once
  EXPECT_EQ(DVDGetFileInfoStatus(&d), DVD_STATE_CANCELED);
  EXPECT_TRUE(DVDCancelAsync(&a.cb));  // running: ends at its next piece
  dvd_test_hold_reads(false);
  dvd_test_wait_settled();
  EXPECT_EQ(DVDGetFileInfoStatus(&a), DVD_STATE_CANCELED);
  EXPECT_LT(DVDGetTransferredSize(&a), 4096u);
  // a was already running when c arrived, so it stays first. d was cancelled while still waiting
  // and does not appear as served.
  std::vector<const DVDFileInfo*> order = {&a, &c, &b};
  EXPECT_EQ(dvd_test_served(), order);
  // Every request completes once, with its result. Outside a run of game
  // threads the order they reach the game side follows the host thread's
  // timing, so only the set is checked here.
  ASSERT_EQ(g_done.size(), 4u);
  // Gives a file's result only if it was delivered exactly once; a missing or repeated delivery
  // gives -999, which matches none of the expected results.
  auto result_of = [](const DVDFileInfo* f) {
    s32 r = 0;
    int n = 0;
    for (auto& [file, res] : g_done)
      if (file == f) r = res, ++n;
    return n == 1 ? r : -999;
  };
  EXPECT_EQ(result_of(&b), 4096);
  EXPECT_EQ(result_of(&c), 4096);
  EXPECT_EQ(result_of(&d), s32{DVD_RESULT_CANCELED});
  EXPECT_EQ(result_of(&a), s32{DVD_RESULT_CANCELED});
  EXPECT_EQ(bb, pattern_bytes(4096));
  // A cancel that comes after the end answers false, and b keeps its finished result.
  EXPECT_FALSE(DVDCancelAsync(&b.cb));  // already ended
  EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_END);
}

// What a test leaves under way (a held read and one queued behind it) is
// ended and delivered by the drain, so nothing of it reaches the next test.
TEST_F(DvdTest, DrainEndsAndDeliversEveryCommandLeftUnderWay) {
  put("f.bin", pattern_bytes(4096));
  DVDFileInfo a, b;
  for (auto* f : {&a, &b}) ASSERT_TRUE(DVDOpen("f.bin", f));
  // bb is filled with 0xEE so that a single byte read into it would lower the count below.
  std::vector<u8> ba(4096), bb(4096, 0xEE);
  dvd_test_set_piece_size(64);
  dvd_test_hold_reads(true);
  ASSERT_TRUE(DVDReadAsyncPrio(&a, ba.data(), 4096, 0, on_read, 2));
  dvd_test_wait_settled();  // a is running and held
  ASSERT_TRUE(DVDReadAsyncPrio(&b, bb.data(), 4096, 0, on_read, 2));
  // The hold is still on here, so the drain has to end a by itself, without a call that releases
  // it first.
  dvd_test_drain();
  EXPECT_EQ(DVDGetFileInfoStatus(&a), DVD_STATE_CANCELED);
  EXPECT_EQ(DVDGetFileInfoStatus(&b), DVD_STATE_CANCELED);
  EXPECT_EQ(std::count(bb.begin(), bb.end(), 0xEE), 4096);  // b never ran
  EXPECT_EQ(g_done.size(), 2u);
  EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_END);
}

TEST_F(DvdTest, InjectedReadErrorAndDriveStates) {
  put("f.bin", pattern_bytes(256));
  DVDFileInfo f;
  ASSERT_TRUE(DVDOpen("f.bin", &f));
  std::vector<u8> buf(256);
  // With this error set, the request stays pending in the retry state, and waiting for things to
  // settle returns although the read has not ended. Once the error is cleared, the same request
  // runs to its end without being issued again.
  dvd_test_set_read_error(DVD_STATE_RETRY);
  ASSERT_TRUE(DVDReadAsyncPrio(&f, buf.data(), 256, 0, nullptr, 2));
  dvd_test_wait_settled();
  EXPECT_EQ(DVDGetFileInfoStatus(&f), DVD_STATE_RETRY);
  dvd_test_set_read_error(0);
  dvd_test_wait_settled();
  EXPECT_EQ(DVDGetFileInfoStatus(&f), DVD_STATE_END);
  EXPECT_EQ(buf, pattern_bytes(256));
  for (s32 s : {DVD_STATE_NO_DISK, DVD_STATE_COVER_OPEN, DVD_STATE_WRONG_DISK}) {
    dvd_test_set_drive_state(s);
    EXPECT_EQ(DVDGetDriveStatus(), s);
  }
  // After -2 the forced state no longer shows, and the drive reports END because no read is
  // pending.
  dvd_test_set_drive_state(-2);
  EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_END);
}

TEST_F(DvdTest, DirectoryListingInNameOrder) {
  // b.txt is written before a.txt, so a listing in order of creation would fail. The file inside
  // sub must not appear, just the folder itself.
  put("d/b.txt", {1});
  put("d/a.txt", {1});
  put("d/sub/x", {1});
  DVDDir dir;
  ASSERT_TRUE(DVDOpenDir("d", &dir));
  DVDDirEntry e;
  // The names are copied into strings because the next DVDReadDir writes over the same entry.
  std::vector<std::pair<std::string, bool>> got;
  while (DVDReadDir(&dir, &e)) got.push_back({e.name, e.isDir});
  EXPECT_TRUE(DVDCloseDir(&dir));
  std::vector<std::pair<std::string, bool>> want = {{"a.txt", false}, {"b.txt", false}, {"sub", true}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(DVDOpenDir("nothere", &dir));
}
