/*
 * Opens, reads, seeks and closes files on the disc or in a host folder, and loads whole files into
 * heap blocks, decoding compressed ones. FsOpen takes a record from FsWork.fp; reads are queued on
 * it, so their data is there only once the count of waiting commands has reached zero, as
 * FsSync(1) ensures. _FsAllocWX can be cancelled while it waits and keeps small raw images in a
 * least-recently-used list with two heaps of its own. Many calls yield to other tasks, so flags
 * guard the cache clean-up and the background decoder. FsInit must come first, as it creates the
 * heaps and resets the records.
 */
#include "engine/vq_fs.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "engine/dev_alloc.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fs_ext.h"
#include "base/trace.h"
#include "platform/jx_fsys.h"
#include "platform/jx_hfio.h"
#include "sdk/dvd.h"

u8 FS_type = 1;
char FsRootDir[2][32] = {"dataimg/", ""};
s32 FsAllocWXCanselC;

namespace {
constexpr u32 kCacheHeapSize = 0x700000;
constexpr u32 kCacheRecHeapSize = 32768;
constexpr u32 kCacheLimit = 0x100000;  // files of this size and above are never cached
constexpr s32 kReadPiece = 0x40000;
constexpr u32 kStreamLimit = 0x7FFFFFFF;
constexpr u32 kLengthMax = 0xFFFFFFFF;  // the length of a disc file this long or longer
constexpr size_t kPath = 256;

FsCacheRec* s_cache_head;  // least recently used
FsCacheRec* s_cache_tail;  // most recently used
// While this is set, the background clean-up is freeing records from the list, so whoever wants to
// walk or change the list yields until it clears.
bool s_cleanup_running;
bool s_decoding;
// It is no entry of FsWork.fp and is not counted in open_num, so a caller may test it against null
// but must not read or close it.
_FS_FILE s_exists_mark;    // what an existence test returns for "exists"

void wait_ring_empty() {
  while (tFQUE_safeGetWaitingNormalCmdNum() != 0) fs_task_wait();
}

// Builds the path FsOpen/FsCreate open. Names that do not fit are refused.
bool make_path(char* out, const char* name, s32 flags, bool host_root) {
  // Any of the flags in 0x1808 means the name is already complete and gets no root in front.
  const char* root = (flags & 0x1808) ? "" : host_root ? FsRootDir[0] : FsRootDir[FS_type];
  const int n = std::snprintf(out, kPath, "%s%s", root, name);
  // snprintf returns the full length without the terminator: 255 characters still fit, 256 are
  // refused instead of opening a shortened name.
  return n >= 0 && static_cast<size_t>(n) < kPath;
}

// Takes the first free record and marks it taken at once: an opener may
// yield afterwards, and another opener must not find the same record free.
_FS_FILE* free_slot() {
  for (_FS_FILE& f : FsWork.fp)
    if (f.flag == 0) {
      f = _FS_FILE{};
      // FsClose closes every handle of 0 or above, so a record without a host file must hold -1.
      f.fd = -1;
      f.flag = FS_FILE_OPEN;
      return &f;
    }
  return nullptr;
}

// Gives back a record taken by free_slot when the open failed.
void release_slot(_FS_FILE* fp) {
  // Null is accepted because FsCreate also comes here when it got no record. Clearing flag is
  // enough, as free_slot resets the rest.
  if (fp) fp->flag = 0;
}

[[noreturn]] void cant_open(const char* path) { error("Can't open %s\n", path); }

// A disc path that names something other than a file (a directory) is
// taken as a missing file, with a development line.
_FS_FILE* not_a_file(const char* path) {
  fs_dev_line("FsOpen %s: not a file, taken as missing", path);
  return nullptr;
}

// ---- cache list ----
void cache_unlink(FsCacheRec* r) {
  // A missing neighbour means r is the head or the tail, so that end pointer moves instead. r must
  // be in the list: unlinking a detached record would set both ends to null and lose the whole
  // list.
  if (r->prev) r->prev->next = r->next.get();
  else s_cache_head = r->next.get();
  if (r->next) r->next->prev = r->prev.get();
  else s_cache_tail = r->prev.get();
  r->prev = nullptr;
  r->next = nullptr;
}

void cache_append(FsCacheRec* r) {
  r->prev = s_cache_tail;
  r->next = nullptr;
  if (s_cache_tail) s_cache_tail->next = r;
  else s_cache_head = r;
  s_cache_tail = r;
}

// Frees the image and the record itself, so r is gone afterwards. addr may already be null when
// the heap has evicted the image.
void cache_drop(FsCacheRec* r) {
  r->fname[0] = 0;
  cache_unlink(r);
  if (r->addr) _vq_free(r->addr);
  r->addr = nullptr;
  _vq_free(r);
}

// Drops images from the oldest on until their sizes add up to the request. For 300000 bytes, with
// 200000 and 150000 at the head, both go. The sum ignores where the blocks lay, while the test
// above it asks for free space at the heap's end, so vq_garbage follows.
void cache_retry_free2(u32 size) {
  if (vq_heap_get_end_free_size(gCacheHeap) >= size) return;
  u32 total = 0;
  while (total < size && s_cache_head) {
    FsCacheRec* r = s_cache_head;
    // The size has to be read before cache_drop frees the record.
    total += static_cast<u32>(r->fsize);
    cache_drop(r);
  }
  vq_garbage(gCacheHeap, 65535);
}

FsCacheRec* cache_alloc2(u32 size) {
  auto* r = static_cast<FsCacheRec*>(_vq_xmalloc(sizeof(FsCacheRec), 0, CacheHeap));
  if (!r) return nullptr;
  std::memset(r, 0, sizeof *r);
  while (s_cleanup_running) fs_task_wait();
  if (vq_heap_get_end_free_size(gCacheHeap) < size) {
    // The clean-up runs as a background function while the caller yields.
    s_cleanup_running = true;
    // The size travels inside the pointer argument itself, so no variable has to outlive the call.
    fs_run_background([](void* a) { cache_retry_free2(static_cast<u32>(reinterpret_cast<uintptr_t>(a))); },
                      reinterpret_cast<void*>(static_cast<uintptr_t>(size)), 8192);
    s_cleanup_running = false;
  }
  // The heap is given the address of the record's addr field. An evicted image shows as a null
  // there, which cache_find and _FsAllocWX test for, so the record must stay in place as long as
  // its image.
  if (!vq_mallocg(gCacheHeap, size, &r->addr)) {
    _vq_free(r);
    return nullptr;
  }
  // The record enters the list with an empty name and size 0. The caller fills in image, size and
  // name, and until then no lookup of a real name finds it.
  cache_append(r);
  return r;
}

// Finds a cached image; evicted records met on the way are dropped.
FsCacheRec* cache_find(const char* name) {
  for (FsCacheRec* r = s_cache_head; r;) {
    // Taken first, because cache_drop may free r.
    FsCacheRec* next = r->next.get();
    if (!r->addr) {
      cache_drop(r);
    } else if (std::strcmp(r->fname, name) == 0) {
      // A hit moves to the tail, which keeps the head the least recently used image and so the
      // first to be dropped.
      cache_unlink(r);
      cache_append(r);
      return r;
    }
    r = next;
  }
  return nullptr;
}

// The source size of SLD data: the file loaded into the heap block that
// holds it bounds it.
size_t sld_source_size(const void* data) {
  size_t bound = sld_stream_bound(data);
  if (vq_is_heap(data)) bound = std::min<size_t>(bound, vq_file_size(data));
  return bound;
}

// The new block belongs to the caller, and data stays the caller's to free. Null means the
// declared size is too large or there was no memory.
void* decode_into_new(const void* data, size_t src_size, const char* name, bool back) {
  if (!sld_size_ok(data, name)) return nullptr;
  const u32 n = sld_decode_size(data);
  void* out = back ? _vq_mallocb(n) : nullptr;
  if (!out) out = _vq_malloc(n);  // no room at the back: take it from the front
  if (!out) {
    fs_dev_line("sld_decode %s: no memory for %u bytes", name ? name : "(data)", n);
    return nullptr;
  }
  sld_decode(data, out, src_size, name);
  vq_set_file_size(out, n);
  return out;
}

// The heap block a whole file of n bytes is read into: n rounded up to the
// disc's 2048-byte sectors, worked out in 64 bits. 0, with one development
// line, when the block could not fit the heap the load takes it from.
u32 load_block_size(const char* name, u64 n) {
  // 2048 stays 2048 and 2049 becomes 4096. An empty file still gets 2048, so 0 can mean refusal.
  // In 32 bits a length of 0xFFFFFFFF would round up to 0.
  const u64 block = GH_ALIGN_UP(std::max<u64>(n, 1), u64{2048});
  const u64 room = gCurHeap ? gCurHeap->size : 0xFFFFFFFFu;
  if (block <= room) return static_cast<u32>(block);
  fs_dev_line("%s: %llu bytes%s cannot fit the heap, refused", name, static_cast<unsigned long long>(n),
              n >= kLengthMax ? " or more" : "");
  return 0;
}

// The size is tested first so that the header of a file shorter than one is not examined.
bool is_sld(const void* data, u32 size) { return size >= kSldHeaderSize && isSldFile(data); }

// sld_decode_WX with a known source size.
void* decode_wx(const void* data, size_t src_size, const char* name) {
  // Plain data comes back as the same pointer, not as a copy.
  if (!isSldFile(data)) return const_cast<void*>(data);
  if (!sld_size_ok(data, name)) return nullptr;
  while (s_decoding) fs_task_wait();
  // There is no yield between the end of the wait and this line, so two tasks cannot both start a
  // decode.
  s_decoding = true;
  const u32 n = sld_decode_size(data);
  // A lack of memory is not a failure here: the loop yields and tries again until another task has
  // freed enough.
  void* out;
  while (!(out = _vq_mallocb(n))) fs_task_wait();
  // The job lives on this stack frame, which relies on fs_run_background returning only after the
  // function has finished.
  struct Job { const void* src; size_t size; void* out; const char* name; } job{data, src_size, out, name};
  fs_run_background([](void* p) {
    auto* j = static_cast<Job*>(p);
    sld_decode(j->src, j->out, j->size, j->name);
  }, &job, 4096);
  s_decoding = false;
  vq_set_file_size(out, n);
  return out;
}
}  // namespace

