#include "sdk/host_disc.h"
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include "base/byte_order.h"
#include "host/options.h"
#include "sdk/dvd.h"
#include "sdk/os.h"

namespace fs = std::filesystem;

namespace {
std::string g_root;
bool g_root_set = false;

std::mutex g_tab_mu;
std::deque<std::string> g_entries;  // stable: entries are never removed
std::unordered_map<std::string, s32> g_entry_of;

// I/O thread state. Everything below is guarded by g_mu. The thread lives
// until the process ends, so its mutex and condition variables are never
// destroyed (destroying a condition variable with a waiter blocks).
std::mutex& g_mu = *new std::mutex;
std::condition_variable& g_cv = *new std::condition_variable;        // wakes the I/O thread
std::condition_variable& g_settle_cv = *new std::condition_variable; // wakes dvd_test_wait_settled
std::deque<DVDFileInfo*>& g_queue = *new std::deque<DVDFileInfo*>;
DVDFileInfo* g_running = nullptr;
bool g_parked = false;  // the running read waits on a test hook
bool g_hold = false;
bool g_hold_mid_piece = false;  // holds stop a read inside its next piece
s32 g_read_error = 0;
u32 g_piece = 256 * 1024;
u64 g_seq = 0;
u32 g_reads_done = 0;
bool g_started = false;
std::vector<const DVDFileInfo*>& g_served = *new std::vector<const DVDFileInfo*>;

// A forked child keeps only the forking thread: the I/O thread is gone and
// its lock may have been held at the fork. The child makes the lock and the
// condition variables anew and starts an I/O thread of its own at its next
// read; the queued reads wait for it.
void after_fork_in_child() {
  new (&g_mu) std::mutex;
  new (&g_cv) std::condition_variable;
  new (&g_settle_cv) std::condition_variable;
  g_started = false;
  g_running = nullptr;
  g_parked = false;
}
const int g_atfork = pthread_atfork(nullptr, nullptr, after_fork_in_child);

// An update of a command as the game side will see it.
struct Update {
  DVDFileInfo* file;
  s32 state;
  u32 transferred;
  bool final;
  s32 result;
};

void apply_update(void* p) {
  auto* u = static_cast<Update*>(p);
  u->file->cb.state.store(u->state);
  u->file->cb.transferred.store(u->transferred);
  if (u->final) dvd_deliver(u->file, u->result);
  delete u;
}

void send(DVDFileInfo* f, Update* u) {
  const u64 req = f->cb.request;
  f->cb.request = 0;
  OSCompleteHostRequest(req, apply_update, u);
}

// A parked read goes on under a new host request, begun on the game side
// by whoever wakes it.
void resume_parked() {
  if (g_parked && g_running && g_running->cb.request == 0) g_running->cb.request = OSBeginHostRequest();
}

// Parks the running read until a test hook changes: the game side is told
// where the read stands, so that it does not wait for this request meanwhile.
void park(std::unique_lock<std::mutex>& lk, DVDFileInfo* f, s32 state, u32 done) {
  if (!g_parked) {
    g_parked = true;
    send(f, new Update{f, state, done, false, 0});
    g_settle_cv.notify_all();
  }
  g_cv.wait(lk);
  if (f->cb.request != 0) g_parked = false;
}

// Reads one request piece by piece, so that a cancel, a hold or an injected
// error can take effect between pieces.
void run_read(std::unique_lock<std::mutex>& lk, DVDFileInfo* f) {
  DVDCommandBlock& cb = f->cb;
  const std::string* rel = disc_entry_path(f->entry);
  std::string path = disc_root() + "/" + (rel ? *rel : std::string());
  lk.unlock();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  lk.lock();
  s32 end_state = DVD_STATE_END;
  s32 result = 0;
  u32 done = 0;
  while (true) {
    if (cb.cancel.load()) { end_state = DVD_STATE_CANCELED; result = DVD_RESULT_CANCELED; break; }
    if ((g_hold && !g_hold_mid_piece) || g_read_error) {
      park(lk, f, g_read_error ? g_read_error : DVD_STATE_BUSY, done);
      continue;
    }
    if (done >= cb.length) { result = static_cast<s32>(done); break; }
    // A transfer under way is not stopped by a cancel: held here, the piece
    // is written when the hold ends, cancelled or not.
    while (g_hold && g_hold_mid_piece) park(lk, f, DVD_STATE_BUSY, done);
    const u32 n = std::min(g_piece, cb.length - done);
    lk.unlock();
    ssize_t got = fd >= 0 ? ::pread(fd, cb.buf + done, n, static_cast<off_t>(cb.offset) + done) : -1;
    lk.lock();
    if (got < 0) { end_state = DVD_STATE_FATAL_ERROR; result = DVD_RESULT_FATAL_ERROR; break; }
    // Past the file's end the disc reads as zeros (whole 32-byte units).
    if (static_cast<u32>(got) < n) std::fill(cb.buf + done + got, cb.buf + done + n, u8{0});
    gh_mark_written(cb.buf + done, n);  // file bytes replace what was there
    done += n;
  }
  if (fd >= 0) ::close(fd);
  ++g_reads_done;
  g_parked = false;
  send(f, new Update{f, end_state, done, true, result});
}

void io_main() {
  std::unique_lock<std::mutex> lk(g_mu);
  while (true) {
    g_settle_cv.notify_all();
    g_cv.wait(lk, [] { return !g_queue.empty(); });
    // Highest priority (lowest number) first; equal priorities in order.
    auto it = std::min_element(g_queue.begin(), g_queue.end(), [](DVDFileInfo* a, DVDFileInfo* b) {
      return a->cb.prio != b->cb.prio ? a->cb.prio < b->cb.prio : a->cb.seq < b->cb.seq;
    });
    DVDFileInfo* f = *it;
    g_queue.erase(it);
    g_served.push_back(f);
    g_running = f;
    run_read(lk, f);
    g_running = nullptr;
  }
}
}  // namespace

