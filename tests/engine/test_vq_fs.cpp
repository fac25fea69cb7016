#include "tests/platform/fs_fixture.h"
#include <functional>
#include "engine/vq_cmp.h"
#include "tools/lib/sl_writer.h"
#include "sdk/sc.h"

using FileLayer = FsTest;

TEST_F(FileLayer, CachedLoadIsServedFromMemoryAsASeparateCopy) {
  auto data = pattern_bytes(600 * 1024);
  put("map/a.bin", data);
  s32 n = 0;
  void* a = FsAllocWX("map/a.bin", &n);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(n, 600 * 1024);
  EXPECT_TRUE(same(a, data));
  EXPECT_EQ(fs_cache_count(), 1);
  const u32 reads = dvd_test_reads_done();
  void* b = FsAllocWX("map/a.bin", &n);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(same(b, data));
  EXPECT_EQ(dvd_test_reads_done(), reads);  // no read went to the disc
  EXPECT_EQ(FsSync(0), 1);                  // only the close is queued
  FsSync(1);
  EXPECT_EQ(FsWork.open_num, 0);
}

TEST_F(FileLayer, OnlyFilesBelowOneMegabyteAreCached) {
  put("big", pattern_bytes(0x100000));
  put("just_below", pattern_bytes(0xFFFFF));
  _vq_free(FsAllocWX("big", nullptr));
  EXPECT_EQ(fs_cache_count(), 0);
  _vq_free(FsAllocWX("just_below", nullptr));
  ASSERT_EQ(fs_cache_count(), 1);
  EXPECT_STREQ(fs_cache_first()->fname, "just_below");
  EXPECT_EQ(fs_cache_first()->fsize, 0xFFFFF);
  // A bypassing load neither uses nor fills the cache.
  const u32 reads = dvd_test_reads_done();
  _vq_free(_FsAllocWX("just_below", nullptr, 1, FS_WX_NO_CACHE));
  EXPECT_GT(dvd_test_reads_done(), reads);
}

TEST_F(FileLayer, CacheEvictsLeastRecentlyUsedWhenFull) {
  // Nine files of 900 KB do not fit the 7 MB cache together.
  for (int i = 0; i < 9; ++i) put("f" + std::to_string(i), pattern_bytes(900 * 1024, i));
  for (int i = 0; i < 9; ++i) {
    s32 n = 0;
    void* p = FsAllocWX(("f" + std::to_string(i)).c_str(), &n);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(same(p, pattern_bytes(900 * 1024, i)));
    _vq_free(p);
  }
  EXPECT_LT(fs_cache_count(), 9);
  EXPECT_STRNE(fs_cache_first()->fname, "f0");
  // Every image still cached is intact after the compaction moved it.
  for (FsCacheRec* r = fs_cache_first(); r; r = r->next.get()) {
    int i = r->fname[1] - '0';
    EXPECT_TRUE(same(r->addr, pattern_bytes(900 * 1024, i))) << r->fname;
  }
  const u32 reads = dvd_test_reads_done();
  _vq_free(FsAllocWX("f8", nullptr));
  EXPECT_EQ(dvd_test_reads_done(), reads);
}

TEST_F(FileLayer, MainHeapOverflowEvictsACachedImageWhichIsReadAgain) {
  put("a.bin", pattern_bytes(100 * 1024, 1));
  put("b.bin", pattern_bytes(100 * 1024, 2));
  _vq_free(FsAllocWX("a.bin", nullptr));
  _vq_free(FsAllocWX("b.bin", nullptr));
  ASSERT_EQ(fs_cache_count(), 2);
  // The rest of the cache heap is taken, but for 80 KB behind the images.
  u32 rest = vq_heap_get_end_free_size(gCacheHeap);
  ASSERT_GT(rest, 80u * 1024);
  ASSERT_NE(_vq_xmalloc(rest - 80 * 1024, 1, gCacheHeap), nullptr);
  // The main heap is filled until 150 KB no longer fit anywhere in it.
  while (vq_heap_info(gCurHeap)->free_max >= 150 * 1024 + 64)
    ASSERT_NE(_vq_malloc(vq_heap_info(gCurHeap)->free_max - 32), nullptr);

  void* p = _vq_malloc(150 * 1024);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<_HeapList*>(static_cast<char*>(p) - 32)->info.get(), gCacheHeap);
  FsCacheRec* a = fs_cache_first();
  ASSERT_NE(a, nullptr);
  FsCacheRec* b = a->next.get();
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(a->fname, "a.bin");
  EXPECT_NE(a->addr, nullptr);  // the older image lies further from the end: kept
  EXPECT_STREQ(b->fname, "b.bin");
  EXPECT_EQ(b->addr, nullptr);  // evicted for the main heap
  _vq_free(p);

  // The kept image is still served from memory; the evicted file is read
  // from the disc again, and its empty record is gone.
  u32 reads = dvd_test_reads_done();
  void* got = FsAllocWX("a.bin", nullptr);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(same(got, pattern_bytes(100 * 1024, 1)));
  EXPECT_EQ(dvd_test_reads_done(), reads);
  _vq_free(got);
  got = FsAllocWX("b.bin", nullptr);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(same(got, pattern_bytes(100 * 1024, 2)));
  EXPECT_GT(dvd_test_reads_done(), reads);
  for (FsCacheRec* r = fs_cache_first(); r; r = r->next.get()) EXPECT_NE(r->addr, nullptr) << r->fname;
}

