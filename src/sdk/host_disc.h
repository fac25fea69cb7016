// Host side of the disc stand-in: the directory that is the disc, and the
// I/O thread that carries out reads outside the game threads' run baton.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

struct DVDCommandBlock;
struct DVDFileInfo;

// The disc's root folder: g_host_options.disc unless a test sets another.
void disc_set_root(const std::string& dir);
const std::string& disc_root();

// A disc path ("/a/b", "a/b", with "." and ".." folded) -> its place under
// the root; false when it leaves the disc.
bool disc_host_path(const char* path, std::string& out);

// Entry table: every file or folder looked up gets a stable number.
s32 disc_entry_of(const std::string& rel);   // -1 when absent
const std::string* disc_entry_path(s32 entry);
bool disc_entry_is_dir(s32 entry);
u64 disc_entry_size(s32 entry);

struct DiscDirItem {
  std::string name;
  bool is_dir;
};
bool disc_list_dir(const std::string& rel, std::vector<DiscDirItem>& out);

// Queues a read on the I/O thread; the block's fields are set.
void disc_io_submit(DVDFileInfo* file);
// Cancels: a queued read ends at once, a running one at its next piece.
// Returns false when the block has no command in the I/O path.
bool disc_io_cancel(DVDCommandBlock* block);
bool disc_io_busy();
// Runs on the game side (delivered through the OS stand-in) when a read has
// ended (result: bytes, or a negative DVD_RESULT_*); calls the file's callback.
void dvd_deliver(DVDFileInfo* file, s32 result);
