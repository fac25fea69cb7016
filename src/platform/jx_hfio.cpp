#include "platform/jx_hfio.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include "engine/vq_fs_ext.h"
#include "host/options.h"

namespace fs = std::filesystem;

namespace {
constexpr int kHandles = 32;
FILE* g_files[kHandles];
std::string g_root;
bool g_root_set = false;
bool g_cancel_dialog = false;

const std::string& root() {
  if (!g_root_set) {
    g_root = g_host_options.shot_dir;
    g_root_set = true;
  }
  return g_root;
}

std::string host_path(const char* path, s32 prefix) {
  std::string p = path ? path : "";
  for (char& ch : p)
    if (ch == '\\') ch = '/';
  return prefix ? root() + "/" + p : p;
}

FILE* file_of(s32 h, const char* who) {
  if (h < 0 || h >= kHandles || !g_files[h]) error("%s ファイルハンドルを取得できませんでした\n", who);
  return g_files[h];
}
}  // namespace

void hfio_set_root(const std::string& dir) {
  g_root = dir;
  g_root_set = true;
}
void hfio_test_cancel_dialog(bool cancel) { g_cancel_dialog = cancel; }

void tHFIO_Init() { root(); }

s32 tHFIO_Open(const char* path, s32 type, s32 prefix) {
  static const char* const modes[] = {"rb", "wb", "r+b"};
  if (type < 0 || type > 2) error("HFIO_Open open_type[%d]が不正です\n", type);
  s32 h = 0;
  while (h < kHandles && g_files[h]) ++h;
  if (h == kHandles) error("HFIO_Open ファイルハンドルを確保できませんでした\n");
  std::string p = host_path(path, prefix);
  if (type != 0) {
    std::error_code ec;
    fs::create_directories(fs::path(p).parent_path(), ec);
  }
  g_files[h] = std::fopen(p.c_str(), modes[type]);
  return g_files[h] ? h : -1;
}

u32 tHFIO_GetOpenFileSize(s32 h) {
  FILE* f = file_of(h, "HFIO_GetOpenFileSize");
  long pos = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::fseek(f, pos, SEEK_SET);
  return n < 0 ? 0 : static_cast<u32>(n);
}

s32 tHFIO_Seek(s32 h, s32 offset, s32 origin) {
  FILE* f = file_of(h, "HFIO_Seek");
  if (origin < 0 || origin > 2) error("HFIO_Seek origin[%d]が不正です\n", origin);
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (std::fseek(f, offset, whence[origin]) != 0) error("HFIO_Seek エラー[%d]\n", 1);
  return 0;
}

s32 tHFIO_Read(s32 h, void* buf, s32 size) {
  FILE* f = file_of(h, "HFIO_Read");
  return size <= 0 ? 0 : static_cast<s32>(std::fread(buf, 1, static_cast<size_t>(size), f));
}

s32 tHFIO_Write(s32 h, const void* buf, s32 size) {
  FILE* f = file_of(h, "HFIO_Write");
  if (size > 0 && std::fwrite(buf, 1, static_cast<size_t>(size), f) != static_cast<size_t>(size))
    error("HFIO_Write エラー[%d]\n", 1);
  return size;
}

void tHFIO_Close(s32 h) {
  FILE* f = file_of(h, "HFIO_Close");
  g_files[h] = nullptr;
  if (std::fclose(f) != 0) error("HFIO_Close エラー[%d]\n", 1);
}

s32 tHFIO_Dialog(char* out, const char* directory, s32 type, const char* filter, const char* extension) {
  if (type > 1) error("HFIO_Dialog open_type[%d]が不正です\n", type);
  if (g_cancel_dialog || type != 1) return 0;
  // The chosen path is a full host path, as a dialog returns it.
  std::string dir = host_path(directory ? directory : "", 1);
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/out%03d", i);
    std::string p = dir + name + (extension ? extension : "");
    std::error_code ec;
    if (!fs::exists(p, ec)) {
      if (p.size() >= 128) return -1;
      std::memcpy(out, p.c_str(), p.size() + 1);
      return 1;
    }
  }
  return -1;
}
