// The renderer's processor side for benchmarks: the stream walk and the
// vertex stage (decode, matrices, lighting) of every draw, without GL.
#pragma once
#include <benchmark/benchmark.h>
#include <vector>
#include "host/gl_render.h"
#include "host/gl_state.h"
#include "sdk/gx_stream.h"

struct RendererCpu : gxs::Visitor {
  glr::State s;
  std::vector<glr::OutVertex> out;
  u64 vertices = 0;
  RendererCpu() { glr::reset(s); }
  void state(u8, const u32*, u32) override {}
  void draw(u8, u32 fmt, u32 count, const u8* data, u32, const gxs::VtxState& vs) override {
    s.num_chans = 1;
    s.chan[0].enable = 1;
    s.chan[0].mask = 3;
    s.chan[0].attn = 1;
    glr::build_vertices(s, fmt, count, data, vs, out);
    vertices += count;
    benchmark::DoNotOptimize(glr::program_key(s));
  }
};
