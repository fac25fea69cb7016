/*
 * Keeps a table of open host files and turns calls on its small integer handles into calls on the
 * hf_ file service. tHFIO_Init must run first: it marks the entries free and finds out whether a
 * device is there, which opens, listings and dialogs then depend on. A handle is an index into the
 * table, claimed by tHFIO_Open and given back by tHFIO_Close or by a refused tHFIO_WriteOrDiscard.
 * Bad handles and service errors with no return code of their own are reported through error().
 */
#include "platform/jx_hfio.h"
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "sdk/host_if.h"
#include "base/trace.h"

tHFIO_FILE_HANDLE tHFIO_handle[HFIO_HANDLE_MAX];

namespace {
constexpr u32 kWorkSize = 0x10800;
constexpr u32 kDeviceObjSize = 64;  // the folder device's object
const char kHostFolder[] = "C:\\temp\\";
const char kHostRoot[] = "dataimg/";
// Set once hfio_set_root has chosen a folder, so that tHFIO_Init does not replace it with
// g_host_if.host_dir.
bool g_root_set = false;
// Set last in tHFIO_Init, so it stays false when the device or the work buffer is missing.
bool g_device_open = false;
void* g_device_obj;
void* g_work;

// The range test comes before the table is read; `who` puts the caller's name into the message.
HfFileInfo& info_of(s32 h, const char* who) {
  if (h < 0 || h >= HFIO_HANDLE_MAX || tHFIO_handle[h].use < 0)
    error("%s ファイルハンドルを取得できませんでした\n", who);
  return tHFIO_handle[h].info;
}
}  // namespace

void hfio_set_root(const std::string& dir) {
  hf_set_root(dir);
  g_root_set = true;
}
void hfio_test_cancel_dialog(bool cancel) { hf_test_cancel_dialog(cancel); }

void tHFIO_Init() {
  if (!g_root_set) hf_set_root(g_host_if.host_dir);
  // Free is -1 because 0 is a valid index: a merely zeroed table would look fully taken.
  for (tHFIO_FILE_HANDLE& e : tHFIO_handle) e = tHFIO_FILE_HANDLE{HfFileInfo{}, -1};
  g_device_open = false;
  if (!hf_device()) {
    fs_note("device not found.\n");
    return;
  }
  // The device object and the link's work buffer come from the current heap.
  g_device_obj = _vq_malloc(kDeviceObjSize);
  if (!g_device_obj) error2("jx_hfio", 195, "NW4R:Failed assertion bDeviceCreate");
  g_work = _vq_malloc(kWorkSize);
  if (!g_work) {
    fs_report("device open fail.\n");
    return;
  }
  g_device_open = true;  // the folder is always there: the server is connected
}

// Claims the lowest free entry before asking the service, and gives it back if the file is not
// found.
s32 tHFIO_Open(const char* path, s32 type, s32 prefix) {
  if (type < 0 || type > 2) error("HFIO_Open open_type[%d]が不正です\n", type);
  s32 h = 0;
  while (h < HFIO_HANDLE_MAX && tHFIO_handle[h].use >= 0) ++h;
  if (h == HFIO_HANDLE_MAX) error("HFIO_Open ファイルハンドルを確保できませんでした\n");
  tHFIO_FILE_HANDLE& e = tHFIO_handle[h];
  e.use = h;
  const std::string p = (prefix == 1 ? std::string(kHostFolder) : std::string()) + (path ? path : "");
  for (s32 attempt = 1;; ++attempt) {
    // Types 0, 1 and 2 become service modes 1, 2 and 3. Without a device the answer is the same as
    // for a missing file, so callers get -1 in both cases.
    const s32 answer = g_device_open ? hf_open(e.info, p, static_cast<u32>(type) + 1) : HF_NOT_FOUND;
    if (answer == HF_COM_ERROR || answer == HF_BUSY) {
      // The attempt number serves only this trace; the loop goes on until the service gives
      // another answer.
      gh_trace("printf: tHFIO_Open 通信エラー[%d]でリトライ[%d]", answer, attempt);
      continue;
    }
    if (answer == HF_NOT_FOUND) {
      e = tHFIO_FILE_HANDLE{HfFileInfo{}, -1};
      return -1;
    }
    if (answer == HF_NOT_CONNECTED || (answer >= 100 && answer <= 109)) error("HFIO_Open エラー[%d]\n", answer);
    return h;
  }
}

u32 tHFIO_GetOpenFileSize(s32 h) { return info_of(h, "HFIO_GetOpenFileSize").fileSize; }