// Compares with the heap's total size, not with what is free, so a pass does not promise that the
// allocation will succeed. Without a current heap every size passes.
bool sld_size_ok(const void* data, const char* name) {
  const u32 n = sld_decode_size(data);
  if (gCurHeap && n > gCurHeap->size) {
    fs_dev_line("sld_decode %s: declared size %u too large", name ? name : "(data)", n);
    return false;
  }
  return true;
}

// ---- set-up ----

void FsInit() {
  DVDInit();
  DVDSetAutoFatalMessaging(true);
  fs_note("Disk number is %x\n", DVDGetCurrentDiskID()->diskNumber);
  tHFIO_Init();
  FsSetType(1);
  FsWork = _FS_WORK{};
  // The reset above leaves fd at 0, which FsClose would take for an open host handle.
  for (_FS_FILE& f : FsWork.fp) f.fd = -1;
  gCacheHeap = vq_heap_init(_OSAlloc(kCacheHeapSize), kCacheHeapSize);
  CacheHeap = vq_heap_init(_OSAlloc(kCacheRecHeapSize), kCacheRecHeapSize);
  s_cache_head = s_cache_tail = nullptr;
  s_cleanup_running = s_decoding = false;
  std::strcpy(FsRootDir[0], "dataimg/");
  FsRootDir[1][0] = 0;
  tFSYS_Start();
}

