// Ending a run from outside: SIGINT and SIGTERM (headless and in a window)
// and closing the window end gamehost cleanly, with exit code 0 and one
// closing line. The windowed runs use a virtual X display of their own.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

namespace {

// A child process whose standard output is read through a pipe.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string seen;  // everything read so far

  // Starts argv[0] with `env` added; standard error goes to `err_path`.
  void start(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& err_path) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDOUT_FILENO);
      const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, STDERR_FILENO);
      close(fds[0]);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out = fds[0];
  }
  // Reads until `needle` has been printed (true) or the output ends.
  bool read_until(const std::string& needle) {
    char buf[65536];
    for (;;) {
      if (seen.find(needle) != std::string::npos) return true;
      const ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) return false;
      // Only the tail matters for what is looked for next; the head of a
      // long trace is dropped, its closing lines kept.
      seen.append(buf, size_t(n));
      if (seen.size() > (1u << 20)) seen.erase(0, seen.size() - (1u << 16));
    }
  }
  // Reads to the end and waits: the exit code, 128 + signal when killed.
  int finish() {
    char buf[65536];
    for (ssize_t n; (n = read(out, buf, sizeof buf)) > 0;) {
      seen.append(buf, size_t(n));
      if (seen.size() > (1u << 20)) seen.erase(0, seen.size() - (1u << 16));
    }
    close(out);
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
};

// A virtual X display for the test's life; display 0 ("") when Xvfb is
// not installed. Its messages go to `log`, shown when it has stopped.
struct VirtualDisplay {
  pid_t pid = -1;
  int notify = -1;  // the read end of the display-number pipe
  std::string name;
  fs::path log;
  explicit VirtualDisplay(const fs::path& log_path) : log(log_path) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients, the number
    // and the line's end in two writes: a write into a pipe closed in
    // between is fatal to it. The number is read to the line's end and the
    // pipe stays open while the server runs.
    notify = fds[0];
    std::string got;
    char c = 0;
    while (got.size() < 16 && read(notify, &c, 1) == 1 && c != '\n') got += c;
    if (c == '\n' && !got.empty()) name = ":" + got;
  }
  // Empty while the display server runs; else how it ended and what it said.
  std::string gone() {
    int st = 0;
    if (pid <= 0 || waitpid(pid, &st, WNOHANG) == 0) return "";
    pid = -1;
    std::string said;
    for (const std::string& l : gh_test::read_lines(log)) said += "\n  " + l;
    return "the display server " + name + " has ended (" +
           (WIFEXITED(st) ? "exit " + std::to_string(WEXITSTATUS(st)) : "signal " + std::to_string(WTERMSIG(st))) +
           "):" + said;
  }
  ~VirtualDisplay() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (notify >= 0) close(notify);
  }
};

// What a window manager's close button sends: WM_DELETE_WINDOW to every
// top-level window named "gamehost". False when there is none.
bool close_window(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  Window root_ret, parent;
  Window* kids = nullptr;
  unsigned n = 0;
  bool sent = false;
  XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &kids, &n);
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
  for (unsigned i = 0; i < n; ++i) {
    char* title = nullptr;
    if (!XFetchName(d, kids[i], &title) || !title) continue;
    const bool ours = std::strcmp(title, "gamehost") == 0;
    XFree(title);
    if (!ours) continue;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = kids[i];
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(del);
    e.xclient.data.l[1] = CurrentTime;
    sent |= XSendEvent(d, kids[i], False, NoEventMask, &e) != 0;
  }
  if (kids) XFree(kids);
  XSync(d, False);
  XCloseDisplay(d);
  return sent;
}

struct StopCase {
  const char* what;
  std::function<void(Child&, const std::string& display)> stop;
  const char* line_ends;  // how the closing line ends
};

const StopCase kSignals[] = {
    {"SIGINT", [](Child& c, const std::string&) { kill(c.pid, SIGINT); }, ", stopped by SIGINT\n"},
    {"SIGTERM", [](Child& c, const std::string&) { kill(c.pid, SIGTERM); }, ", stopped by SIGTERM\n"},
};

// Runs gamehost until its 20th frame has ended, stops it as the case says,
// and checks the way it ended.
void run_and_stop(const StopCase& c, const std::string& display, const fs::path& dir) {
  Child host;
  std::vector<std::string> args = {std::string(GH_BINARY_DIR) + "/src/gamehost", "--disc", GH_DISC_DIR, "--nand",
                                   (dir / "nand").string(), "--unpaced", "--trace", "-"};
  if (display.empty()) args.push_back("--headless");
  const fs::path err = dir / "err.txt";
  std::vector<std::string> env = {"DISPLAY=" + display};
  if (!display.empty()) {
    // The display and sound libraries (and the message bus they open) keep
    // a few blocks for the process's life that no call of theirs frees: a
    // sanitized windowed run does not check for leaks at its end.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
  }
  host.start(args, env, err);
  ASSERT_TRUE(host.read_until("frame 20 end")) << c.what << "\n" << host.seen;
  if (!display.empty()) {
    EXPECT_NE(host.seen.find("window open 640x480"), std::string::npos) << c.what;
  }
  c.stop(host, display);
  const int code = host.finish();
  EXPECT_EQ(code, 0) << c.what;
  const std::vector<std::string> err_lines = gh_test::read_lines(err);
  for (const std::string& l : err_lines) EXPECT_EQ(l.find("fatal"), std::string::npos) << c.what << ": " << l;
  // One closing line, the last one, naming the cause.
  size_t lines = 0;
  for (size_t at = host.seen.find("gamehost: "); at != std::string::npos; at = host.seen.find("gamehost: ", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << c.what;
  const std::string ends = c.line_ends;
  ASSERT_GE(host.seen.size(), ends.size());
  EXPECT_EQ(host.seen.substr(host.seen.size() - ends.size()), ends) << c.what << "\n"
                                                                    << host.seen.substr(host.seen.size() - 300);
}
}  // namespace

TEST(GamehostStop, HeadlessRunsEndCleanlyOnSigintAndSigterm) {
  const fs::path dir = gh_test::temp_dir("stop_headless");
  for (const StopCase& c : kSignals) run_and_stop(c, "", dir);
  fs::remove_all(dir);
}

// In a window, the signals and the window's close button all end the run;
// the window opens at the picture's size.
TEST(GamehostStop, WindowedRunsEndCleanlyOnCloseSigintAndSigterm) {
  const fs::path dir = gh_test::temp_dir("stop_window");
  VirtualDisplay x(dir / "xvfb.txt");
  if (x.name.empty()) {
    fs::remove_all(dir);
    GTEST_SKIP() << "no virtual X display (Xvfb)";
  }
  // The window's name may reach the display server a few frames after the
  // window: each frame that passes, it is looked for again. A window never
  // found fails the test and ends the run.
  const StopCase closed = {"window closed",
                           [](Child& c, const std::string& display) {
                             bool sent = close_window(display);
                             for (long f = 21; !sent && f < 20000; ++f)
                               sent = c.read_until("frame " + std::to_string(f) + " end") && close_window(display);
                             EXPECT_TRUE(sent);
                             if (!sent) kill(c.pid, SIGKILL);
                           },
                           ", stopped as the window was closed\n"};
  // A run whose display server has gone would fall back to no window.
  for (const StopCase* c : {&kSignals[0], &kSignals[1], &closed}) {
    const std::string gone = x.gone();
    ASSERT_EQ(gone, "") << "before " << c->what;
    run_and_stop(*c, x.name, dir);
  }
  fs::remove_all(dir);
}
