// Fuzzes the file layer's whole-file loads over a fake disc: up to four files
// whose sizes and first bytes the input picks (sizes near and past 4 GiB
// among them; bytes past those given read as zero, as a sparse file's do).
// Each file is loaded plainly (FsAlloc, kept compressed or decoded), through
// the load cache (FsAllocWX), cancellably without the cache (as packs are),
// and opened as a stream and read piece by piece. Every image handed out is
// read to the size it was given and to the file size its block records,
// which must not pass the block; the heaps are checked to be whole after.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <fuzzer/FuzzedDataProvider.h>
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_file_size.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "platform/jx_fsys.h"
#include "platform/jx_hfio.h"
#include "sdk/dvd.h"
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "sdk/os_arena.h"
#include "sdk/os_sema.h"
#include "sdk/os_thread.h"

// ---- what the file layer takes from others, reduced ----
s32 debug_print_add(const char*) { return 0; }
void gh_trace(const char*, ...) {}
bool gh_trace_on() { return false; }
[[noreturn]] void error(const char* fmt, ...) {
  std::fprintf(stderr, "error: %s\n", fmt);
  __builtin_trap();
}
void SetWarning(u32) {}
void ClrWarning(u32) {}
s32 TsWXFlag;
u32 FrameCount;
void TsWait(s32) {}
s32 BgFuncEntry(BgFunc, s32, const void*, s32) { return -1; }
s32 BgFuncStatus(s32) { return 0; }
// No game threads: waits run the file-system thread's turns inline.
void OSInitSemaphore(OSSemaphore*, s32) {}
s32 OSWaitSemaphore(OSSemaphore*) { return 1; }
s32 OSTryWaitSemaphore(OSSemaphore*) { return 1; }
s32 OSSignalSemaphore(OSSemaphore*) { return 1; }
OSThread* OSGetCurrentThread() { return nullptr; }
BOOL OSCreateThread(OSThread*, void* (*)(void*), void*, void*, u32, s32, u16) { return 0; }
s32 OSResumeThread(OSThread*) { return 0; }
void OSYieldThread() {}
void OSSleepTicks(OSTime) {}
void tHFIO_Init() {}
s32 tHFIO_Open(const char*, s32, s32) { return -1; }
void tHFIO_Close(s32) {}
u32 tHFIO_GetOpenFileSize(s32) { return 0; }
s32 tHFIO_Seek(s32, s32, s32) { return -1; }
s32 tHFIO_Read(s32, void*, s32) { return 0; }
s32 tHFIO_Write(s32, const void*, s32) { return 0; }
s32 tHFIO_WriteOrDiscard(s32, const void*, s32) { return 0; }
s32 tHFIO_Dialog(char*, const char*, s32, const char*, const char*) { return 0; }
sce_dirent* tHFIO_GetFileList(const char*, const char*, s32* count, s32) {
  *count = 0;
  return nullptr;
}

// ---- the fake disc ----
namespace {
struct FakeFile {
  std::string name;
  u64 size;
  std::vector<u8> head;  // the first bytes; the rest reads as zero
};
std::vector<FakeFile> g_disc;
DVDDiskID g_id{};

s32 entry_of(const char* path) {
  for (size_t i = 0; i < g_disc.size(); ++i)
    if (g_disc[i].name == path) return static_cast<s32>(i);
  return -1;
}
}  // namespace

void DVDInit() {}
void DVDSetAutoFatalMessaging(bool) {}
const DVDDiskID* DVDGetCurrentDiskID() { return &g_id; }
s32 DVDConvertPathToEntrynum(const char* path) { return entry_of(path); }
bool DVDFastOpen(s32 entry, DVDFileInfo* f) {
  if (entry < 0 || static_cast<size_t>(entry) >= g_disc.size()) return false;
  f->entry = entry;
  f->length = static_cast<u32>(std::min<u64>(g_disc[entry].size, 0xFFFFFFFFu));
  f->cb.state.store(DVD_STATE_END);
  f->cb.transferred.store(0);
  return true;
}
bool DVDOpen(const char* path, DVDFileInfo* f) { return DVDFastOpen(entry_of(path), f); }
bool DVDClose(DVDFileInfo* f) {
  f->entry = -1;
  return true;
}
// Reads at once: the bytes given, zeros past them.
bool DVDReadAsyncPrio(DVDFileInfo* f, void* buf, s32 length, s32 offset, DVDCallback, s32) {
  if (f->entry < 0 || length < 0 || offset < 0 || (length & 31) || !buf) return false;
  const FakeFile& file = g_disc[f->entry];
  auto* out = static_cast<u8*>(buf);
  std::memset(out, 0, static_cast<size_t>(length));
  const u64 at = static_cast<u64>(offset);
  if (at < file.head.size())
    std::memcpy(out, file.head.data() + at, std::min<u64>(file.head.size() - at, static_cast<u64>(length)));
  f->cb.transferred.store(static_cast<u32>(length));
  f->cb.state.store(DVD_STATE_END);
  return true;
}
s32 DVDGetFileInfoStatus(const DVDFileInfo* f) { return f->cb.state.load(); }
u32 DVDGetTransferredSize(const DVDFileInfo* f) { return f->cb.transferred.load(); }
bool DVDCancelAsync(DVDCommandBlock* b) {
  b->state.store(DVD_STATE_CANCELED);
  return true;
}
s32 DVDGetDriveStatus() { return DVD_STATE_END; }
bool DVDOpenDir(const char*, DVDDir*) { return false; }
bool DVDReadDir(DVDDir*, DVDDirEntry*) { return false; }
bool DVDCloseDir(DVDDir*) { return true; }

