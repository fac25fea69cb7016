// Command rings (jx_fque), command functions (jx_fscmd) and the file-system
// thread (jx_fsys).
#include "platform/jx_fsys.h"
#include "engine/vq_fs_ext.h"
#include "base/trace.h"
#include "platform/jx_hfio.h"

_FS_WORK FsWork;
OSSemaphore tFQUE_ctl_sem;
s32 tFQUE_pause_flg;
_FS_FILE* tFQUE_cancel_fp;
s32 tFSYS_warning_msg = -1;

namespace {
// The heaps ask for the ring count from the first frame on, possibly before
// the file layer's set-up: the lock is made ready on first use.
bool s_sem_ready;
struct Lock {
  Lock() {
    if (!s_sem_ready) {
      OSInitSemaphore(&tFQUE_ctl_sem, 1);
      s_sem_ready = true;
    }
    OSWaitSemaphore(&tFQUE_ctl_sem);
  }
  ~Lock() { OSSignalSemaphore(&tFQUE_ctl_sem); }
};

bool is_close(const _FS_CMD* c) { return c->func == tFSCMD_Close; }
bool is_read(const _FS_CMD* c) { return c->func == tFSCMD_Read; }

_FS_CMD* s_prev_cmd;
bool s_running;
}  // namespace

// ---- rings ----

void tFQUE_Init() {
  tFQUE_pause_flg = 0;
  tFQUE_cancel_fp = nullptr;
  OSInitSemaphore(&tFQUE_ctl_sem, 1);
  s_sem_ready = true;
  for (s32 r = 0; r < 2; ++r) {
    _FS_CMD_SET& set = FsWork.cmd_set[r];
    set.own = r;
    for (s32 i = 0; i < FS_CMD_MAX; ++i) set.cmd[i].own = i;
  }
}

_FS_CMD* tFQUE_safeRegCmdSet(_FS_FILE* fp, FsCmdFunc func, FsFileFunc callback) {
  // A full ring waits for the thread to free a slot (the game stays far
  // below 96 commands). Without the thread, its turns run here, and the
  // disc's completions must be delivered between them or the running read
  // would never be seen to end.
  while (true) {
    {
      Lock lk;
      _FS_CMD_SET& set = FsWork.cmd_set[(fp->flag & FS_FILE_STREAM) ? 1 : 0];
      if (set.cmd_num < FS_CMD_MAX) {
        fp->ncmd += 1;
        set.cmd_num += 1;
        _FS_CMD* c = &set.cmd[set.cmd_end];
        s32 own = c->own;
        *c = _FS_CMD{};
        c->own = own;
        c->fp = fp;
        c->func = func;
        c->callback = callback;
        c->flag = 0;
        set.cmd_end = (set.cmd_end + 1) % FS_CMD_MAX;
        return c;
      }
    }
    if (!tFSYS_Running()) fs_yield_frame();
    else fs_wait_retrace();
  }
}

s32 tFQUE_safeGetWaitingNormalCmdNum() {
  Lock lk;
  return FsWork.cmd_set[0].cmd_num;
}

s32 tFQUE_safeGetStreamCmdWaitNum() {
  Lock lk;
  return FsWork.cmd_set[1].cmd_num;
}

s32 tFQUE_safeGetCmdNow(_FS_CMD** cmd, _FS_CMD_SET** out) {
  Lock lk;
  _FS_CMD_SET* set = nullptr;
  if (FsWork.cmd_set[1].cmd_num > 0) set = &FsWork.cmd_set[1];
  else if (!tFQUE_pause_flg && FsWork.cmd_set[0].cmd_num > 0) set = &FsWork.cmd_set[0];
  if (!set) return -1;
  *out = set;
  if (set->cmd_cur) {
    *cmd = set->cmd_cur;
    return 0;
  }
  *cmd = &set->cmd[set->cmd_top];
  return 1;
}

