// The renderer: a visitor of the GX command stream that keeps the graphics
// state (gl_state.h), turns draws into OpenGL 3.3 core calls, decodes
// textures from game memory into a cache, and carries out frame-buffer copies.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include "host/gl_render.h"
#include <malloc.h>
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include "base/byte_order.h"
#include "base/trace.h"
#include "host/gl_copy.h"
#include "host/gl_mask_box.h"
#include "host/gl_passes.h"
#include "host/gl_replay.h"
#include "host/gl_state.h"
#include "host/gl_vcache.h"
#include "host/gl_yuv.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/gx_texfmt.h"

namespace glr {

void reset(State& s) {
  s = State{};
  for (auto& m : s.pos_mtx) { m[0] = m[5] = m[10] = 1; }
  for (auto& m : s.nrm_mtx) { m[0] = m[4] = m[8] = 1; }
  for (auto& m : s.tex_mtx) { m[0] = m[5] = m[10] = 1; }
  s.proj[0] = s.proj[5] = s.proj[15] = 1;
  s.proj[10] = -1;
  for (u32 i = 0; i < 16; ++i) {
    s.tev[i].coord = u8(i < 8 ? i : 0xff);
    s.tev[i].map = u8(i < 8 ? i : 0xff);
    s.tev[i].chan = 4;
  }
  for (auto& c : s.mat) c[0] = c[1] = c[2] = c[3] = 1;
}

}  // namespace glr

namespace {
using namespace glr;

void color4(u32 c, f32 out[4]) {
  out[0] = f32(c >> 24) / 255.0f;
  out[1] = f32((c >> 16) & 255) / 255.0f;
  out[2] = f32((c >> 8) & 255) / 255.0f;
  out[3] = f32(c & 255) / 255.0f;
}
f32 wf(u32 w) { return std::bit_cast<f32>(w); }

struct Program {
  GLuint prog = 0;
  GLint reg = -1, k = -1, aref = -1, fog = -1, fogcol = -1;
  // The uniforms as last set (a draw with the same values sets none).
  struct Uniforms {
    f32 reg[4][4], k[4][4];
    s32 aref[2];
    f32 fog[4], fogcol[4];
  } last;
  bool set = false;
};

// Pixel state as last given to GL; a draw with the same state gives none.
struct PixelState {
  f32 viewport[6];
  u32 scissor[4];
  u8 blend_type, blend_src, blend_dst, logic_op;
  u8 color_update, alpha_update, z_enable, z_func, z_update, cull;
  u8 pad[2];
};

struct TexEntry {
  GLuint tex = 0;
  u64 hash = 0;
  u64 epoch = ~0ull;
  u32 levels = 1;
};

GLenum blend_factor(u32 f, bool dst) {
  switch (f) {
    case 0: return GL_ZERO;
    case 1: return GL_ONE;
    case 2: return dst ? GL_SRC_COLOR : GL_DST_COLOR;
    case 3: return dst ? GL_ONE_MINUS_SRC_COLOR : GL_ONE_MINUS_DST_COLOR;
    case 4: return GL_SRC_ALPHA;
    case 5: return GL_ONE_MINUS_SRC_ALPHA;
    case 6: return GL_DST_ALPHA;
    default: return GL_ONE_MINUS_DST_ALPHA;
  }
}
GLenum logic_op(u32 op) {
  static const GLenum t[16] = {GL_CLEAR, GL_AND, GL_AND_REVERSE, GL_COPY, GL_AND_INVERTED, GL_NOOP, GL_XOR, GL_OR,
                               GL_NOR, GL_EQUIV, GL_INVERT, GL_OR_REVERSE, GL_COPY_INVERTED, GL_OR_INVERTED,
                               GL_NAND, GL_SET};
  return t[op & 15];
}
GLenum compare_fn(u32 f) {
  static const GLenum t[8] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return t[f & 7];
}
GLenum wrap_mode(u32 w) { return w == 1 ? GL_REPEAT : w == 2 ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE; }

// What of a vertex goes to GL: the position, the colour channels the TEV
// reads, the generated texture coordinates and the eye distance. The rest
// is left out: an attribute without an array reads (0, 0, 0, 1), and what
// reads it is either dead (a channel nothing reads) or reads the (0, 0, 0)
// an ungenerated coordinate holds.
struct Layout {
  u32 chans = 0, coords = 0;
  u32 floats() const { return vertex_floats(chans, coords); }
  bool operator==(const Layout&) const = default;
};
Layout layout_of(const State& s) { return Layout{channels_read(s) & 3, std::min<u32>(s.num_texgens, 8)}; }

class Renderer final : public gxs::Visitor {
 public:
  bool init(u32 w, u32 h);
  void shutdown();
  void state(u8 cmd, const u32* w, u32 n) override;
  void draw(u8 prim, u32 fmt, u32 count, const u8* data, u32 bytes, const gxs::VtxState& vs) override;
  void begin_run() override {
    gl_render_bind();
    batch_.clear();
    gl_state_unknown();  // the window's blit or host code may have changed it
    copies.new_run();
    vcache.new_run();
    list_depth_ = 0;
  }
  void enter_list() override { ++list_depth_; }
  void leave_list() override { --list_depth_; }
  void read_back(u32 addr, u64 size) override {
    flush_batch();
    passes.enter(GLPass::ReadBack);
    gl_state_unknown();
    for (auto it = undrawn_displays_.begin(); it != undrawn_displays_.end();) {
      if (u64(it->first) < u64(addr) + size && u64(addr) < u64(it->first) + it->second) {
        gh_trace("raster: display buffer 0x%08x read back, not drawn", it->first);
        it = undrawn_displays_.erase(it);
      } else {
        ++it;
      }
    }
    write_display_buffers(addr, size);
    copies.write_back(addr, size);
    ++epoch_;  // textures cached from those bytes are looked at again
  }
  void end_run() override {
    flush_batch();
    settle_red();
    passes.stop();
    gl_render_release();
  }
  // Rasterising turned on or off. What was not drawn is not made up: once
  // it is on again, textures are uploaded afresh and the frame buffer is
  // taken as drawn on everywhere (its next clear clears it whole).
  void raster_changed() {
    batch_.clear();
    for (auto& [k, t] : textures_) t.epoch = ~0ull;
    red_known_ = false;
    red_copies_.clear();
    cleared_.forget();
    chan_copies_.clear();
    put_off_ = PutOff{};
    last_done_ = BoxSet{};
    red_snap_ = RedSnap{};
    touched_ = Box{0, 0, efb_w, efb_h};
    gl_state_unknown();
  }
  void read_rect(u32 x, u32 y, u32 w, u32 h, std::vector<u8>& out);

  GLPicture buffers[2];
  const GLPicture* display = nullptr;  // the buffer copied last
  bool keep_display = true;
  // Whether each display copy is also kept on the graphics side, for the
  // window to show from there (shown_fbo_, shown_w_ x shown_h_).
  bool show_gl = false;
  GLuint shown_fbo_ = 0, shown_rb_ = 0;
  u32 shown_w_ = 0, shown_h_ = 0;
  bool shown_ = false;
  void keep_shown(const u32 r[4]);
  bool reuse_lists = true;
  // Off: nothing is rasterised (gl_render_set_raster).
  bool raster = true;
  bool limit_masks = true;
  GLRenderStats stats;
  GLPassClock passes;
  GLRecording recording;
  CopyCache copies;
  VertexCache vcache;
  GLuint fbo = 0;
  u32 efb_w = 0, efb_h = 0;

 private:
  Program& program();
  void bind_textures();
  GLuint sampler(const TexMap& t, u32 levels);
  void use_unit(u32 m);
  void bind_unit(u32 m, GLuint tex, GLuint smp);
  void apply_pixel_state();
  void set_uniforms(Program& p);
  // GL state was changed outside apply_pixel_state and program().
  void gl_state_unknown() {
    pixel_known_ = false;
    units_known_ = false;
    cur_program_ = nullptr;
  }
  void flush_batch();
  void copy_tex(u32 dest, bool clear);
  void encode_copy(u32 dest, u32 fmt, bool mip, bool opaque);
  void copy_disp(u32 dest, bool clear);
  void write_display_buffers(u32 addr, u64 size);
  GLuint hand_over_color(const u32 r[4]);
  void clear_rect(const u32 r[4]);
  // What a copy's clear writes: the updates a draw would make.
  struct ClearMask {
    bool color, alpha, z;
    bool all() const { return color && alpha && z; }
  };
  ClearMask clear_mask() const;
  void clear_to(u32 color, u32 z);

  // A box of frame-buffer pixels: x0, y0 inclusive, x1, y1 exclusive.
  struct Box {
    u32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool within(const Box& o) const { return empty() || (x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1); }
  };
  Box clip(const u32 r[4]) const {
    return Box{std::min(r[0], efb_w), std::min(r[1], efb_h), std::min(r[0] + r[2], efb_w), std::min(r[1] + r[3], efb_h)};
  }
  void touch(const Box& b);
  // The red mask's bookkeeping (gl_mask_box.h).
  PixBox whole() const { return PixBox{0, 0, efb_w, efb_h}; }
  bool mask_boxes(u8 prim, const std::vector<OutVertex>& v, BoxSet& out);
  // The shadow pass's clear of red put off (put_off_): see there.
  bool put_off_red_clear(const std::vector<OutVertex>& v);
  bool copies_red_back(const std::vector<OutVertex>& v);
  void reveal_red(u8 prim, const std::vector<OutVertex>& v, VertexCache::Entry* kept, bool limited);
  void clear_red(const std::vector<PixBox>& parts);
  void settle_red();
  // kept: the draw's reused vertices, whose extent is kept with them.
  void track_red(u8 prim, const std::vector<OutVertex>& v, VertexCache::Entry* kept);
  // A draw's bookkeeping once it is drawn or taken into the batch.
  void finish_draw(u8 prim, const std::vector<OutVertex>& src, VertexCache::Entry* kept, u32 count);
  // With the pass clock on: the pass the draw about to be made belongs to
  // begins, and the draw is counted there.
  void note_pass(u8 prim, const std::vector<OutVertex>& src, VertexCache::Entry* kept, u64 gl_draws, bool limited);
  // While recording: the draw about to be given to GL.
  void record_draw(GLenum mode, const std::vector<OutVertex>& src);

