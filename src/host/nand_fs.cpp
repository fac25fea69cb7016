// Flash memory on this PC: a directory (--nand) whose tree is the flash
// file system. A flash path "/a/b" is the host path <nand>/a/b.
//
// - Permissions are the host mode bits (owner, group, other; read, write).
//   The attribute byte is kept in the extended attribute "user.nand.attr"
//   (absent = 0).
// - A file opened for writing gets a new file beside itself
//   ("<name>.nand-partial", never a flash name: longer than 12 characters),
//   empty, or a copy of the old one when it is opened for reading too;
//   writes go there, and Close syncs it and renames it over the file, then
//   syncs the directory.
//   A write cut short anywhere leaves the old file whole.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "host/options.h"
#include "sdk/nand_host.h"

namespace {

constexpr const char kPartialSuffix[] = ".nand-partial";
constexpr const char kAttrName[] = "user.nand.attr";

std::string host_path(const char* path) {
  std::string r = g_host_options.nand;
  if (std::strcmp(path, "/") != 0) r += path;
  return r;
}

std::string parent_of(const std::string& p) {
  size_t s = p.rfind('/');
  return s == std::string::npos ? std::string(".") : (s == 0 ? std::string("/") : p.substr(0, s));
}

s32 from_errno(int e) {
  switch (e) {
    case ENOENT: case ENOTDIR: return NAND_RESULT_NOEXISTS;
    case EEXIST: return NAND_RESULT_EXISTS;
    case EACCES: case EPERM: case EROFS: return NAND_RESULT_ACCESS;
    case ENOSPC: case EDQUOT: case EFBIG: return NAND_RESULT_MAXBLOCKS;
    case ENOTEMPTY: return NAND_RESULT_NOTEMPTY;
    case EMFILE: case ENFILE: return NAND_RESULT_MAXFD;
    case ENOMEM: return NAND_RESULT_ALLOC_FAILED;
    case ENAMETOOLONG: case EINVAL: case EISDIR: return NAND_RESULT_INVALID;
    default: return NAND_RESULT_UNKNOWN;
  }
}

void sync_dir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) { ::fsync(fd); ::close(fd); }
}

// Flash permission bits and the host mode bits that keep them.
constexpr struct {
  u8 perm;
  mode_t mode;
} kPermBits[] = {
    {NAND_PERM_OWNER_READ, S_IRUSR}, {NAND_PERM_OWNER_WRITE, S_IWUSR}, {NAND_PERM_GROUP_READ, S_IRGRP},
    {NAND_PERM_GROUP_WRITE, S_IWGRP}, {NAND_PERM_OTHER_READ, S_IROTH}, {NAND_PERM_OTHER_WRITE, S_IWOTH},
};

mode_t mode_of(u8 perm) {
  mode_t m = 0;
  for (const auto& b : kPermBits)
    if (perm & b.perm) m |= b.mode;
  return m;
}

u8 perm_of(mode_t m) {
  u8 p = 0;
  for (const auto& b : kPermBits)
    if (m & b.mode) p |= b.perm;
  return p;
}

u8 attr_of(const std::string& hp) {
  u8 a = 0;
  return ::getxattr(hp.c_str(), kAttrName, &a, 1) == 1 ? a : 0;
}

// A host directory entry that is a flash name (temporary files are not).
bool is_flash_name(const char* n) {
  size_t len = std::strlen(n);
  if (len == 0 || len > NAND_MAX_NAME - 1 || !std::strcmp(n, ".") || !std::strcmp(n, "..")) return false;
  for (size_t i = 0; i < len; ++i)
    if (static_cast<u8>(n[i]) < 0x20 || static_cast<u8>(n[i]) > 0x7e || n[i] == '\\') return false;
  return true;
}

u32 blocks_of(u64 size) { return static_cast<u32>((size + NAND_FS_BLOCK - 1) / NAND_FS_BLOCK); }

void walk(const std::string& dir, u32* blocks, u32* inodes) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    if (!is_flash_name(e->d_name)) continue;
    std::string p = dir + "/" + e->d_name;
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) continue;
    ++*inodes;
    if (S_ISDIR(st.st_mode)) walk(p, blocks, inodes);
    else if (S_ISREG(st.st_mode)) *blocks += blocks_of(static_cast<u64>(st.st_size));
  }
  ::closedir(d);
}

