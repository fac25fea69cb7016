// Flash-memory stand-in: argument checks, the program's identity, the space
// check, the banner record and the test hooks. The file work is in
// src/host/nand_fs.cpp.
#include "sdk/nand.h"
#include <cstring>
#include "sdk/nand_host.h"

// The home directory of this program and the identity it runs under.
const char kNandHomeDir[] = "/title/00010000/54415652/data";
static constexpr u32 kOwnerId = 0x00001000;
static constexpr u16 kGroupId = 0x3031;

// 512 MB over 32768 blocks makes a block 16 KB.
static constexpr u32 kDefaultCapacityBlocks = 32768;  // 512 MB
static constexpr u32 kDefaultCapacityInodes = 6143;

namespace {
// A failure waiting for one operation: skip is how many calls still go through before it strikes.
struct Injection {
  bool armed;
  s32 code;
  u32 skip;
};
// One slot per operation, so arming an operation again replaces what was waiting there.
Injection g_inject[static_cast<int>(NandOp::Count)];
u32 g_cap_blocks = kDefaultCapacityBlocks;
u32 g_cap_inodes = kDefaultCapacityInodes;

// True when this call of `op` is to fail; *code gets the injected code.
bool injected(NandOp op, s32* code) {
  Injection& in = g_inject[static_cast<int>(op)];
  if (!in.armed) return false;
  // With skip 2 the first two calls succeed, the third fails, and the fourth succeeds again
  // because the slot is disarmed as it fires.
  if (in.skip > 0) { --in.skip; return false; }
  in.armed = false;
  *code = in.code;
  return true;
}
}  // namespace

void nand_test_inject(NandOp op, s32 code, u32 skip) { g_inject[static_cast<int>(op)] = {true, code, skip}; }
void nand_test_set_capacity(u32 blocks, u32 inodes) { g_cap_blocks = blocks; g_cap_inodes = inodes; }
void nand_test_reset() {
  for (auto& in : g_inject) in = {};
  g_cap_blocks = kDefaultCapacityBlocks;
  g_cap_inodes = kDefaultCapacityInodes;
}
void nand_capacity(u32* blocks, u32* inodes) { *blocks = g_cap_blocks; *inodes = g_cap_inodes; }

u32 NANDProgramOwnerId() { return kOwnerId; }
u16 NANDProgramGroupId() { return kGroupId; }

// Accepts absolute paths in plain form only: "/" and "/a/b" pass, while "a", "//a", "/a/" and
// "/a/../b" are refused. An empty name fails the n == 0 test, which is what rejects doubled and
// trailing slashes.
bool nand_path_ok(const char* path) {
  if (!path || path[0] != '/') return false;
  // The bounded length comes first, so the unbounded strchr and strlen below run only on a string
  // known to end within NAND_MAX_PATH.
  size_t len = strnlen(path, NAND_MAX_PATH);
  if (len >= NAND_MAX_PATH) return false;
  if (len == 1) return true;  // the root
  const char* p = path + 1;
  for (;;) {
    const char* end = std::strchr(p, '/');
    size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (n == 0 || n > NAND_MAX_NAME - 1) return false;
    if ((n == 1 && p[0] == '.') || (n == 2 && p[0] == '.' && p[1] == '.')) return false;
    for (size_t i = 0; i < n; ++i) {
      u8 c = static_cast<u8>(p[i]);
      if (c < 0x20 || c > 0x7e || c == '\\') return false;
    }
    if (!end) return true;
    p = end + 1;
  }
}

void nand_owner_of(const char* path, u32* owner, u16* group) {
  size_t n = std::strlen(kNandHomeDir);
  // The character after the prefix must end the path or start a new name; otherwise a sibling such
  // as "/title/00010000/54415652/database" would count as the program's own.
  bool mine = std::strncmp(path, kNandHomeDir, n) == 0 && (path[n] == 0 || path[n] == '/');
  *owner = mine ? kOwnerId : 0;
  *group = mine ? kGroupId : 0;
}

s32 NANDInit() { return nand_host_init(); }

s32 NANDGetHomeDir(char* path) {
  s32 code;
  if (injected(NandOp::GetHomeDir, &code)) return code;
  // sizeof counts the terminator, so the caller's buffer needs room for 30 bytes.
  std::memcpy(path, kNandHomeDir, sizeof kNandHomeDir);
  return NAND_RESULT_OK;
}

// Both macros return from the function that uses them. The path check stands before the injection,
// so a call with a bad path does not use up an armed failure.
#define NAND_CHECK_PATH(p) \
  if (!nand_path_ok(p)) return NAND_RESULT_INVALID
// Here an injected code is returned as it is, even when it is not negative; NANDRead and NANDWrite
// treat such a code as a byte limit instead.
#define NAND_INJECT(op) \
  if (s32 code_; injected(op, &code_)) return code_

s32 NANDGetStatus(const char* path, NANDStatus* stat) {
  NAND_CHECK_PATH(path);
  NAND_INJECT(NandOp::GetStatus);
  return nand_host_get_status(path, stat);
}

s32 NANDReadDir(const char* path, char* names, u32* num) {
  NAND_CHECK_PATH(path);
  NAND_INJECT(NandOp::ReadDir);
  return nand_host_read_dir(path, names, num);
}

s32 NANDGetType(const char* path, u8* type) {
  NAND_CHECK_PATH(path);
  NAND_INJECT(NandOp::GetType);
  return nand_host_get_type(path, type);
}

