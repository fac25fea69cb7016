// The host side of the flash-memory stand-in (src/host/nand_fs.cpp). Every
// path given here has been checked by nand_path_ok; the host side maps it
// under the flash-memory directory.
#pragma once
#include "sdk/nand.h"

bool nand_path_ok(const char* path);
// Owner and group of an entry: the program's own inside its home directory,
// the system's (0, 0) elsewhere.
void nand_owner_of(const char* path, u32* owner, u16* group);
extern const char kNandHomeDir[];
// The host folder that holds flash memory (a flash path "/a/b" is its "/a/b").
const char* nand_host_root();

// Makes the home directory under the flash-memory folder. On failure names
// the folder and the cause on standard error and returns the code for it:
// NAND_RESULT_ACCESS (read-only), NAND_RESULT_MAXBLOCKS (full),
// NAND_RESULT_NOEXISTS (a parent missing or not a folder).
s32 nand_host_init();
// "read-only", "full", "missing" or "unusable" for a host error number.
const char* nand_host_reason(int err);
s32 nand_host_get_status(const char* path, NANDStatus* stat);
s32 nand_host_read_dir(const char* path, char* names, u32* num);
s32 nand_host_get_type(const char* path, u8* type);
s32 nand_host_create(const char* path, u8 permission, u8 attribute);
s32 nand_host_delete(const char* path);
s32 nand_host_open(const char* path, NANDFileInfo* info, u8 mode);
s32 nand_host_close(NANDFileInfo* info);
// Closes without keeping anything written since the open.
void nand_host_abort(NANDFileInfo* info);
s32 nand_host_get_length(NANDFileInfo* info, u32* length);
s32 nand_host_read(NANDFileInfo* info, void* buf, u32 length);
s32 nand_host_write(NANDFileInfo* info, const void* buf, u32 length);
// Blocks and files in use: under `home` (the home directory) and in all.
void nand_host_usage(u32* home_blocks, u32* home_inodes, u32* all_blocks, u32* all_inodes);
// Capacity set by the test hook.
void nand_capacity(u32* blocks, u32* inodes);