  State s_;
  u32 list_depth_ = 0;  // draws inside called lists may reuse their vertices
  // Every pixel outside touched_ holds base_color_ and base_z_, the values
  // of the last clear of the whole frame buffer (as init leaves it).
  Box touched_;
  u32 base_color_ = 0, base_z_ = 0xFFFFFF;
  GLuint color_rb_ = 0, depth_rb_ = 0, vao_ = 0, vbo_ = 0, vs_ = 0;
  Layout vbo_layout_;              // of the buffer of draws in the FIFO
  // Small triangle draws one after the other, with no command between
  // them, drawn by one GL call (flush_batch): glyphs and other quads whose
  // cost is the call's, not their pixels'.
  struct Batch {
    static constexpr size_t kMostVerts = 24;  // per draw taken in
    Layout layout;
    u32 verts = 0;
    std::vector<f32> packed;
    void clear() {
      verts = 0;
      packed.clear();
    }
  } batch_;
  std::vector<f32> packed_;
  std::vector<f32> record_buf_;
  GLuint read_fbo_ = 0;           // reads a display picture held in a colour buffer
  std::vector<GLuint> spare_rb_;  // colour buffers that hold nothing
  GLuint white_tex_ = 0;
  std::unordered_map<std::string, Program> programs_;
  std::unordered_map<std::string, TexEntry> textures_;
  std::vector<OutVertex> verts_;
  std::vector<OutVertex> tri_;
  std::vector<u8> scratch_;
  u64 epoch_ = 1;
  u64 reused_seen_ = 0;
  PixelState pixel_{};
  bool pixel_known_ = false;
  Program* cur_program_ = nullptr;  // bound, and current for the state's TEV set-up
  bool program_dirty_ = true;       // a command changed what program_key reads
  u32 next_buffer_ = 0;
  // Display copies not yet written into their display buffers in game
  // memory: that waits until the processor reads one (GXHostReadBack).
  struct PendingDisplay {
    u32 dest = 0, w = 0, h = 0, stride = 0;
    u64 bytes = 0;  // 0: nothing pending
    u64 made = 0;   // order of the copies
    std::vector<u8> rgba;
    GLuint rb = 0;  // or the picture is still the whole of this colour buffer
  };
  PendingDisplay pending_[2];
  u64 display_copies_ = 0;
  // While red_known_, every pixel outside red_boxes_ has red 0.
  bool red_known_ = false;
  BoxSet red_boxes_;
  // Per destination of a kept 8-bit red copy, the texels that may be non-zero.
  std::unordered_map<u32, BoxSet> red_copies_;
  // Where the frame buffer is known to hold a cleared colour, and per
  // destination of a kept 8-bit copy of one component taken inside such an
  // area, the copy (its serial) and the texels that may be non-zero.
  ClearedAreas cleared_;
  struct ChanCopy {
    u64 serial = 0;
    BoxSet boxes;
  };
  std::unordered_map<u32, ChanCopy> chan_copies_;
  // The texels of the kept copy at image that may be non-zero, or null.
  const BoxSet* nonzero_texels(u32 image) const;
  // A draw that may have written colour, within limit_ when limited.
  void note_drawn(u8 prim, const std::vector<OutVertex>& v, VertexCache::Entry* kept, bool limited);
  // The screen box of the draw's vertices v (kept: reused ones, whose
  // extent is kept with them; else the extent is worked out once a draw).
  PixBox box_of(u8 prim, const std::vector<OutVertex>& v, VertexCache::Entry* kept);
  NdcExtent extent_;
  bool extent_made_ = false;
  // Counts what may have changed the frame buffer's colour.
  u64 color_gen_ = 0;
  // The last kept 8-bit red copy and the frame it was made of: its texels
  // hold the red of `rect` while color_gen_ is still `gen`.
  struct RedSnap {
    bool valid = false;
    u32 dest = 0;
    u64 serial = 0, gen = 0;
    PixBox rect;
  } red_snap_;
  // An AND clearing red over the whole of `area` just after the red there
  // was copied (red_snap_) is put off: within `area` and outside `done` the
  // frame buffer still holds the copy's red where the drawing has 0. Each
  // later draw that writes colour first clears red where it may draw
  // (done grows); copies and read-backs see 0 there; the OR that lays the
  // copy back over the whole area is drawn only within `done` (elsewhere
  // the copy is there already). Anything else clears the rest first
  // (settle_red).
  struct PutOff {
    bool on = false;
    PixBox area;
    BoxSet done;
    u32 dest = 0;
    u64 serial = 0;
    s64 x = 0, y = 0;  // where texel (0, 0) of the copy lies
  } put_off_;
  BoxSet last_done_;  // what the last put-off that ended so had cleared
  // Destinations of copies made while nothing was rasterised, until drawn
  // again: a texture read from one while rasterising is not what it would be.
  std::unordered_set<u32> undrawn_copies_;
  // Likewise the display buffers copied to while nothing was rasterised: a
  // processor read of one (a screen capture) reads an older picture.
  std::unordered_map<u32, u64> undrawn_displays_;  // address, bytes
  BoxSet limit_;
  GLPass batch_pass_ = GLPass::Draw2D;  // of the open batch
  bool map_from_copy_[8] = {};
  // Texture units as GL has them, while units_known_ and the copies have
  // bound or deleted nothing since (copy_bindings_).
  bool units_known_ = false;
  GLuint unit_tex_[8] = {}, unit_sampler_[8] = {};
  u32 active_unit_ = ~0u;
  u64 copy_bindings_ = 0;
  std::unordered_map<u64, GLuint> samplers_;  // texture map bound to a kept copy
};

// The vertices in the layout, one after the other, after what out holds
// from `from` on.
void pack(const std::vector<OutVertex>& in, Layout l, std::vector<f32>& out, size_t from = 0) {
  out.resize(from + in.size() * l.floats());
  f32* o = out.data() + from;
  for (const OutVertex& v : in) {
    o = std::copy_n(v.pos, 4, o);
    for (u32 ch = 0; ch < 2; ++ch)
      if (l.chans & (1u << ch)) o = std::copy_n(v.c[ch], 4, o);
    o = std::copy_n(&v.tc[0][0], 3 * l.coords, o);
    *o++ = v.ez;
  }
}

// The layout of the bound array buffer in the bound vertex array.
void vertex_layout(Layout l) { vertex_attribs(l.chans, l.coords); }

GLenum draw_mode(u8 prim) {
  switch (prim) {
    case GX_QUADS:
    case GX_TRIANGLES: return GL_TRIANGLES;
    case GX_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case GX_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    case GX_LINES: return GL_LINES;
    case GX_LINESTRIP: return GL_LINE_STRIP;
    default: return GL_POINTS;
  }
}

GLuint compile(GLenum type, const char* src) {
  GLuint sh = glCreateShader(type);
  glShaderSource(sh, 1, &src, nullptr);
  glCompileShader(sh);
  GLint ok = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(sh, sizeof log, nullptr, log);
    gxs::dev_line("shader compile failed: %s", log);
  }
  return sh;
}

bool Renderer::init(u32 w, u32 h) {
  efb_w = w;
  efb_h = h;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &color_rb_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(w), GLsizei(h));
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb_);
  glGenRenderbuffers(1, &depth_rb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(w), GLsizei(h));
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  glGenFramebuffers(1, &read_fbo_);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  vertex_layout(vbo_layout_);
  vcache.on_drop = [](VertexCache::Entry& e) {
    if (e.gl_vao) glDeleteVertexArrays(1, &e.gl_vao);
    if (e.gl_buffer) glDeleteBuffers(1, &e.gl_buffer);
    e.gl_vao = e.gl_buffer = 0;
  };
  vs_ = compile(GL_VERTEX_SHADER, vertex_source());
  glGenTextures(1, &white_tex_);
  glBindTexture(GL_TEXTURE_2D, white_tex_);
  const u32 white = 0xFFFFFFFFu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  reset(s_);
  glViewport(0, 0, GLsizei(w), GLsizei(h));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  clear_to(base_color_, base_z_);
  return glGetError() == GL_NO_ERROR;
}

void Renderer::shutdown() {
  for (auto& [k, p] : programs_) glDeleteProgram(p.prog);
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.tex);
  for (auto& [k, smp] : samplers_) glDeleteSamplers(1, &smp);
  samplers_.clear();
  copies.clear();
  vcache.clear();
  programs_.clear();
  textures_.clear();
  glDeleteShader(vs_);
  glDeleteTextures(1, &white_tex_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteRenderbuffers(1, &color_rb_);
  for (PendingDisplay& d : pending_) spare_rb_.push_back(d.rb);
  for (GLuint rb : spare_rb_) glDeleteRenderbuffers(1, &rb);
  spare_rb_.clear();
  glDeleteFramebuffers(1, &read_fbo_);
  if (shown_fbo_) glDeleteFramebuffers(1, &shown_fbo_);
  if (shown_rb_) glDeleteRenderbuffers(1, &shown_rb_);
  shown_fbo_ = shown_rb_ = 0;
  glDeleteRenderbuffers(1, &depth_rb_);
  glDeleteFramebuffers(1, &fbo);
  fbo = 0;
}

