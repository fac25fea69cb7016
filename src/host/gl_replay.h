// One frame's GL work recorded and played back bare, for benchmarks: the
// draws (their vertices as given to GL, program, uniforms, textures and
// pixel state), clears, copies into textures and read-backs the renderer
// made, in order. Playing back does nothing but those GL calls: no stream
// walk, no vertex stage, no state kept or compared (what changed from one
// draw to the next was worked out while recording). So a frame's time
// beside its playback's shows what the renderer adds to the rasteriser's
// own cost. The GL objects named are the renderer's: play back in its
// context soon after recording. Internal to src/host/gl_*.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <vector>
#include "base/types.h"

namespace glr {

// The renderer's vertex layout: position (4 floats), the colours of chans
// (bit 0, bit 1: 4 each), coords texture coordinates (3 each), the eye
// distance. The floats a vertex takes, and the attribute arrays of the
// bound vertex array over the bound buffer laid out so.
inline u32 vertex_floats(u32 chans, u32 coords) { return 5 + 4 * ((chans & 1) + ((chans >> 1) & 1)) + 3 * coords; }
void vertex_attribs(u32 chans, u32 coords);

class GLRecording {
 public:
  // Recording, while on, is fed by the renderer just before its GL calls.
  bool on = false;
  // A draw of count vertices of `floats` floats each (the renderer's
  // layout: position, then colours in chans, coords texture coordinates,
  // eye distance), with GL's state as it stands.
  void draw(GLenum mode, const f32* v, u32 count, u32 chans, u32 coords);
  void clear(GLbitfield mask);
  // glCopyTexImage2D (alloc) or glCopyTexSubImage2D into the bound
  // texture (at texel tx, ty).
  void copy(bool alloc, u32 x, u32 y, u32 w, u32 h, u32 tx = 0, u32 ty = 0);
  void read(u32 x, u32 y, u32 w, u32 h);
  void flush();
  void reset();
  // Which draws a playback makes: all, those of more than kSmallDraw
  // vertices (models), those of at most that many (quads: copies drawn
  // back, masks, 2D), or none (clears, copies and read-backs alone). Any
  // but All is a measurement only: later copies read other pixels.
  enum class Draws : u8 { All, Large, Small, None };
  static constexpr u32 kSmallDraw = 6;
  // Plays everything back once (in the renderer's context) and waits for GL.
  void play(Draws which = Draws::All);
  // The pixels the last read-back of a playback got (RGBA, rows top first).
  const std::vector<u8>& last_read() const { return read_buf_; }
  size_t draws() const;
  size_t vertices() const;

 private:
  struct Pixel {
    GLint viewport[4], scissor[4];
    GLfloat depth_range[2], line_width, point_size;
    GLint blend, blend_eq, blend_src, blend_dst, logic, logic_op, mask[4];
    GLint depth, depth_func, depth_mask, cull, cull_face;
    bool operator==(const Pixel&) const = default;
  };
  struct Tex {
    GLint tex = 0, sampler = 0, minf = 0, magf = 0, wrap_s = 0, wrap_t = 0, swz[4] = {}, max_level = 0;
    bool operator==(const Tex&) const = default;
  };
  struct Uniforms {
    GLint prog = 0;
    GLint loc[5] = {-1, -1, -1, -1, -1};  // u_reg, u_k, u_aref, u_fog, u_fogcol
    GLfloat reg[16] = {}, k[16] = {}, fog[4] = {}, fogcol[4] = {};
    GLint aref[2] = {};
    bool operator==(const Uniforms&) const = default;
  };
  enum Kind : u8 { kDraw, kClear, kCopy, kRead, kFlush };
  struct Op {
    Kind kind;
    GLenum mode = 0;
    u32 layout = 0, first = 0, count = 0;
    GLbitfield mask = 0;
    bool alloc = false;
    u32 x = 0, y = 0, w = 0, h = 0, tx = 0, ty = 0;
    GLint fbo = 0;
    GLfloat clear_color[4] = {};
    GLdouble clear_depth = 1;
    // What changed since the op before (applied on playback).
    bool set_pixel = true, set_uniforms = true, set_tex[8] = {true, true, true, true, true, true, true, true};
    Pixel pixel;
    Uniforms uniforms;
    Tex tex[8];
    GLint copy_tex = 0;
  };
  struct Layout {
    u32 chans = 0, coords = 0;
    std::vector<f32> data;
    GLuint vao = 0, vbo = 0;
  };
  void take_pixel(Op& op);
  void take_state(Op& op);
  u32 layout_index(u32 chans, u32 coords);
  static void apply_pixel(const Pixel& p);

  std::vector<Op> ops_;
  std::vector<Layout> layouts_;
  std::vector<u8> read_buf_;
  Op last_{};
  bool have_last_ = false;
};

// The renderer's recording (gl_render.cpp).
GLRecording& gl_render_recording();

}  // namespace glr
