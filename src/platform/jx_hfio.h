// Host files: the development host's file service, on this PC a folder
// (gamehost's --screenshot-dir, where developer output goes). The file
// layer uses it for host-type files and for FsWriteFileDlg's save dialog.
#pragma once
#include <string>
#include "engine/types.h"

void tHFIO_Init();
// type 0 read, 1 write, 2 read/write; prefix 1 = under the host folder.
// Returns a handle 0-31, or -1 when the file does not exist.
s32 tHFIO_Open(const char* path, s32 type, s32 prefix);
u32 tHFIO_GetOpenFileSize(s32 handle);
s32 tHFIO_Seek(s32 handle, s32 offset, s32 origin);  // 0 on success
s32 tHFIO_Read(s32 handle, void* buf, s32 size);     // bytes read
s32 tHFIO_Write(s32 handle, const void* buf, s32 size);
void tHFIO_Close(s32 handle);
// Save (type 1) or open (type 0) dialog. Here the save dialog picks the
// first free name "<directory>/out%03d<extension>" under the host folder
// without asking. 1 chosen (path in `out`, 128 bytes), 0 cancelled, -1 error.
s32 tHFIO_Dialog(char* out, const char* directory, s32 type, const char* filter, const char* extension);

// Test hooks: the host folder, and a dialog that answers "cancelled".
void hfio_set_root(const std::string& dir);
void hfio_test_cancel_dialog(bool cancel);