// make_path uses this value directly as an index into the two root directories, so it must be 0 or
// 1.
void FsSetType(s32 type) { FS_type = static_cast<u8>(type); }
const char* FsGetRootDirByType(s32 type) { return FsRootDir[type ? 1 : 0]; }
_FS_WORK* FsGetWorkPtr() { return &FsWork; }
// out must have room for 256 bytes; a longer path is cut short.
void FsGetFullPath(char* out, const char* name) {
  std::snprintf(out, kPath, "%s%s", FsRootDir[FS_type ? 1 : 0], name);
}

// ---- files ----

_FS_FILE* FsOpen(const char* name, s32 flags) {
  char path[kPath];
  if (!make_path(path, name, flags, flags & 0x200)) {
    if (flags & FS_OPEN_QUIET) return nullptr;
    cant_open(name);
  }
  // The disc serves an open only while FS_type is 1 and neither 0x1000 nor 0x200 is set; otherwise
  // the host does.
  const bool disc = FS_type == 1 && !(flags & 0x1200);
  // An existence test on the disc takes no file record, so it works even when all are in use. A
  // missing file gives null without an error, quiet or not.
  if ((flags & FS_OPEN_EXISTS) && disc) {
    const s32 entry = DVDConvertPathToEntrynum(path);
    if (entry < 0) return nullptr;
    DVDFileInfo fi;
    if (!DVDFastOpen(entry, &fi)) return not_a_file(path);
    DVDClose(&fi);
    return &s_exists_mark;
  }
  _FS_FILE* fp = free_slot();
  if (!fp) {
    fs_dev_line("FsOpen %s: all %d file records in use", name, FS_FILE_MAX);
    return nullptr;
  }
  if (FsWork.flag & FS_WORK_HOST_DONE) wait_ring_empty();
  if (disc) {
    if (!DVDOpen(path, &fp->file_info)) {
      release_slot(fp);
      if (!(flags & FS_OPEN_QUIET)) cant_open(path);
      // Only quiet opens get here, since cant_open does not return. A path that has an entry but
      // will not open is a directory.
      return DVDConvertPathToEntrynum(path) >= 0 ? not_a_file(path) : nullptr;
    }
    // Streams are read at 31-bit offsets: a longer file cannot be streamed.
    if ((flags & FS_OPEN_STREAM) && DVDGetLength(&fp->file_info) > kStreamLimit) {
      fs_dev_line("FsOpen %s: %u bytes%s, too long to stream, refused", path, DVDGetLength(&fp->file_info),
                  DVDGetLength(&fp->file_info) == kLengthMax ? " or more" : "");
      DVDClose(&fp->file_info);
      release_slot(fp);
      if (flags & FS_OPEN_QUIET) return nullptr;
      error("%s is too long to stream\n", path);
    }
    // Counted only after the open has succeeded, which is why release_slot leaves open_num alone.
    FsWork.open_num += 1;
    fp->flag = FS_FILE_OPEN;
    fp->fs_type = 1;
    fp->fsize = DVDGetLength(&fp->file_info);
    return fp;
  }
  // Host calls run at once instead of through the queue, so commands queued earlier are allowed to
  // finish first.
  wait_ring_empty();
  const s32 h = tHFIO_Open(path, 0, (flags & 0x1000) ? 0 : 1);
  if (h < 0) {
    release_slot(fp);
    if (flags & FS_OPEN_QUIET) return nullptr;
    cant_open(path);
  }
  FsWork.open_num += 1;
  fp->flag = FS_FILE_OPEN | ((flags & FS_OPEN_STREAM) ? FS_FILE_STREAM : 0);
  fp->fs_type = 0;
  fp->fd = h;
  // Unlike the disc's marker, a host existence test returns a real open record, with fsize left at
  // 0, that has to be closed.
  if (!(flags & FS_OPEN_EXISTS)) {
    fp->fsize = tHFIO_GetOpenFileSize(h);
    tHFIO_Seek(h, 0, 0);
  }
  return fp;
}