Program& Renderer::program() {
  if (cur_program_ && !program_dirty_) return *cur_program_;
  program_dirty_ = false;
  std::string key = program_key(s_);
  auto it = programs_.find(key);
  if (it != programs_.end()) {
    cur_program_ = &it->second;
    glUseProgram(cur_program_->prog);
    return *cur_program_;
  }
  Program p;
  const std::string src = fragment_source(s_);
  GLuint fs = compile(GL_FRAGMENT_SHADER, src.c_str());
  p.prog = glCreateProgram();
  glAttachShader(p.prog, vs_);
  glAttachShader(p.prog, fs);
  glLinkProgram(p.prog);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.prog, GL_LINK_STATUS, &ok);
  if (!ok) gxs::dev_line("program link failed");
  glUseProgram(p.prog);
  for (int i = 0; i < 8; ++i) {
    char name[16];
    snprintf(name, sizeof name, "u_tex[%d]", i);
    glUniform1i(glGetUniformLocation(p.prog, name), i);
  }
  p.reg = glGetUniformLocation(p.prog, "u_reg");
  p.k = glGetUniformLocation(p.prog, "u_k");
  p.aref = glGetUniformLocation(p.prog, "u_aref");
  p.fog = glGetUniformLocation(p.prog, "u_fog");
  p.fogcol = glGetUniformLocation(p.prog, "u_fogcol");
  ++stats.programs;
  cur_program_ = &programs_.emplace(std::move(key), p).first->second;
  return *cur_program_;
}

// Texture units as last set (units_known_): a draw binds only the textures
// and sampler objects that differ. A unit showing no texture of the game
// (white) takes no sampler object: it samples by the texture's own state.
void Renderer::use_unit(u32 m) {
  if (active_unit_ == m) return;
  glActiveTexture(GL_TEXTURE0 + m);
  active_unit_ = m;
}
void Renderer::bind_unit(u32 m, GLuint tex, GLuint smp) {
  if (unit_tex_[m] != tex) {
    use_unit(m);
    glBindTexture(GL_TEXTURE_2D, tex);
    unit_tex_[m] = tex;
  }
  if (unit_sampler_[m] != smp) {
    glBindSampler(m, smp);
    unit_sampler_[m] = smp;
  }
}

void Renderer::bind_textures() {
  bool used[8] = {};
  for (u32 i = 0; i < s_.num_stages && i < 16; ++i)
    if (s_.tev[i].map < 8) used[s_.tev[i].map] = true;
  if (raster && (!units_known_ || copies.bindings_changed != copy_bindings_)) {
    for (u32 m = 0; m < 8; ++m) unit_tex_[m] = unit_sampler_[m] = ~0u;
    active_unit_ = ~0u;
    units_known_ = true;
  }
  for (u32 m = 0; m < 8; ++m) {
    map_from_copy_[m] = false;
    const TexMap& t = s_.map[m];
    if (!used[m] || !t.image || !t.w || !t.h) {
      if (raster) bind_unit(m, white_tex_, 0);
      continue;
    }
    if (raster && !undrawn_copies_.empty() && undrawn_copies_.erase(t.image))
      gh_trace("raster: texture 0x%08x is a copy made while nothing was drawn", t.image);
    const f32 max_lod = t.max_lod > 0 ? std::min(t.max_lod, f32(gxtex::kMaxLevels - 1)) : 0;  // NaN: 0
    const u32 levels = t.mip ? 1 + u32(max_lod) : 1;
    const u64 written = copies.write_backs;
    if (levels == 1 && raster) {
      use_unit(m);
      const u64 changed = copies.bindings_changed;
      const GLuint kept = copies.bind(t.image, t.w, t.h, t.fmt);
      if (copies.bindings_changed != changed) {  // bindings elsewhere are not known now
        for (u32 k = 0; k < 8; ++k) unit_tex_[k] = ~0u;
      }
      unit_tex_[m] = kept ? kept : ~0u;  // what copies.bind left bound there
      if (kept) {
        map_from_copy_[m] = true;
        bind_unit(m, kept, sampler(t, 1));
        continue;
      }
    }
    if (copies.write_backs != written) ++epoch_;  // memory changed under cached textures
    if (!gxtex::size_ok(t.w, t.h)) {
      gxs::dev_line("texture 0x%08x of %u x %u is larger than the graphics processor holds", t.image, t.w, t.h);
      if (raster) bind_unit(m, white_tex_, 0);
      continue;
    }
    const u64 bytes = gxtex::chain_size(t.w, t.h, t.fmt, levels);
    if (!gxs::mem_ok(t.image, bytes)) {
      gxs::dev_line("texture 0x%08x (%llu bytes) outside game memory", t.image, (unsigned long long)bytes);
      if (raster) bind_unit(m, white_tex_, 0);
      continue;
    }
    if (levels > 1) {
      const u64 changed = copies.bindings_changed;
      if (raster) use_unit(m);
      copies.write_back(t.image, bytes);
      if (copies.bindings_changed != changed)
        for (u32 k = 0; k < 8; ++k) unit_tex_[k] = ~0u;
      if (copies.write_backs != written) ++epoch_;
    }
    const bool ci = t.fmt == GX_TF_C4 || t.fmt == GX_TF_C8 || t.fmt == GX_TF_C14X2;
    const Tlut* tl = ci ? &s_.tlut[t.tlut % 20] : nullptr;
    char keybuf[64];
    snprintf(keybuf, sizeof keybuf, "%x:%u:%u:%u:%u:%llx", t.image, t.w, t.h, t.fmt, levels,
             (unsigned long long)(tl ? tl->hash : 0));
    TexEntry& e = textures_[keybuf];
    if (raster) {
      if (!e.tex) glGenTextures(1, &e.tex);
      bind_unit(m, e.tex, sampler(t, levels));
    }
    if (e.epoch != epoch_) {
      const u8* src = from_addr32<const u8>(t.image);
      const u64 h = hash_bytes(src, bytes);
      if (h != e.hash || e.epoch == ~0ull) {
        // Without rasterising the texture is decoded all the same (its
        // faults are reported alike) but not uploaded.
        const bool upload = raster;
        if (raster) use_unit(m);
        if (!gxtex::decode_chain(src, bytes, t.w, t.h, t.fmt, levels, tl ? &tl->pal : nullptr, scratch_,
                                 [upload](u32 l, u32 lw, u32 lh, const u8* rgba) {
                                   if (upload)
                                     glTexImage2D(GL_TEXTURE_2D, GLint(l), GL_RGBA8, GLsizei(lw), GLsizei(lh), 0,
                                                  GL_RGBA, GL_UNSIGNED_BYTE, rgba);
                                 }))
          gxs::dev_line("texture 0x%08x of format 0x%x not decoded", t.image, t.fmt);
        if (raster) {
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
          ++stats.texture_uploads;
        }
        e.hash = h;
      }
      e.epoch = epoch_;
    }
  }
  if (raster) use_unit(0);
  copy_bindings_ = copies.bindings_changed;
}

// The sampler object of a map's filters and wraps (made once per kind).
GLuint Renderer::sampler(const TexMap& t, u32 levels) {
  static const GLenum minf[6] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                 GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
  const GLenum mi = minf[levels > 1 ? t.minf % 6 : t.minf & 1], ma = t.magf ? GL_LINEAR : GL_NEAREST;
  const GLenum ws = wrap_mode(t.wrap_s), wt = wrap_mode(t.wrap_t);
  const u64 key = u64(mi) << 48 | u64(ma & 0xFFFF) << 32 | u64(ws & 0xFFFF) << 16 | u64(wt & 0xFFFF);
  GLuint& smp = samplers_[key];
  if (!smp) {
    glGenSamplers(1, &smp);
    glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER, GLint(mi));
    glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER, GLint(ma));
    glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, GLint(ws));
    glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, GLint(wt));
  }
  return smp;
}

void Renderer::set_uniforms(Program& p) {
  Program::Uniforms u;
  std::memcpy(u.reg, s_.tev_reg, sizeof u.reg);
  std::memcpy(u.k, s_.kcolor, sizeof u.k);
  u.aref[0] = s_.ac_ref0;
  u.aref[1] = s_.ac_ref1;
  u.fog[0] = s_.fog_start; u.fog[1] = s_.fog_end; u.fog[2] = s_.fog_near; u.fog[3] = s_.fog_far;
  std::memcpy(u.fogcol, s_.fog_color, sizeof u.fogcol);
  if (p.set && !std::memcmp(&u, &p.last, sizeof u)) return;
  glUniform4fv(p.reg, 4, &u.reg[0][0]);
  glUniform4fv(p.k, 4, &u.k[0][0]);
  glUniform2i(p.aref, u.aref[0], u.aref[1]);
  glUniform4fv(p.fog, 1, u.fog);
  glUniform4fv(p.fogcol, 1, u.fogcol);
  p.last = u;
  p.set = true;
}