void tFQUE_safeUpdateCmdNow(_FS_CMD_SET* set, _FS_FILE* fp) {
  Lock lk;
  fp->ncmd -= 1;
  set->cmd_top = (set->cmd_top + 1) % FS_CMD_MAX;
  set->cmd_num -= 1;
  set->cmd_cur = nullptr;
}

void tFQUE_safeSetFlag(s32 bits) {
  Lock lk;
  FsWork.flag |= bits;
}

void tFQUE_safeClearFlag(s32 bits) {
  Lock lk;
  FsWork.flag &= ~bits;
}

void tFQUE_Cancel(_FS_FILE* fp) {
  Lock lk;
  // Ring 1 is served first: its running command, else ring 0's, is the one
  // the thread is working on.
  _FS_CMD* running = FsWork.cmd_set[1].cmd_cur ? FsWork.cmd_set[1].cmd_cur : FsWork.cmd_set[0].cmd_cur;
  for (_FS_CMD_SET& set : FsWork.cmd_set) {
    for (s32 i = 0, k = set.cmd_top; i < set.cmd_num; ++i, k = (k + 1) % FS_CMD_MAX) {
      _FS_CMD* c = &set.cmd[k];
      if (c->fp == fp && c != running && !is_close(c)) c->func = tFSCMD_Dummy;
    }
  }
  if (running && running->fp == fp && !is_close(running)) tFQUE_cancel_fp = fp;
}

_FS_FILE* tFQUE_safeGetCancelFp() {
  Lock lk;
  return tFQUE_cancel_fp;
}

void tFQUE_safeClearCancel() {
  Lock lk;
  tFQUE_cancel_fp = nullptr;
}

s32 tFSYS_GetWarningMsg() { return tFSYS_warning_msg; }

// ---- commands ----

s32 tFSCMD_Read(_FS_CMD* c) {
  _FS_FILE* fp = c->fp;
  u8* buf = from_addr32<u8>(c->buf);
  if (fp->fs_type == 1) {
    const u32 left = static_cast<u32>(c->size - c->acc_size);
    const s32 len = static_cast<s32>(GH_ALIGN_UP(left, 32u));
    const s32 prio = (fp->flag & FS_FILE_STREAM) ? 1 : 2;
    return DVDReadAsyncPrio(&fp->file_info, buf + c->acc_size, len, static_cast<s32>(c->lsn) + c->acc_size,
                            nullptr, prio)
               ? 1
               : 0;
  }
  s32 n = tHFIO_Read(fp->fd, buf, c->size);
  if (n == 0 && c->size != 0) return 0;
  tFQUE_safeSetFlag(FS_WORK_HOST_DONE);
  return 1;
}

s32 tFSCMD_Seek(_FS_CMD* c) {
  if (tHFIO_Seek(c->fp->fd, static_cast<s32>(c->buf), 0) != 0) return 0;
  tFQUE_safeSetFlag(FS_WORK_HOST_DONE);
  return 1;
}

s32 tFSCMD_Close(_FS_CMD* c) {
  _FS_FILE* fp = c->fp;
  fp->flag = 0;
  FsWork.open_num -= 1;
  if (fp->close_func) fp->close_func(fp);
  if (fp->fs_type == 0) {
    if (fp->fd >= 0) tHFIO_Close(fp->fd);
    fp->fd = -1;
  } else {
    DVDClose(&fp->file_info);
  }
  return 2;
}

s32 tFSCMD_Dummy(_FS_CMD*) { return 2; }

// ---- thread ----

s32 tFSYS_WarningOfDrive(s32 state) {
  switch (state) {
    case DVD_STATE_NO_DISK: return 2;
    case DVD_STATE_WRONG_DISK: return 4;
    case DVD_STATE_RETRY: return 1;
    default: return -1;
  }
}

