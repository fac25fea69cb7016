// Fragment programs generated from the TEV set-up, alpha compare and fog
// (one program per distinct configuration, cached by the renderer). Register
// and konstant colours, alpha references and fog parameters are uniforms.
#include <cstdio>
#include "host/gl_state.h"

namespace glr {
namespace {

const char* kSwz = "rgba";

// Turns a swap table row into a GLSL swizzle: 0, 1, 2, 3 gives ".rgba" and 0, 0, 0, 3 gives
// ".rrra". The masks keep both lookups in range.
std::string swizzle(const State& s, u32 table) {
  std::string r = ".";
  for (int i = 0; i < 4; ++i) r += kSwz[s.swap[table & 3][i] & 3];
  return r;
}

const char* color_arg(u32 a) {
  static const char* t[16] = {"r0.rgb", "r0.aaa", "r1.rgb", "r1.aaa", "r2.rgb", "r2.aaa", "r3.rgb", "r3.aaa",
                              "tex.rgb", "tex.aaa", "ras.rgb", "ras.aaa", "vec3(1.0)", "vec3(0.5)",
                              "kon.rgb", "vec3(0.0)"};
  return t[a & 15];
}
const char* alpha_arg(u32 a) {
  static const char* t[8] = {"r0.a", "r1.a", "r2.a", "r3.a", "tex.a", "ras.a", "kon.a", "0.0"};
  return t[a & 7];
}
// Selectors 0 to 7 are the eighths from 1.0 down to 1/8. From 16 to 31 the low two bits pick the
// register and the next two the channel: 22 - 16 = 6 gives u_k[2].g. Other values without a case
// give 1.0.
std::string konst_color(u32 sel) {
  char b[64];
  if (sel < 8) snprintf(b, sizeof b, "vec3(%d.0 / 8.0)", 8 - int(sel));
  else if (sel >= 12 && sel < 16) snprintf(b, sizeof b, "u_k[%u].rgb", sel - 12);
  else if (sel >= 16 && sel < 32) snprintf(b, sizeof b, "vec3(u_k[%u].%c)", (sel - 16) & 3, kSwz[(sel - 16) >> 2]);
  else snprintf(b, sizeof b, "vec3(1.0)");
  return b;
}
// Numbered as in konst_color, except that 12 to 15 name whole colours there and fall through to
// 1.0 here.
std::string konst_alpha(u32 sel) {
  char b[64];
  if (sel < 8) snprintf(b, sizeof b, "(%d.0 / 8.0)", 8 - int(sel));
  else if (sel >= 16 && sel < 32) snprintf(b, sizeof b, "u_k[%u].%c", (sel - 16) & 3, kSwz[(sel - 16) >> 2]);
  else snprintf(b, sizeof b, "1.0");
  return b;
}
const char* bias(u32 b) { return b == 1 ? " + 0.5" : b == 2 ? " - 0.5" : ""; }
const char* scale(u32 s) { return s == 1 ? " * 2.0" : s == 2 ? " * 4.0" : s == 3 ? " * 0.5" : ""; }

// Comparison operations of a stage: d + (a OP b ? c : 0), on 8-bit values.
std::string color_compare(u32 op) {
  switch (op) {
    case 8: return "(q8(a.r) > q8(b.r) ? c : vec3(0.0))";
    case 9: return "(q8(a.r) == q8(b.r) ? c : vec3(0.0))";
    case 10: return "(q16(a.gr) > q16(b.gr) ? c : vec3(0.0))";
    case 11: return "(q16(a.gr) == q16(b.gr) ? c : vec3(0.0))";
    // The wide forms join channels into one integer with the last-named channel lowest: q24(a.bgr)
    // weighs blue by 65536, green by 256 and red by 1. Cases 14 and 15 instead choose for each
    // channel separately.
    case 12: return "(q24(a.bgr) > q24(b.bgr) ? c : vec3(0.0))";
    case 13: return "(q24(a.bgr) == q24(b.bgr) ? c : vec3(0.0))";
    case 14: return "mix(vec3(0.0), c, greaterThan(q8v(a), q8v(b)))";
    default: return "mix(vec3(0.0), c, equal(q8v(a), q8v(b)))";
  }
}
// A template rather than finished GLSL: ca and cb stand for the stage's colour inputs, a, b and c
// for its alpha inputs, and fragment_source swaps in the real variable names.
std::string alpha_compare_op(u32 op) {
  switch (op) {
    case 8: return "(q8(ca.r) > q8(cb.r) ? c : 0.0)";
    case 9: return "(q8(ca.r) == q8(cb.r) ? c : 0.0)";
    case 10: return "(q16(ca.gr) > q16(cb.gr) ? c : 0.0)";
    case 11: return "(q16(ca.gr) == q16(cb.gr) ? c : 0.0)";
    case 12: return "(q24(ca.bgr) > q24(cb.bgr) ? c : 0.0)";
    case 13: return "(q24(ca.bgr) == q24(cb.bgr) ? c : 0.0)";
    case 14: return "(q8(a) > q8(b) ? c : 0.0)";
    default: return "(q8(a) == q8(b) ? c : 0.0)";
  }
}
std::string compare(u32 fn, const char* ref) {
  static const char* ops[8] = {"false", "<", "==", "<=", ">", "!=", ">=", "true"};
  // The constant results mention neither a8 nor the reference, so such a test needs no uniform.
  if (fn == 0 || fn == 7) return ops[fn];
  return std::string("(a8 ") + ops[fn] + " " + ref + ")";
}
}  // namespace

// Must cover whatever fragment_source reads from the state, or two set-ups needing different
// programs would share one. Stages beyond the clamped count are left out, so leftovers there cause
// no extra programs. The key is raw bytes and may contain zeros, so it has to be handled by
// length.
std::string program_key(const State& s) {
  std::string k;
  const u32 n = s.num_stages < 1 ? 1 : s.num_stages > 16 ? 16 : s.num_stages;
  k.reserve(16 + n * sizeof(TevStage));
  k.push_back(char(n));
  k.append(reinterpret_cast<const char*>(s.tev), n * sizeof(TevStage));
  k.append(reinterpret_cast<const char*>(s.swap), sizeof s.swap);
  k.push_back(char(s.ac_comp0));
  k.push_back(char(s.ac_op));
  k.push_back(char(s.ac_comp1));
  k.push_back(char(s.fog_type));
  k.push_back(char(s.num_texgens));
  return k;
}

// The depth line maps the console's range onto GL's -w to w: with w = 10, z = -10 gives -10
// (near), -5 gives 0 and 0 gives 10 (far). The outputs must match the inputs fragment_source
// declares by name and type.
const char* vertex_source() {
  return R"(#version 330 core
layout(location = 0) in vec4 a_pos;
layout(location = 1) in vec4 a_c0;
layout(location = 2) in vec4 a_c1;
layout(location = 3) in vec3 a_tc0;
layout(location = 4) in vec3 a_tc1;
layout(location = 5) in vec3 a_tc2;
layout(location = 6) in vec3 a_tc3;
layout(location = 7) in vec3 a_tc4;
layout(location = 8) in vec3 a_tc5;
layout(location = 9) in vec3 a_tc6;
layout(location = 10) in vec3 a_tc7;
layout(location = 11) in float a_ez;
out vec4 v_c0;
out vec4 v_c1;
// One variable a coordinate: the linker drops those a program never reads.
out vec3 v_tc0, v_tc1, v_tc2, v_tc3, v_tc4, v_tc5, v_tc6, v_tc7;
out float v_ez;
void main() {
  // The console's clip depth runs from -w (near) to 0 (far) and its screen
  // y grows downward; framebuffer row 0 holds the top line.
  gl_Position = vec4(a_pos.x, -a_pos.y, 2.0 * a_pos.z + a_pos.w, a_pos.w);
  v_c0 = a_c0; v_c1 = a_c1;
  v_tc0 = a_tc0; v_tc1 = a_tc1; v_tc2 = a_tc2; v_tc3 = a_tc3;
  v_tc4 = a_tc4; v_tc5 = a_tc5; v_tc6 = a_tc6; v_tc7 = a_tc7;
  v_ez = a_ez;
}
)";
}

