// Helpers shared by the units of the parameter database: fixed-width text
// fields and linear scans of a sheet's rows.
#pragma once
#include <cstring>
#include <span>
#include <string_view>
#include <unordered_map>
#include "game/p_param.h"

namespace param_util {

// End of the map-link rows the load accepted (a row of another kind ends
// them before `tag_max`); null while the sheet is missing.
extern u8* maplink_rows_end;

// A text field of fixed width; a field with no terminator is its whole width.
// `len` is strlen(s): a scan over many rows measures its name once.
inline bool text_eq(const char* field, size_t width, const char* s, size_t len) {
  return len <= width && std::memcmp(field, s, len) == 0 && (len == width || field[len] == 0);
}
inline bool text_eq(const char* field, size_t width, const char* s) {
  return text_eq(field, width, s, std::strlen(s));
}
template <size_t N>
inline bool text_eq(const char (&field)[N], const char* s) { return text_eq(field, N, s); }
// The text of a fixed-width field, terminated.
template <size_t N>
struct FieldText {
  char s[N + 1];
  explicit FieldText(const char* field) {
    size_t n = strnlen(field, N);
    std::memcpy(s, field, n);
    s[n] = 0;
  }
};

// The leading decimal digits of a fixed-width text, saturated at 0x7fffffff
// (0 when it starts with none).
inline s32 leading_digits(const char* s, size_t width) {
  u32 v = 0;
  for (size_t i = 0; i < width && s[i] >= '0' && s[i] <= '9'; ++i) {
    u32 d = static_cast<u32>(s[i] - '0');
    v = v > (0x7fffffffu - d) / 10 ? 0x7fffffffu : v * 10 + d;
  }
  return static_cast<s32>(v);
}

template <class T>
std::span<T> rows_of(PARAM_SHEET* sh) {
  if (!sh || sh->tag_max < 1) return {};
  return {param_rows<T>(sh), static_cast<size_t>(sh->tag_max)};
}

template <class T, class K>
T* find_key(PARAM_SHEET* sh, s32 id, K T::*key) {
  for (T& r : rows_of<T>(sh))
    if (static_cast<s32>(r.*key) == id) return &r;
  return nullptr;
}
template <class T, size_t N>
T* find_name(PARAM_SHEET* sh, const char* name, char (T::*field)[N]) {
  const size_t len = std::strlen(name);
  for (T& r : rows_of<T>(sh))
    if (text_eq(r.*field, N, name, len)) return &r;
  return nullptr;
}

// The rows of a sheet by the text of one name field, for loaders that look
// up many names at once: `find` answers what find_name answers (the first
// row of that name), without scanning the sheet for each name.
template <class T, size_t N>
class NameIndex {
 public:
  NameIndex(PARAM_SHEET* sh, char (T::*field)[N], bool (*take)(const T&) = nullptr) {
    auto rows = rows_of<T>(sh);
    map_.reserve(rows.size());
    for (T& r : rows)
      if (!take || take(r)) map_.try_emplace(std::string_view(r.*field, strnlen(r.*field, N)), &r);
  }
  T* find(const char* name) const {
    auto it = map_.find(std::string_view(name));
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string_view, T*> map_;
};

}  // namespace param_util