bool in_home(const char* path) {
  u32 owner;
  u16 group;
  nand_owner_of(path, &owner, &group);
  return owner == NANDProgramOwnerId();
}

// Whether the program may read (want 1) or write (want 2) an entry.
bool allowed(const char* path, mode_t m, u8 want) {
  u32 owner;
  u16 group;
  nand_owner_of(path, &owner, &group);
  u8 p = perm_of(m);
  u8 other = want == 1 ? NAND_PERM_OTHER_READ : NAND_PERM_OTHER_WRITE;
  u8 grp = want == 1 ? NAND_PERM_GROUP_READ : NAND_PERM_GROUP_WRITE;
  u8 own = want == 1 ? NAND_PERM_OWNER_READ : NAND_PERM_OWNER_WRITE;
  return (p & other) || ((p & grp) && group == NANDProgramGroupId()) ||
         ((p & own) && owner == NANDProgramOwnerId());
}

// Room for `blocks` more blocks (or one more file when `file`) beside what is in use.
s32 room_for(const char* path, u32 blocks, bool file) {
  u32 hb, hi, ab, ai, cb, ci;
  nand_host_usage(&hb, &hi, &ab, &ai);
  nand_capacity(&cb, &ci);
  bool home = in_home(path);
  if (file && ((home && hi + 1 > NAND_HOME_MAX_INODES) || ai + 1 > ci)) return NAND_RESULT_MAXFILES;
  if ((home && static_cast<u64>(hb) + blocks > NAND_HOME_MAX_BLOCKS) || static_cast<u64>(ab) + blocks > cb)
    return NAND_RESULT_MAXBLOCKS;
  return NAND_RESULT_OK;
}

std::string partial_of(const char* path) { return host_path(path) + kPartialSuffix; }

}  // namespace

const char* nand_host_reason(int err) {
  switch (err) {
    case EROFS: case EACCES: case EPERM: return "read-only";
    case ENOSPC: case EDQUOT: return "full";
    case ENOENT: case ENOTDIR: return "missing";
    default: return "unusable";
  }
}

namespace {
// Why the flash-memory folder cannot be used, on standard error (the
// start-up stops right after), and the code for it.
s32 init_failed(const std::string& dir, int err) {
  std::fprintf(stderr, "flash memory %s: %s (%s)\n", dir.c_str(), nand_host_reason(err), std::strerror(err));
  return from_errno(err);
}
}  // namespace

const char* nand_host_root() { return g_host_options.nand.c_str(); }

s32 nand_host_init() {
  std::string p = g_host_options.nand;
  if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) return init_failed(p, errno);
  for (const char* c = kNandHomeDir + 1;; ++c) {
    if (*c == '/' || *c == 0) {
      std::string sub = p + std::string(kNandHomeDir, static_cast<size_t>(c - kNandHomeDir));
      if (::mkdir(sub.c_str(), 0755) != 0 && errno != EEXIST) return init_failed(sub, errno);
      if (*c == 0) break;
    }
  }
  std::string home = host_path(kNandHomeDir);
  struct stat st;
  if (::stat(home.c_str(), &st) != 0) return init_failed(home, errno);
  if (!S_ISDIR(st.st_mode)) return init_failed(home, ENOTDIR);
  // A folder that exists may still refuse writes (mounted read-only).
  if (::access(home.c_str(), W_OK) != 0) return init_failed(home, errno);
  return NAND_RESULT_OK;
}

void nand_host_usage(u32* home_blocks, u32* home_inodes, u32* all_blocks, u32* all_inodes) {
  *home_blocks = *home_inodes = *all_blocks = *all_inodes = 0;
  walk(host_path(kNandHomeDir), home_blocks, home_inodes);
  walk(host_path("/"), all_blocks, all_inodes);
}

