// Helpers for the OS stand-in's tests: a trace of events in the order game
// threads produce them, and threads with pool stacks.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "sdk/os.h"

namespace os_test {

// Appended to only under the run baton, so no lock is needed.
inline std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}
inline void note(const std::string& s) { trace().push_back(s); }
inline std::string joined() {
  std::string r;
  for (const auto& s : trace()) r += (r.empty() ? "" : " ") + s;
  return r;
}

// A thread with a small requested stack (so it runs on a pool stack).
inline void start(OSThread* t, void* (*fn)(void*), void* arg, OSPriority prio, u16 attr = 0) {
  ASSERT_TRUE(OSCreateThread(t, fn, arg, nullptr, 0, prio, attr));
  OSResumeThread(t);
}

// Runs body as the main game thread in the virtual clock.
template <class F>
int run_main(F body) {
  OSSetClockMode(OSClockMode::Virtual);
  trace().clear();
  static F* f;
  f = &body;
  return OSRunMainThread([](void*) { return (*f)(); }, nullptr);
}

}  // namespace os_test
