#include "base/text_utf8.h"
#include <iconv.h>
#include <cerrno>
#include <cstdio>

namespace {
// One converter per thread, opened on first use: opening one costs far more
// than converting a line (a sweep that refuses thousands of damaged files
// says each refusal). A converter carries shift state, so each text starts
// from the initial state.
struct Cp932Reader {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  ~Cp932Reader() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

bool is_ascii(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}
}  // namespace

std::string sjis_to_utf8(const char* s, size_t n) {
  // Code page 932 keeps the ASCII bytes as they are.
  if (is_ascii(s, n)) return std::string(s, n);
  thread_local Cp932Reader reader;
  iconv_t cd = reader.cd;
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(s, n);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char* from = const_cast<char*>(s);
  size_t from_left = n;
  char buf[256];
  while (from_left > 0) {
    char* to = buf;
    size_t to_left = sizeof buf;
    const size_t r = iconv(cd, &from, &from_left, &to, &to_left);
    out.append(buf, size_t(to - buf));
    if (r == size_t(-1) && errno != E2BIG) {
      // A byte that is no character (or a lead byte cut off): shown as '?'.
      out.push_back('?');
      ++from;
      --from_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

bool is_utf8(const char* s, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  for (size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // Overlong two-byte forms and lead bytes past U+10FFFF are not UTF-8.
    if (len == 0 || b == 0xC0 || b == 0xC1 || b > 0xF4 || i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

std::string host_text_utf8(const char* s, size_t n) {
  return is_utf8(s, n) ? std::string(s, n) : sjis_to_utf8(s, n);
}

std::string utf16_to_utf8(const char16_t* s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      out.push_back('?');
      continue;
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string printable_ascii(const char* s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += b >= 0x20 && b < 0x7F ? std::string(1, s[i]) : std::string(hex);
  }
  return out;
}
