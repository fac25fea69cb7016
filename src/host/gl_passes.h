// The renderer's work split by pass, for benchmarks: draws, GL draw calls,
// the pixels of their screen boxes and the renderer thread's processor
// time. While on, every change of pass waits for GL to finish what the
// pass before queued (the software renderer rasterises at a flush), so
// each pass's time holds its rasterising; that costs some time of its own.
// Draws are sorted by their state: a logic operation, or a texture that is
// a kept red copy, is the shadow pass; another kept copy drawn back is the
// outline pass; an orthographic projection is 2D; front faces culled is
// the field (its models are drawn that way), the rest are objects.
#pragma once
#include "base/types.h"

enum class GLPass : u8 { Field, Objects, Shadow, Outline, Draw2D, Copies, Clears, ReadBack, Window, kCount };
constexpr u32 kGLPasses = u32(GLPass::kCount);

struct GLPassFigures {
  u64 draws = 0, gl_draws = 0, pixels = 0, ns = 0;
};

class GLPassClock {
 public:
  bool on = false;
  GLPassFigures pass[kGLPasses];
  // The work from here on is pass p's (nothing is timed between runs).
  void enter(GLPass p);
  // The end of a run or of timed work outside one.
  void stop();
  void reset();
  void add(GLPass p, u64 draws, u64 gl_draws, u64 pixels);

 private:
  bool running_ = false;
  GLPass cur_ = GLPass::Field;
  u64 t0_ = 0;
};

const char* gl_pass_name(GLPass p);
// The renderer's clock (gl_render.cpp).
GLPassClock& gl_render_pass_clock();