TEST_F(FileLayer, ANameTooLongForTheRecordIsNotCached) {
  std::string name = "d/" + std::string(120, 'n');
  put(name, pattern_bytes(100));
  s32 n = 0;
  void* p = FsAllocWX(name.c_str(), &n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(n, 100);
  EXPECT_EQ(fs_cache_count(), 0);
}

TEST_F(FileLayer, EmptyFileGivesAZeroSizeBlockAndNoRead) {
  put("empty", {});
  s32 n = -1;
  const u32 reads = dvd_test_reads_done();
  void* p = FsAlloc("empty", &n, 0);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(dvd_test_reads_done(), reads);
}

TEST_F(FileLayer, EveryLoadPathDecodesBothCompressedForms) {
  auto data = sl_make_sample(200000, 5);
  put("c/a.sl0", sl00_encode(data));
  put("c/a.sl1", sl01_encode(data));
  for (const char* name : {"c/a.sl0", "c/a.sl1"}) {
    s32 n = 0;
    void* p = FsAlloc(name, &n, 0);
    EXPECT_EQ(n, 200000) << name;
    EXPECT_TRUE(same(p, data)) << name;
    p = FsAllocWX(name, &n);
    EXPECT_EQ(n, 200000) << name;
    EXPECT_TRUE(same(p, data)) << name;
    p = FsAllocWX(name, &n);  // from the cache, decoded again
    EXPECT_TRUE(same(p, data)) << name;
    void* raw = _FsAllocWX(name, &n, 0, 0);
    EXPECT_EQ(isSldFile(raw), 1);
    EXPECT_TRUE(same(sld_decode2(raw), data)) << name;
    EXPECT_TRUE(same(sld_decode_WX(raw), data)) << name;
    raw = FsAlloc(name, &n, FS_ALLOC_KEEP_SLD);
    EXPECT_EQ(isSldFile(raw), 1);
  }
  // Data that is not compressed passes through sld_decode_WX unchanged.
  void* plain = _vq_malloc(64);
  std::memset(plain, 'x', 64);
  EXPECT_EQ(sld_decode_WX(plain), plain);
}

TEST_F(FileLayer, DamagedCompressedFileIsReportedByName) {
  auto f = sl00_encode(sl_make_sample(5000, 1));
  f.resize(f.size() / 2);
  put("c/broken.sl0", f);
  s32 n = 0;
  auto* p = static_cast<u8*>(FsAlloc("c/broken.sl0", &n, 0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(n, 5000);
  bool named = false;
  for (auto& line : err_print_buf) named |= std::strstr(line, "c/broken.sl0") != nullptr;
  EXPECT_TRUE(named);
  EXPECT_EQ(std::count(p, p + n, 0), n);  // the stated substitute: zeros
}

TEST_F(FileLayer, MissingRequiredFileStopsNamingIt) {
  EXPECT_EQ(FsAllocWX("nothere.bin", nullptr), nullptr);  // cached loads open quietly
  EXPECT_EQ(FsOpen("nothere.bin", FS_OPEN_QUIET), nullptr);
  EXPECT_EXIT(FsAlloc("nothere.bin", nullptr, 0), testing::ExitedWithCode(GH_EXIT_FATAL), "Can't open nothere.bin");
}

TEST_F(FileLayer, ExistenceTestUsesNoRecord) {
  put("yes.bin", {1});
  EXPECT_NE(FsOpen("yes.bin", FS_OPEN_EXISTS), nullptr);
  EXPECT_EQ(FsOpen("no.bin", FS_OPEN_EXISTS), nullptr);
  EXPECT_EQ(FsWork.open_num, 0);
  EXPECT_EQ(FsGetSize("yes.bin"), 1u);
  EXPECT_EQ(FsGetSize("no.bin"), 0u);
}

TEST_F(FileLayer, ReadsAreCutAtTheEndOfTheFile) {
  put("r.bin", pattern_bytes(100));
  _FS_FILE* fp = FsOpen("r.bin", 0);
  ASSERT_NE(fp, nullptr);
  auto* buf = static_cast<u8*>(_vq_malloc(256));
  std::memset(buf, 0xEE, 256);
  EXPECT_EQ(FsRead(fp, buf, 0), 0);
  EXPECT_EQ(FsRead(fp, buf, 1000), 100);
  EXPECT_EQ(FsRead(fp, buf, 10), 0);  // at the end: nothing queued
  EXPECT_EQ(FsSync(0), 1);
  EXPECT_EQ(FsSeek(fp, -50, 2), 50);
  FsClose(fp);
  FsSync(1);
  EXPECT_TRUE(same(buf, pattern_bytes(100)));
  // The disc moves whole 32-byte units: 128 bytes land in the destination.
  EXPECT_EQ(buf[127], 0);
  EXPECT_EQ(buf[128], 0xEE);
  EXPECT_EQ(fp->flag, 0);
  EXPECT_EQ(FsWork.open_num, 0);
}

TEST_F(FileLayer, CancellableLoadGivesUpAndAnOrdinaryOneFinishes) {
  put("slow.bin", pattern_bytes(300 * 1024));
  dvd_test_set_piece_size(4096);
  static int waits;
  waits = 0;
  dvd_test_hold_reads(true);
  fs_test_wait_hook = [] {
    if (++waits == 5) _FsAllocWXCansel();
  };
  s32 n = 0;
  EXPECT_EQ(_FsAllocWX("slow.bin", &n, 1, FS_WX_CANCELLABLE), nullptr);
  EXPECT_EQ(tFQUE_safeGetCancelFp(), nullptr);
  EXPECT_EQ(fs_cache_count(), 0);
  FsSync(1);
  EXPECT_EQ(FsWork.open_num, 0);

  waits = 0;
  fs_test_wait_hook = [] {
    if (++waits == 5) {
      _FsAllocWXCansel();
      dvd_test_hold_reads(false);
    }
  };
  dvd_test_hold_reads(true);
  void* p = _FsAllocWX("slow.bin", &n, 1, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(same(p, pattern_bytes(300 * 1024)));
  fs_test_wait_hook = nullptr;
}

TEST_F(FileLayer, ListingPutsFilesFirstInNameOrder) {
  put("l/b.txt", {1});
  put("l/a.dat", {1});
  put("l/zdir/x", {1});
  put("l/.hidden", {1});
  s32 n = 0;
  sce_dirent* d = FsGetFileList("l", nullptr, &n, 0);
  ASSERT_EQ(n, 3);
  EXPECT_STREQ(d[0].d_name, "a.dat");
  EXPECT_STREQ(d[1].d_name, "b.txt");
  EXPECT_STREQ(d[2].d_name, "zdir");
  EXPECT_EQ(d[2].d_stat.st_mode & 0x1000, 0x1000u);
  d = FsGetFileList("l", "?.t*", &n, 0);
  ASSERT_EQ(n, 2);  // the pattern applies to files only
  EXPECT_STREQ(d[0].d_name, "b.txt");
  d = FsGetFileList("l", nullptr, &n, 2);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(FsGetFileList("l", "*.none", &n, 1), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(FsGetFileList("nodir", nullptr, &n, 0), nullptr);
}

TEST_F(FileLayer, WriteFileDialogWritesIntoTheHostFolder) {
  const char msg[] = "capture";
  EXPECT_EQ(FsWriteFileDlg("shots", "*.bmp", ".bmp", msg, 7), 7);
  EXPECT_EQ(read_whole_file(host / "shots/out000.bmp"), std::vector<u8>(msg, msg + 7));
  EXPECT_EQ(FsWriteFileDlg("shots", "*.bmp", ".bmp", msg, 3), 3);
  EXPECT_TRUE(std::filesystem::exists(host / "shots/out001.bmp"));
  hfio_test_cancel_dialog(true);
  EXPECT_EQ(FsWriteFileDlg("shots", "*.bmp", ".bmp", msg, 3), 0);
  EXPECT_FALSE(std::filesystem::exists(host / "shots/out002.bmp"));
  EXPECT_EQ(FsWork.open_num, 0);
}

TEST_F(FileLayer, HostFilesAreReadThroughTheRingToo) {
  auto data = pattern_bytes(3000, 6);
  disc_write_file(host, "temp/dataimg/dev/x.bin", data);  // the host link puts names under <host>/temp
  s32 n = 0;
  void* p = host_falloc("dev/x.bin", &n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(n, 3000);
  EXPECT_TRUE(same(p, data));
  // A seek is a command of its own for host files; the read follows it.
  _FS_FILE* fp = FsOpen("dev/x.bin", FS_OPEN_HOST_ROOT);
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(fp->fs_type, 0);
  EXPECT_EQ(FsSeek(fp, 1000, 0), 1000);
  auto* buf = static_cast<u8*>(_vq_malloc(100));
  EXPECT_EQ(FsRead(fp, buf, 100), 100);
  EXPECT_EQ(FsSync(0), 2);
  FsSync(1);
  EXPECT_EQ(std::memcmp(buf, data.data() + 1000, 100), 0);
  FsClose(fp);  // nothing queued: closed at once
  EXPECT_EQ(fp->flag, 0);
  EXPECT_EQ(FsWork.open_num, 0);
  EXPECT_EQ(FsOpen("dev/none.bin", FS_OPEN_HOST_ROOT | FS_OPEN_QUIET), nullptr);
}

// An opener that yields (a host open waits for the ring) has already taken
// its record: an open run meanwhile gets another one.
TEST_F(FileLayer, AnOpenThatWaitsKeepsItsRecord) {
  put("d/a.bin", pattern_bytes(4096));
  put("d/b.bin", pattern_bytes(64));
  disc_write_file(host, "temp/dataimg/dev/x.bin", pattern_bytes(64));
  _FS_FILE* first = FsOpen("d/a.bin", 0);
  auto* buf = static_cast<u8*>(_vq_malloc(4096));
  FsRead(first, buf, 4096);  // the host open below waits for this read
  static _FS_FILE* during;
  during = nullptr;
  fs_test_wait_hook = [] {
    if (!during) during = FsOpen("d/b.bin", 0);
  };
  _FS_FILE* host_fp = FsOpen("dev/x.bin", FS_OPEN_HOST_ROOT);
  fs_test_wait_hook = nullptr;
  ASSERT_NE(during, nullptr);
  ASSERT_NE(host_fp, nullptr);
  EXPECT_NE(during, host_fp);
  EXPECT_EQ(during->fs_type, 1);
  EXPECT_EQ(host_fp->fs_type, 0);
  EXPECT_EQ(FsWork.open_num, 3);
  FsClose(first);
  FsClose(during);
  FsClose(host_fp);
  FsSync(1);
  EXPECT_EQ(FsWork.open_num, 0);
}

// A compressed file whose decoded size cannot fit in memory is refused by
// every load path: never handed out still compressed, never cached.
TEST_F(FileLayer, CompressedFileTooLargeToDecodeIsRefused) {
  auto f = sl00_encode(sl_make_sample(5000, 1));
  const u32 huge = gCurHeap->size + 1;
  std::memcpy(f.data() + 4, &huge, 4);  // little-endian declared size
  put("c/huge.sl0", f);
  s32 n = 12345;
  EXPECT_EQ(FsAlloc("c/huge.sl0", &n, 0), nullptr);
  EXPECT_EQ(n, 0);
  n = 12345;
  EXPECT_EQ(FsAllocWX("c/huge.sl0", &n), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(fs_cache_count(), 0);
  void* raw = _FsAllocWX("c/huge.sl0", &n, 0, 0);  // kept compressed: allowed
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(n, static_cast<s32>(f.size()));
  EXPECT_EQ(sld_decode_WX(raw), nullptr);
  EXPECT_EQ(sld_decode2(raw), nullptr);
  FsSync(1);
  EXPECT_EQ(FsWork.open_num, 0);
}

TEST_F(FileLayer, ResettingTheCacheReleasesEveryImageAndItsRecord) {
  const u32 images_free = vq_heap_info(gCacheHeap)->free_total;
  const u32 records_free = vq_heap_info(CacheHeap)->free_total;
  for (int i = 0; i < 3; ++i) {
    put("r" + std::to_string(i), pattern_bytes(300 * 1024, i));
    _vq_free(FsAllocWX(("r" + std::to_string(i)).c_str(), nullptr));
  }
  ASSERT_EQ(fs_cache_count(), 3);
  reset_cache_system(0);
  EXPECT_EQ(fs_cache_count(), 0);
  EXPECT_EQ(fs_cache_first(), nullptr);
  EXPECT_EQ(vq_heap_info(gCacheHeap)->free_total, images_free);
  EXPECT_EQ(vq_heap_info(CacheHeap)->free_total, records_free);
  // The next load reads the disc again and caches the file anew.
  const u32 reads = dvd_test_reads_done();
  s32 n = 0;
  void* p = FsAllocWX("r1", &n);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(same(p, pattern_bytes(300 * 1024, 1)));
  EXPECT_GT(dvd_test_reads_done(), reads);
  EXPECT_EQ(fs_cache_count(), 1);
  _vq_free(p);
  reset_cache_system(0);  // again, and on an empty cache
  reset_cache_system(0);
  EXPECT_EQ(fs_cache_count(), 0);
}

// Files of nearly 4 GiB and past it (sparse): every way of loading refuses
// them with a development line naming the file, takes no memory and keeps
// no record open. A size past 4 GiB is never taken for its low 32 bits.
TEST_F(FileLayer, FilesOfNearlyFourGigabytesAreRefusedByEveryWayOfLoading) {
  const std::vector<u8> plain = pattern_bytes(5000);
  const std::vector<u8> packed = sl00_encode(sl_make_sample(5000, 1));
  struct Way {
    const char* name;
    const std::vector<u8>* data;
    std::function<bool()> refused;
  };
  s32 n = 0;
  const Way ways[] = {
      {"big/plain.bin", &plain, [&] { return FsAlloc("big/plain.bin", &n, 0) == nullptr && n == 0; }},
      {"big/packed.sl0", &packed, [&] { return FsAllocWX("big/packed.sl0", &n) == nullptr && n == 0; }},
      {"big/pack.bin", &plain,
       [&] { return _FsAllocWX("big/pack.bin", &n, 1, FS_WX_CANCELLABLE | FS_WX_NO_CACHE) == nullptr && n == 0; }},
      {"big/movie.thp", &plain, [&] { return FsOpen("big/movie.thp", FS_OPEN_STREAM | FS_OPEN_QUIET) == nullptr; }},
  };
  const u64 k4g = u64{1} << 32;
  for (const Way& w : ways) {
    for (const u64 size : {k4g - 1, k4g - 2047, k4g, k4g + w.data->size()}) {
      put(w.name, *w.data);
      std::filesystem::resize_file(root / w.name, size);
      const u32 free_before = vq_heap_info(gCurHeap)->free_total;
      err_print_buf_max = err_print_buf_cur = 0;
      n = 12345;
      EXPECT_TRUE(w.refused()) << w.name << " " << size;
      FsSync(1);
      EXPECT_EQ(FsWork.open_num, 0) << w.name << " " << size;
      EXPECT_EQ(vq_heap_info(gCurHeap)->free_total, free_before) << w.name << " " << size;
      EXPECT_EQ(err_print_buf_max, 1) << w.name << " " << size;
      EXPECT_NE(std::strstr(err_print_buf[0], w.name), nullptr) << err_print_buf[0];
    }
  }
  EXPECT_EQ(fs_cache_count(), 0);
}

// A directory in place of a file is a missing file, with a development line:
// the existence test and a quiet open say "missing", a required open stops.
TEST_F(FileLayer, ADirectoryInPlaceOfAFileIsAMissingFile) {
  for (const char* name : {"system/msg.bin", "system/param.bin", "system/start_fld.txt"}) {
    std::filesystem::create_directories(root / name);
    err_print_buf_max = err_print_buf_cur = 0;
    EXPECT_EQ(FsOpen(name, FS_OPEN_QUIET | FS_OPEN_EXISTS), nullptr) << name;
    EXPECT_EQ(FsOpen(name, FS_OPEN_QUIET), nullptr) << name;
    EXPECT_EQ(FsAllocWX(name, nullptr), nullptr) << name;
    EXPECT_EQ(err_print_buf_max, 3) << name;
    EXPECT_NE(std::strstr(err_print_buf[0], name), nullptr) << err_print_buf[0];
    EXPECT_EQ(FsWork.open_num, 0);
  }
}
