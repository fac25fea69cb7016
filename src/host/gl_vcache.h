// Draws of display lists, kept once their vertex stage has run: a draw
// whose bytes (wherever they lie: a model's list, or its copy recorded into
// this frame's packet buffer) and the array elements it indexes are the
// same, under the same vertex-stage state, reuses the vertices it gave
// before instead of decoding them again. The draw's own bytes are compared
// with a copy kept in the entry; the array elements count as the same while
// no write has been stamped on their pages since the decode (engine/endian.h:
// the big-endian stores, list recording, file reads and freed blocks stamp
// them). Entries not used for a while, or whose arrays were written or
// freed, are dropped.
// Internal to the renderer (src/host/gl_*); free of GL so that benchmarks
// can run it on the processor alone.
#pragma once
#include <functional>
#include <unordered_map>
#include <vector>
#include "host/gl_state.h"

namespace glr {

// The state the vertex stage reads, as a snapshot to compare against.
struct VertexInputs {
  f32 pos_mtx[10][12], nrm_mtx[10][9], tex_mtx[10][12], proj[16];
  u32 cur_mtx;
  f32 zscale, zoffset;
  u32 num_texgens;
  TexGen texgen[8];
  u32 num_chans, chans_read;
  Chan chan[4];
  f32 amb[2][4], mat[2][4];
  Light light[8];
  Array array[21];
  void take(const State& s);
  // Whether s gives a draw whose vertex description is desc the same vertices.
  bool same(const State& s, const u8 desc[21]) const;
};

class VertexCache {
 public:
  struct Entry {
    std::vector<OutVertex> verts;  // assembled (quads as triangle pairs)
    u32 gl_buffer = 0, gl_vao = 0;  // the renderer's, kept with the entry
    bool uploaded = false;
    bool extent_made = false;  // `extent` of verts (the renderer's, on demand)
    NdcExtent extent;
    // What the vertices were made from.
    u8 prim = 0;
    u32 fmt = 0, count = 0;
    u8 desc[21] = {};
    gxs::AttrFmt afmt[21] = {};
    VertexInputs in;
    u32 made = 0;  // write generation of the decode
    u64 used = 0;  // run of the last use
    std::vector<u8> bytes;  // the draw's bytes
    struct Range {
      const u8* p;
      u64 n;
    };
    std::vector<Range> reads;  // the array elements indexed
  };

  // The vertices of a draw of `count` vertices at data (bytes long) in a
  // list: reused when current, else built (and kept). Null when the draw
  // cannot be built (an index outside its array).
  Entry* get(const State& s, u8 prim, u32 fmt, u32 count, const u8* data, u32 bytes, const gxs::VtxState& vs);
  // A new run of the graphics side: advances the write generation; every
  // 64 runs drops entries unused for 16 runs or whose bytes changed.
  void new_run();
  void clear();
  // Called for each entry dropped (the renderer frees its GL objects).
  std::function<void(Entry&)> on_drop;
  u64 hits = 0, builds = 0;
  static constexpr size_t kMaxEntries = 16384, kMaxVariants = 16;

 private:
  bool current(const Entry& e) const;
  void drop(Entry& e);
  // Per hash of a draw's bytes, the variants drawn from such bytes (one
  // list drawn under several states in a frame, as a model and its shadow,
  // or one model's list by several objects), newest last.
  std::unordered_map<u64, std::vector<Entry>> entries_;
  size_t count_ = 0;
  std::vector<OutVertex> scratch_;
  u32 generation_ = 0;
  u64 run_ = 0;
};

// Puts a draw's vertices in the order GL draws them: quads become two
// triangles each (the rest is drawn as it comes).
void assemble(u8 prim, std::vector<OutVertex>& verts, std::vector<OutVertex>& scratch);

}  // namespace glr
