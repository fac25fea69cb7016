/*
 * Charges the calling thread's processor time to one pass at a time, entering a pass closing the
 * one before, while add() counts work even with the clock off.
 */
#include "host/gl_passes.h"
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <time.h>

namespace {
u64 thread_ns() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return u64(t.tv_sec) * 1000000000ull + u64(t.tv_nsec);
}
}  // namespace

void GLPassClock::enter(GLPass p) {
  // Entering the running pass again returns before glFinish, so consecutive draws of one pass cost
  // no wait.
  if (!on || (running_ && p == cur_)) return;
  glFinish();
  // One reading both ends the old pass and starts the new, leaving no gap between them.
  const u64 now = thread_ns();
  if (running_) pass[u32(cur_)].ns += now - t0_;
  running_ = true;
  cur_ = p;
  t0_ = now;
}

void GLPassClock::stop() {
  if (!on || !running_) return;
  glFinish();
  pass[u32(cur_)].ns += thread_ns() - t0_;
  running_ = false;
}

void GLPassClock::reset() {
  for (GLPassFigures& f : pass) f = GLPassFigures{};
  // A pass still running loses its time since t0_.
  running_ = false;
}

void GLPassClock::add(GLPass p, u64 draws, u64 gl_draws, u64 pixels) {
  GLPassFigures& f = pass[u32(p)];
  f.draws += draws;
  f.gl_draws += gl_draws;
  f.pixels += pixels;
}

const char* gl_pass_name(GLPass p) {
  static const char* const names[kGLPasses] = {"field", "objects", "shadow", "outline", "2d",
                                               "copies", "clears", "readback", "window"};
  return u32(p) < kGLPasses ? names[u32(p)] : "?";
}
