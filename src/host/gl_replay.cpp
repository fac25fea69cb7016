/*
 * Captures state by asking GL itself as each draw or clear is recorded, then issues the same calls
 * again from a flat list of operations. A draw appends its vertices to its layout's array and
 * stores its full state, with flags for what differs from the draw before; play uploads the arrays
 * first and follows the flags. An operation whose playback disturbs draw state ends that
 * comparison, so the next draw sets everything. Programs, textures and framebuffers are kept by
 * name only and must still exist at playback.
 */
#include "host/gl_replay.h"
#include <cstring>

namespace glr {

namespace {
GLint get_i(GLenum e) {
  GLint v = 0;
  glGetIntegerv(e, &v);
  return v;
}
GLint enabled(GLenum e) { return glIsEnabled(e) ? 1 : 0; }
void set(GLenum e, GLint on) { on ? glEnable(e) : glDisable(e); }
}  // namespace

// The locations are those vertex_source declares, and off advances only past attributes that are
// present. With chans 1 and coords 2 a vertex is 15 floats (stride 60): position at byte 0, colour
// at 16, coordinates at 32 and 44, eye distance at 56.
void vertex_attribs(u32 chans, u32 coords) {
  const GLsizei stride = GLsizei(vertex_floats(chans, coords) * 4);
  size_t off = 0;
  auto attr = [&](GLuint loc, GLint n, bool on) {
    if (!on) {
      glDisableVertexAttribArray(loc);
      return;
    }
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(off));
    off += size_t(n) * 4;
  };
  attr(0, 4, true);
  attr(1, 4, chans & 1);
  attr(2, 4, chans & 2);
  for (GLuint t = 0; t < 8; ++t) attr(3 + t, 3, t < coords);
  attr(11, 1, true);
}

void GLRecording::take_pixel(Op& op) {
  Pixel& p = op.pixel;
  std::memset(&p, 0, sizeof p);
  glGetIntegerv(GL_VIEWPORT, p.viewport);
  glGetIntegerv(GL_SCISSOR_BOX, p.scissor);
  // A width of -1 stands for a disabled test, since GL's own box is never negative; apply_pixel
  // turns it back into glDisable.
  if (!glIsEnabled(GL_SCISSOR_TEST)) p.scissor[2] = -1;  // none
  glGetFloatv(GL_DEPTH_RANGE, p.depth_range);
  glGetFloatv(GL_LINE_WIDTH, &p.line_width);
  glGetFloatv(GL_POINT_SIZE, &p.point_size);
  p.blend = enabled(GL_BLEND);
  // Only the RGB equation and factors are read; apply_pixel sets them through glBlendEquation and
  // glBlendFunc, which use them for alpha too.
  p.blend_eq = get_i(GL_BLEND_EQUATION_RGB);
  p.blend_src = get_i(GL_BLEND_SRC_RGB);
  p.blend_dst = get_i(GL_BLEND_DST_RGB);
  p.logic = enabled(GL_COLOR_LOGIC_OP);
  p.logic_op = get_i(GL_LOGIC_OP_MODE);
  GLboolean m[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, m);
  for (int i = 0; i < 4; ++i) p.mask[i] = m[i];
  p.depth = enabled(GL_DEPTH_TEST);
  p.depth_func = get_i(GL_DEPTH_FUNC);
  GLboolean dm;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &dm);
  p.depth_mask = dm;
  p.cull = enabled(GL_CULL_FACE);
  p.cull_face = get_i(GL_CULL_FACE_MODE);
  op.fbo = get_i(GL_DRAW_FRAMEBUFFER_BINDING);
}

void GLRecording::take_state(Op& op) {
  take_pixel(op);
  Uniforms& u = op.uniforms;
  u.prog = get_i(GL_CURRENT_PROGRAM);
  static const char* const names[5] = {"u_reg", "u_k", "u_aref", "u_fog", "u_fogcol"};
  // A location is -1 when no program is bound or the linker dropped the uniform, as it may for fog
  // values in a program without fog. Each read below and each upload in play is skipped then.
  for (int i = 0; i < 5; ++i) u.loc[i] = u.prog ? glGetUniformLocation(GLuint(u.prog), names[i]) : -1;
  // glGetUniformfv returns a single array element per call, hence the loop over four locations.
  if (u.loc[0] >= 0) for (int i = 0; i < 4; ++i) glGetUniformfv(GLuint(u.prog), u.loc[0] + i, u.reg + 4 * i);
  if (u.loc[1] >= 0) for (int i = 0; i < 4; ++i) glGetUniformfv(GLuint(u.prog), u.loc[1] + i, u.k + 4 * i);
  if (u.loc[2] >= 0) glGetUniformiv(GLuint(u.prog), u.loc[2], u.aref);
  if (u.loc[3] >= 0) glGetUniformfv(GLuint(u.prog), u.loc[3], u.fog);
  if (u.loc[4] >= 0) glGetUniformfv(GLuint(u.prog), u.loc[4], u.fogcol);
  // The texture and sampler queries answer for the active unit, so the loop has to switch units;
  // the renderer's own choice is put back afterwards.
  const GLint active = get_i(GL_ACTIVE_TEXTURE);
  for (GLuint m = 0; m < 8; ++m) {
    glActiveTexture(GL_TEXTURE0 + m);
    Tex& t = op.tex[m];
    t.tex = get_i(GL_TEXTURE_BINDING_2D);
    t.sampler = get_i(GL_SAMPLER_BINDING);
    // The remaining fields keep their zero defaults, so two empty units with the same sampler
    // compare equal.
    if (!t.tex) continue;
    // Filters and wraps are the sampler object's when one is bound.
    if (!t.sampler) {
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &t.minf);
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &t.magf);
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &t.wrap_s);
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t.wrap_t);
    }
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, t.swz);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &t.max_level);
  }
  glActiveTexture(GLenum(active));
  // Without a previous draw to compare with, the set flags keep their default of true and playback
  // applies everything.
  if (have_last_) {
    op.set_pixel = !(op.pixel == last_.pixel) || op.fbo != last_.fbo;
    op.set_uniforms = !(op.uniforms == last_.uniforms);
    for (int m = 0; m < 8; ++m) op.set_tex[m] = !(op.tex[m] == last_.tex[m]);
  }
  last_ = op;
  have_last_ = true;
}

