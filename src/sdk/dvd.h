// Disc stand-in: the game disc is a directory tree on this PC (gamehost's
// --disc). Files are opened by path; reads are asynchronous, run on a host
// I/O thread outside the game threads' run baton, and are watched through
// their command block's state (and an optional callback delivered on the
// game side through the OS stand-in).
#pragma once
#include <atomic>
#include <vector>
#include "base/types.h"

// Drive and command-block states.
enum : s32 {
  DVD_STATE_FATAL_ERROR = -1,
  DVD_STATE_END = 0,  // done / idle
  DVD_STATE_BUSY = 1,
  DVD_STATE_WAITING = 2,
  DVD_STATE_COVER_CLOSED = 3,
  DVD_STATE_NO_DISK = 4,
  DVD_STATE_COVER_OPEN = 5,
  DVD_STATE_WRONG_DISK = 6,
  DVD_STATE_MOTOR_STOPPED = 7,
  DVD_STATE_PAUSING = 8,
  DVD_STATE_IGNORED = 9,
  DVD_STATE_CANCELED = 10,
  DVD_STATE_RETRY = 11,
};
// Results passed to read callbacks besides the byte count.
enum : s32 { DVD_RESULT_FATAL_ERROR = -1, DVD_RESULT_CANCELED = -3 };

struct DVDFileInfo;
using DVDCallback = void (*)(s32 result, DVDFileInfo* file);

// The game side sees a command's state and byte count change only when the
// host's completion is delivered (through the OS stand-in), so runs stay
// deterministic whatever the host's timing.
struct DVDCommandBlock {
  std::atomic<s32> state{DVD_STATE_END};
  std::atomic<u32> transferred{0};
  std::atomic<bool> cancel{false};
  u64 request = 0;  // the OS host request that will carry the next update
  u32 length = 0;
  u32 offset = 0;
  u8* buf = nullptr;
  s32 prio = 2;
  u64 seq = 0;

  DVDCommandBlock() = default;
  // Records that hold a block are cleared by assignment: copy the values.
  DVDCommandBlock(const DVDCommandBlock& o) { *this = o; }
  DVDCommandBlock& operator=(const DVDCommandBlock& o) {
    state.store(o.state.load());
    transferred.store(o.transferred.load());
    cancel.store(o.cancel.load());
    length = o.length;
    offset = o.offset;
    buf = o.buf;
    prio = o.prio;
    seq = o.seq;
    request = o.request;
    return *this;
  }
};

struct DVDFileInfo {
  DVDCommandBlock cb;
  s32 entry = -1;  // entry number of the disc's file table
  u32 length = 0;
  DVDCallback callback = nullptr;
};

struct DVDDiskID {
  char gameName[4];
  char company[2];
  u8 diskNumber;
  u8 gameVersion;
};

struct DVDDir {
  s32 handle = -1;
  u32 next = 0;
};
struct DVDDirEntry {
  s32 entryNum;
  bool isDir;
  const char* name;  // valid until the directory is closed
};

void DVDInit();
void DVDSetAutoFatalMessaging(bool on);
const DVDDiskID* DVDGetCurrentDiskID();
// Entry number of a path, -1 when it does not exist.
s32 DVDConvertPathToEntrynum(const char* path);
bool DVDOpen(const char* path, DVDFileInfo* file);
bool DVDFastOpen(s32 entry, DVDFileInfo* file);
bool DVDClose(DVDFileInfo* file);
inline u32 DVDGetLength(const DVDFileInfo* file) { return file->length; }
// Queues a read of `length` bytes (the disc moves whole 32-byte units:
// length must be a multiple of 32; bytes past the file's end read as 0) at
// `offset` into buf. prio 0 is served first, 3 last; equal priorities in
// order. Returns false when the request is refused.
bool DVDReadAsyncPrio(DVDFileInfo* file, void* buf, s32 length, s32 offset, DVDCallback cb, s32 prio);
s32 DVDGetCommandBlockStatus(const DVDCommandBlock* block);
s32 DVDGetFileInfoStatus(const DVDFileInfo* file);
u32 DVDGetTransferredSize(const DVDFileInfo* file);
// Cancels a queued or running command; it ends in DVD_STATE_CANCELED (a
// command already ended is left as it is). Does not wait.
bool DVDCancelAsync(DVDCommandBlock* block);
// The drive's state: an injected state when one is set, else busy while a
// command runs, else DVD_STATE_END.
s32 DVDGetDriveStatus();

bool DVDOpenDir(const char* path, DVDDir* dir);
bool DVDReadDir(DVDDir* dir, DVDDirEntry* entry);
bool DVDCloseDir(DVDDir* dir);

// Test hooks: injected drive states, slow (held) reads and read errors.
void dvd_test_set_drive_state(s32 state);     // -2 = none (the real state shows)
void dvd_test_hold_reads(bool hold);          // held reads wait before their next piece
// With this on, a held read stops inside its next piece, after the cancel
// check: a cancel meanwhile ends it only once that piece has been written,
// as a transfer under way on the drive.
void dvd_test_hold_mid_piece(bool on);
void dvd_test_set_read_error(s32 state);      // 0 = none; running reads stop in this state
void dvd_test_set_piece_size(u32 bytes);      // size of one host read (cancel points)
// Blocks until the I/O thread has no queued or running command (or a held
// or failing read is waiting); outside a run of game threads it then
// delivers the completions that are due.
void dvd_test_wait_settled();
u32 dvd_test_reads_done();
// The reads in the order the I/O thread took them up.
std::vector<const DVDFileInfo*> dvd_test_served();
// Every hook back to its start (no forced state, holds or errors, full
// pieces) and the list of served reads emptied: for a test that starts
// after others in the same process.
void dvd_test_reset_hooks();
// Ends every command: the queued ones and the running one cancelled (holds
// and errors lifted), then, outside a run of game threads, their completions
// delivered. For a test that ends with reads under way, before the memory
// their records and buffers lie in is given to the next test.
void dvd_test_drain();
