#include "sdk/dvd.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "base/trace.h"
#include "sdk/host_disc.h"

namespace {
std::atomic<s32> g_forced_state{-2};
DVDDiskID g_disk_id = {{'G', 'H', 'S', 'T'}, {'0', '1'}, 0, 0};

std::mutex g_dir_mu;
std::map<s32, std::vector<DiscDirItem>> g_dirs;
s32 g_next_dir = 1;

s32 g_open_cmds;  // commands submitted and not yet completed (game side)

bool lookup(const char* path, std::string& rel, s32& entry) {
  if (!disc_host_path(path, rel)) return false;
  entry = disc_entry_of(rel);
  return entry >= 0;
}
}  // namespace

// Runs on the game side when a command has ended.
void dvd_deliver(DVDFileInfo* f, s32 result) {
  g_open_cmds -= 1;
  if (f->callback) f->callback(result, f);
}

void DVDInit() { disc_root(); }
void DVDSetAutoFatalMessaging(bool) {}
const DVDDiskID* DVDGetCurrentDiskID() { return &g_disk_id; }

s32 DVDConvertPathToEntrynum(const char* path) {
  std::string rel;
  s32 e = -1;
  return lookup(path, rel, e) ? e : -1;
}

bool DVDFastOpen(s32 entry, DVDFileInfo* f) {
  if (!disc_entry_path(entry) || disc_entry_is_dir(entry)) return false;
  f->entry = entry;
  // A file longer than a 32-bit length can say is given the largest length,
  // which no load can take, never the length cut to its low 32 bits.
  f->length = static_cast<u32>(std::min<u64>(disc_entry_size(entry), 0xFFFFFFFFu));
  f->callback = nullptr;
  f->cb.state.store(DVD_STATE_END);
  f->cb.transferred.store(0);
  f->cb.cancel.store(false);
  return true;
}

bool DVDOpen(const char* path, DVDFileInfo* f) {
  std::string rel;
  s32 e = -1;
  return lookup(path, rel, e) && DVDFastOpen(e, f);
}

bool DVDClose(DVDFileInfo* f) {
  f->entry = -1;
  return true;
}

bool DVDReadAsyncPrio(DVDFileInfo* f, void* buf, s32 length, s32 offset, DVDCallback cb, s32 prio) {
  if (f->entry < 0 || length < 0 || offset < 0 || (length & 31) || !buf) return false;
  s32 st = f->cb.state.load();
  if (st == DVD_STATE_BUSY || st == DVD_STATE_WAITING) return false;  // one command per block
  f->callback = cb;
  f->cb.buf = static_cast<u8*>(buf);
  f->cb.length = static_cast<u32>(length);
  f->cb.offset = static_cast<u32>(offset);
  f->cb.prio = prio < 0 ? 0 : prio > 3 ? 3 : prio;
  f->cb.transferred.store(0);
  f->cb.cancel.store(false);
  g_open_cmds += 1;
  // The trace's frame lines date each read (the damaged-disc sweep runs a
  // damaged file only as long as the game reads it).
  if (gh_trace_on())
    if (const std::string* rel = disc_entry_path(f->entry)) gh_trace("disc read %s", rel->c_str());
  disc_io_submit(f);
  return true;
}

s32 DVDGetCommandBlockStatus(const DVDCommandBlock* b) { return b->state.load(); }
s32 DVDGetFileInfoStatus(const DVDFileInfo* f) { return f->cb.state.load(); }
u32 DVDGetTransferredSize(const DVDFileInfo* f) { return f->cb.transferred.load(); }

bool DVDCancelAsync(DVDCommandBlock* b) { return disc_io_cancel(b); }

s32 DVDGetDriveStatus() {
  s32 forced = g_forced_state.load();
  if (forced != -2) return forced;
  return g_open_cmds > 0 ? DVD_STATE_BUSY : DVD_STATE_END;
}

bool DVDOpenDir(const char* path, DVDDir* dir) {
  std::string rel;
  std::vector<DiscDirItem> items;
  if (!disc_host_path(path, rel) || !disc_list_dir(rel, items)) return false;
  std::lock_guard<std::mutex> g(g_dir_mu);
  dir->handle = g_next_dir++;
  dir->next = 0;
  g_dirs[dir->handle] = std::move(items);
  return true;
}

bool DVDReadDir(DVDDir* dir, DVDDirEntry* e) {
  std::lock_guard<std::mutex> g(g_dir_mu);
  auto it = g_dirs.find(dir->handle);
  if (it == g_dirs.end() || dir->next >= it->second.size()) return false;
  const DiscDirItem& item = it->second[dir->next++];
  e->entryNum = -1;
  e->isDir = item.is_dir;
  e->name = item.name.c_str();
  return true;
}

bool DVDCloseDir(DVDDir* dir) {
  std::lock_guard<std::mutex> g(g_dir_mu);
  bool ok = g_dirs.erase(dir->handle) > 0;
  dir->handle = -1;
  return ok;
}

void dvd_test_set_drive_state(s32 state) { g_forced_state.store(state); }
