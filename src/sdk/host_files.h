// The development host's file service over a folder of this PC (gamehost's
// --host DIR): the host's drive "C:\" is DIR. Answers are the host link's
// codes; the platform side (platform/jx_hfio.h) turns them into results
// and fatal stops. docs/files.md.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

enum : s32 {
  HF_OK = 0,
  HF_COM_ERROR = 1,       // link error: the request may be repeated
  HF_NOT_CONNECTED = 2,
  HF_IO_ERROR = 100,      // the host could not carry the request out
  HF_BUSY = 107,          // link busy: the request may be repeated
  HF_NO_MORE_FILES = 109, // end of a directory search
  HF_NOT_FOUND = 110,
};

struct HfFileInfo {
  s32 handle = -1;
  u32 fileSize = 0;
  s32 errorCode = 0;
};

struct HfFound {
  std::string name;
  u32 size = 0;
  u32 attr = 0;  // 0x10 directory
};

// The folder standing for the drive; empty: no host device.
void hf_set_root(const std::string& dir);
bool hf_device();
// A host path ("C:\temp\a.bin", "c:/a", "a\b" relative to the drive's
// root) as a path of this PC. False when it leaves the folder: "..", another
// drive, a path rooted without a drive.
bool hf_map(const std::string& host_path, std::string& out);

// flags 1 read, 2 write (created, its folders too), 3 read/write.
s32 hf_open(HfFileInfo& info, const std::string& path, u32 flags);
s32 hf_read(HfFileInfo& info, void* buf, u32 size, u32& done);
s32 hf_write(HfFileInfo& info, const void* buf, u32 size);
s32 hf_seek(HfFileInfo& info, s32 offset, s32 origin);
s32 hf_close(HfFileInfo& info);
// Closes the file and removes it from the folder (what a failed write left).
s32 hf_discard(HfFileInfo& info);

// A search of "<folder>\<pattern>" (* and ?; "*.*" is every name). The
// folder's "." and ".." come first, as the host lists them.
s32 hf_find_first(const std::string& path, HfFound& out);
s32 hf_find_next(HfFound& out);
void hf_find_close();

// A file dialog: type 1 saves: the first free "out%03d" name with the
// extension (else the filter's first pattern) in the folder, without asking;
// type 0 (open) has nobody to ask and is cancelled. 1 chosen (the host path
// in out), 0 cancelled, -1 error.
s32 hf_dialog(std::string& out, const std::string& dir, s32 type, const char* title, const char* filter,
              const char* ext);

// Test hooks: answers given before the next opens' own; a dialog that
// cancels; a dialog that answers the given host path; a folder that takes
// only `bytes` more bytes of writes (-1: no limit), as a full disk.
void hf_test_inject_open(std::vector<s32> answers);
void hf_test_cancel_dialog(bool cancel);
void hf_test_dialog_answer(const std::string& path);
void hf_test_write_room(s64 bytes);
void hf_test_reset();
