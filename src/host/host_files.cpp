/*
 * Answers file calls made with C: paths from one folder of this PC, the root. Until hf_set_root
 * names it, opens, searches and dialogs fail. Those three turn their paths into real ones through
 * hf_map, while reads, writes, seeks and closes find their stream by the handle that hf_open put
 * in the HfFileInfo. The state sits in file-level globals with no lock, so calls must not overlap.
 * The hf_test_ functions change that state to force failures and fixed answers.
 */
#include "sdk/host_files.h"
#include <fnmatch.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>
#include "base/byte_order.h"
#include "base/dev_line.h"
#include "base/trace.h"

namespace fs = std::filesystem;

namespace {
std::string g_root;
// The index is the handle; a null entry is a closed handle's slot, which hf_open may hand out
// again.
std::vector<FILE*> g_files;
std::vector<std::string> g_paths;  // of this PC, beside g_files
// While entries remain, each hf_open takes one from the front: HF_OK lets the real open go ahead,
// another value becomes its answer.
std::deque<s32> g_open_answers;
bool g_cancel_dialog = false;
std::string g_dialog_answer;
s64 g_write_room = -1;  // bytes the host folder still takes (test hook); -1 no limit

// Holds one search at a time. hf_find_first fills the whole list and hf_find_next walks it, so
// later changes in the folder don't show.
struct Search {
  std::vector<HfFound> found;
  size_t next = 0;
} g_search;

// The folder part of a mapped path, relative to the root, with slashes.
bool fold(const std::string& host_path, std::vector<std::string>& parts) {
  // Works on the text alone: C:\a\.\b\..\c gives a, c. A .. that climbs above the root fails and
  // may leave parts half filled. Parts are appended, so callers pass an empty vector.
  std::string p = host_path;
  for (char& ch : p)
    if (ch == '\\') ch = '/';
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    if (std::tolower(static_cast<unsigned char>(p[0])) != 'c') return false;  // another drive
    p.erase(0, 2);
  } else if (!p.empty() && p[0] == '/') {
    return false;  // rooted on no drive: not the host's folder
  }
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    const std::string part = p.substr(i, j - i);
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  return true;
}

// Sizes are 64-bit here; the link's answers carry 32 bits. A file of 4 GiB
// or more is refused with a line rather than given a wrong size.
constexpr std::uintmax_t kMaxSize = 0xFFFFFFFFu;
bool too_large(const std::string& p, std::uintmax_t n) {
  if (n <= kMaxSize) return false;
  // The size first: a development line holds 127 bytes, and a long path
  // would cut it off.
  gh_dev_line("host file of %llu bytes refused, more than a 32-bit size: %s", static_cast<unsigned long long>(n), p.c_str());
  return true;
}

FILE* file_of(const HfFileInfo& info) {
  return info.handle >= 0 && size_t(info.handle) < g_files.size() ? g_files[size_t(info.handle)] : nullptr;
}
}  // namespace

void hf_set_root(const std::string& dir) { g_root = dir; }
bool hf_device() { return !g_root.empty(); }

bool hf_map(const std::string& host_path, std::string& out) {
  std::vector<std::string> parts;
  if (!hf_device() || !fold(host_path, parts)) return false;
  out = g_root;
  for (const std::string& s : parts) out += "/" + s;
  return true;
}