_FS_FILE* FsCreate(const char* name, s32 flags) {
  char path[kPath];
  const bool fits = make_path(path, name, flags, true);
  _FS_FILE* fp = fits ? free_slot() : nullptr;
  // h stays -1 when the name does not fit, no record is free or the host refuses, so one branch
  // handles all three.
  const s32 h = fp ? tHFIO_Open(path, 1, (flags & 0x1000) ? 0 : 1) : -1;
  if (h < 0) {
    release_slot(fp);
    if (flags & FS_OPEN_QUIET) return nullptr;
    error("Can't create %s\n", fits ? path : name);
  }
  FsWork.open_num += 1;
  fp->flag = FS_FILE_OPEN;
  fp->fs_type = 0;
  fp->fd = h;
  return fp;
}

// Queues the read and returns the byte count at once, before the data has arrived, so buf must
// stay valid until the command is done. The count is cut at the file's end: at position 900 of
// 1000, a request for 256 returns 100.
s32 FsReadReply(_FS_FILE* fp, void* buf, s32 size, void (*callback)(_FS_FILE*)) {
  if (size < 1) return size;
  const s64 left = static_cast<s64>(fp->fsize) - fp->cur_sec;
  if (left <= 0) return 0;
  const s32 n = static_cast<s32>(std::min<s64>(size, left));
  _FS_CMD* c = tFQUE_safeRegCmdSet(fp, tFSCMD_Read, callback);
  c->buf = addr32(buf);
  c->lsn = static_cast<u32>(fp->cur_sec);
  c->size = n;
  fp->read_buf = buf;
  // cur_sec counts bytes. Moving it now, not when the read completes, lets several reads be queued
  // in a row, each with its own start.
  fp->cur_sec += n;
  return n;
}