// Only the groups of pixel state that differ from what GL has are given
// again (all of them when that is not known): the limited draws change
// the scissor alone, once a box.
void Renderer::apply_pixel_state() {
  PixelState now{};
  std::memcpy(now.viewport, s_.viewport, sizeof now.viewport);
  std::memcpy(now.scissor, s_.scissor, sizeof now.scissor);
  now.blend_type = s_.blend_type; now.blend_src = s_.blend_src; now.blend_dst = s_.blend_dst;
  now.logic_op = s_.logic_op; now.color_update = s_.color_update; now.alpha_update = s_.alpha_update;
  now.z_enable = s_.z_enable; now.z_func = s_.z_func; now.z_update = s_.z_update; now.cull = s_.cull;
  if (pixel_known_ && !std::memcmp(&now, &pixel_, sizeof now)) return;
  const bool all = !pixel_known_;
  const PixelState was = pixel_;
  pixel_ = now;
  pixel_known_ = true;
  auto differs = [&](const auto& a, const auto& b) { return all || std::memcmp(&a, &b, sizeof a) != 0; };
  if (all) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glEnable(GL_SCISSOR_TEST);
    // Front faces wind clockwise on the screen; with framebuffer row 0 at
    // the top that is GL's counter-clockwise.
    glFrontFace(GL_CCW);
  }
  if (differs(now.viewport, was.viewport)) {
    const f32* vp = s_.viewport;
    glViewport(GLint(vp[0]), GLint(vp[1]), GLsizei(vp[2]), GLsizei(vp[3]));
    glDepthRange(vp[4], vp[5]);
  }
  if (differs(now.scissor, was.scissor))
    glScissor(GLint(s_.scissor[0]), GLint(s_.scissor[1]), GLsizei(s_.scissor[2]), GLsizei(s_.scissor[3]));
  if (all || now.blend_type != was.blend_type || now.blend_src != was.blend_src || now.blend_dst != was.blend_dst ||
      now.logic_op != was.logic_op) {
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_BLEND);
    if (s_.blend_type == GX_BM_BLEND) {
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFunc(blend_factor(s_.blend_src, false), blend_factor(s_.blend_dst, true));
    } else if (s_.blend_type == GX_BM_SUBTRACT) {
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
      glBlendFunc(GL_ONE, GL_ONE);
    } else if (s_.blend_type == GX_BM_LOGIC) {
      glEnable(GL_COLOR_LOGIC_OP);
      glLogicOp(logic_op(s_.logic_op));
    }
  }
  if (all || now.color_update != was.color_update || now.alpha_update != was.alpha_update)
    glColorMask(s_.color_update, s_.color_update, s_.color_update, s_.alpha_update);
  if (all || now.z_enable != was.z_enable || now.z_func != was.z_func || now.z_update != was.z_update) {
    // A test that always passes and writes nothing is no test: without it
    // the rasteriser reads no depth for the draw.
    if (s_.z_enable && (s_.z_update || (s_.z_func & 7) != GX_ALWAYS)) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(compare_fn(s_.z_func));
      glDepthMask(s_.z_update ? GL_TRUE : GL_FALSE);
    } else {
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
    }
  }
  if (all || now.cull != was.cull) {
    if (s_.cull == GX_CULL_NONE) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(s_.cull == GX_CULL_FRONT ? GL_FRONT : s_.cull == GX_CULL_BACK ? GL_BACK : GL_FRONT_AND_BACK);
    }
  }
}

// Draws inside a called list reuse the vertices (and GL buffer) of the same
// draw in an earlier run when nothing they were made from has changed;
// draws in the FIFO itself are built each time.
void Renderer::draw(u8 prim, u32 fmt, u32 count, const u8* data, u32 bytes, const gxs::VtxState& vs) {
  const GLenum mode = draw_mode(prim);
  if (!raster) {
    // The indices read and their textures decoded as for drawing; nothing
    // is built.
    if (count && check_vertices(s_, fmt, count, data, vs)) bind_textures();
    return;
  }
  VertexCache::Entry* kept = nullptr;
  if (list_depth_ > 0 && reuse_lists) {
    kept = vcache.get(s_, prim, fmt, count, data, bytes, vs);
    if (!kept) return;
  } else {
    if (!build_vertices(s_, fmt, count, data, vs, verts_)) return;
    assemble(prim, verts_, tri_);
  }
  const std::vector<OutVertex>& src = kept ? kept->verts : verts_;
  extent_made_ = false;
  if (src.empty()) return;
  if (s_.color_update && limit_masks && !put_off_.on && put_off_red_clear(src)) {
    touch(clip(s_.scissor));
    finish_draw(prim, src, kept, count);
    return;
  }
  bool closes = false;
  if (s_.color_update) {
    ++color_gen_;
    if (put_off_.on) {
      flush_batch();
      bind_textures();  // which maps are copies, as drawn
      closes = copies_red_back(src);
    }
  }
  const bool limited = closes || (limit_masks && mask_boxes(prim, src, limit_));
  if (put_off_.on && s_.color_update && !closes) reveal_red(prim, src, kept, limited);
  if (mode == GL_TRIANGLES && !limited && src.size() <= Batch::kMostVerts) {
    // An open batch was begun under this very state: no command came since.
    const Layout l = layout_of(s_);
    if (!batch_.verts || !(batch_.layout == l)) {
      flush_batch();
      apply_pixel_state();
      set_uniforms(program());
      bind_textures();
      batch_.layout = l;
    }
    if (passes.on) note_pass(prim, src, kept, 0, false);
    pack(src, l, batch_.packed, batch_.packed.size());
    batch_.verts += u32(src.size());
    touch(clip(s_.scissor));
    note_drawn(prim, src, kept, false);
    finish_draw(prim, src, kept, count);
    return;
  }
  flush_batch();
  apply_pixel_state();
  set_uniforms(program());
  bind_textures();
  if (passes.on) note_pass(prim, src, kept, limited ? limit_.boxes.size() : 1, limited);
  // Widths are in sixths of a pixel.
  if (mode == GL_POINTS) glPointSize(std::max(1.0f, f32(s_.point_size) / 6.0f));
  if (mode == GL_LINES || mode == GL_LINE_STRIP) glLineWidth(std::max(1.0f, f32(s_.line_width) / 6.0f));
  if (kept && kept->uploaded) {
    glBindVertexArray(kept->gl_vao);
  } else {
    // The kept draw's own buffer (new, or built again into the buffer it
    // had: its state, and so its layout, is the one it was built under).
    const Layout l = layout_of(s_);
    pack(src, l, packed_);
    if (kept && !kept->gl_vao) {
      glGenVertexArrays(1, &kept->gl_vao);
      glGenBuffers(1, &kept->gl_buffer);
    }
    glBindVertexArray(kept ? kept->gl_vao : vao_);
    glBindBuffer(GL_ARRAY_BUFFER, kept ? kept->gl_buffer : vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed_.size() * 4), packed_.data(), kept ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    if (kept || !(l == vbo_layout_)) vertex_layout(l);
    if (kept) kept->uploaded = true;
    else vbo_layout_ = l;
  }
  if (limited) {
    // Once within each box (they do not overlap), each time scissored there.
    u32 scissor[4];
    std::memcpy(scissor, s_.scissor, sizeof scissor);
    for (const PixBox& n : limit_.boxes) {
      s_.scissor[0] = u32(n.x0);
      s_.scissor[1] = u32(n.y0);
      s_.scissor[2] = u32(n.x1 - n.x0);
      s_.scissor[3] = u32(n.y1 - n.y0);
      apply_pixel_state();
      touch(clip(s_.scissor));
      if (recording.on) record_draw(mode, src);
      glDrawArrays(mode, 0, GLsizei(src.size()));
      ++stats.gl_draws;
    }
    std::memcpy(s_.scissor, scissor, sizeof scissor);
    ++stats.draws_limited;
    if (closes) {  // the copy's red is back everywhere
      put_off_.on = false;
      last_done_ = put_off_.done.coarse(8, 16384);
    }
  } else {
    touch(clip(s_.scissor));
    if (recording.on) record_draw(mode, src);
    glDrawArrays(mode, 0, GLsizei(src.size()));
    ++stats.gl_draws;
  }
  note_drawn(prim, src, kept, limited);
  finish_draw(prim, src, kept, count);
}

PixBox Renderer::box_of(u8 prim, const std::vector<OutVertex>& v, VertexCache::Entry* kept) {
  if (kept) {
    if (!kept->extent_made) {
      kept->extent = ndc_extent(v);
      kept->extent_made = true;
    }
    return draw_box(s_, prim, kept->extent, efb_w, efb_h);
  }
  // Built vertices: their extent once per draw.
  if (!extent_made_) {
    extent_ = ndc_extent(v);
    extent_made_ = true;
  }
  return draw_box(s_, prim, extent_, efb_w, efb_h);
}

void Renderer::note_drawn(u8 prim, const std::vector<OutVertex>& v, VertexCache::Entry* kept, bool limited) {
  if (cleared_.empty() || (!s_.color_update && !s_.alpha_update)) return;
  const PixBox b = box_of(prim, v, kept);
  if (!limited) {
    cleared_.drawn(b);
    return;
  }
  for (const PixBox& n : limit_.boxes) cleared_.drawn(b.meet(n));
}

const BoxSet* Renderer::nonzero_texels(u32 image) const {
  if (auto it = red_copies_.find(image); it != red_copies_.end()) return &it->second;
  auto it = chan_copies_.find(image);
  return it != chan_copies_.end() && it->second.serial == copies.serial(image) ? &it->second.boxes : nullptr;
}

void Renderer::finish_draw(u8 prim, const std::vector<OutVertex>& src, VertexCache::Entry* kept, u32 count) {
  track_red(prim, src, kept);
  ++stats.draws;
  stats.vertices += count;
  if (vcache.hits != reused_seen_) ++stats.draws_reused;
  reused_seen_ = vcache.hits;
}

void Renderer::flush_batch() {
  if (!batch_.verts) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.packed.size() * 4), batch_.packed.data(), GL_STREAM_DRAW);
  if (!(batch_.layout == vbo_layout_)) vertex_layout(batch_.layout);
  vbo_layout_ = batch_.layout;
  if (recording.on)
    recording.draw(GL_TRIANGLES, batch_.packed.data(), batch_.verts, batch_.layout.chans, batch_.layout.coords);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.verts));
  ++stats.gl_draws;
  if (passes.on) passes.add(batch_pass_, 0, 1, 0);
  batch_.clear();
}

void Renderer::record_draw(GLenum mode, const std::vector<OutVertex>& src) {
  const Layout l = layout_of(s_);
  pack(src, l, record_buf_);
  recording.draw(mode, record_buf_.data(), u32(src.size()), l.chans, l.coords);
}

void Renderer::note_pass(u8 prim, const std::vector<OutVertex>& src, VertexCache::Entry* kept, u64 gl_draws,
                         bool limited) {
  GLPass p = GLPass::Objects;
  bool from_copy = false, red_copy = false;
  for (u32 m = 0; m < 8; ++m) {
    if (!map_from_copy_[m]) continue;
    from_copy = true;
    red_copy |= red_copies_.count(s_.map[m].image) != 0;
  }
  if (s_.blend_type == GX_BM_LOGIC || red_copy) p = GLPass::Shadow;
  else if (from_copy) p = GLPass::Outline;
  else if (s_.proj[15] == 1) p = GLPass::Draw2D;
  else if (s_.cull == GX_CULL_FRONT) p = GLPass::Field;
  passes.enter(p);
  batch_pass_ = p;
  const PixBox b = box_of(prim, src, kept);
  u64 px = 0;
  if (limited) {
    for (const PixBox& n : limit_.boxes) {
      const PixBox m = b.meet(n);
      if (!m.empty()) px += u64(m.x1 - m.x0) * u64(m.y1 - m.y0);
    }
  } else if (!b.empty()) {
    px = u64(b.x1 - b.x0) * u64(b.y1 - b.y0);
  }
  passes.add(p, 1, gl_draws, px);
}

