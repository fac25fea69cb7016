// Host files: the development host's file service (host/host_files.h; on
// this PC the folder given by --host, docs/files.md). The file layer uses it
// for host-type files, host listings and FsWriteFileDlg's save dialog.
// Without a host device (no --host) opens give -1 and dialogs -1.
#pragma once
#include <string>
#include "base/types.h"
#include "sdk/host_files.h"

struct sce_dirent;

inline constexpr s32 HFIO_HANDLE_MAX = 32;
struct tHFIO_FILE_HANDLE {
  HfFileInfo info;
  s32 use;  // -1 free, else the entry's own index
};
extern tHFIO_FILE_HANDLE tHFIO_handle[HFIO_HANDLE_MAX];

void tHFIO_Init();
// type 0 read, 1 write, 2 read/write; prefix 1 = under "C:\temp\".
// Returns a handle 0-31, or -1 when the file does not exist (or its path
// leaves the host folder).
s32 tHFIO_Open(const char* path, s32 type, s32 prefix);
u32 tHFIO_GetOpenFileSize(s32 handle);
s32 tHFIO_Seek(s32 handle, s32 offset, s32 origin);  // 0
s32 tHFIO_Read(s32 handle, void* buf, s32 size);     // bytes read
s32 tHFIO_Write(s32 handle, const void* buf, s32 size);
void tHFIO_Close(s32 handle);
// A write whose failure the caller can go on from (a developer's save):
// `size` when the host took every byte; 0 when it refused some (a full
// folder), after closing the file, removing what was written of it and
// freeing the handle.
s32 tHFIO_WriteOrDiscard(s32 handle, const void* buf, s32 size);
// The entries of "C:\temp\dataimg/<directory>\<pattern>" (default "*.*")
// without dot names; mode 0 all, 1 files, 2 directories. Unsorted; null
// when none. Names are cut at 255 bytes; when the array cannot grow the
// list ends with what it has.
sce_dirent* tHFIO_GetFileList(const char* directory, const char* pattern, s32* count, s32 mode);
// Open (type 0) or save (type 1) dialog; `out` holds 128 bytes. 1 chosen,
// 0 cancelled, -1 error (no device, or an answer outside the host folder).
s32 tHFIO_Dialog(char* out, const char* directory, s32 type, const char* filter, const char* extension);

// Test hooks: the host folder ("" = no device; tHFIO_Init reads it), and a
// dialog that answers "cancelled" (more in host/host_files.h).
void hfio_set_root(const std::string& dir);
void hfio_test_cancel_dialog(bool cancel);