void disc_set_root(const std::string& dir) {
  std::lock_guard<std::mutex> g(g_tab_mu);
  g_root = dir;
  g_root_set = true;
  g_entries.clear();
  g_entry_of.clear();
}

const std::string& disc_root() {
  if (!g_root_set) {
    g_root = g_host_options.disc;
    g_root_set = true;
  }
  return g_root;
}

bool disc_host_path(const char* path, std::string& out) {
  fs::path p = fs::path(path ? path : "").relative_path().lexically_normal();
  std::string s = p.generic_string();
  if (s == ".") s.clear();
  if (!s.empty() && s.back() == '/') s.pop_back();
  if (s == ".." || s.rfind("../", 0) == 0) return false;
  out = s;
  return true;
}

s32 disc_entry_of(const std::string& rel) {
  std::error_code ec;
  auto st = fs::status(disc_root() + "/" + rel, ec);
  if (ec || !(fs::is_regular_file(st) || fs::is_directory(st))) return -1;
  std::lock_guard<std::mutex> g(g_tab_mu);
  auto it = g_entry_of.find(rel);
  if (it != g_entry_of.end()) return it->second;
  s32 n = static_cast<s32>(g_entries.size());
  g_entries.push_back(rel);
  g_entry_of.emplace(rel, n);
  return n;
}

const std::string* disc_entry_path(s32 entry) {
  std::lock_guard<std::mutex> g(g_tab_mu);
  if (entry < 0 || static_cast<size_t>(entry) >= g_entries.size()) return nullptr;
  return &g_entries[entry];
}

bool disc_entry_is_dir(s32 entry) {
  const std::string* r = disc_entry_path(entry);
  std::error_code ec;
  return r && fs::is_directory(disc_root() + "/" + *r, ec);
}

u64 disc_entry_size(s32 entry) {
  const std::string* r = disc_entry_path(entry);
  std::error_code ec;
  if (!r) return 0;
  auto n = fs::file_size(disc_root() + "/" + *r, ec);
  return ec ? 0 : n;
}