// A draw that changes no pixel where red is 0 (an AND that clears red), or
// none where the kept red copy it lays over the screen is 0, is limited by
// the scissor to the boxes where they may be non-zero: every pixel ends as
// the whole draw would leave it. Two pixels of room for filtering. False
// when the draw is not of these kinds or the boxes hold its whole scissor.
bool Renderer::mask_boxes(u8 prim, const std::vector<OutVertex>& v, BoxSet& out) {
  u32 map = 0;
  s64 dx = 0, dy = 0;
  if (red_known_ && clears_red(s_)) {
    out = red_boxes_;
  } else if ((texel_aligned_overlay(s_, v, &map, &dx, &dy) || discards_texel_zero(s_, prim, v, &map, &dx, &dy)) &&
             !s_.map[map].wrap_s && !s_.map[map].wrap_t) {
    const BoxSet* nz = nonzero_texels(s_.map[map].image);
    if (!nz) return false;
    // Whether the map is drawn from that very copy, as bound for this draw.
    flush_batch();
    bind_textures();
    if (!map_from_copy_[map]) return false;
    out = nz->moved(dx, dy, 2);
  } else {
    return false;
  }
  const u32* r = s_.scissor;
  const PixBox sc{r[0], r[1], s64(r[0]) + r[2], s64(r[1]) + r[3]};
  out.meet(sc);
  // Another scissored draw costs about as much as this many pixels drawn.
  out = out.coarse(8, 16384);
  return !(out.boxes.size() == 1 && out.boxes[0].contains(sc));
}

// The pixels outside the covered box of a clearing AND, within the frame
// buffer, as a box (the whole buffer when they do not form one).
PixBox outside(const PixBox& c, const PixBox& all) {
  const bool wide = c.x0 <= all.x0 && c.x1 >= all.x1, tall = c.y0 <= all.y0 && c.y1 >= all.y1;
  if (c.empty() || (!wide && !tall)) return all;
  if (wide && tall) return PixBox{};
  if (wide) {
    if (c.y0 <= all.y0) return PixBox{all.x0, c.y1, all.x1, all.y1};
    if (c.y1 >= all.y1) return PixBox{all.x0, all.y0, all.x1, c.y0};
    return all;
  }
  if (c.x0 <= all.x0) return PixBox{c.x1, all.y0, all.x1, all.y1};
  if (c.x1 >= all.x1) return PixBox{all.x0, all.y0, c.x0, all.y1};
  return all;
}

void Renderer::track_red(u8 prim, const std::vector<OutVertex>& v, VertexCache::Entry* kept) {
  if (!s_.color_update) return;
  if (clears_red(s_)) {
    if (!red_known_) red_boxes_.boxes.assign(1, whole());
    red_boxes_.meet(outside(covered_box(s_, v, efb_w, efb_h), whole()));
    red_known_ = true;
    return;
  }
  if (red_known_) red_boxes_.add(box_of(prim, v, kept));
}

// The AND is left out when the red it clears was just copied (nothing
// has changed the frame buffer's colour since) by a copy still held, and it
// covers every pixel it can reach, so that where it would clear is known.
bool Renderer::put_off_red_clear(const std::vector<OutVertex>& v) {
  if (!red_snap_.valid || red_snap_.gen != color_gen_ || !clears_red(s_)) return false;
  const PixBox a = whole_rect(s_, v, efb_w, efb_h);
  if (a.empty() || !red_snap_.rect.contains(a) || copies.serial(red_snap_.dest) != red_snap_.serial) return false;
  put_off_ = PutOff{true, a, {}, red_snap_.dest, red_snap_.serial, red_snap_.rect.x0, red_snap_.rect.y0};
  ++color_gen_;  // red is 0 there now, as drawn
  ++stats.draws_put_off;
  return true;
}

// The OR of the copy the clear was put off after, texel for pixel over the
// whole area, through a map bound to that very copy: drawn within done only
// (limit_), coarsened at will (outside done, OR gives the red it finds).
bool Renderer::copies_red_back(const std::vector<OutVertex>& v) {
  u32 map = 0;
  s64 dx = 0, dy = 0;
  if (!ors_red_of_texture(s_, v, &map, &dx, &dy) || !map_from_copy_[map] || s_.map[map].image != put_off_.dest ||
      s_.map[map].minf != GX_NEAR || s_.map[map].magf != GX_NEAR || dx != put_off_.x || dy != put_off_.y ||
      copies.serial(put_off_.dest) != put_off_.serial)
    return false;
  const PixBox w = whole_rect(s_, v, efb_w, efb_h), a = put_off_.area;
  if (w.x0 != a.x0 || w.y0 != a.y0 || w.x1 != a.x1 || w.y1 != a.y1) return false;
  limit_ = put_off_.done.coarse(8, 16384);
  return true;
}

// Before a draw that writes colour while the clear is put off: red cleared
// where it may draw and the clear has not been made yet.
// Boxes are taken out to a grid of 32 pixels: the next draws of a caster
// mostly fall within what its first one cleared, which saves a clear each.
// The first clear takes in what the last put-off cleared too (the casters
// of the frame before): clearing more of the area changes nothing drawn,
// and each clear spared saves the rasteriser a change of all its state.
void Renderer::reveal_red(u8 prim, const std::vector<OutVertex>& v, VertexCache::Entry* kept, bool limited) {
  const PixBox b = box_of(prim, v, kept);
  auto grid = [this](PixBox n) {
    if (n.empty()) return n;
    constexpr s64 g = 32;
    return PixBox{n.x0 & ~(g - 1), n.y0 & ~(g - 1), (n.x1 + g - 1) & ~(g - 1), (n.y1 + g - 1) & ~(g - 1)}.meet(
        put_off_.area);
  };
  BoxSet next = put_off_.done;
  if (next.empty())
    for (const PixBox& n : last_done_.boxes) next.add(n.meet(put_off_.area));
  if (limited) {
    for (const PixBox& n : limit_.boxes) next.add(grid(n.meet(b)));
  } else {
    next.add(grid(b));
  }
  // The boxes may have grown by joining: all that is new in them is cleared.
  std::vector<PixBox> parts;
  for (const PixBox& n : next.boxes)
    for (const PixBox& p : subtract(n, put_off_.done.boxes)) parts.push_back(p);
  put_off_.done = next;
  clear_red(parts);
}

// Red to 0 in each part, the other components kept (as the AND leaves them).
void Renderer::clear_red(const std::vector<PixBox>& parts) {
  if (parts.empty()) return;
  flush_batch();
  u64 px = 0;
  for (const PixBox& p : parts) px += u64(p.x1 - p.x0) * u64(p.y1 - p.y0);
  passes.enter(GLPass::Clears);
  passes.add(GLPass::Clears, parts.size(), 0, px);
  pixel_known_ = false;  // the colour mask and scissor (nothing else) change here
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_FALSE);
  glClearColor(0, 0, 0, 0);
  glEnable(GL_SCISSOR_TEST);
  for (const PixBox& p : parts) {
    glScissor(GLint(p.x0), GLint(p.y0), GLsizei(p.x1 - p.x0), GLsizei(p.y1 - p.y0));
    if (recording.on) recording.clear(GL_COLOR_BUFFER_BIT);
    glClear(GL_COLOR_BUFFER_BIT);
    ++stats.clears;
  }
}

// The put-off clear made everywhere it has not been yet.
void Renderer::settle_red() {
  if (!put_off_.on) return;
  put_off_.on = false;
  clear_red(subtract(put_off_.area, put_off_.done.boxes));
}