s32 FsRead(_FS_FILE* fp, void* buf, s32 size) { return FsReadReply(fp, buf, size, nullptr); }

s32 FsSeek(_FS_FILE* fp, s32 offset, s32 whence) {
  const s32 base = whence == 0 ? fp->top_sec : whence == 1 ? fp->cur_sec : static_cast<s32>(fp->fsize);
  // Added as unsigned, so an overflow wraps instead of being undefined. The result is not clamped:
  // at or past the end, the next read returns 0. Offset -100 from the end of 1000 bytes gives 900.
  const s32 pos = static_cast<s32>(static_cast<u32>(base) + static_cast<u32>(offset));
  fp->cur_sec = pos;
  fp->flag |= FS_FILE_SEEK;
  // Queued so that it keeps its place among the reads of the host file. Disc files need no
  // command, as each read carries its own position.
  if (fp->fs_type == 0) tFQUE_safeRegCmdSet(fp, tFSCMD_Seek, nullptr)->buf = static_cast<u32>(pos);
  return pos;
}

// A host file with no commands outstanding is closed on the spot. Any other close is queued behind
// the earlier reads, so a caller may close right after FsRead, but must not use fp again.
s32 FsClose(_FS_FILE* fp) {
  if (fp->fs_type == 0 && fp->ncmd == 0) {
    fp->flag = 0;
    FsWork.open_num -= 1;
    if (fp->close_func) fp->close_func(fp);
    if (fp->str) _vq_free(fp->str);
    fp->str = nullptr;
    if (fp->fd >= 0) tHFIO_Close(fp->fd);
    fp->fd = -1;
    return 0;
  }
  tFQUE_safeRegCmdSet(fp, tFSCMD_Close, nullptr);
  fp->flag |= FS_FILE_CLOSING;
  fp->flag &= ~FS_FILE_STREAM;
  return 0;
}

void FsCancel(_FS_FILE* fp) { tFQUE_Cancel(fp); }

// The count covers the commands of all files, not of one. With wait at 1 it yields until the count
// is 0; any other value just reports it.
s32 FsSync(s32 wait) {
  s32 n = tFQUE_safeGetWaitingNormalCmdNum();
  if (wait == 1) {
    while (n != 0) {
      fs_task_wait();
      n = tFQUE_safeGetWaitingNormalCmdNum();
    }
  }
  return n;
}

