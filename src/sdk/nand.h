// Flash memory (NAND) stand-in: the calls the flash-memory service makes,
// shaped after what the service expects of the console's library. Flash
// memory is a host directory (--nand); see docs/nand.md for the mapping.
//
// Every call is blocking and runs on the calling thread. Paths are absolute
// flash paths ("/title/.../data/banner.bin") of at most 63 characters whose
// components are names of 1..12 characters; anything else is refused with
// NAND_RESULT_INVALID before the host directory is touched.
#pragma once
#include <cstddef>
#include "base/byte_order.h"
#include "base/types.h"

enum : s32 {
  NAND_RESULT_OK = 0,
  NAND_RESULT_ACCESS = -1,
  NAND_RESULT_ALLOC_FAILED = -2,
  NAND_RESULT_BUSY = -3,
  NAND_RESULT_CORRUPT = -4,
  NAND_RESULT_ECC_CRIT = -5,
  NAND_RESULT_EXISTS = -6,
  NAND_RESULT_INVALID = -8,
  NAND_RESULT_MAXBLOCKS = -9,
  NAND_RESULT_MAXFD = -10,
  NAND_RESULT_MAXFILES = -11,
  NAND_RESULT_NOEXISTS = -12,
  NAND_RESULT_NOTEMPTY = -13,
  NAND_RESULT_OPENFD = -14,
  NAND_RESULT_AUTHENTICATION = -15,
  NAND_RESULT_UNKNOWN = -64,
  NAND_RESULT_FATAL_ERROR = -128,
};

inline constexpr u32 NAND_MAX_PATH = 64;      // with the terminator
inline constexpr u32 NAND_MAX_NAME = 13;      // 12 characters and the terminator
inline constexpr u32 NAND_FS_BLOCK = 16384;   // file-system block
// Limits of a title's home directory.
inline constexpr u32 NAND_HOME_MAX_BLOCKS = 1024;  // 16 MB
inline constexpr u32 NAND_HOME_MAX_INODES = 32;

// Permission bits: read and write for owner, group and others.
enum : u8 {
  NAND_PERM_OTHER_READ = 0x01,
  NAND_PERM_OTHER_WRITE = 0x02,
  NAND_PERM_GROUP_READ = 0x04,
  NAND_PERM_GROUP_WRITE = 0x08,
  NAND_PERM_OWNER_READ = 0x10,
  NAND_PERM_OWNER_WRITE = 0x20,
};
enum : u8 { NAND_TYPE_FILE = 1, NAND_TYPE_DIR = 2 };
enum : u8 { NAND_ACCESS_READ = 1, NAND_ACCESS_WRITE = 2, NAND_ACCESS_RW = 3 };
// Answer bits of NANDCheck.
enum : u32 {
  NAND_CHECK_HOME_NOSPACE = 1,   // over the home directory's blocks
  NAND_CHECK_HOME_NOINODES = 2,  // over the home directory's files
  NAND_CHECK_SYS_NOSPACE = 4,    // over the free blocks of the whole memory
  NAND_CHECK_SYS_NOINODES = 8,   // over the free files of the whole memory
};

struct NANDStatus {
  u32 ownerId;
  u16 groupId;
  u8 attribute;
  u8 permission;
};

// An open file. Writes go to a file beside the target, which Close syncs and
// renames over it, so a file is either the old one or the new one whole.
struct NANDFileInfo {
  s32 fd;          // host descriptor, -1 when closed
  u8 mode;         // NAND_ACCESS_*
  u32 pos;         // position of the next read or write
  // Set when a write failed or fell short: Close then drops everything
  // written since the open and returns an error, the old file stays whole.
  u8 failed;
  char path[NAND_MAX_PATH];
};

s32 NANDInit();
s32 NANDGetHomeDir(char* path);  // path: NAND_MAX_PATH bytes
s32 NANDGetStatus(const char* path, NANDStatus* stat);
// names null: stores the entry count in *num. Else writes up to *num names,
// each NUL-terminated, one after the other (13 bytes per entry are enough),
// in name order, and stores the count written.
s32 NANDReadDir(const char* path, char* names, u32* num);
s32 NANDGetType(const char* path, u8* type);
s32 NANDCreate(const char* path, u8 permission, u8 attribute);
s32 NANDDelete(const char* path);
s32 NANDOpen(const char* path, NANDFileInfo* info, u8 mode);
s32 NANDClose(NANDFileInfo* info);
s32 NANDGetLength(NANDFileInfo* info, u32* length);
s32 NANDRead(NANDFileInfo* info, void* buf, u32 length);          // bytes read or a code
s32 NANDWrite(NANDFileInfo* info, const void* buf, u32 length);   // bytes written or a code
// Whether `blocks` more blocks and `inodes` more files fit: *answer gets the
// NAND_CHECK_* bits of every limit they would exceed (0 = they fit).
s32 NANDCheck(u32 blocks, u32 inodes, u32* answer);

// The identity the program runs under (owner of its home directory).
u32 NANDProgramOwnerId();
u16 NANDProgramGroupId();

// Banner of the console's data-management screen: 61600 bytes reserved, of
// which 24736 + n x 4608 are written for n icons. Big-endian like every
// flash file.
inline constexpr u32 NAND_BANNER_ICON_MAX = 8;
inline constexpr u32 NAND_BANNER_TEXTURE_SIZE = 24576;
inline constexpr u32 NAND_BANNER_ICON_SIZE = 4608;
inline constexpr u32 NAND_BANNER_COMMENT_MAX = 32;  // UTF-16 units
inline constexpr u32 NAND_BANNER_SIGNATURE = 0x4E424E52;  // "NBNR"
struct NANDBanner {
  be_u32 signature;
  be_u32 flag;
  be_u16 iconSpeed;
  u8 reserved[22];
  be_u16 comment[2][NAND_BANNER_COMMENT_MAX];
  u8 bannerTexture[NAND_BANNER_TEXTURE_SIZE];
  u8 iconTexture[NAND_BANNER_ICON_MAX][NAND_BANNER_ICON_SIZE];
};
static_assert(sizeof(NANDBanner) == 61600);
static_assert(offsetof(NANDBanner, comment) == 32 && offsetof(NANDBanner, bannerTexture) == 160 &&
              offsetof(NANDBanner, iconTexture) == 24736);
constexpr u32 NANDBannerSize(u32 icons) { return 24736 + icons * NAND_BANNER_ICON_SIZE; }
// Sets the signature and flag and the two comments (NUL-ended, cut at 31 units).
void NANDInitBanner(NANDBanner* b, u32 flag, const char16_t* title, const char16_t* comment);

// ---------------------------------------------------------------------------
// Test hooks.

enum class NandOp : u8 {
  GetHomeDir, GetStatus, ReadDir, GetType, Create, Delete, Open, Close, GetLength, Read, Write, Check,
  Count
};
// After `skip` more calls of `op` succeed, the next one fails with `code`
// without doing anything. For Read and Write a code >= 0 is a short transfer
// of that many bytes instead. One injection per operation.
void nand_test_inject(NandOp op, s32 code, u32 skip = 0);
// Capacity of the whole flash memory (blocks of 16 KB, files) that NANDCheck,
// NANDCreate and NANDWrite measure against; files of every title count.
void nand_test_set_capacity(u32 blocks, u32 inodes);
// Clears injections and restores the default capacity.
void nand_test_reset();
