// Message table writer (see msg_writer.h).
#include "tools/lib/msg_writer.h"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {
[[noreturn]] void fail(const std::string& origin, int line, const std::string& what) {
  throw std::runtime_error(origin + ":" + std::to_string(line) + ": " + what);
}

// One UTF-8 sequence at s[i] to a code point; advances i.
u32 utf8_next(const std::string& s, size_t& i, const std::string& origin, int line) {
  auto b = [&](size_t k) { return static_cast<u8>(s[k]); };
  u32 c = b(i);
  int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (more < 0 || i + more >= s.size()) fail(origin, line, "bad UTF-8");
  if (more) c &= 0x3F >> more;
  for (int k = 1; k <= more; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) fail(origin, line, "bad UTF-8");
    c = c << 6 | (b(i + k) & 0x3F);
  }
  i += more + 1;
  return c;
}

void put_utf16(std::vector<u16>& out, u32 c) {
  if (c < 0x10000) {
    out.push_back(static_cast<u16>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<u16>(0xD800 | c >> 10));
    out.push_back(static_cast<u16>(0xDC00 | (c & 0x3FF)));
  }
}

long number(const std::string& field, const std::string& origin, int line, long lo, long hi) {
  size_t used = 0;
  long v = 0;
  try {
    v = std::stol(field, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != field.size() || v < lo || v > hi) fail(origin, line, "bad number '" + field + "'");
  return v;
}

std::vector<u16> text_units(const std::string& s, const std::string& origin, int line) {
  std::vector<u16> out;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char e = s[i + 1];
      i += 2;
      if (e == 'n') out.push_back(10);
      else if (e == '\\' || e == '{') out.push_back(static_cast<u16>(e));
      else fail(origin, line, std::string("unknown escape \\") + e);
      continue;
    }
    if (s[i] == '{') {
      size_t end = s.find('}', i);
      if (end == std::string::npos) fail(origin, line, "insertion without '}'");
      out.push_back(11);
      out.push_back(static_cast<u16>(number(s.substr(i + 1, end - i - 1), origin, line, 0, 65535)));
      i = end + 1;
      continue;
    }
    u32 c = utf8_next(s, i, origin, line);
    if (c == 0) fail(origin, line, "NUL in a text");
    put_utf16(out, c);
  }
  return out;
}

void put32(std::vector<u8>& v, size_t at, u32 x) {
  for (int k = 0; k < 4; ++k) v[at + k] = static_cast<u8>(x >> (8 * k));
}
}  // namespace

std::vector<MsgSrc> msg_parse(const std::string& text, const std::string& origin) {
  std::vector<MsgSrc> out;
  std::istringstream in(text);
  std::string l;
  for (int line = 1; std::getline(in, l); ++line) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty() || l[0] == '#') continue;
    size_t a = l.find(' '), b = a == std::string::npos ? a : l.find(' ', a + 1);
    if (b == std::string::npos) fail(origin, line, "expected: id flag se_id text");
    size_t c = l.find(' ', b + 1);
    MsgSrc m;
    m.line = line;
    m.id = static_cast<s32>(number(l.substr(0, a), origin, line, INT32_MIN, INT32_MAX));
    m.flag = static_cast<u8>(number(l.substr(a + 1, b - a - 1), origin, line, 0, 255));
    m.se_id = static_cast<u8>(number(l.substr(b + 1, c == std::string::npos ? c : c - b - 1), origin, line, 0, 255));
    if (c != std::string::npos) m.text = text_units(l.substr(c + 1), origin, line);
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<MsgSrc> msg_parse_file(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << f.rdbuf();
  return msg_parse(s.str(), path.string());
}

std::vector<u8> msg_table_build(std::vector<MsgSrc> msgs) {
  // A 0 unit ends the text (swapping and decoding stop there); an insertion
  // code takes the unit after it as its slot number, one of the 35 number
  // slots (1 standing for the player name).
  constexpr u16 kNumSlots = 35;
  for (const MsgSrc& m : msgs)
    for (size_t k = 0; k < m.text.size(); ++k) {
      const std::string what = "message " + std::to_string(m.id);
      if (m.text[k] == 0) throw std::runtime_error(what + " holds a 0 unit");
      if (m.text[k] != 11) continue;
      if (k + 1 == m.text.size()) throw std::runtime_error(what + ": insertion without its slot number");
      if (m.text[++k] >= kNumSlots) throw std::runtime_error(what + ": insertion slot " + std::to_string(m.text[k]) + " past the 35 slots");
    }
  return msg_table_build_unchecked(std::move(msgs));
}

std::vector<u8> msg_table_build_unchecked(std::vector<MsgSrc> msgs) {
  std::stable_sort(msgs.begin(), msgs.end(), [](const MsgSrc& a, const MsgSrc& b) { return a.id < b.id; });
  for (size_t i = 1; i < msgs.size(); ++i)
    if (msgs[i].id == msgs[i - 1].id)
      throw std::runtime_error("message " + std::to_string(msgs[i].id) + " given twice");
  std::vector<u8> out(4 + 8 * msgs.size());
  put32(out, 0, static_cast<u32>(msgs.size()));
  for (size_t i = 0; i < msgs.size(); ++i) {
    const MsgSrc& m = msgs[i];
    put32(out, 4 + 8 * i, static_cast<u32>(m.id));
    put32(out, 8 + 8 * i, static_cast<u32>(out.size()));  // always even: every piece is
    out.push_back(m.flag);
    out.push_back(m.se_id);
    for (u16 u : m.text) {
      out.push_back(static_cast<u8>(u));
      out.push_back(static_cast<u8>(u >> 8));
    }
    out.push_back(0);
    out.push_back(0);
  }
  return out;
}

std::string msg_table_cpp(const std::vector<u8>& image, const std::string& origin) {
  std::string s = "// Generated by mkmsgtbl from " + origin + ". Do not edit.\n#include \"engine/vq_msg.h\"\n\n";
  s += "alignas(4) u8 system_msg_data[] = {";
  char buf[8];
  for (size_t i = 0; i < image.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s%u,", i % 16 ? " " : "\n  ", image[i]);
    s += buf;
  }
  s += "\n};\nconst u32 system_msg_data_size = " + std::to_string(image.size()) + ";\n";
  return s;
}