s32 hf_open(HfFileInfo& info, const std::string& path, u32 flags) {
  if (!g_open_answers.empty()) {
    const s32 a = g_open_answers.front();
    g_open_answers.pop_front();
    if (a != HF_OK) return info.errorCode = a;
  }
  if (!hf_device()) return info.errorCode = HF_NOT_CONNECTED;
  std::string p;
  if (!hf_map(path, p)) return info.errorCode = HF_NOT_FOUND;
  std::error_code ec;
  if (flags & 2) fs::create_directories(fs::path(p).parent_path(), ec);
  // Indexed by flags & 3: 0 and 1 read, 2 creates or empties, 3 reads and writes a file that must
  // already exist.
  static const char* const modes[] = {"rb", "rb", "wb", "r+b"};
  // Writing alone starts the file anew; what is read must have a 32-bit size.
  const std::uintmax_t n = (flags & 3) == 2 ? 0 : fs::file_size(p, ec);
  // file_size answers the largest value on error, so without the ec test a missing file would be
  // reported as too large.
  if (!ec && too_large(p, n)) return info.errorCode = HF_NOT_FOUND;
  // On POSIX systems fopen can open a directory for reading, so directories are turned away first.
  FILE* f = fs::is_directory(p, ec) ? nullptr : std::fopen(p.c_str(), modes[flags & 3]);
  if (!f) return info.errorCode = HF_NOT_FOUND;
  size_t h = 0;
  while (h < g_files.size() && g_files[h]) ++h;
  if (h == g_files.size()) g_files.push_back(nullptr);
  g_files[h] = f;
  g_paths.resize(g_files.size());
  g_paths[h] = p;
  info.handle = static_cast<s32>(h);
  info.fileSize = static_cast<u32>(ec ? 0 : n);
  return info.errorCode = HF_OK;
}

s32 hf_read(HfFileInfo& info, void* buf, u32 size, u32& done) {
  done = 0;
  FILE* f = file_of(info);
  if (!f) return info.errorCode = HF_IO_ERROR;
  done = static_cast<u32>(std::fread(buf, 1, size, f));
  gh_mark_written(buf, done);  // file bytes replace what was there
  // A short count with no stream error is the end of the file and still HF_OK, so callers must
  // look at done.
  return info.errorCode = (done < size && std::ferror(f)) ? HF_IO_ERROR : HF_OK;
}

s32 hf_write(HfFileInfo& info, const void* buf, u32 size) {
  FILE* f = file_of(info);
  if (!f) return info.errorCode = HF_IO_ERROR;
  // A folder with less room takes what fits, as a full disk does.
  const u32 fits = g_write_room < 0 ? size : static_cast<u32>(std::min<s64>(size, g_write_room));
  // With room for 10 and a size of 16, ten bytes go out, the room drops to 0 and the answer is
  // HF_IO_ERROR because fits differs from size.
  if (g_write_room >= 0) g_write_room -= fits;
  // The data reaches the host before the write is answered, so a full
  // folder shows here and not at the close.
  if (std::fwrite(buf, 1, fits, f) != fits || std::fflush(f) != 0 || fits != size)
    return info.errorCode = HF_IO_ERROR;
  return info.errorCode = HF_OK;
}

s32 hf_seek(HfFileInfo& info, s32 offset, s32 origin) {
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  FILE* f = file_of(info);
  if (!f || origin < 0 || origin > 2 || std::fseek(f, offset, whence[origin]) != 0)
    return info.errorCode = HF_IO_ERROR;
  return info.errorCode = HF_OK;
}

s32 hf_close(HfFileInfo& info) {
  FILE* f = file_of(info);
  if (!f) return info.errorCode = HF_IO_ERROR;
  // The slot and handle are given up before fclose, because the stream is gone even if that fails.
  // A second close answers HF_IO_ERROR.
  g_files[size_t(info.handle)] = nullptr;
  info.handle = -1;
  return info.errorCode = std::fclose(f) == 0 ? HF_OK : HF_IO_ERROR;
}

s32 hf_discard(HfFileInfo& info) {
  FILE* f = file_of(info);
  if (!f) return info.errorCode = HF_IO_ERROR;
  // Copied first because hf_close sets the handle to -1, which could no longer index g_paths.
  const std::string p = g_paths[size_t(info.handle)];
  hf_close(info);
  return info.errorCode = std::remove(p.c_str()) == 0 ? HF_OK : HF_IO_ERROR;
}