namespace {
void finish(_FS_CMD_SET* set, _FS_CMD* c) {
  _FS_FILE* fp = c->fp;
  if (fp->fs_type == 0) tFQUE_safeClearFlag(FS_WORK_HOST_DONE);
  if (fp->fs_type == 1 || is_read(c)) {
    c->acc_size += fp->rsize;
    fp->rsize = 0;
    fp->read_size = c->size;
  }
  gh_trace("fs: done ring %d slot %d", set->own, c->own);
  tFQUE_safeUpdateCmdNow(set, fp);
}

void cancel_transfer(_FS_FILE* fp) { DVDCancelAsync(&fp->file_info.cb); }
}  // namespace

bool tFSYS_Turn() {
  FsWork.status = DVDGetDriveStatus();
  _FS_CMD* c = nullptr;
  _FS_CMD_SET* set = nullptr;
  const s32 what = tFQUE_safeGetCmdNow(&c, &set);
  const s32 code = tFSYS_WarningOfDrive(FsWork.status);
  if (code >= 0) SetWarning(static_cast<u32>(code));
  else ClrWarning(7);
  tFSYS_warning_msg = code;

  if (what == 1) {
    _FS_FILE* fp = c->fp;
    if (tFQUE_safeGetCancelFp() == fp && !is_close(c)) {
      tFQUE_safeClearCancel();
      finish(set, c);
    } else {
      gh_trace("fs: start ring %d slot %d", set->own, c->own);
      const s32 r = c->func(c);
      if (r == 2) {
        finish(set, c);
      } else if (r == 1) {
        {
          Lock lk;
          set->cmd_cur = c;
        }
        fp->err = fp->fs_type == 0 ? 0 : DVDGetFileInfoStatus(&fp->file_info);
        if (fp->fs_type == 1 && tFQUE_safeGetCancelFp() == fp && !is_close(c)) cancel_transfer(fp);
      }
    }
  } else if (what == 0) {
    _FS_FILE* fp = c->fp;
    if (fp->fs_type == 0) {
      finish(set, c);
    } else {
      const s32 st = DVDGetFileInfoStatus(&fp->file_info);
      const bool cancel_me = tFQUE_safeGetCancelFp() == fp && !is_close(c);
      switch (st) {
        case DVD_STATE_END:
          if (is_read(c)) fp->rsize = static_cast<s32>(DVDGetTransferredSize(&fp->file_info));
          fp->err = 0;
          if (c->callback) c->callback(fp);
          if (tFQUE_safeGetCancelFp() == fp) tFQUE_safeClearCancel();
          finish(set, c);
          break;
        case DVD_STATE_BUSY:
        case DVD_STATE_WAITING:
          if (cancel_me) {
            if (is_read(c)) fp->rsize = static_cast<s32>(DVDGetTransferredSize(&fp->file_info));
            cancel_transfer(fp);
          }
          break;
        case DVD_STATE_CANCELED:
          fp->err = DVD_STATE_CANCELED;
          if (c->callback) c->callback(fp);
          tFQUE_safeClearCancel();
          finish(set, c);
          break;
        default:
          // An error the drive is recovering from: watch it again. The
          // bytes moved so far are noted (not added up turn after turn).
          fp->err = st;
          if (is_read(c)) fp->rsize = static_cast<s32>(DVDGetTransferredSize(&fp->file_info));
          break;
      }
    }
  }
  const bool idle = what == -1 || c == s_prev_cmd;
  s_prev_cmd = idle ? nullptr : c;
  return idle;
}

bool tFSYS_Running() { return s_running; }

[[noreturn]] static void tFSYS_Main() {
  while (true)
    if (tFSYS_Turn()) fs_wait_retrace();
}

void tFSYS_Start() {
  tFSYS_warning_msg = -1;
  tFQUE_Init();
  // The rings start empty: no command of an earlier start is the one last
  // looked at (a new record may lie where it lay).
  s_prev_cmd = nullptr;
  const s32 r = fs_start_thread(tFSYS_Main, 17);
  s_running = r > 0;
  if (r == 0) fs_report("Can't create file system thread\n");
}