u32 FsGetSize(const char* name) {
  char path[kPath];
  // A result of 0 can mean an empty file, a missing one or a name that does not fit.
  if (!make_path(path, name, 0, false)) return 0;
  if (FS_type == 1) {
    DVDFileInfo fi;
    if (!DVDOpen(path, &fi)) return 0;
    const u32 n = DVDGetLength(&fi);
    DVDClose(&fi);
    return n;
  }
  wait_ring_empty();
  const s32 h = tHFIO_Open(path, 0, 1);
  if (h < 0) return 0;
  const u32 n = tHFIO_GetOpenFileSize(h);
  tHFIO_Close(h);
  return n;
}

// ---- whole-file loads ----

void* FsAlloc(const char* name, s32* size, s32 flags) {
  // The quiet flag is removed, so a missing file ends in error() and not in a null result.
  _FS_FILE* fp = FsOpen(name, flags & ~FS_OPEN_QUIET);
  if (!fp) return nullptr;  // all file records in use
  u32 n = fp->fsize;
  const u32 block = load_block_size(name, n);
  void* buf = block ? _vq_malloc(block) : nullptr;
  if (!buf) {
    if (size) *size = 0;
    if (block) fs_dev_line("FsAlloc %s: no memory for %u bytes", name, n);
    FsClose(fp);
    return nullptr;
  }
  // The true length is recorded, not the rounded block size, because sld_source_size later uses it
  // to bound the compressed data.
  vq_set_file_size(buf, n);
  FsRead(fp, buf, static_cast<s32>(n));
  FsClose(fp);
  // With FS_ALLOC_NOWAIT the block is returned before it is filled and stays compressed; the
  // caller must sync before using or freeing it.
  if (!(flags & FS_ALLOC_NOWAIT)) {
    FsSync(1);
    if (!(flags & FS_ALLOC_KEEP_SLD) && is_sld(buf, n)) {
      // Read now, because buf is freed before the size is handed out.
      const u32 decoded = sld_decode_size(buf);
      void* out = decode_into_new(buf, n, name, true);
      _vq_free(buf);
      if (!out) {  // no room for the decoded data: nothing usable to hand out
        if (size) *size = 0;
        return nullptr;
      }
      buf = out;
      n = decoded;
    }
  }
  if (size) *size = static_cast<s32>(n);
  return buf;
}

void* host_falloc(const char* name, s32* size) { return FsAlloc(name, size, 0x200); }

void* FsAllocWX(const char* name, s32* size) { return _FsAllocWX(name, size, 1, 0); }

// Every cancellable load compares this counter with the value it noted at its start. One increment
// therefore stops all those under way and leaves later ones alone.
void _FsAllocWXCansel() { FsAllocWXCanselC += 1; }

