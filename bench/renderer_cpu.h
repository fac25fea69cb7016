// The renderer's processor side for benchmarks: the stream walk and the
// vertex stage (decode, matrices, lighting) of every draw, without GL. With
// reuse, draws inside called lists go through the renderer's vertex cache
// as they do in the renderer.
#pragma once
#include <benchmark/benchmark.h>
#include <vector>
#include "host/gl_render.h"
#include "host/gl_state.h"
#include "host/gl_vcache.h"
#include "sdk/gx_stream.h"

struct RendererCpu : gxs::Visitor {
  glr::State s;
  std::vector<glr::OutVertex> out;
  u64 vertices = 0;
  bool reuse = false;
  u32 depth = 0;
  glr::VertexCache cache;
  explicit RendererCpu(bool reuse_lists = false) : reuse(reuse_lists) { glr::reset(s); }
  void begin_run() override { cache.new_run(); }
  void enter_list() override { ++depth; }
  void leave_list() override { --depth; }
  void state(u8, const u32*, u32) override {}
  void draw(u8 prim, u32 fmt, u32 count, const u8* data, u32 bytes, const gxs::VtxState& vs) override {
    s.num_chans = 1;
    s.chan[0].enable = 1;
    s.chan[0].mask = 3;
    s.chan[0].attn = 1;
    if (reuse && depth) benchmark::DoNotOptimize(cache.get(s, prim, fmt, count, data, bytes, vs));
    else glr::build_vertices(s, fmt, count, data, vs, out);
    vertices += count;
    benchmark::DoNotOptimize(glr::program_key(s));
  }
};