s32 nand_host_get_status(const char* path, NANDStatus* stat) {
  std::string hp = host_path(path);
  struct stat st;
  if (::lstat(hp.c_str(), &st) != 0) return from_errno(errno);
  nand_owner_of(path, &stat->ownerId, &stat->groupId);
  stat->permission = perm_of(st.st_mode);
  stat->attribute = attr_of(hp);
  return NAND_RESULT_OK;
}

s32 nand_host_get_type(const char* path, u8* type) {
  struct stat st;
  if (::lstat(host_path(path).c_str(), &st) != 0) return from_errno(errno);
  if (S_ISREG(st.st_mode)) *type = NAND_TYPE_FILE;
  else if (S_ISDIR(st.st_mode)) *type = NAND_TYPE_DIR;
  else return NAND_RESULT_INVALID;
  return NAND_RESULT_OK;
}

s32 nand_host_read_dir(const char* path, char* names, u32* num) {
  DIR* d = ::opendir(host_path(path).c_str());
  if (!d) return from_errno(errno);
  std::vector<std::string> list;
  while (dirent* e = ::readdir(d))
    if (is_flash_name(e->d_name)) list.emplace_back(e->d_name);
  ::closedir(d);
  // Name order: the host lists in no stable order, the flash in a fixed one.
  std::sort(list.begin(), list.end());
  if (!names) {
    *num = static_cast<u32>(list.size());
    return NAND_RESULT_OK;
  }
  u32 n = std::min<u32>(*num, static_cast<u32>(list.size()));
  for (u32 i = 0; i < n; ++i) {
    std::memcpy(names, list[i].c_str(), list[i].size() + 1);
    names += list[i].size() + 1;
  }
  *num = n;
  return NAND_RESULT_OK;
}

s32 nand_host_create(const char* path, u8 permission, u8 attribute) {
  std::string hp = host_path(path);
  struct stat st;
  if (::lstat(hp.c_str(), &st) == 0) return NAND_RESULT_EXISTS;
  std::string dir = parent_of(hp);
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return NAND_RESULT_NOEXISTS;
  if (s32 r = room_for(path, 0, true); r != NAND_RESULT_OK) return r;
  int fd = ::open(hp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return from_errno(errno);
  s32 r = NAND_RESULT_OK;
  if (attribute != 0 && ::fsetxattr(fd, kAttrName, &attribute, 1, 0) != 0) r = from_errno(errno);
  // The mode is set after the open: the creation mask must not change it.
  if (r == NAND_RESULT_OK && ::fchmod(fd, mode_of(permission)) != 0) r = from_errno(errno);
  if (r == NAND_RESULT_OK && ::fsync(fd) != 0) r = from_errno(errno);
  ::close(fd);
  if (r != NAND_RESULT_OK) ::unlink(hp.c_str());
  sync_dir(dir);
  return r;
}

s32 nand_host_delete(const char* path) {
  std::string hp = host_path(path);
  struct stat st;
  if (::lstat(hp.c_str(), &st) != 0) return from_errno(errno);
  if ((S_ISDIR(st.st_mode) ? ::rmdir(hp.c_str()) : ::unlink(hp.c_str())) != 0) return from_errno(errno);
  sync_dir(parent_of(hp));
  return NAND_RESULT_OK;
}

s32 nand_host_open(const char* path, NANDFileInfo* info, u8 mode) {
  std::string hp = host_path(path);
  struct stat st;
  if (::lstat(hp.c_str(), &st) != 0) return from_errno(errno);
  if (!S_ISREG(st.st_mode)) return NAND_RESULT_INVALID;
  if (((mode & NAND_ACCESS_READ) && !allowed(path, st.st_mode, 1)) ||
      ((mode & NAND_ACCESS_WRITE) && !allowed(path, st.st_mode, 2)))
    return NAND_RESULT_ACCESS;
  int src = ::open(hp.c_str(), O_RDONLY | O_CLOEXEC);
  if (src < 0) return from_errno(errno);
  std::strncpy(info->path, path, NAND_MAX_PATH - 1);
  info->path[NAND_MAX_PATH - 1] = 0;
  info->mode = mode;
  info->pos = 0;
  info->failed = 0;
  if (!(mode & NAND_ACCESS_WRITE)) {
    info->fd = src;
    return NAND_RESULT_OK;
  }
  // Writing: work beside the file. Opened for writing only, the new file
  // holds exactly what is written (no tail of a longer old file); opened for
  // reading too, it starts as a copy of the old one.
  std::string tmp = hp + kPartialSuffix;
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) { int e = errno; ::close(src); return from_errno(e); }
  char buf[16384];
  while (mode & NAND_ACCESS_READ) {
    ssize_t n = ::read(src, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0 || ::write(fd, buf, static_cast<size_t>(n)) != n) {
      int e = errno;
      ::close(src); ::close(fd); ::unlink(tmp.c_str());
      return from_errno(e);
    }
  }
  ::close(src);
  info->fd = fd;
  return NAND_RESULT_OK;
}