bool disc_list_dir(const std::string& rel, std::vector<DiscDirItem>& out) {
  std::error_code ec;
  fs::directory_iterator it(disc_root() + "/" + rel, ec);
  if (ec) return false;
  out.clear();
  for (const auto& e : it) {
    std::error_code e2;
    out.push_back({e.path().filename().string(), e.is_directory(e2)});
  }
  // The host gives no order; the disc's directory is in name order.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
  return true;
}

void disc_io_submit(DVDFileInfo* f) {
  const u64 req = OSBeginHostRequest();
  std::lock_guard<std::mutex> g(g_mu);
  if (!g_started) {
    std::thread(io_main).detach();
    g_started = true;
  }
  f->cb.seq = ++g_seq;
  f->cb.request = req;
  f->cb.state.store(DVD_STATE_WAITING);
  g_queue.push_back(f);
  g_cv.notify_all();
}

bool disc_io_cancel(DVDCommandBlock* block) {
  std::unique_lock<std::mutex> g(g_mu);
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (&(*it)->cb == block) {
      DVDFileInfo* f = *it;
      g_queue.erase(it);
      g_settle_cv.notify_all();
      block->state.store(DVD_STATE_CANCELED);  // we are on the game side
      send(f, new Update{f, DVD_STATE_CANCELED, 0, true, DVD_RESULT_CANCELED});
      return true;
    }
  }
  if (g_running && &g_running->cb == block) {
    block->cancel.store(true);
    resume_parked();
    g_cv.notify_all();
    return true;
  }
  return false;
}

bool disc_io_busy() {
  std::lock_guard<std::mutex> g(g_mu);
  return g_running || !g_queue.empty();
}

void dvd_test_hold_reads(bool hold) {
  std::lock_guard<std::mutex> g(g_mu);
  g_hold = hold;
  if (!g_hold && !g_read_error) resume_parked();
  g_cv.notify_all();
}

void dvd_test_hold_mid_piece(bool on) {
  std::lock_guard<std::mutex> g(g_mu);
  g_hold_mid_piece = on;
  g_cv.notify_all();
}

void dvd_test_set_read_error(s32 state) {
  std::lock_guard<std::mutex> g(g_mu);
  g_read_error = state;
  if (!g_hold && !g_read_error) resume_parked();
  g_cv.notify_all();
}

void dvd_test_set_piece_size(u32 bytes) {
  std::lock_guard<std::mutex> g(g_mu);
  g_piece = bytes < 32 ? 32 : bytes;
}

void dvd_test_wait_settled() {
  {
    std::unique_lock<std::mutex> lk(g_mu);
    g_settle_cv.wait(lk, [] { return (g_queue.empty() && !g_running) || (g_parked && g_running->cb.request == 0); });
  }
  if (!OSGetCurrentThread()) OSYieldThread();  // no game threads: deliver what is due now
}

u32 dvd_test_reads_done() {
  std::lock_guard<std::mutex> g(g_mu);
  return g_reads_done;
}

std::vector<const DVDFileInfo*> dvd_test_served() {
  std::lock_guard<std::mutex> g(g_mu);
  return g_served;
}

void dvd_test_drain() {
  {
    std::unique_lock<std::mutex> lk(g_mu);
    g_hold = g_hold_mid_piece = false;
    g_read_error = 0;
    while (!g_queue.empty()) {
      DVDFileInfo* f = g_queue.front();
      g_queue.pop_front();
      f->cb.state.store(DVD_STATE_CANCELED);
      send(f, new Update{f, DVD_STATE_CANCELED, 0, true, DVD_RESULT_CANCELED});
    }
    if (g_running) {
      g_running->cb.cancel.store(true);
      resume_parked();
    }
    g_cv.notify_all();
    g_settle_cv.wait(lk, [] { return g_queue.empty() && !g_running; });
  }
  if (!OSGetCurrentThread()) OSYieldThread();  // deliver the completions now
}

void dvd_test_reset_hooks() {
  dvd_test_set_drive_state(-2);
  dvd_test_hold_reads(false);
  dvd_test_set_read_error(0);
  std::lock_guard<std::mutex> g(g_mu);
  g_piece = 256 * 1024;
  g_hold_mid_piece = false;
  g_served.clear();
}