s32 tHFIO_Seek(s32 h, s32 offset, s32 origin) {
  HfFileInfo& info = info_of(h, "HFIO_Seek");
  if (origin < 0 || origin > 2) error("HFIO_Seek origin[%d]が不正です\n", origin);
  if (const s32 e = hf_seek(info, offset, origin)) error("HFIO_Seek エラー[%d]\n", e);
  return 0;
}

s32 tHFIO_Read(s32 h, void* buf, s32 size) {
  HfFileInfo& info = info_of(h, "HFIO_Read");
  if (size <= 0) return 0;
  u32 done = 0;
  if (const s32 e = hf_read(info, buf, static_cast<u32>(size), done)) error("HFIO_Read エラー[%d]\n", e);
  // This count may be 0 for a non-empty request; tFSCMD_Read then reports "not started" and the
  // command is tried again.
  return static_cast<s32>(done);
}

s32 tHFIO_Write(s32 h, const void* buf, s32 size) {
  HfFileInfo& info = info_of(h, "HFIO_Write");
  if (size > 0)
    if (const s32 e = hf_write(info, buf, static_cast<u32>(size))) error("HFIO_Write エラー[%d]\n", e);
  return size;
}

s32 tHFIO_WriteOrDiscard(s32 h, const void* buf, s32 size) {
  HfFileInfo& info = info_of(h, "HFIO_Write");
  if (size <= 0 || hf_write(info, buf, static_cast<u32>(size)) == HF_OK) return size;
  hf_discard(info);
  // After a refused write the handle is already free, so the caller must not close it again.
  tHFIO_handle[h] = tHFIO_FILE_HANDLE{HfFileInfo{}, -1};
  return 0;
}

void tHFIO_Close(s32 h) {
  HfFileInfo& info = info_of(h, "HFIO_Close");
  const s32 e = hf_close(info);
  // The entry is freed before the result is looked at, so a failed close does not keep its slot.
  tHFIO_handle[h] = tHFIO_FILE_HANDLE{HfFileInfo{}, -1};
  if (e) error("HFIO_Close エラー[%d]\n", e);
}

sce_dirent* tHFIO_GetFileList(const char* directory, const char* pattern, s32* count, s32 mode) {
  *count = 0;
  const std::string search = std::string(kHostFolder) + kHostRoot + (directory ? directory : "") + "\\" +
                             (pattern ? pattern : "*.*");
  HfFound f;
  s32 e = g_device_open ? hf_find_first(search, f) : HF_NOT_CONNECTED;
  if (e == HF_NO_MORE_FILES) {
    fs_report("not match *.txt .\n");
    return nullptr;
  }
  if (e != HF_OK) {
    fs_report("error : nw4r::mcs::FileIO_FindFirst()\n");
    return nullptr;
  }
  sce_dirent* list = nullptr;
  s32 n = 0;
  // The first match is already in f, so each pass filters and stores it before asking for the
  // next.
  for (; e == HF_OK; e = hf_find_next(f)) {
    const bool dir = f.attr & 0x10;
    if (f.name.empty() || f.name[0] == '.' || (mode == 1 && dir) || (mode == 2 && !dir)) continue;
    if (!fs_dirent_push(list, n, f.name.c_str(), dir, f.size)) {
      fs_dev_line("tHFIO_GetFileList: no memory after %d entries", n);
      break;
    }
  }
  // Running out of memory leaves the loop with e still HF_OK, so it is not reported as a search
  // error.
  if (e != HF_OK && e != HF_NO_MORE_FILES) fs_report("error : nw4r::mcs::FileIO_FindNext()\n");
  hf_find_close();
  *count = n;
  return list;
}

s32 tHFIO_Dialog(char* out, const char* directory, s32 type, const char* filter, const char* extension) {
  if (type < 0 || type > 1) error("HFIO_Dialog open_type[%d]が不正です\n", type);
  if (!g_device_open) return -1;
  std::string path;
  const s32 r = hf_dialog(path, directory ? directory : "", type, type == 0 ? "開く" : "名前を付けて保存", filter,
                          extension);
  if (r != 1) return r;
  std::string local;
  // The longest accepted path is 127 characters, leaving room for the terminator in the 128 bytes
  // of `out`. The mapped name is only a check; `out` receives the path as the dialog gave it and
  // is written only when 1 is returned.
  if (path.size() >= 128 || !hf_map(path, local)) return -1;  // nothing outside the host folder
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 1;
}
