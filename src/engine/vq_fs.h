// File layer: the open-file table, queued reads, whole-file loads that wait
// frame by frame, the load cache of small files, compressed files and
// directory listings. The commands themselves are carried out by the
// file-system thread (platform/jx_fsys.h). Also the engine's name hash.
#pragma once
#include "base/types.h"

struct _FS_FILE;
struct _FS_WORK;

// The 32-bit name hash used by the module export list and model object names.
// Not CRC-32: seven shift steps per byte, arithmetic shift, and the first
// byte is hashed even when it is the terminator.
u32 calc_crc_code(const char* name);

// Open flags.
enum : s32 {
  FS_OPEN_QUIET = 0x1,      // a missing file returns null instead of stopping
  FS_OPEN_RAW_NAME = 0x8,   // the name is used without a root (also 0x800, 0x1000)
  FS_OPEN_EXISTS = 0x10,    // existence test
  FS_OPEN_HOST_ROOT = 0x200,
  FS_OPEN_NO_PREFIX = 0x1000,
  FS_OPEN_STREAM = 0x2000,
};
// FsAlloc flags.
enum : s32 { FS_ALLOC_NOWAIT = 0x2, FS_ALLOC_KEEP_SLD = 0x4 };
// _FsAllocWX flags.
enum : s32 { FS_WX_CANCELLABLE = 0x1, FS_WX_NO_CACHE = 0x2 };

// Directory entry of a listing (324 bytes, the layout callers index by).
struct sce_stat {
  u32 st_mode;  // 0x1000 = directory
  u32 st_attr;
  u32 st_size;
  u8 ctime_[8];  // time fields, unused here
  u8 atime_[8];
  u8 mtime_[8];
  u32 st_hisize;
  u32 st_private[6];
};
struct sce_dirent {
  sce_stat d_stat;
  char d_name[256];
  u32 d_private;
};
static_assert(sizeof(sce_dirent) == 324);

extern u8 FS_type;               // 1 disc, 0 host
extern char FsRootDir[2][32];    // "dataimg/", ""
extern s32 FsAllocWXCanselC;

void FsInit();
void FsSetType(s32 type);
const char* FsGetRootDirByType(s32 type);
_FS_WORK* FsGetWorkPtr();
void FsGetFullPath(char* out, const char* name);  // out: 256 bytes

_FS_FILE* FsOpen(const char* name, s32 flags);
_FS_FILE* FsCreate(const char* name, s32 flags);
s32 FsRead(_FS_FILE* file, void* buf, s32 size);
s32 FsReadReply(_FS_FILE* file, void* buf, s32 size, void (*callback)(_FS_FILE*));
s32 FsSeek(_FS_FILE* file, s32 offset, s32 whence);
s32 FsClose(_FS_FILE* file);
void FsCancel(_FS_FILE* file);
// Commands waiting in the normal ring; wait = 1 yields until it is empty.
s32 FsSync(s32 wait);
u32 FsGetSize(const char* name);

void* FsAlloc(const char* name, s32* size, s32 flags);
void* host_falloc(const char* name, s32* size);
void* FsAllocWX(const char* name, s32* size);
void* _FsAllocWX(const char* name, s32* size, s32 decode, s32 flags);
void _FsAllocWXCansel();

sce_dirent* FsGetFileList(const char* dir, const char* pattern, s32* count, s32 mode);
// Appends a cleared record (name cut at 255 bytes, 0x1000 in st_mode for a
// directory) to a list that grows one record at a time; false, the list
// kept as it was, when it cannot grow.
bool fs_dirent_push(sce_dirent*& list, s32& n, const char* name, bool dir, u32 size);
s32 FsWriteFileDlg(const char* dir, const char* filter, const char* ext, const void* data, s32 size);

// Compressed files (sld_decode and the format: engine/vq_cmp.h). The data
// is a heap block or lies inside a loaded file; bad data gives a zero-filled
// block of the declared size and a development line.
void* sld_decode2(const void* data);
void* sld_decode_WX(const void* data);
// false, with a development line naming the file, when the declared decoded
// size of SLD data is larger than the current heap.
bool sld_size_ok(const void* data, const char* name);

// The file cache (tests look at it).
struct FsCacheRec {
  ptr32<FsCacheRec> prev, next;  // CacheList, least recently used first
  s32 fsize;
  u32 pad;
  void* addr;                    // movable image in gCacheHeap; null once evicted
  char fname[104];               // the name as requested; "" = dropped
};
static_assert(sizeof(FsCacheRec) == 128);
FsCacheRec* fs_cache_first();  // least recently used, or null
s32 fs_cache_count();
// Empties the file cache: every cached image and its record is released, so
// the next load of each file reads it again. Mode 0 is the only mode.
void reset_cache_system(s32 mode);