// Copies the raw image from the cache or queues reads for it, waits, stores a new image in the
// cache and then decodes. The caller owns the result; null means no file, no memory, data that
// cannot be decoded or a cancel.
void* _FsAllocWX(const char* name, s32* size, s32 decode, s32 flags) {
  const s32 cancel_at = FsAllocWXCanselC;
  const bool cancellable = flags & FS_WX_CANCELLABLE;
  const bool use_cache = !(flags & FS_WX_NO_CACHE);
  _FS_FILE* fp = FsOpen(name, FS_OPEN_QUIET);
  if (!fp) return nullptr;
  u32 n = fp->fsize;
  FsCacheRec* hit = nullptr;
  if (use_cache) {
    while (s_cleanup_running) fs_task_wait();
    hit = cache_find(name);
  }
  u8* buf = nullptr;
  if (hit) {
    n = static_cast<u32>(hit->fsize);
    buf = static_cast<u8*>(_vq_malloc(n));
    vq_set_file_size(buf, n);
    if (buf && !hit->addr) {
      // The allocation itself overflowed into the cache heap and evicted
      // this very image: read the file after all.
      cache_drop(hit);
      hit = nullptr;
      _vq_free(buf);
      buf = nullptr;
      n = fp->fsize;
    } else if (buf) {
      std::memcpy(buf, hit->addr, n);
      gh_trace("fs: cache hit %s", name);
    }
  }
  if (!hit) {
    const u32 block = load_block_size(name, n);
    buf = block ? static_cast<u8*>(_vq_malloc(block)) : nullptr;
    vq_set_file_size(buf, n);
    // 600000 bytes are queued as reads of 262144, 262144 and 75712; an empty file queues none.
    if (buf)
      for (u32 at = 0; at < n; at += kReadPiece) FsRead(fp, buf + at, static_cast<s32>(std::min<u32>(kReadPiece, n - at)));
  }
  auto give_up = [&]() -> void* {
    // The order matters: a read in progress may still write into buf, so the command is cancelled
    // and the cancel has finished before the file is closed and the block freed.
    tFQUE_Cancel(fp);
    while (tFQUE_safeGetCancelFp()) fs_task_wait();
    FsClose(fp);
    if (buf) _vq_free(buf);
    return nullptr;
  };
  if (!buf) {
    if (size) *size = 0;
    return give_up();
  }
  while (true) {
    if (cancellable && FsAllocWXCanselC != cancel_at) return give_up();
    if (tFQUE_safeGetWaitingNormalCmdNum() == 0) break;
    fs_task_wait();
  }
  // Compressed data that cannot be decoded here is refused before it can
  // enter the cache.
  const bool sld = decode && is_sld(buf, n);
  if (sld && !sld_size_ok(buf, name)) {
    if (size) *size = 0;
    return give_up();
  }
  // The image is stored as read, still compressed, so a later hit skips the disc reads but decodes
  // again.
  if (!hit && use_cache && n < kCacheLimit) {
    // A name that does not fit the record is not cached.
    if (std::strlen(name) < sizeof(FsCacheRec::fname)) {
      if (FsCacheRec* r = cache_alloc2(n)) {
        std::memcpy(r->addr, buf, n);
        r->fsize = static_cast<s32>(n);
        std::memcpy(r->fname, name, std::strlen(name) + 1);
      }
    } else {
      fs_dev_line("FsAllocWX %s: name too long to cache", name);
    }
  }
  if (sld) {
    const u32 decoded = sld_decode_size(buf);
    void* out = decode_wx(buf, n, name);
    _vq_free(buf);
    buf = static_cast<u8*>(out);
    n = out ? decoded : 0;
  }
  if (size) *size = static_cast<s32>(n);
  FsClose(fp);
  if (!buf) return nullptr;
  // A cancel may have come while caching or decoding yielded. The file is already closed, so only
  // the block has to go.
  if (cancellable && FsAllocWXCanselC != cancel_at) {
    _vq_free(buf);
    return nullptr;
  }
  return buf;
}

// ---- compressed files ----

void* sld_decode2(const void* data) { return decode_into_new(data, sld_source_size(data), nullptr, true); }

// Data that is not SLD comes back as the same pointer, so a caller that frees both source and
// result must compare them first.
void* sld_decode_WX(const void* data) { return decode_wx(data, sld_source_size(data), nullptr); }

// ---- listings ----

namespace {
// "?" = any one character, "*" = any run (possibly empty).
bool wild_match(const char* pat, const char* s) {
  const char* star = nullptr;
  const char* back = nullptr;
  while (*s) {
    if (*pat == '*') {
      star = pat++;
      back = s;
    } else if (*pat == '?' || *pat == *s) {
      ++pat;
      ++s;
    } else if (star) {
      // On a mismatch the last star swallows one more character and matching resumes behind it.
      // "*ab" on "aab" fails at the second a, restarts there and succeeds.
      pat = star + 1;
      s = ++back;
    } else {
      return false;
    }
  }
  while (*pat == '*') ++pat;
  return *pat == 0;
}
}  // namespace

