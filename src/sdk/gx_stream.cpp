// Framing of the command stream: walks opcodes, checks every length against
// the end of the list it is in, and follows display-list calls.
#include "sdk/gx_stream.h"
#include <cstdarg>
#include "base/byte_order.h"
#include "base/trace.h"
#include "sdk/gx.h"
#include "sdk/os_arena.h"

namespace gxs {
namespace {
u32 g_dev_lines;
// Stops a list that calls itself, directly or through others, before the recursion uses up the
// host's stack.
constexpr int kMaxCallDepth = 8;
// Also the size of the word buffer in run_list, which refuses longer payloads before copying them.
constexpr u32 kMaxStateWords = 64;

// cut, when given, takes the offset of a command the end of the data cuts
// short (the top level of a FIFO the processor is still writing): the run
// stops before it without a development line.
bool run_list(const u8* p, u32 size, Visitor* v, VtxState& vs, int depth, u32* cut = nullptr);

// Keeps the vertex layout that draw lengths depend on. Indices out of range are dropped silently,
// so they never reach the tables. vs is shared by nested lists, so a change made in a called list
// still holds after it returns.
void apply_vtx_state(u8 cmd, const u32* w, u32 n, VtxState& vs) {
  if (cmd == kVtxDescClear) {
    for (auto& d : vs.desc) d = 0;
  } else if (cmd == kVtxDesc && n >= 2 && w[0] < 21) {
    vs.desc[w[0]] = u8(w[1] & 3);
  } else if (cmd == kVtxAttrFmt && n >= 5 && w[0] < 8 && w[1] < 21) {
    vs.fmt[w[0]][w[1]] = AttrFmt{u8(w[2]), u8(w[3]), u8(w[4])};
  } else if (cmd == kReset) {
    vs = VtxState{};
  }
}
}  // namespace

// Bytes of one directly given attribute. A normal with cnt set has nine components, so as floats
// it takes 9 * 4 = 36.
u32 attr_size(u32 attr, const AttrFmt& f) {
  static const u8 comp_bytes[8] = {1, 1, 2, 2, 4, 0, 0, 0};
  if (attr < 9) return 1;  // matrix indices: one byte
  if (attr == 9) return (f.cnt ? 3 : 2) * comp_bytes[f.type & 7];
  if (attr == 10) return (f.cnt ? 9 : 3) * comp_bytes[f.type & 7];
  if (attr == 11 || attr == 12) {
    static const u8 clr_bytes[8] = {2, 3, 4, 2, 3, 4, 4, 4};
    return clr_bytes[f.type & 7];
  }
  return (f.cnt ? 2 : 1) * comp_bytes[f.type & 7];
}

// Only direct attributes depend on fmt; indexed ones add 1 or 2 bytes whatever the format.
u32 vertex_size(const VtxState& vs, u32 fmt) {
  u32 n = 0;
  for (u32 a = 0; a < 21; ++a) {
    switch (vs.desc[a]) {
      case 1: n += attr_size(a, vs.fmt[fmt & 7][a]); break;
      case 2: n += 1; break;
      case 3: n += 2; break;
      default: break;
    }
  }
  return n;
}

// The range must fit inside a single region. Size is compared with the room left after the
// address, instead of adding the two, so a huge size cannot wrap round and pass.
bool mem_ok(u32 addr, u64 size) {
  using namespace os_mem;
  const u64 lo = addr;
  auto in = [&](std::uintptr_t base, u32 sz) { return lo >= base && lo <= base + sz && size <= base + sz - lo; };
  return in(kMem1Base, kMem1Size) || in(kMem2Base, kMem2Size) || in(kStackBase, kStackSize);
}

void dev_line(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  ++g_dev_lines;
  fprintf(stderr, "gx: %s\n", buf);
  gh_trace("gx: %s", buf);
}
u32 dev_line_count() { return g_dev_lines; }

namespace {
bool run_list(const u8* p, u32 size, Visitor* v, VtxState& vs, int depth, u32* cut) {
  u32 i = 0;
  // Only the top level gets cut, so a command cut short inside a called list is an error: that
  // list's length is already final.
  const auto held_back = [&](u32 at) {
    if (!cut) return false;
    *cut = at;
    return true;
  };
  while (i < size) {
    const u8 op = p[i];
    const u32 at = i;
    if (op == kOpNop || op == kOpInvVtxCache) {
      ++i;
    } else if (op == kOpCallList) {
      if (size - i < 9) {
        if (held_back(at)) return true;
        dev_line("display list call cut short at +%u", at);
        return false;
      }
      const u32 addr = load_be32(p + i + 1), len = load_be32(p + i + 5);
      i += 9;
      if (depth >= kMaxCallDepth) {
        dev_line("display lists nested too deep at +%u", at);
        return false;
      }
      if (len == 0) continue;
      if (!mem_ok(addr, len)) {
        dev_line("display list 0x%08x (%u bytes) outside game memory", addr, len);
        return false;
      }
      if (v) v->enter_list();
      const bool ok = run_list(from_addr32<const u8>(addr), len, v, vs, depth + 1);
      // Comes before the check of ok so that the visitor's enter and leave calls stay paired when
      // the list fails.
      if (v) v->leave_list();
      if (!ok) return false;
    } else if (op == kOpState) {
      if (size - i < 4) {
        if (held_back(at)) return true;
        dev_line("state command cut short at +%u", at);
        return false;
      }
      const u8 cmd = p[i + 1];
      const u32 len = load_be16(p + i + 2);
      if (cmd == 0 || cmd >= kCmdCount || (len & 3) || len / 4 > kMaxStateWords) {
        dev_line("unknown state command %u (%u bytes) at +%u", cmd, len, at);
        return false;
      }
      if (size - i - 4 < len) {
        if (held_back(at)) return true;
        dev_line("state command %u runs past the end of the list at +%u", cmd, at);
        return false;
      }
      u32 w[kMaxStateWords];
      for (u32 k = 0; k < len / 4; ++k) w[k] = load_be32(p + i + 4 + 4 * k);
      i += 4 + len;
      apply_vtx_state(cmd, w, len / 4, vs);
      if (cmd == kDrawSync) {
        if (v) v->state(cmd, w, len / 4);
        // Reported after the visitor has seen the command, and so after everything recorded ahead
        // of it. An empty payload counts as token 0.
        GXHostTokenReached(u16(len ? w[0] : 0));
        continue;
      }
      if (v) v->state(cmd, w, len / 4);
    } else if (op >= kOpDrawFirst && op < 0xC0) {
      if (size - i < 3) {
        if (held_back(at)) return true;
        dev_line("draw command cut short at +%u", at);
        return false;
      }
      const u32 fmt = op & 7, count = load_be16(p + i + 1);
      const u32 vsz = vertex_size(vs, fmt);
      const u64 bytes = u64(vsz) * count;
      // The subtraction cannot wrap, since at least 3 bytes were found above. Four vertices of 24
      // bytes need 96 here, and i then moves on by 99.
      if (bytes > size - i - 3) {
        if (held_back(at)) return true;
        dev_line("draw of %u vertices runs past the end of the list at +%u", count, at);
        return false;
      }
      if ((op & 0xF8) == 0x88) {
        dev_line("unknown primitive 0x%02x at +%u", op, at);
        return false;
      }
      // A draw without vertices is stepped over and never reaches the visitor.
      if (v && count) v->draw(u8(op & 0xF8), fmt, count, p + i + 3, u32(bytes), vs);
      i += 3 + u32(bytes);
    } else {
      dev_line("unknown opcode 0x%02x at +%u", op, at);
      return false;
    }
  }
  return true;
}
}  // namespace

// vs carries the layout from one call to the next. Without a visitor the framing is still checked,
// vs updated and tokens reported.
bool run(const u8* data, u32 size, Visitor* v, VtxState& vs) {
  if (v) v->begin_run();
  const bool ok = run_list(data, size, v, vs, 0);
  if (v) v->end_run();
  return ok;
}

// Returns how many bytes are used up: with a draw at +90 still incomplete in 100 bytes it returns
// 90, and the caller can offer that command again, with the same vs, once more data is there.
// After a malformed command it returns size.
u32 run_complete(const u8* data, u32 size, Visitor* v, VtxState& vs) {
  u32 cut = size;
  if (v) v->begin_run();
  run_list(data, size, v, vs, 0, &cut);
  if (v) v->end_run();
  return cut;
}

}  // namespace gxs