s32 hf_find_first(const std::string& path, HfFound& out) {
  g_search = Search{};
  if (!hf_device()) return HF_NOT_CONNECTED;
  std::string p = path;
  for (char& ch : p)
    if (ch == '\\') ch = '/';
  const size_t cut = p.rfind('/');
  // C:\dir\*.txt splits into folder C:/dir and pattern *.txt. With no slash the whole text is the
  // pattern and the root is searched.
  const std::string pattern = cut == std::string::npos ? p : p.substr(cut + 1);
  std::string dir;
  if (!hf_map(cut == std::string::npos ? std::string() : p.substr(0, cut), dir)) return HF_NOT_FOUND;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return HF_NOT_FOUND;
  // Both forms list every name; fnmatch alone would make *.* skip names without a dot.
  const bool all = pattern == "*.*" || pattern == "*";
  for (const char* dot : {".", ".."})
    if (all || fnmatch(pattern.c_str(), dot, FNM_NOESCAPE) == 0) g_search.found.push_back({dot, 0, 0x10});
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // FNM_PERIOD lets a leading dot match only a dot in the pattern, so *x skips a file named .x.
    if (!all && fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE | FNM_PERIOD) != 0) continue;
    HfFound f{name, 0, 0};
    if (it->is_directory(ec)) {
      f.attr = 0x10;
    } else {
      const std::uintmax_t n = it->file_size(ec);
      if (!ec && too_large(it->path().string(), n)) continue;  // left out of the list
      f.size = static_cast<u32>(ec ? 0 : n);
    }
    g_search.found.push_back(std::move(f));
  }
  return hf_find_next(out);
}

s32 hf_find_next(HfFound& out) {
  if (g_search.next >= g_search.found.size()) return HF_NO_MORE_FILES;
  out = g_search.found[g_search.next++];
  return HF_OK;
}

void hf_find_close() { g_search = Search{}; }

s32 hf_dialog(std::string& out, const std::string& dir, s32 type, const char* title, const char* filter,
              const char* ext) {
  gh_trace("host dialog: type %d", type);
  (void)title;
  if (!hf_device()) return -1;
  // The answers are 1 with a path in out, 0 for a cancelled dialog and -1 for a failure.
  // Cancelling wins over a preset answer.
  if (g_cancel_dialog || type != 1) return 0;
  if (!g_dialog_answer.empty()) {
    out = g_dialog_answer;
    return 1;
  }
  std::vector<std::string> parts;
  if (!fold(dir, parts)) return -1;
  std::string e = ext ? ext : "";
  if (e.empty() && filter) {  // "Name (*.x)|*.x|...": the first pattern's "*.x" gives ".x"
    const char* bar = std::strchr(filter, '|');
    const std::string first = bar ? std::string(bar + 1, std::strcspn(bar + 1, "|;")) : std::string();
    const size_t dot = first.find('.');
    // A first pattern of *.txt gives .txt, while *.* gives no extension because its tail still
    // holds a wildcard.
    if (dot != std::string::npos && first.find_first_of("*?", dot) == std::string::npos) e = first.substr(dot);
  }
  std::string host = "C:";
  for (const std::string& s : parts) host += "\\" + s;
  // Takes the first of out000 to out999 that doesn't exist. The file isn't created here, so asking
  // again before it is made gives the same name.
  for (int i = 0; i < 1000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "\\out%03d", i);
    std::string p;
    std::error_code ec;
    if (hf_map(host + name + e, p) && !fs::exists(p, ec)) {
      out = host + name + e;
      return 1;
    }
  }
  return -1;
}

void hf_test_inject_open(std::vector<s32> answers) { g_open_answers.assign(answers.begin(), answers.end()); }
void hf_test_cancel_dialog(bool cancel) { g_cancel_dialog = cancel; }
void hf_test_dialog_answer(const std::string& path) { g_dialog_answer = path; }
void hf_test_write_room(s64 bytes) { g_write_room = bytes; }
// Undoes the test settings only; the root, open files and current search stay.
void hf_test_reset() {
  g_write_room = -1;
  g_open_answers.clear();
  g_cancel_dialog = false;
  g_dialog_answer.clear();
}