// Grows the list by one entry per call. On failure list and n keep their values, so the caller
// still holds the entries gathered so far.
bool fs_dirent_push(sce_dirent*& list, s32& n, const char* name, bool dir, u32 size) {
  const u32 bytes = static_cast<u32>((n + 1) * sizeof(sce_dirent));
  void* grown = list ? _vq_realloc(list, bytes) : _vq_malloc(bytes);
  if (!grown) return false;
  list = static_cast<sce_dirent*>(grown);
  sce_dirent& r = list[n++];
  std::memset(&r, 0, sizeof r);
  std::snprintf(r.d_name, sizeof r.d_name, "%s", name);
  r.d_stat.st_size = size;
  if (dir) r.d_stat.st_mode |= 0x1000;
  return true;
}

// Null with a count of 0 stands for both a directory that cannot be opened and one with no
// matching entries. A disc list is a heap block the caller frees.
sce_dirent* FsGetFileList(const char* dir, const char* pattern, s32* count, s32 mode) {
  *count = 0;
  if (FS_type != 1) return tHFIO_GetFileList(dir, pattern, count, mode);
  DVDDir d;
  if (!DVDOpenDir(dir, &d)) {
    fs_report("Can't open dir %s\n", dir);
    return nullptr;
  }
  sce_dirent* list = nullptr;
  s32 n = 0;
  DVDDirEntry e;
  while (DVDReadDir(&d, &e)) {
    if (e.name[0] == '.') continue;
    // Mode 1 lists files only, mode 2 directories only, and other values both. The pattern below
    // never filters directories.
    if ((mode == 1 && e.isDir) || (mode == 2 && !e.isDir)) continue;
    if (pattern && !e.isDir && !wild_match(pattern, e.name)) continue;
    if (!fs_dirent_push(list, n, e.name, e.isDir, 0)) break;
  }
  DVDCloseDir(&d);
  if (n == 0) {
    if (list) _vq_free(list);
    return nullptr;
  }
  std::sort(list, list + n, [](const sce_dirent& a, const sce_dirent& b) {
    const bool da = a.d_stat.st_mode & 0x1000, db = b.d_stat.st_mode & 0x1000;
    // Files sort before directories, and within each group names go by byte value, so "B" comes
    // before "a".
    if (da != db) return !da;
    return std::strcmp(a.d_name, b.d_name) < 0;
  });
  *count = n;
  return list;
}

// Returns 0 when the dialog yields no path, -1 when nothing was written and the full size
// otherwise.
s32 FsWriteFileDlg(const char* dir, const char* filter, const char* ext, const void* data, s32 size) {
  FsSync(1);
  char path[128];
  if (tHFIO_Dialog(path, dir, 1, filter, ext) != 1) return 0;
  // The 0x1000 in the flags makes make_path take the dialog's path as it is, without a root.
  _FS_FILE* fp = FsCreate(path, 0x1001);
  if (!fp) return -1;
  if (fp->fs_type != 0) error("FsWrite FS_TYPEが不正です\n");
  FsSync(1);
  // A host that cannot take the file (a full folder) keeps none of it, and
  // the game goes on.
  const s32 n = tHFIO_WriteOrDiscard(fp->fd, data, size);
  if (n == 0 && size > 0) {
    fp->fd = -1;  // closed and removed already
    fs_dev_line("Can't write %s: the host folder did not take it; nothing kept", path);
  }
  FsClose(fp);
  return n == 0 ? -1 : size;
}

// ---- cache queries ----

FsCacheRec* fs_cache_first() { return s_cache_head; }
// Evicted images still count until cache_find drops their records.
s32 fs_cache_count() {
  s32 n = 0;
  for (FsCacheRec* r = s_cache_head; r; r = r->next.get()) ++n;
  return n;
}

void reset_cache_system(s32) {
  while (s_cleanup_running) fs_task_wait();
  while (s_cache_head) cache_drop(s_cache_head);
}
