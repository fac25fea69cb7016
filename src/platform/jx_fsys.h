// File command rings and the file-system thread. The file layer queues
// reads, seeks and closes as commands; the file-system thread carries them
// out one at a time, always serving the stream ring (1) before the normal
// ring (0), and turns the disc drive's state into system warnings.
#pragma once
#include "base/types.h"
#include "sdk/dvd.h"
#include "sdk/os_sema.h"

struct _FS_FILE;
struct _FS_CMD;

using FsCmdFunc = s32 (*)(_FS_CMD* cmd);  // 0 not started (retry), 1 started, 2 finished
using FsFileFunc = void (*)(_FS_FILE* file);

inline constexpr int FS_FILE_MAX = 48;
inline constexpr int FS_CMD_MAX = 96;

enum : s32 {  // _FS_FILE::flag
  FS_FILE_OPEN = 0x1,
  FS_FILE_CLOSING = 0x2,
  FS_FILE_STREAM = 0x4,
  FS_FILE_SEEK = 0x10,
};
enum : s32 { FS_WORK_HOST_DONE = 0x4 };  // _FS_WORK::flag

// Open file. A record with flag 0 is free.
struct _FS_FILE {
  s32 flag;
  s32 ncmd;           // commands of this file still in a ring
  u32 fsize;
  s32 top_sec;        // origin of seek mode 0
  s32 cur_sec;        // advanced when a read is queued
  s32 err;            // state of the last disc command (0 = done)
  s32 rsize;          // bytes moved by the running disc read so far
  s32 read_size;      // size of the last completed read
  DVDFileInfo file_info;
  s32 fd;             // host handle, -1 when none
  s32 fs_type;        // 0 host, 1 disc
  s32 file_id;
  void* read_buf;     // destination of the last queued read
  void* str;          // heap block released when a host file is closed at once
  s32 fs_lv;
  FsFileFunc close_func;
  void* usr_work;
};

struct _FS_CMD {
  FsCmdFunc func;
  FsFileFunc callback;  // called when a disc read has completed
  u32 lsn;              // file position of a disc read
  u32 buf;              // destination address (game memory); new position for a host seek
  s32 size;
  s32 flag;
  s32 acc_size;         // bytes of this read already transferred
  _FS_FILE* fp;
  s32 own;              // the slot's index in its ring
};

struct _FS_CMD_SET {
  _FS_CMD cmd[FS_CMD_MAX];
  s32 cmd_top;          // oldest command (running or next)
  s32 cmd_end;          // slot the next registration fills
  s32 cmd_num;          // commands in the ring, the running one included
  _FS_CMD* cmd_cur;     // running command or null
  s32 own;              // 0 normal, 1 stream
};

struct _FS_WORK {
  s32 flag;
  _FS_FILE fp[FS_FILE_MAX];
  s32 open_num;
  _FS_CMD_SET cmd_set[2];
  s32 status;           // last drive state read by the thread
  s32 dummy_que;
};

extern _FS_WORK FsWork;
extern OSSemaphore tFQUE_ctl_sem;
extern s32 tFQUE_pause_flg;
extern _FS_FILE* tFQUE_cancel_fp;
extern s32 tFSYS_warning_msg;

void tFSYS_Start();
void tFQUE_Init();
_FS_CMD* tFQUE_safeRegCmdSet(_FS_FILE* file, FsCmdFunc func, FsFileFunc callback);
s32 tFQUE_safeGetWaitingNormalCmdNum();
s32 tFQUE_safeGetStreamCmdWaitNum();
s32 tFQUE_safeGetCmdNow(_FS_CMD** cmd, _FS_CMD_SET** set);
void tFQUE_safeUpdateCmdNow(_FS_CMD_SET* set, _FS_FILE* file);
void tFQUE_safeSetFlag(s32 bits);
void tFQUE_safeClearFlag(s32 bits);
void tFQUE_Cancel(_FS_FILE* file);
_FS_FILE* tFQUE_safeGetCancelFp();
void tFQUE_safeClearCancel();
s32 tFSYS_GetWarningMsg();

s32 tFSCMD_Read(_FS_CMD* cmd);
s32 tFSCMD_Seek(_FS_CMD* cmd);
s32 tFSCMD_Close(_FS_CMD* cmd);
s32 tFSCMD_Dummy(_FS_CMD* cmd);

// Disc drive state -> system-warning code (-1 none).
s32 tFSYS_WarningOfDrive(s32 drive_state);
// One turn of the thread's loop; returns true when the thread should wait
// for a retrace before the next turn (nothing new to do).
bool tFSYS_Turn();
// True once tFSYS_Start has the thread running; before that (and in unit
// tests) callers that wait for the ring run turns themselves.
bool tFSYS_Running();