namespace {
const char* const kNames[4] = {"a.bin", "b.sl", "c.pak", "d.thp"};

u64 pick_size(FuzzedDataProvider& q, size_t given) {
  const u64 k4g = u64{1} << 32;
  switch (q.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: return k4g - 1;
    case 1: return k4g - 2047;
    case 2: return k4g;
    case 3: return k4g + given;
    case 4: return k4g - 2048 + q.ConsumeIntegralInRange<u32>(0, 4096);
    case 5: return u64{0x7FFFFFFF} + q.ConsumeIntegralInRange<u32>(0, 2);
    case 6: return q.ConsumeIntegral<u64>() >> q.ConsumeIntegralInRange<int>(0, 63);
    case 7: return given > 0 ? given - q.ConsumeIntegralInRange<size_t>(0, std::min<size_t>(given, 64)) : 0;
    default: return given;
  }
}

// Touches every byte an image is said to hold: ASan sees a read past its block.
u32 g_sink;
void read_all(const void* p, s64 n) {
  if (!p || n <= 0) return;
  const auto* b = static_cast<const u8*>(p);
  for (s64 i = 0; i < n; i += 61) g_sink += b[i];
  g_sink += b[n - 1];
}

void check_image(void* p, s32 size) {
  if (!p) return;
  const u32 file = vq_file_size(p), block = vq_block_size(p);
  if (block && file > block) __builtin_trap();
  if (block && static_cast<u32>(size) > block) __builtin_trap();
  read_all(p, size);
  read_all(p, file);
  _vq_free(p);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    OSInitMemory();
    heap_init();
    FsInit();
    return true;
  }();
  (void)ready;
  FuzzedDataProvider q(data, size);
  g_disc.clear();
  const int nfiles = q.ConsumeIntegralInRange<int>(1, 4);
  for (int i = 0; i < nfiles; ++i) {
    FakeFile f;
    f.name = kNames[i];
    f.head = q.ConsumeBytes<u8>(q.ConsumeIntegralInRange<size_t>(0, 16384));
    f.size = pick_size(q, f.head.size());
    g_disc.push_back(std::move(f));
  }
  while (q.remaining_bytes() > 0) {
    const char* name = kNames[q.ConsumeIntegralInRange<int>(0, nfiles - 1)];
    s32 n = -1;
    switch (q.ConsumeIntegralInRange<int>(0, 5)) {
      case 0: check_image(FsAlloc(name, &n, 0), n); break;
      case 1: check_image(FsAlloc(name, &n, FS_ALLOC_KEEP_SLD), n); break;
      case 2: check_image(FsAllocWX(name, &n), n); break;
      case 3: check_image(_FsAllocWX(name, &n, 1, FS_WX_CANCELLABLE | FS_WX_NO_CACHE), n); break;
      case 4: {
        void* raw = _FsAllocWX(name, &n, 0, 0);
        if (raw && n >= 16 && isSldFile(raw)) {
          void* out = sld_decode2(raw);
          check_image(out, out ? static_cast<s32>(vq_file_size(out)) : 0);
        }
        check_image(raw, n);
        break;
      }
      default: {
        _FS_FILE* fp = FsOpen(name, FS_OPEN_STREAM | FS_OPEN_QUIET);
        if (!fp) break;
        alignas(32) static u8 piece[4096 + 32];
        FsSeek(fp, q.ConsumeIntegralInRange<s32>(0, 0x7FFFFFFF), 0);
        for (int k = 0; k < 4; ++k) FsRead(fp, piece, q.ConsumeIntegralInRange<s32>(-1, 4096));
        FsClose(fp);
        FsSync(1);
        break;
      }
    }
  }
  FsSync(1);
  reset_cache_system(0);
  if (FsWork.open_num != 0) __builtin_trap();
  return 0;
}