// Emits a fixed prologue, one block per stage, then the alpha test and fog. r0 to r3 start from
// the uniforms and carry results between stages, while last follows the newest result whichever
// register it went to. sample_map spells out each unit because GLSL 3.30 allows only constant
// indices into a sampler array.
std::string fragment_source(const State& s) {
  std::string f = R"(#version 330 core
in vec4 v_c0;
in vec4 v_c1;
in vec3 v_tc0, v_tc1, v_tc2, v_tc3, v_tc4, v_tc5, v_tc6, v_tc7;
in float v_ez;
uniform sampler2D u_tex[8];
uniform vec4 u_reg[4];
uniform vec4 u_k[4];
uniform ivec2 u_aref;
uniform vec4 u_fog;      // start, end, -, -
uniform vec4 u_fogcol;
out vec4 o_col;
int q8(float v) { return int(clamp(v, 0.0, 1.0) * 255.0 + 0.5); }
ivec3 q8v(vec3 v) { return ivec3(clamp(v, 0.0, 1.0) * 255.0 + 0.5); }
int q16(vec2 v) { return q8(v.x) * 256 + q8(v.y); }
int q24(vec3 v) { return (q8(v.x) * 256 + q8(v.y)) * 256 + q8(v.z); }
vec4 sample_map(int m, vec3 tc) {
  vec2 st = tc.z != 0.0 ? tc.xy / tc.z : tc.xy;
  if (m == 0) return texture(u_tex[0], st);
  if (m == 1) return texture(u_tex[1], st);
  if (m == 2) return texture(u_tex[2], st);
  if (m == 3) return texture(u_tex[3], st);
  if (m == 4) return texture(u_tex[4], st);
  if (m == 5) return texture(u_tex[5], st);
  if (m == 6) return texture(u_tex[6], st);
  return texture(u_tex[7], st);
}
void main() {
  vec4 r0 = u_reg[0], r1 = u_reg[1], r2 = u_reg[2], r3 = u_reg[3];
  vec4 ras, tex, kon;
  vec3 a, b, c, d;
  float aa, ab, ac, ad;
  vec4 last = r0;
)";
  const u32 n = s.num_stages < 1 ? 1 : s.num_stages > 16 ? 16 : s.num_stages;
  char buf[512];
  for (u32 i = 0; i < n; ++i) {
    const TevStage& t = s.tev[i];
    // Each stage gets its own scope, so cr and ar can be declared again in the next.
    f += "  {\n";
    if (t.chan == 4 || t.chan == 0 || t.chan == 2) f += "    ras = v_c0" + swizzle(s, t.ras_swap) + ";\n";
    else if (t.chan == 5 || t.chan == 1 || t.chan == 3) f += "    ras = v_c1" + swizzle(s, t.ras_swap) + ";\n";
    else f += "    ras = vec4(0.0);\n";
    // A map without a valid coordinate is sampled at (0, 0), its third component 1 leaving the
    // division harmless. Without a map the stage sees opaque white.
    if (t.map < 8 && t.coord < 8) {
      snprintf(buf, sizeof buf, "    tex = sample_map(%u, v_tc%u)%s;\n", t.map, t.coord,
               swizzle(s, t.tex_swap).c_str());
      f += buf;
    } else if (t.map < 8) {
      snprintf(buf, sizeof buf, "    tex = sample_map(%u, vec3(0.0, 0.0, 1.0))%s;\n", t.map, swizzle(s, t.tex_swap).c_str());
      f += buf;
    } else {
      f += "    tex = vec4(1.0);\n";
    }
    f += "    kon = vec4(" + konst_color(t.kcsel) + ", " + konst_alpha(t.kasel) + ");\n";
    // Inputs are copied before anything is written, so a stage may read and overwrite the same
    // register.
    snprintf(buf, sizeof buf, "    a = %s; b = %s; c = %s; d = %s;\n", color_arg(t.cin[0]), color_arg(t.cin[1]),
             color_arg(t.cin[2]), color_arg(t.cin[3]));
    f += buf;
    snprintf(buf, sizeof buf, "    aa = %s; ab = %s; ac = %s; ad = %s;\n", alpha_arg(t.ain[0]), alpha_arg(t.ain[1]),
             alpha_arg(t.ain[2]), alpha_arg(t.ain[3]));
    f += buf;
    std::string cres;
    // Operations 0 and 1 add or subtract a blend. With d = 0, a = 0.2, b = 0.6, c = 0.5, bias 1
    // and scale 1, adding gives (0 + 0.4 + 0.5) * 2 = 1.8, which the clamp below may cut to 1.0.
    // Comparisons take neither bias nor scale.
    if (t.cop <= 1)
      cres = std::string("(d ") + (t.cop ? "-" : "+") + " mix(a, b, c)" + bias(t.cbias) + ")" + scale(t.cscale);
    else
      cres = "(d + " + color_compare(t.cop) + ")";
    std::string ares;
    if (t.aop <= 1) {
      ares = std::string("(ad ") + (t.aop ? "-" : "+") + " mix(aa, ab, ac)" + bias(t.abias) + ")" + scale(t.ascale);
    } else {
      // Alpha comparisons look at the colour inputs for the multi-channel forms.
      std::string cmp = alpha_compare_op(t.aop);
      auto rep = [&](const std::string& from, const std::string& to) {
        // Searches from the start after each replacement, so it ends only if the new text doesn't
        // contain the old; that holds for the pairs below. Operation 14 becomes "(q8(aa) > q8(ab)
        // ? ac : 0.0)".
        for (size_t pos; (pos = cmp.find(from)) != std::string::npos;) cmp.replace(pos, from.size(), to);
      };
      rep("ca.", "a.");
      rep("cb.", "b.");
      rep("(a)", "(aa)");
      rep("(b)", "(ab)");
      rep("? c :", "? ac :");
      ares = "(ad + " + cmp + ")";
    }
    // Unclamped results may leave 0 to 1, within about -4.02 to 4.01, and reach later stages that
    // way.
    const std::string lo = "-1024.0 / 255.0", hi = "1023.0 / 255.0";
    const std::string cexpr = t.cclamp ? "clamp(" + cres + ", 0.0, 1.0)" : "clamp(" + cres + ", " + lo + ", " + hi + ")";
    const std::string aexpr = t.aclamp ? "clamp(" + ares + ", 0.0, 1.0)" : "clamp(" + ares + ", " + lo + ", " + hi + ")";
    f += "    vec3 cr = " + cexpr + ";\n    float ar = " + aexpr + ";\n";
    snprintf(buf, sizeof buf, "    r%u.rgb = cr; r%u.a = ar; last.rgb = cr; last.a = ar;\n  }\n", t.cout & 3, t.aout & 3);
    f += buf;
  }
  // The test compares whole numbers from 0 to 255, matching the integer references; q8 also clamps
  // an alpha out of range.
  f += "  int a8 = q8(last.a);\n";
  std::string c0 = compare(s.ac_comp0, "u_aref.x"), c1 = compare(s.ac_comp1, "u_aref.y");
  // On booleans != is exclusive or and == its opposite, so the four entries are and, or, xor and
  // xnor.
  static const char* aops[4] = {"&&", "||", "!=", "=="};
  f += "  bool pass = (" + c0 + ") " + aops[s.ac_op & 3] + " (" + c1 + ");\n";
  f += "  if (!pass) discard;\n";
  f += "  vec4 col = clamp(last, 0.0, 1.0);\n";
  if (s.fog_type >= 2) {
    // Equal start and end would divide by zero and yield no fog instead. From 100 to 300, an eye
    // distance of 150 gives fx = 0.25; type 4 then makes ff = 1 - 2^-2 = 0.75, and the linear
    // default 0.25.
    f += "  float fx = u_fog.y != u_fog.x ? clamp((v_ez - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0) : 0.0;\n";
    switch (s.fog_type & 7) {
      case 4: f += "  float ff = 1.0 - exp2(-8.0 * fx);\n"; break;
      case 5: f += "  float ff = 1.0 - exp2(-8.0 * fx * fx);\n"; break;
      case 6: f += "  float ff = exp2(-8.0 * (1.0 - fx));\n"; break;
      case 7: f += "  float ff = exp2(-8.0 * (1.0 - fx) * (1.0 - fx));\n"; break;
      default: f += "  float ff = fx;\n"; break;
    }
    // Only the colour is fogged; alpha goes out as the stages left it, clamped.
    f += "  col.rgb = mix(col.rgb, u_fogcol.rgb, ff);\n";
  }
  f += "  o_col = col;\n}\n";
  return f;
}

}  // namespace glr