void Renderer::read_rect(u32 x, u32 y, u32 w, u32 h, std::vector<u8>& out) {
  settle_red();
  gl_state_unknown();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (x < efb_w && y < efb_h && w <= efb_w - x && h <= efb_h - y) {
    out.resize(size_t(w) * h * 4);  // every byte is read
    if (recording.on) recording.read(x, y, w, h);
    glReadPixels(GLint(x), GLint(y), GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return;
  }
  out.assign(size_t(w) * h * 4, 0);
  if (x >= efb_w || y >= efb_h) return;
  const u32 rw = std::min(w, efb_w - x), rh = std::min(h, efb_h - y);
  std::vector<u8> tmp(size_t(rw) * rh * 4);
  if (recording.on) recording.read(x, y, rw, rh);
  glReadPixels(GLint(x), GLint(y), GLsizei(rw), GLsizei(rh), GL_RGBA, GL_UNSIGNED_BYTE, tmp.data());
  for (u32 r = 0; r < rh; ++r) std::memcpy(&out[size_t(r) * w * 4], &tmp[size_t(r) * rw * 4], size_t(rw) * 4);
}

void Renderer::touch(const Box& b) {
  if (b.empty()) return;
  if (touched_.empty()) {
    touched_ = b;
    return;
  }
  touched_ = Box{std::min(touched_.x0, b.x0), std::min(touched_.y0, b.y0), std::max(touched_.x1, b.x1),
                 std::max(touched_.y1, b.y1)};
}

void Renderer::clear_to(u32 color, u32 z) {
  f32 c[4];
  color4(color, c);
  glClearColor(c[0], c[1], c[2], c[3]);
  glClearDepth(f64(z) / f64(0xFFFFFF));
  // The stencil bits share the depth words and nothing reads them: clearing
  // them too spares the renderer a masked write of every depth value.
  if (recording.on) recording.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  ++stats.clears;
}

// The software renderer clears the whole buffer cheaply but draws a quad
// for a clear limited by the scissor. The usual copy clears the top lines
// across the full width while nothing below has been drawn since the last
// whole clear: then the whole buffer is cleared and the lines below get
// their old values back (when they differ), which leaves every pixel as
// the limited clear would. Only depths 0 and the far plane, whose values
// both ways of clearing store alike. A buffer that already holds the
// values everywhere (nothing drawn since) is left as it is.
// The clear writes only what a draw would write: colour with colour
// updates on, alpha with alpha updates (where the format holds no alpha,
// with the colour), depth with depth updates; a partial clear is always
// limited by the scissor.
Renderer::ClearMask Renderer::clear_mask() const {
  const bool c = s_.color_update != 0;
  return ClearMask{c, s_.pixel_fmt == GX_PF_RGBA6_Z24 ? s_.alpha_update != 0 : c, s_.z_update != 0};
}

void Renderer::clear_rect(const u32 r[4]) {
  if (!raster) return;
  ClearMask m = clear_mask();
  if (!m.color && !m.alpha && !m.z) return;
  settle_red();
  const Box b = clip(r);
  u32 color = s_.clear_color, z = s_.clear_z & 0xFFFFFF;
  if (touched_.empty()) {
    // The buffer holds its base values everywhere: what the clear leaves
    // alone keeps them, as a whole clear to them would.
    if (!m.color) color = (base_color_ & ~0xFFu) | (color & 0xFFu);
    if (!m.alpha) color = (color & ~0xFFu) | (base_color_ & 0xFFu);
    if (!m.z) z = base_z_;
    m = ClearMask{true, true, true};
  }
  const bool cw = m.color, aw = m.alpha, zw = m.z, all = m.all();
  const bool same = color == base_color_ && z == base_z_;
  // Where the clear writes the whole colour its area is known; where it
  // writes only colour or only alpha, that area may have changed.
  if (cw && aw) {
    cleared_.cleared(PixBox{b.x0, b.y0, b.x1, b.y1}, color);
  } else if (cw || aw) {
    cleared_.drawn(PixBox{b.x0, b.y0, b.x1, b.y1});
  }
  if (same && touched_.empty()) return;  // whatever it writes, it changes nothing
  if (cw || aw) ++color_gen_;
  passes.enter(GLPass::Clears);
  passes.add(GLPass::Clears, 1, 0, u64(b.x1 - b.x0) * u64(b.y1 - b.y0));
  if (cw && ((color >> 24) || (base_color_ >> 24))) red_known_ = false;
  gl_state_unknown();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glColorMask(cw, cw, cw, aw);
  glDepthMask(zw ? GL_TRUE : GL_FALSE);
  const bool whole = all && (z == 0 || z == 0xFFFFFF) && !b.empty() && b.x0 == 0 && b.y0 == 0 && b.x1 == efb_w &&
                     touched_.within(b);
  if (!whole) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(r[0]), GLint(r[1]), GLsizei(r[2]), GLsizei(r[3]));
    clear_to(color, z);
    touch(b);
    return;
  }
  glDisable(GL_SCISSOR_TEST);
  clear_to(color, z);
  if (same || b.y1 == efb_h) {
    base_color_ = color;
    base_z_ = z;
    touched_ = Box{};
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, GLint(b.y1), GLsizei(efb_w), GLsizei(efb_h - b.y1));
  clear_to(base_color_, base_z_);
  touched_ = b;
}

void Renderer::copy_tex(u32 dest, bool clear) {
  const u32* r = s_.tex_src;
  const u32 fmt = s_.tex_dst_fmt;
  const bool mip = s_.tex_dst_mip != 0;
  // The frame buffer holds alpha only in the 6-bit format; otherwise a
  // copy reads alpha 255.
  const bool opaque = s_.pixel_fmt != GX_PF_RGBA6_Z24;
  const Box b = clip(r);
  const bool inside = !b.empty() && b.x1 - b.x0 == r[2] && b.y1 - b.y0 == r[3];
  const u64 kept = gxtex::level_size(r[2], r[3], fmt);
  gl_state_unknown();
  if (!raster) {
    // Nothing was drawn to copy: game memory keeps its bytes, and a
    // destination outside it is reported as a copy would report it.
    const u64 bytes = gxtex::level_size(mip ? std::max(1u, r[2] / 2) : r[2], mip ? std::max(1u, r[3] / 2) : r[3], fmt);
    if (!gxs::mem_ok(dest, bytes))
      gxs::dev_line("copy to 0x%08x (%llu bytes) outside game memory", dest, (unsigned long long)bytes);
    red_copies_.erase(dest);
    chan_copies_.erase(dest);
    undrawn_copies_.insert(dest);
    ++epoch_;
    return;
  }
  undrawn_copies_.erase(dest);
  passes.enter(GLPass::Copies);
  passes.add(GLPass::Copies, 1, 0, u64(r[2]) * r[3]);
  const PixBox rect{r[0], r[1], s64(r[0]) + r[2], s64(r[1]) + r[3]};
  if (CopyCache::keeps(fmt, mip) && inside && gxtex::size_ok(r[2], r[3]) && gxs::mem_ok(dest, kept)) {
    // With the clear of red put off, an 8-bit red copy is taken only where
    // the frame buffer's red is as drawn, and is 0 elsewhere.
    std::vector<CopyCache::Part> parts;
    if (put_off_.on && fmt == GX_CTF_R8) {
      for (const PixBox& p : subtract(rect, subtract(put_off_.area, put_off_.done.boxes)))
        parts.push_back(CopyCache::Part{u32(p.x0 - rect.x0), u32(p.y0 - rect.y0), u32(p.x1 - p.x0), u32(p.y1 - p.y0)});
      if (parts.size() > 64) parts.clear();
    }
    if (parts.empty()) settle_red();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (put_off_.on) copies.copy_parts(dest, r[0], r[1], r[2], r[3], fmt, kept, opaque, parts);
    else copies.copy(dest, r[0], r[1], r[2], r[3], fmt, kept, opaque);
    red_snap_ = RedSnap{};
    if (fmt == GX_CTF_R8) red_snap_ = RedSnap{true, dest, copies.serial(dest), color_gen_, rect};
    if (fmt == GX_CTF_R8 && red_known_) {
      BoxSet z = red_boxes_;
      z.meet(PixBox{r[0], r[1], s64(r[0]) + r[2], s64(r[1]) + r[3]});
      red_copies_[dest] = z.moved(-s64(r[0]), -s64(r[1]), 0);
    } else {
      red_copies_.erase(dest);
    }
    const u32 c = fmt == GX_CTF_R8 ? 0 : fmt == GX_CTF_G8 ? 1 : fmt == GX_CTF_B8 ? 2 : 4;
    ChanCopy cc{copies.serial(dest), {}};
    if (c < 4 && cleared_.nonzero(rect, c, cc.boxes)) chan_copies_[dest] = std::move(cc);
    else chan_copies_.erase(dest);
  } else {
    settle_red();
    red_copies_.erase(dest);
    chan_copies_.erase(dest);
    encode_copy(dest, fmt, mip, opaque);
  }
  ++epoch_;
  if (clear) clear_rect(r);
}

// A copy read back and encoded into game memory at once.
void Renderer::encode_copy(u32 dest, u32 fmt, bool mip, bool opaque) {
  const u32* r = s_.tex_src;
  std::vector<u8> px;
  read_rect(r[0], r[1], r[2], r[3], px);
  if (opaque)
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  u32 w = r[2], h = r[3];
  if (mip) {  // the copy unit's box filter halves the picture
    const u32 hw = std::max(1u, w / 2), hh = std::max(1u, h / 2);
    std::vector<u8> half(size_t(hw) * hh * 4);
    for (u32 y = 0; y < hh; ++y)
      for (u32 x = 0; x < hw; ++x)
        for (u32 c = 0; c < 4; ++c) {
          u32 sum = 0;
          for (u32 k = 0; k < 4; ++k) {
            const u32 sx = std::min(w - 1, 2 * x + (k & 1)), sy = std::min(h - 1, 2 * y + (k >> 1));
            sum += px[(size_t(sy) * w + sx) * 4 + c];
          }
          half[(size_t(y) * hw + x) * 4 + c] = u8((sum + 2) / 4);
        }
    px.swap(half);
    w = hw;
    h = hh;
  }
  const u64 bytes = gxtex::level_size(w, h, fmt);
  if (!gxs::mem_ok(dest, bytes)) {
    gxs::dev_line("copy to 0x%08x (%llu bytes) outside game memory", dest, (unsigned long long)bytes);
    return;
  }
  copies.write_back(dest, bytes);  // earlier copies there keep what this one leaves
  if (!gxtex::encode(px.data(), w, h, fmt, from_addr32<u8>(dest)))
    gxs::dev_line("copy to texture format 0x%x not supported", fmt);
}

// The display buffers in game memory over [addr, addr + size) receive the
// pictures copied there, in the video format, rows of the copy's
// destination width, for processor code that reads the shown frame (the
// screen capture).
void Renderer::write_display_buffers(u32 addr, u64 size) {
  for (PendingDisplay& d : pending_) {
    if (!d.bytes || u64(d.dest) >= u64(addr) + size || u64(addr) >= u64(d.dest) + d.bytes) continue;
    if (d.rb) {  // the picture is read from the colour buffer that holds it
      glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo_);
      glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.rb);
      d.rgba.resize(size_t(d.w) * d.h * 4);
      if (recording.on) recording.read(0, 0, d.w, d.h);
      glReadPixels(0, 0, GLsizei(d.w), GLsizei(d.h), GL_RGBA, GL_UNSIGNED_BYTE, d.rgba.data());
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      spare_rb_.push_back(d.rb);
      d.rb = 0;
    }
    gl_yuv422_encode(d.rgba.data(), d.w, d.h, from_addr32<u8>(d.dest), d.stride);
    gh_mark_written(from_addr32<u8>(d.dest), d.bytes);
    d.bytes = 0;
  }
}