// Operations refer to a layout by this index, so entries are only appended until reset clears both
// lists.
u32 GLRecording::layout_index(u32 chans, u32 coords) {
  for (u32 i = 0; i < layouts_.size(); ++i)
    if (layouts_[i].chans == chans && layouts_[i].coords == coords) return i;
  layouts_.push_back(Layout{chans, coords, {}, 0, 0});
  return u32(layouts_.size() - 1);
}

void GLRecording::draw(GLenum mode, const f32* v, u32 count, u32 chans, u32 coords) {
  Op op{kDraw};
  op.mode = mode;
  op.layout = layout_index(chans, coords);
  // Taken after layout_index, whose push_back may move the layouts and would leave an earlier
  // reference dangling.
  Layout& l = layouts_[op.layout];
  const u32 floats = vertex_floats(chans, coords);
  // Counted in vertices, as glDrawArrays wants it, and before the new ones are appended: 60 floats
  // already stored at 15 a vertex give first = 4.
  op.first = u32(l.data.size() / floats);
  op.count = count;
  l.data.insert(l.data.end(), v, v + size_t(count) * floats);
  take_state(op);
  ops_.push_back(op);
}

void GLRecording::clear(GLbitfield mask) {
  Op op{kClear};
  op.mask = mask;
  take_pixel(op);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, op.clear_color);
  glGetDoublev(GL_DEPTH_CLEAR_VALUE, &op.clear_depth);
  // Playing a clear applies its own pixel state and last_ does not hold it, so the next draw can't
  // be compared with the draw before the clear.
  have_last_ = false;
  ops_.push_back(op);
}

void GLRecording::copy(bool alloc, u32 x, u32 y, u32 w, u32 h, u32 tx, u32 ty) {
  Op op{kCopy};
  op.alloc = alloc;
  op.x = x, op.y = y, op.w = w, op.h = h, op.tx = tx, op.ty = ty;
  op.copy_tex = get_i(GL_TEXTURE_BINDING_2D);
  op.fbo = get_i(GL_READ_FRAMEBUFFER_BINDING);
  // Playback binds the copy's texture on unit 0, which may replace the one a draw left there.
  have_last_ = false;
  ops_.push_back(op);
}

// have_last_ stays as it is: playback binds only the read framebuffer here, which draws don't use.
void GLRecording::read(u32 x, u32 y, u32 w, u32 h) {
  Op op{kRead};
  op.x = x, op.y = y, op.w = w, op.h = h;
  op.fbo = get_i(GL_READ_FRAMEBUFFER_BINDING);
  ops_.push_back(op);
}

void GLRecording::flush() { ops_.push_back(Op{kFlush}); }

// Deletes GL objects, so the context must be current if play has run. The last read-back's pixels
// are kept.
void GLRecording::reset() {
  for (Layout& l : layouts_) {
    if (l.vao) glDeleteVertexArrays(1, &l.vao);
    if (l.vbo) glDeleteBuffers(1, &l.vbo);
  }
  layouts_.clear();
  ops_.clear();
  have_last_ = false;
}

size_t GLRecording::draws() const {
  size_t n = 0;
  for (const Op& op : ops_) n += op.kind == kDraw;
  return n;
}

size_t GLRecording::vertices() const {
  size_t n = 0;
  for (const Op& op : ops_) n += op.kind == kDraw ? op.count : 0;
  return n;
}

