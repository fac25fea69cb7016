// Flash-memory service: requests registered on the main thread, run one at a
// time in registration order by the flash-memory thread; the caller polls
// tNAND_Sync once per frame and reads the result when the queue is empty.
#pragma once
#include "base/types.h"
#include "game/game_env.h"
#include "sdk/nand.h"
#include "sdk/os_sema.h"

// ---------------------------------------------------------------------------
// Home-directory identity (filled at start-up and by a home-directory request)

extern char tNAND_home_dir_name[64];  // "" until read
extern u32 tNAND_owner_id;            // all ones until read
extern u16 tNAND_group_id;            // all ones until read

// ---------------------------------------------------------------------------
// Directory listing: one entry per name, in the order the flash lists them.

struct tNAND_FLIST_INFO {
  ptr32<char> file_name;      // into the name buffer
  u32 length;                 // file length (0 unless the file was opened)
  NANDStatus stat;
  u8 type;                    // NAND_TYPE_*
  // The first 56 bytes of a save file, converted to host order through the
  // headline's layout; zero when not read.
  _GAME_HEADLINE headline;
  // 0, the first flash error met for this entry, or 1 for a short read or a
  // failed allocation. ("errno" itself is a C library macro.)
  s32 err_no;
  s32 record_id;              // 31 "banner.bin", NN "tavrin_usrNN", else -1
};
static_assert(sizeof(tNAND_FLIST_INFO) == 84);
inline constexpr u32 TNAND_FLIST_NAME_SIZE = 13;  // name buffer bytes per entry
inline constexpr s32 TNAND_RECORD_BANNER = 31;

// ---------------------------------------------------------------------------
// Queue (jx_nque)

struct _tNQUE_NODE {
  _tNQUE_NODE* next;
  _tNQUE_NODE* prev;
};

struct tNQUE_CMD;
using tNQUE_EXE_FUNC = s32 (*)(tNQUE_CMD* cmd);
using tNQUE_REMOVE_FUNC = void (*)(tNQUE_CMD* cmd);

// The common head of every request.
struct tNQUE_CMD {
  _tNQUE_NODE node;
  tNQUE_EXE_FUNC exe_func;
  tNQUE_REMOVE_FUNC remove_func;  // null in every registration
  s32* result;                    // where the executor's value goes, may be null
};

struct tNQUE_CMD_HOMEDIR {
  tNQUE_CMD head;
  char* path_name;
  u32* owner_id;
  u16* group_id;
};
struct tNQUE_CMD_DIRLIST {
  tNQUE_CMD head;
  char* path_name;
  char** list_buf;
  tNAND_FLIST_INFO** list_inf;
  s32* list_num;
};
struct tNQUE_CMD_CHECK {
  tNQUE_CMD head;
  s32 banner_size;
  s32* banner_able;
  s32 user_size;
  s32 user_num;
  s32* user_able;
};
struct tNQUE_CMD_DELETE {
  tNQUE_CMD head;
  char* path_name;
};
struct tNQUE_CMD_SAVE {
  tNQUE_CMD head;
  char* path_name;
  u8 permission;
  u8 attribute;
  void* addr;
  u32 size;
};
struct tNQUE_CMD_LOAD {
  tNQUE_CMD head;
  char* path_name;
  void* addr;
  u32 size;
};

extern _tNQUE_NODE tNQUE_parent;
extern OSSemaphore tNQUE_ctl_sem;

void tNQUE_Init();
void tNQUE_WaitSema();
void tNQUE_SignalSema();
void tNQUE_IniNode(_tNQUE_NODE* node);
void tNQUE_AddList(_tNQUE_NODE* node);     // the caller holds the semaphore
tNQUE_CMD* tNQUE_GetList();                // head request or null; stays queued
void tNQUE_SubList(_tNQUE_NODE* del_node);
s32 tNQUE_GetListNum();

// ---------------------------------------------------------------------------
// Executors (jx_nexe), run on the flash-memory thread

s32 tNEXE_HomeDir(tNQUE_CMD* cmd);
s32 tNEXE_DirList(tNQUE_CMD* cmd);
s32 tNEXE_Check(tNQUE_CMD* cmd);
s32 tNEXE_Delete(tNQUE_CMD* cmd);
s32 tNEXE_Save(tNQUE_CMD* cmd);
s32 tNEXE_Load(tNQUE_CMD* cmd);

// Blocks needed by n bytes.
constexpr u32 tNAND_Blocks(u32 n) { return n / NAND_FS_BLOCK + (n % NAND_FS_BLOCK != 0); }

// ---------------------------------------------------------------------------
// Service (jx_nand)

void tNAND_Init();
s32 tNAND_RegGetHomeDirPath(s32* result);
s32 tNAND_RegGetHomeDirList(char** list_buf, tNAND_FLIST_INFO** list_inf, s32* list_num, s32* result);
s32 tNAND_RegCheckEmpty(s32 banner_size, s32 user_num, s32 user_size, s32* banner_able, s32* user_able,
                        s32* result);
s32 tNAND_RegDelete(char* path, s32* result);
s32 tNAND_RegSave(char* path, u8 permission, u8 attribute, void* addr, u32 size, s32* result);
s32 tNAND_RegLoad(char* path, void* addr, u32 size, s32* result);

s32 tNAND_Sync(s32 mode);
char* tNAND_GetHomeDirPath();
u32 tNAND_GetOwnerId();
u16 tNAND_GetGroupId();
s32 tNAND_CanRead(const NANDStatus* stat);
s32 tNAND_ErrMsg(s32 err_code);

// One pass of the flash-memory thread: runs the head request, if any, to its
// end and frees it. Returns 1 when a request ran. The thread calls it and
// waits a retrace when it returns 0; tests without the thread call it directly.
s32 tNAND_ThreadStep();
// Debug output of the service (one line, as given).
void tNAND_Print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