void Renderer::copy_disp(u32 dest, bool clear) {
  const u32* r = s_.disp_src;
  const std::vector<u8>* px = nullptr;
  if (!raster) {
    const u32 stride = std::max<u32>(s_.disp_dst_w, r[2]) * 2;
    const u64 bytes = r[3] ? u64(stride) * (r[3] - 1) + u64(r[2]) * 2 : 0;
    if (bytes && !gxs::mem_ok(dest, bytes))
      gxs::dev_line("display copy to 0x%08x (%llu bytes) outside game memory", dest, (unsigned long long)bytes);
    undrawn_displays_[dest] = bytes;
    return;
  }
  undrawn_displays_.erase(dest);
  settle_red();
  passes.enter(GLPass::Copies);
  passes.add(GLPass::Copies, 1, 0, u64(r[2]) * r[3]);
  if (show_gl) keep_shown(r);
  if (keep_display) {
    // Keep the picture of each display buffer: the video side shows one of two.
    GLPicture* b = nullptr;
    for (GLPicture& k : buffers) {
      if (k.dest == dest || k.rgba.empty()) {
        b = &k;
        break;
      }
    }
    if (!b) {
      b = &buffers[next_buffer_];
      next_buffer_ ^= 1;
    }
    b->w = r[2];
    b->h = r[3];
    b->dest = dest;
    read_rect(r[0], r[1], r[2], r[3], b->rgba);
    display = b;
    px = &b->rgba;
  }
  // The picture waits for its display buffer's reader (one per buffer).
  const u32 w = r[2], h = r[3], stride = std::max<u32>(s_.disp_dst_w, w) * 2;
  const u64 bytes = h ? u64(stride) * (h - 1) + u64(w) * 2 : 0;
  if (bytes && !gxs::mem_ok(dest, bytes)) {
    gxs::dev_line("display copy to 0x%08x (%llu bytes) outside game memory", dest, (unsigned long long)bytes);
  } else if (bytes) {
    PendingDisplay* d = nullptr;
    for (PendingDisplay& k : pending_)
      if (k.bytes && k.dest == dest) d = &k;
    for (PendingDisplay& k : pending_)
      if (!d && !k.bytes) d = &k;
    if (!d) {  // a third buffer: the older picture goes in now
      d = pending_[0].made < pending_[1].made ? &pending_[0] : &pending_[1];
      write_display_buffers(d->dest, d->bytes);
    }
    if (d->rb) spare_rb_.push_back(d->rb);  // a newer picture for that buffer
    GLuint held = 0;
    if (px) d->rgba = *px;
    else if (clear && (held = hand_over_color(r)) != 0) clear = false;
    else read_rect(r[0], r[1], w, h, d->rgba);
    *d = PendingDisplay{dest, w, h, stride, bytes, ++display_copies_, std::move(d->rgba), held};
  }
  if (clear) clear_rect(r);
}

// The display copy's rectangle (within the frame buffer) copied on the
// graphics side into the picture the window shows, row 0 the top line.
void Renderer::keep_shown(const u32 r[4]) {
  const Box b = clip(r);
  const u32 w = b.x1 - b.x0, h = b.y1 - b.y0;
  if (b.empty()) {
    shown_ = false;
    return;
  }
  if (!shown_fbo_) {
    glGenFramebuffers(1, &shown_fbo_);
    glGenRenderbuffers(1, &shown_rb_);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shown_fbo_);
  if (w != shown_w_ || h != shown_h_) {
    glBindRenderbuffer(GL_RENDERBUFFER, shown_rb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(w), GLsizei(h));
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, shown_rb_);
    shown_w_ = w;
    shown_h_ = h;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(GLint(b.x0), GLint(b.y0), GLint(b.x1), GLint(b.y1), 0, 0, GLint(w), GLint(h), GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl_state_unknown();
  shown_ = true;
}

// The usual display copy (the top lines across the full width, cleared,
// nothing drawn below them since the last whole clear) read by nobody yet:
// the colour buffer itself becomes the picture and a spare one takes its
// place, cleared whole and its lines below put back as the clear leaves
// them (clear_rect). Returns the buffer that holds the picture, or 0 when
// the copy is not of that kind.
GLuint Renderer::hand_over_color(const u32 r[4]) {
  const Box b = clip(r);
  const u32 z = s_.clear_z & 0xFFFFFF;
  if (r[0] || r[1] || r[2] != efb_w || !r[3] || r[3] > efb_h || (z != 0 && z != 0xFFFFFF) || !touched_.within(b) ||
      !clear_mask().all())
    return 0;
  const GLuint held = color_rb_;
  ++color_gen_;
  red_known_ = false;  // the spare buffer's pixels are not followed
  cleared_.forget();
  if (spare_rb_.empty()) {
    glGenRenderbuffers(1, &color_rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_rb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(efb_w), GLsizei(efb_h));
  } else {
    color_rb_ = spare_rb_.back();
    spare_rb_.pop_back();
  }
  gl_state_unknown();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb_);
  // Nothing is known of the new buffer: drawn-on within b makes the clear whole.
  touched_ = b;
  clear_rect(r);
  return held;
}