void GLRecording::apply_pixel(const Pixel& p) {
  glViewport(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
  glDepthRange(p.depth_range[0], p.depth_range[1]);
  if (p.scissor[2] < 0) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(p.scissor[0], p.scissor[1], p.scissor[2], p.scissor[3]);
  }
  set(GL_BLEND, p.blend);
  glBlendEquation(GLenum(p.blend_eq));
  glBlendFunc(GLenum(p.blend_src), GLenum(p.blend_dst));
  set(GL_COLOR_LOGIC_OP, p.logic);
  glLogicOp(GLenum(p.logic_op));
  glColorMask(GLboolean(p.mask[0]), GLboolean(p.mask[1]), GLboolean(p.mask[2]), GLboolean(p.mask[3]));
  set(GL_DEPTH_TEST, p.depth);
  glDepthFunc(GLenum(p.depth_func));
  glDepthMask(GLboolean(p.depth_mask));
  set(GL_CULL_FACE, p.cull);
  glCullFace(GLenum(p.cull_face));
  glLineWidth(p.line_width);
  glPointSize(p.point_size);
}

void GLRecording::play(Draws which) {
  // The frame's vertices, one buffer per layout, given to GL as the
  // renderer gives its own each frame.
  for (Layout& l : layouts_) {
    if (!l.vao) {
      glGenVertexArrays(1, &l.vao);
      glGenBuffers(1, &l.vbo);
    }
    // The order matters: glVertexAttribPointer stores the buffer bound at that moment into the
    // bound vertex array, so both are bound before vertex_attribs.
    glBindVertexArray(l.vao);
    glBindBuffer(GL_ARRAY_BUFFER, l.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(l.data.size() * 4), l.data.data(), GL_STREAM_DRAW);
    vertex_attribs(l.chans, l.coords);
  }
  // Neither start value matches a recorded layout or framebuffer, so the first draw binds both.
  u32 bound_layout = ~0u;
  GLint fbo = -1;
  for (const Op& op : ops_) {
    switch (op.kind) {
      case kDraw:
        if (op.fbo != fbo) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(fbo = op.fbo));
        if (op.set_pixel) apply_pixel(op.pixel);
        if (op.set_uniforms) {
          const Uniforms& u = op.uniforms;
          glUseProgram(GLuint(u.prog));
          if (u.loc[0] >= 0) glUniform4fv(u.loc[0], 4, u.reg);
          if (u.loc[1] >= 0) glUniform4fv(u.loc[1], 4, u.k);
          if (u.loc[2] >= 0) glUniform2i(u.loc[2], u.aref[0], u.aref[1]);
          if (u.loc[3] >= 0) glUniform4fv(u.loc[3], 1, u.fog);
          if (u.loc[4] >= 0) glUniform4fv(u.loc[4], 1, u.fogcol);
        }
        for (GLuint m = 0; m < 8; ++m) {
          if (!op.set_tex[m]) continue;
          const Tex& t = op.tex[m];
          glActiveTexture(GL_TEXTURE0 + m);
          glBindTexture(GL_TEXTURE_2D, GLuint(t.tex));
          glBindSampler(m, GLuint(t.sampler));
          // With texture 0 bound, the parameter calls below would change GL's default texture.
          if (!t.tex) continue;
          if (!t.sampler) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.minf);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.magf);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrap_s);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrap_t);
          }
          glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, t.swz);
        }
        glActiveTexture(GL_TEXTURE0);
        if (op.layout != bound_layout) glBindVertexArray(layouts_[bound_layout = op.layout].vao);
        // A draw left out still sets its state: the next draws take theirs from it.
        if (which == Draws::All || (which != Draws::None && (op.count <= kSmallDraw) == (which == Draws::Small)))
          glDrawArrays(op.mode, GLint(op.first), GLsizei(op.count));
        break;
      case kClear:
        if (op.fbo != fbo) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(fbo = op.fbo));
        // Applied without a flag, because glClear obeys the scissor box and the write masks.
        apply_pixel(op.pixel);  // its colour and depth masks too
        glClearColor(op.clear_color[0], op.clear_color[1], op.clear_color[2], op.clear_color[3]);
        glClearDepth(op.clear_depth);
        glClear(op.mask);
        break;
      case kCopy:
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(op.fbo));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, GLuint(op.copy_tex));
        if (op.alloc)
          glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLint(op.x), GLint(op.y), GLsizei(op.w), GLsizei(op.h), 0);
        else
          glCopyTexSubImage2D(GL_TEXTURE_2D, 0, GLint(op.tx), GLint(op.ty), GLint(op.x), GLint(op.y), GLsizei(op.w), GLsizei(op.h));
        break;
      case kRead:
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(op.fbo));
        // Four bytes a pixel, so 640 x 480 takes 1,228,800. Each read-back overwrites the one
        // before.
        read_buf_.resize(size_t(op.w) * op.h * 4);
        glReadPixels(GLint(op.x), GLint(op.y), GLsizei(op.w), GLsizei(op.h), GL_RGBA, GL_UNSIGNED_BYTE,
                     read_buf_.data());
        break;
      case kFlush: glFlush(); break;
    }
  }
  // Waits until GL has completed the work, so that a time taken around play includes the
  // rasterising and not just the issuing of calls.
  glFinish();
}

}  // namespace glr
