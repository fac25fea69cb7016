// The game's own ways out (restart, console menu, power off) end the
// process with their code and one line on standard output saying which.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include "sdk/sc.h"

namespace {
struct Ended {
  int code;
  std::string out;
};

// Runs `leave` in a child whose standard output is kept.
Ended run_child(void (*leave)()) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    leave();
    _exit(99);
  }
  close(fds[1]);
  Ended e{-1, ""};
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) e.out.append(buf, size_t(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  e.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return e;
}
}  // namespace

TEST(ExitLines, EachWayOutSaysWhichInOneLine) {
  struct Case { void (*leave)(); int code; const char* line; };
  const Case cases[] = {
      {[] { OSRestart(0); }, 80, "gamehost: the game restarted (exit 80)\n"},
      {[] { OSReturnToMenu(); }, 81, "gamehost: the game returned to the console menu (exit 81)\n"},
      {[] { OSShutdownSystem(); }, 82, "gamehost: the game powered off (exit 82)\n"},
  };
  for (const Case& c : cases) {
    const Ended e = run_child(c.leave);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.out, c.line);
  }
}