void Renderer::state(u8 cmd, const u32* w, u32 n) {
  flush_batch();  // the batch is drawn under the state it was begun in
  State& s = s_;
  switch (cmd) {  // what program_key reads
    case gxs::kReset: case gxs::kNumTexGens: case gxs::kNumTevStages: case gxs::kTevOrder:
    case gxs::kTevColorIn: case gxs::kTevAlphaIn: case gxs::kTevColorOp: case gxs::kTevAlphaOp:
    case gxs::kTevKSel: case gxs::kTevSwapMode: case gxs::kTevSwapTable: case gxs::kAlphaCompare: case gxs::kFog:
      program_dirty_ = true;
      break;
    default: break;
  }
  auto need = [&](u32 k) {
    if (n >= k) return true;
    gxs::dev_line("state command %u has %u words, needs %u", cmd, n, k);
    return false;
  };
  switch (cmd) {
    case gxs::kReset: reset(s); break;
    case gxs::kArray:
      if (need(4) && w[0] < 21) s.array[w[0]] = Array{w[1], w[2], w[3]};
      break;
    case gxs::kProjection:
      if (!need(17)) break;
      for (int i = 0; i < 16; ++i) s.proj[i] = wf(w[1 + i]);
      if (w[0] == 0) { s.proj[12] = 0; s.proj[13] = 0; s.proj[14] = -1; s.proj[15] = 0; }
      else { s.proj[12] = 0; s.proj[13] = 0; s.proj[14] = 0; s.proj[15] = 1; }
      break;
    case gxs::kPosMtx:
      if (need(13)) for (int i = 0; i < 12; ++i) s.pos_mtx[(w[0] / 3) % 10][i] = wf(w[1 + i]);
      break;
    case gxs::kNrmMtx:
      if (need(13))
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) s.nrm_mtx[(w[0] / 3) % 10][3 * r + c] = wf(w[1 + 4 * r + c]);
      break;
    case gxs::kTexMtx:
      if (need(14) && w[0] >= 30 && w[0] < 60) {
        const u32 slot = (w[0] - 30) / 3;
        for (int i = 0; i < 12; ++i) s.tex_mtx[slot][i] = wf(w[2 + i]);
        s.tex_mtx_type[slot] = u8(w[1]);
      }
      break;
    case gxs::kCurrentMtx: if (need(1)) s.cur_mtx = w[0]; break;
    case gxs::kViewport: if (need(6)) for (int i = 0; i < 6; ++i) s.viewport[i] = wf(w[i]); break;
    case gxs::kScissor: if (need(4)) for (int i = 0; i < 4; ++i) s.scissor[i] = w[i]; break;
    case gxs::kZScaleOffset: if (need(2)) { s.zscale = wf(w[0]); s.zoffset = wf(w[1]); } break;
    case gxs::kNumTexGens: if (need(1)) s.num_texgens = w[0] & 15; break;
    case gxs::kTexCoordGen:
      if (need(4) && w[0] < 8) s.texgen[w[0]] = TexGen{u8(w[1]), u8(w[2]), w[3]};
      break;
    case gxs::kNumChans: if (need(1)) s.num_chans = w[0]; break;
    case gxs::kChanCtrl:
      if (!need(7)) break;
      for (u32 c = 0; c < 4; ++c) {
        const bool hit = w[0] == c || (w[0] == GX_COLOR0A0 && (c == 0 || c == 2)) ||
                         (w[0] == GX_COLOR1A1 && (c == 1 || c == 3));
        if (hit) s.chan[c] = Chan{u8(w[1]), u8(w[2]), u8(w[3]), u8(w[5]), u8(w[6]), w[4]};
      }
      break;
    case gxs::kChanAmb:
    case gxs::kChanMat: {
      if (!need(2)) break;
      f32 c[4];
      color4(w[1], c);
      f32 (*dst)[4] = cmd == gxs::kChanAmb ? s.amb : s.mat;
      const u32 ch = w[0];
      if (ch == GX_COLOR0 || ch == GX_COLOR1) std::memcpy(dst[ch], c, 12);
      else if (ch == GX_ALPHA0 || ch == GX_ALPHA1) dst[ch - 2][3] = c[3];
      else if (ch == GX_COLOR0A0 || ch == GX_COLOR1A1) std::memcpy(dst[ch - 4], c, 16);
      break;
    }
    case gxs::kLight:
      if (need(14) && w[0] < 8) {
        Light& L = s.light[w[0]];
        for (int i = 0; i < 3; ++i) {
          L.pos[i] = wf(w[1 + i]); L.dir[i] = wf(w[4 + i]); L.a[i] = wf(w[7 + i]); L.k[i] = wf(w[10 + i]);
        }
        color4(w[13], L.color);
      }
      break;
    case gxs::kNumTevStages: if (need(1)) s.num_stages = w[0]; break;
    case gxs::kTevOrder:
      if (need(4) && w[0] < 16) {
        s.tev[w[0]].coord = u8(w[1]);
        s.tev[w[0]].map = u8(w[2]);
        s.tev[w[0]].chan = u8(w[3]);
      }
      break;
    case gxs::kTevColorIn:
      if (need(5) && w[0] < 16) for (int i = 0; i < 4; ++i) s.tev[w[0]].cin[i] = u8(w[1 + i] & 15);
      break;
    case gxs::kTevAlphaIn:
      if (need(5) && w[0] < 16) for (int i = 0; i < 4; ++i) s.tev[w[0]].ain[i] = u8(w[1 + i] & 7);
      break;
    case gxs::kTevColorOp:
      if (need(6) && w[0] < 16) {
        TevStage& t = s.tev[w[0]];
        t.cop = u8(w[1] & 15); t.cbias = u8(w[2] & 3); t.cscale = u8(w[3] & 3); t.cclamp = u8(w[4] != 0);
        t.cout = u8(w[5] & 3);
      }
      break;
    case gxs::kTevAlphaOp:
      if (need(6) && w[0] < 16) {
        TevStage& t = s.tev[w[0]];
        t.aop = u8(w[1] & 15); t.abias = u8(w[2] & 3); t.ascale = u8(w[3] & 3); t.aclamp = u8(w[4] != 0);
        t.aout = u8(w[5] & 3);
      }
      break;
    case gxs::kTevColor: if (need(2)) color4(w[1], s.tev_reg[w[0] & 3]); break;
    case gxs::kTevColorS10:
      if (need(5)) for (int i = 0; i < 4; ++i) s.tev_reg[w[0] & 3][i] = f32(s32(w[1 + i])) / 255.0f;
      break;
    case gxs::kTevKColor: if (need(2)) color4(w[1], s.kcolor[w[0] & 3]); break;
    case gxs::kTevKSel:
      if (need(3) && w[0] < 16) (w[1] ? s.tev[w[0]].kasel : s.tev[w[0]].kcsel) = u8(w[2] & 31);
      break;
    case gxs::kTevSwapMode:
      if (need(3) && w[0] < 16) { s.tev[w[0]].ras_swap = u8(w[1] & 3); s.tev[w[0]].tex_swap = u8(w[2] & 3); }
      break;
    case gxs::kTevSwapTable:
      if (need(5)) for (int i = 0; i < 4; ++i) s.swap[w[0] & 3][i] = u8(w[1 + i] & 3);
      break;
    case gxs::kBlendMode:
      if (need(4)) { s.blend_type = u8(w[0]); s.blend_src = u8(w[1]); s.blend_dst = u8(w[2]); s.logic_op = u8(w[3]); }
      break;
    case gxs::kZMode: if (need(3)) { s.z_enable = u8(w[0]); s.z_func = u8(w[1]); s.z_update = u8(w[2]); } break;
    case gxs::kZCompLoc: if (need(1)) s.z_before_tex = u8(w[0]); break;
    case gxs::kAlphaCompare:
      if (need(5)) {
        s.ac_comp0 = u8(w[0] & 7); s.ac_ref0 = u8(w[1]); s.ac_op = u8(w[2] & 3); s.ac_comp1 = u8(w[3] & 7);
        s.ac_ref1 = u8(w[4]);
      }
      break;
    case gxs::kCullMode: if (need(1)) s.cull = u8(w[0] & 3); break;
    case gxs::kFog:
      if (need(6)) {
        s.fog_type = u8(w[0]);
        s.fog_start = wf(w[1]); s.fog_end = wf(w[2]); s.fog_near = wf(w[3]); s.fog_far = wf(w[4]);
        color4(w[5], s.fog_color);
      }
      break;
    case gxs::kColorUpdate: if (need(1)) s.color_update = u8(w[0] != 0); break;
    case gxs::kAlphaUpdate: if (need(1)) s.alpha_update = u8(w[0] != 0); break;
    case gxs::kDstAlpha: if (need(2)) { s.dst_alpha_on = u8(w[0]); s.dst_alpha = u8(w[1]); } break;
    case gxs::kLineWidth: if (need(1)) s.line_width = u8(w[0]); break;
    case gxs::kPointSize: if (need(1)) s.point_size = u8(w[0]); break;
    case gxs::kLoadTexObj:
      if (need(15) && w[0] < 8) {
        TexMap& t = s.map[w[0]];
        t.image = w[1]; t.w = w[2]; t.h = w[3]; t.fmt = w[4]; t.wrap_s = w[5]; t.wrap_t = w[6];
        t.minf = w[7]; t.magf = w[8]; t.mip = w[9]; t.ci = w[10]; t.tlut = w[11];
        t.min_lod = wf(w[12]); t.max_lod = wf(w[13]); t.lod_bias = wf(w[14]);
      }
      break;
    case gxs::kLoadTlut:
      if (need(4)) {
        Tlut& t = s.tlut[w[0] % 20];
        const u32 entries = std::min<u32>(w[3], 16384);
        if (!gxs::mem_ok(w[1], entries * 2)) {
          gxs::dev_line("palette 0x%08x (%u entries) outside game memory", w[1], entries);
          t.pal.rgba.clear();
          t.hash = 0;
          break;
        }
        gxtex::decode_palette(from_addr32<const u8>(w[1]), entries, w[2], t.pal);
        t.hash = hash_bytes(reinterpret_cast<const u8*>(t.pal.rgba.data()), t.pal.rgba.size() * 4) ^ w[1];
      }
      break;
    case gxs::kInvalidateTex: ++epoch_; break;
    case gxs::kPixelFmt: if (need(1)) s.pixel_fmt = u8(w[0]); break;
    case gxs::kCopyClear: if (need(2)) { s.clear_color = w[0]; s.clear_z = w[1]; } break;
    case gxs::kTexCopySrc: if (need(4)) for (int i = 0; i < 4; ++i) s.tex_src[i] = w[i] & 0xFFFF; break;
    case gxs::kTexCopyDst:
      if (need(4)) { s.tex_dst_w = w[0]; s.tex_dst_h = w[1]; s.tex_dst_fmt = w[2]; s.tex_dst_mip = w[3]; }
      break;
    case gxs::kCopyTex: if (need(2)) copy_tex(w[0], w[1] != 0); break;
    case gxs::kDispCopySrc: if (need(4)) for (int i = 0; i < 4; ++i) s.disp_src[i] = w[i] & 0xFFFF; break;
    case gxs::kDispCopyDst: if (need(2)) { s.disp_dst_w = w[0]; s.disp_dst_h = w[1]; } break;
    case gxs::kCopyDisp: if (need(2)) copy_disp(w[0], w[1] != 0); break;
    case gxs::kDrawSync:
      // Once a frame: textures the processor rewrote in place are noticed.
      ++epoch_;
      if (raster && recording.on) recording.flush();
      if (raster) glFlush();
      break;
    default: break;  // vertex layout is kept by the stream walker; the rest needs nothing here
  }
}

std::unique_ptr<Renderer> g_r;
void (*g_bind)();
void (*g_release)();
}  // namespace

void gl_render_set_context_switch(void (*bind)(), void (*release)()) {
  g_bind = bind;
  g_release = release;
}
void gl_render_bind() {
  if (g_bind) g_bind();
}
void gl_render_release() {
  if (g_release) g_release();
}

bool gl_render_init(u32 efb_w, u32 efb_h) {
  if (g_r) gl_render_shutdown();
#ifdef __GLIBC__
  // The GL driver's draws take and free large blocks at the top of the heap;
  // with the C library's default padding each frame handed those pages back
  // to the system and faulted them in again (most with reused lists, whose
  // draws leave nothing of ours above them). A padded heap top keeps them.
  mallopt(M_TOP_PAD, 16 << 20);
#endif
  g_r = std::make_unique<Renderer>();
  if (!g_r->init(efb_w, efb_h)) {
    g_r.reset();
    return false;
  }
  GXHostSetRenderer(g_r.get());
  return true;
}
void gl_render_shutdown() {
  if (!g_r) return;
  if (GXHostGetRenderer() == g_r.get()) GXHostSetRenderer(nullptr);
  g_r->shutdown();
  g_r.reset();
}
bool gl_render_ready() { return g_r != nullptr; }
const GLPicture& gl_render_display() {
  static const GLPicture empty;
  return g_r && g_r->display ? *g_r->display : empty;
}
void gl_render_keep_display(bool keep) {
  if (g_r) g_r->keep_display = keep;
}
void gl_render_show_on_gl(bool on) {
  if (g_r) g_r->show_gl = on;
}
bool gl_render_shown(u32* fbo, u32* w, u32* h) {
  if (!g_r || !g_r->show_gl || !g_r->shown_) return false;
  *fbo = g_r->shown_fbo_;
  *w = g_r->shown_w_;
  *h = g_r->shown_h_;
  return true;
}
void gl_render_set_raster(bool raster) {
  if (!g_r || g_r->raster == raster) return;
  g_r->raster = raster;
  g_r->raster_changed();
}
void gl_render_reuse_lists(bool reuse) {
  if (g_r) g_r->reuse_lists = reuse;
}
void gl_render_limit_masks(bool limit) {
  if (g_r) g_r->limit_masks = limit;
}
const GLPicture* gl_render_display_at(u32 dest) {
  if (!g_r) return nullptr;
  for (const GLPicture& b : g_r->buffers)
    if (!b.rgba.empty() && b.dest == dest) return &b;
  return nullptr;
}
void gl_render_read_efb(GLPicture& out) {
  if (!g_r) return;
  out.w = g_r->efb_w;
  out.h = g_r->efb_h;
  out.dest = 0;
  gl_render_with_context([&] { g_r->read_rect(0, 0, out.w, out.h, out.rgba); });
}
const GLRenderStats& gl_render_stats() {
  static const GLRenderStats none;
  if (!g_r) return none;
  g_r->stats.copy_write_backs = g_r->copies.write_backs;
  return g_r->stats;
}
u32 gl_render_efb_fbo() { return g_r ? g_r->fbo : 0; }
glr::GLRecording& glr::gl_render_recording() {
  static GLRecording none;
  return g_r ? g_r->recording : none;
}
GLPassClock& gl_render_pass_clock() {
  static GLPassClock none;
  return g_r ? g_r->passes : none;
}