void nand_host_abort(NANDFileInfo* info) {
  if (info->fd >= 0) ::close(info->fd);
  if (info->mode & NAND_ACCESS_WRITE) ::unlink(partial_of(info->path).c_str());
  info->fd = -1;
}

s32 nand_host_close(NANDFileInfo* info) {
  int fd = info->fd;
  info->fd = -1;
  if (!(info->mode & NAND_ACCESS_WRITE)) return ::close(fd) == 0 ? NAND_RESULT_OK : from_errno(errno);
  std::string hp = host_path(info->path);
  std::string tmp = hp + kPartialSuffix;
  s32 r = NAND_RESULT_OK;
  struct stat st;
  if (::stat(hp.c_str(), &st) != 0) r = from_errno(errno);  // deleted while open
  u8 attr = attr_of(hp);
  if (r == NAND_RESULT_OK && attr != 0 && ::fsetxattr(fd, kAttrName, &attr, 1, 0) != 0) r = from_errno(errno);
  if (r == NAND_RESULT_OK && ::fchmod(fd, st.st_mode & 07777) != 0) r = from_errno(errno);
  if (r == NAND_RESULT_OK && ::fsync(fd) != 0) r = from_errno(errno);
  if (::close(fd) != 0 && r == NAND_RESULT_OK) r = from_errno(errno);
  if (r == NAND_RESULT_OK && ::rename(tmp.c_str(), hp.c_str()) != 0) r = from_errno(errno);
  if (r != NAND_RESULT_OK) ::unlink(tmp.c_str());
  else sync_dir(parent_of(hp));
  return r;
}

s32 nand_host_get_length(NANDFileInfo* info, u32* length) {
  struct stat st;
  if (::fstat(info->fd, &st) != 0) return from_errno(errno);
  *length = static_cast<u32>(st.st_size);
  return NAND_RESULT_OK;
}

s32 nand_host_read(NANDFileInfo* info, void* buf, u32 length) {
  u32 done = 0;
  while (done < length) {
    ssize_t n = ::pread(info->fd, static_cast<u8*>(buf) + done, length - done, info->pos + done);
    if (n < 0) { if (errno == EINTR) continue; return from_errno(errno); }
    if (n == 0) break;
    done += static_cast<u32>(n);
  }
  info->pos += done;
  return static_cast<s32>(done);
}

s32 nand_host_write(NANDFileInfo* info, const void* buf, u32 length) {
  if (length > 0x7fffffffu - info->pos) return NAND_RESULT_INVALID;
  struct stat st;
  if (::fstat(info->fd, &st) != 0) return from_errno(errno);
  u64 end = static_cast<u64>(info->pos) + length;
  // The old file is still counted in the usage until Close replaces it.
  struct stat old;
  u64 cur = static_cast<u64>(st.st_size);
  if (::stat(host_path(info->path).c_str(), &old) == 0) cur = std::max(cur, static_cast<u64>(old.st_size));
  if (end > cur)
    if (s32 r = room_for(info->path, blocks_of(end) - blocks_of(cur), false); r != NAND_RESULT_OK) return r;
  u32 done = 0;
  while (done < length) {
    ssize_t n = ::pwrite(info->fd, static_cast<const u8*>(buf) + done, length - done, info->pos + done);
    if (n < 0) { if (errno == EINTR) continue; return from_errno(errno); }
    done += static_cast<u32>(n);
  }
  info->pos += done;
  return static_cast<s32>(done);
}