s32 NANDCreate(const char* path, u8 permission, u8 attribute) {
  NAND_CHECK_PATH(path);
  NAND_INJECT(NandOp::Create);
  if (std::strcmp(path, "/") == 0) return NAND_RESULT_EXISTS;
  return nand_host_create(path, permission, attribute);
}

s32 NANDDelete(const char* path) {
  NAND_CHECK_PATH(path);
  NAND_INJECT(NandOp::Delete);
  // The root passes the path check, so it has to be refused here before the host deletes anything.
  if (std::strcmp(path, "/") == 0) return NAND_RESULT_ACCESS;
  return nand_host_delete(path);
}

s32 NANDOpen(const char* path, NANDFileInfo* info, u8 mode) {
  // Set before the checks, so a refused open leaves a descriptor that NANDClose and the other
  // calls reject. info itself must not be null.
  info->fd = -1;
  NAND_CHECK_PATH(path);
  if (mode < NAND_ACCESS_READ || mode > NAND_ACCESS_RW) return NAND_RESULT_INVALID;
  NAND_INJECT(NandOp::Open);
  return nand_host_open(path, info, mode);
}

s32 NANDClose(NANDFileInfo* info) {
  if (!info || info->fd < 0) return NAND_RESULT_INVALID;
  // A write that failed or fell short marked the file, so closing drops it and reports an error
  // rather than finishing it. This comes before the injection, which stays armed.
  if (info->failed) {
    nand_host_abort(info);
    return NAND_RESULT_UNKNOWN;
  }
  s32 code;
  if (injected(NandOp::Close, &code)) {
    // The close fails: the descriptor is gone all the same, and an
    // unfinished write is dropped (the old file stays as it was).
    nand_host_abort(info);
    return code;
  }
  return nand_host_close(info);
}

s32 NANDGetLength(NANDFileInfo* info, u32* length) {
  if (!info || info->fd < 0) return NAND_RESULT_INVALID;
  NAND_INJECT(NandOp::GetLength);
  return nand_host_get_length(info, length);
}

s32 NANDRead(NANDFileInfo* info, void* buf, u32 length) {
  if (!info || info->fd < 0 || !(info->mode & NAND_ACCESS_READ)) return NAND_RESULT_ACCESS;
  s32 code;
  if (injected(NandOp::Read, &code)) {
    // A negative code fails the read; another one shortens it: code 100 on a 512-byte request
    // reads at most 100.
    if (code < 0) return code;
    length = static_cast<u32>(code) < length ? static_cast<u32>(code) : length;
  }
  return nand_host_read(info, buf, length);
}

s32 NANDWrite(NANDFileInfo* info, const void* buf, u32 length) {
  if (!info || info->fd < 0 || !(info->mode & NAND_ACCESS_WRITE)) return NAND_RESULT_ACCESS;
  s32 code;
  // Keeps the size the caller asked for, because an injected limit lowers length. With 512 asked
  // and a limit of 100, the result differs from want and the file is marked failed, so NANDClose
  // will abort it.
  u32 want = length;
  if (injected(NandOp::Write, &code)) {
    if (code < 0) { info->failed = 1; return code; }
    length = static_cast<u32>(code) < length ? static_cast<u32>(code) : length;
  }
  s32 r = nand_host_write(info, buf, length);
  if (r < 0 || static_cast<u32>(r) != want) info->failed = 1;
  return r;
}

// The answer gathers independent bits for the home directory's limits and the whole memory's. A
// lack of room is told only there: the return value is still NAND_RESULT_OK.
s32 NANDCheck(u32 blocks, u32 inodes, u32* answer) {
  NAND_INJECT(NandOp::Check);
  u32 home_blocks, home_inodes, all_blocks, all_inodes, cap_blocks, cap_inodes;
  nand_host_usage(&home_blocks, &home_inodes, &all_blocks, &all_inodes);
  nand_capacity(&cap_blocks, &cap_inodes);
  // 64-bit sums: the requests come from callers and must not wrap.
  auto over = [](u64 used, u64 more, u64 cap) { return used + more > cap; };
  u32 a = 0;
  if (over(home_blocks, blocks, NAND_HOME_MAX_BLOCKS)) a |= NAND_CHECK_HOME_NOSPACE;
  if (over(home_inodes, inodes, NAND_HOME_MAX_INODES)) a |= NAND_CHECK_HOME_NOINODES;
  if (over(all_blocks, blocks, cap_blocks)) a |= NAND_CHECK_SYS_NOSPACE;
  if (over(all_inodes, inodes, cap_inodes)) a |= NAND_CHECK_SYS_NOINODES;
  *answer = a;
  return NAND_RESULT_OK;
}

void NANDInitBanner(NANDBanner* b, u32 flag, const char16_t* title, const char16_t* comment) {
  // Clears only what lies before bannerTexture; the picture data is left to the caller.
  std::memset(b, 0, offsetof(NANDBanner, bannerTexture));
  b->signature = NAND_BANNER_SIGNATURE;
  b->flag = flag;
  const char16_t* texts[2] = {title, comment};
  // Copying stops one short of the maximum, so the zero left by the memset ends a text that was
  // cut. A null text leaves its line empty.
  for (int k = 0; k < 2; ++k)
    for (u32 i = 0; i + 1 < NAND_BANNER_COMMENT_MAX && texts[k] && texts[k][i]; ++i)
      b->comment[k][i] = static_cast<u16>(texts[k][i]);
}
