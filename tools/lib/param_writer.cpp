/*
 * Turns text tables into sheet images and packs them. param_parse splits the text into sheets,
 * rows and fields that stay strings, trying each field on a scratch row so that errors carry their
 * source line. param_sheet_bytes later writes the same fields for real through param_set_field,
 * and param_pack_build hands the results to pack_build. Rows are filled in host byte order and
 * swapped to big-endian once complete, so the swap must come last. Field names, offsets and types
 * come from the layouts that param_sheet_order points to.
 */
#include "tools/lib/param_writer.h"
#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include "engine/layout.h"
#include "game/p_param.h"
#include "tools/lib/pack_writer.h"

namespace {
[[noreturn]] void fail(const std::string& origin, int line, const std::string& what) {
  throw std::runtime_error(origin + ":" + std::to_string(line) + ": " + what);
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

const ParamSheetEntry* sheet_desc(const std::string& file) {
  for (const ParamSheetEntry& e : param_sheet_order)
    if (file == e.file) return &e;
  return nullptr;
}

const ParamSheetEntry& desc_or_fail(const ParamSheetSrc& s, int line) {
  const ParamSheetEntry* d = sheet_desc(s.file);
  if (!d) fail(s.origin, line, "unknown sheet " + s.file);
  return *d;
}

// Kind 1 exists just for sheets with a second row layout; any other kind but 0 throws, so callers
// can use the result unchecked.
const Layout& row_layout(const ParamSheetSrc& s, int kind, int line) {
  const ParamSheetEntry& d = desc_or_fail(s, line);
  if (kind == 0) return *d.row;
  if (kind == 1 && d.row2) return *d.row2;
  fail(s.origin, line, "sheet " + s.file + " has no row kind " + std::to_string(kind));
}

// Stores an integer of a field's type in host order, checking its range
// (a 32-bit field takes signed and unsigned values alike).
void store_int(u8* p, LayoutType t, s64 v, const std::string& where, int line, const std::string& origin) {
  s64 lo, hi;
  switch (t) {
    case LayoutType::U8: case LayoutType::Bytes: lo = 0, hi = 0xff; break;
    case LayoutType::S8: lo = -128, hi = 127; break;
    case LayoutType::U16: lo = 0, hi = 0xffff; break;
    case LayoutType::S16: lo = -32768, hi = 32767; break;
    // The lower bound is the signed one and the upper the unsigned one, so -1 and 4294967295 both
    // pass and store the same four bytes.
    default: lo = -2147483648LL, hi = 0xffffffffLL; break;
  }
  if (v < lo || v > hi) fail(origin, line, where + ": value out of range");
  switch (layout_type_size(t)) {
    case 1: *p = static_cast<u8>(v); break;
    case 2: { u16 x = static_cast<u16>(v); std::memcpy(p, &x, 2); break; }
    default: { u32 x = static_cast<u32>(v); std::memcpy(p, &x, 4); break; }
  }
}
}  // namespace

std::string param_utf8_to_sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  // CP932 takes at most two bytes a character and UTF-8 at least one, so twice the input is room
  // enough and iconv does not stop for lack of space.
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inleft = utf8.size();
  char* o = out.data();
  size_t oleft = out.size();
  size_t r = iconv(cd, &in, &inleft, &o, &oleft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) throw std::runtime_error("text has no Shift-JIS form: " + utf8);
  out.resize(out.size() - oleft);
  return out;
}

std::vector<ParamSheetSrc> param_parse(const std::string& text, const std::string& origin) {
  std::vector<ParamSheetSrc> sheets;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    std::string l = trim(raw);
    if (l.empty() || l[0] == '#') continue;
    if (l.front() == '[') {
      if (l.back() != ']') fail(origin, line, "sheet line needs ]");
      ParamSheetSrc s;
      s.file = trim(l.substr(1, l.size() - 2));
      s.origin = origin;
      desc_or_fail(s, line);
      sheets.push_back(std::move(s));
      continue;
    }
    if (sheets.empty()) fail(origin, line, "a sheet line [name.bin] must come first");
    ParamSheetSrc& s = sheets.back();
    if (l == "row" || l.rfind("row ", 0) == 0) {
      ParamRowSrc r;
      r.line = line;
      std::string k = trim(l.substr(3));
      r.kind = k.empty() ? 0 : std::atoi(k.c_str());
      // Called for its check alone: a kind the sheet lacks is reported at the row line, before any
      // of the row's fields is read.
      row_layout(s, r.kind, line);
      s.rows.push_back(std::move(r));
      continue;
    }
    size_t eq = l.find('=');
    if (eq == std::string::npos) fail(origin, line, "expected name = value");
    std::string name = trim(l.substr(0, eq));
    std::string value = trim(l.substr(eq + 1));
    // A new sheet has no rows, so name = value lines set its header until the first row line;
    // after that they go to the latest row.
    if (s.rows.empty()) {
      if (name == "tag_max") {
        s.has_tag_max = true;
        s.tag_max = static_cast<s32>(std::strtol(value.c_str(), nullptr, 0));
      } else if (name == "pass") {
        s.pass = value;
      } else {
        fail(origin, line, "only tag_max and pass come before the first row");
      }
      continue;
    }
    ParamRowSrc& r = s.rows.back();
    ParamFieldSrc f{name, value, line};
    // Checked now, so that a misspelt field is reported where it is written.
    std::vector<u8> scratch(param_row_size(s, r.kind));
    param_set_field(s, r.kind, scratch.data(), f);
    r.fields.push_back(std::move(f));
  }
  return sheets;
}

std::vector<ParamSheetSrc> param_parse_dir(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  // Directory iteration has no set order; sorting keeps the order of the sheets, and so of the
  // pack entries, the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<ParamSheetSrc> all;
  for (const auto& p : files) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    for (ParamSheetSrc& s : param_parse(ss.str(), p.filename().string())) all.push_back(std::move(s));
  }
  return all;
}

u32 param_row_size(const ParamSheetSrc& sheet, int kind) { return row_layout(sheet, kind, 0).size; }

// Resolves the name one level a round, then writes the value. For `per[2].ene` the first round
// adds the offset of `per` plus two record sizes to base, switches l to the record's layout and
// leaves `ene` in rest; the second round finds that field and stores into it. row must hold
// param_row_size bytes. Elements the value does not cover keep what they held, except in a text
// field, which is cleared first.
void param_set_field(const ParamSheetSrc& sheet, int kind, u8* row, const ParamFieldSrc& f) {
  const ParamSheetEntry& d = desc_or_fail(sheet, f.line);
  const Layout* l = &row_layout(sheet, kind, f.line);
  const std::string& origin = sheet.origin;
  // A field addressed by bit.
  if (kind == 0 || d.row2 == nullptr) {
    for (const ParamBits& b : d.bits) {
      if (f.name != b.name) continue;
      s64 v = std::strtoll(f.value.c_str(), nullptr, 0);
      // A signed field of 4 bits takes -8 to 7, an unsigned one 0 to 15; the shifts are done in 64
      // bits so that a width of 32 does not overflow.
      s64 lo = b.is_signed ? -(s64{1} << (b.width - 1)) : 0;
      s64 hi = b.is_signed ? (s64{1} << (b.width - 1)) - 1 : (s64{1} << b.width) - 1;
      if (v < lo || v > hi) fail(origin, f.line, f.name + ": value out of range");
      param_bits_set(row, b, static_cast<s32>(v));
      return;
    }
  }
  // name, name[i] or name[i].member
  std::string rest = f.name;
  u32 base = 0;
  for (;;) {
    size_t br = rest.find('[');
    size_t dot = rest.find('.');
    // npos is the largest size_t, so min picks whichever mark comes first, or the whole name when
    // there is neither.
    std::string fname = rest.substr(0, std::min(br, dot));
    const LayoutField* lf = layout_find(*l, fname.c_str());
    if (!lf) fail(origin, f.line, "no field " + fname + " in " + l->name);
    long index = -1;
    if (br != std::string::npos && br < dot) {
      size_t close = rest.find(']', br);
      if (close == std::string::npos) fail(origin, f.line, "missing ]");
      index = std::strtol(rest.c_str() + br + 1, nullptr, 10);
      if (index < 0 || static_cast<u32>(index) >= lf->count) fail(origin, f.line, fname + ": index out of range");
      rest = rest.substr(close + 1);
    } else {
      rest = dot == std::string::npos ? "" : rest.substr(dot);
    }
    if (lf->type == LayoutType::Record) {
      if (index < 0) fail(origin, f.line, fname + " is a table of records: give an index");
      base += lf->offset + static_cast<u32>(index) * lf->sub->size;
      l = lf->sub;
      if (!rest.empty() && rest[0] == '.') {
        rest = rest.substr(1);
        continue;
      }
      // A record with a single field can be written without its member: name[i] goes round once
      // more with that field's name. With more fields the member has to be spelt out.
      if (!rest.empty() || l->fields.size() != 1) fail(origin, f.line, fname + "[i] needs .member");
      rest = l->fields[0].name;
      continue;
    }
    if (!rest.empty()) fail(origin, f.line, "unexpected " + rest);
    u8* p = row + base + lf->offset;
    u32 esize = layout_type_size(lf->type);
    // Without an index the whole field is a text; with one, as in name[2], control goes on to the
    // number path and sets a single byte.
    if (lf->type == LayoutType::Bytes && index < 0) {
      // Text, Shift-JIS and NUL-ended inside the field.
      std::string sj = param_utf8_to_sjis(f.value);
      // A length equal to the field is refused too, since the ending zero needs the last byte: a
      // field of 16 holds 15 bytes of Shift-JIS.
      if (sj.size() >= lf->count) fail(origin, f.line, fname + ": text longer than the field");
      std::memset(p, 0, lf->count);
      std::memcpy(p, sj.data(), sj.size());
      return;
    }
    std::istringstream vs(f.value);
    std::string tok;
    // name[3] gives first 3 and limit 4, so one value; without an index up to count values fill
    // the elements from 0 on.
    u32 n = 0, first = index >= 0 ? static_cast<u32>(index) : 0;
    u32 limit = index >= 0 ? first + 1 : lf->count;
    while (vs >> tok) {
      if (first + n >= limit) fail(origin, f.line, fname + ": too many values");
      u8* e = p + (first + n) * esize;
      if (lf->type == LayoutType::F32) {
        float v = std::strtof(tok.c_str(), nullptr);
        std::memcpy(e, &v, 4);
      } else {
        char* endp = nullptr;
        s64 v = std::strtoll(tok.c_str(), &endp, 0);
        if (!endp || *endp) fail(origin, f.line, fname + ": not a number: " + tok);
        store_int(e, lf->type, v, fname, f.line, origin);
      }
      ++n;
    }
    if (n == 0) fail(origin, f.line, fname + ": no value");
    return;
  }
}

std::vector<u8> param_sheet_bytes(const ParamSheetSrc& sheet) {
  const ParamSheetEntry& d = desc_or_fail(sheet, 0);
  std::vector<u8> out(sizeof(PARAM_SHEET), 0);
  PARAM_SHEET head{};
  std::string pass = param_utf8_to_sjis(sheet.pass);
  std::memcpy(head.pass, pass.data(), std::min(pass.size(), sizeof head.pass));
  // With no tag_max given, 10 rows and a div of 2 store 20; the check below divides that back to
  // 10 rows.
  s32 count = sheet.has_tag_max ? sheet.tag_max : static_cast<s32>(sheet.rows.size()) * d.div;
  // The stored count (divided for some sheets) is the number of rows the
  // finders walk: never negative, never more rows than the sheet holds.
  if (count < 0 || count > 0x7FFF || static_cast<size_t>(count / d.div) > sheet.rows.size())
    fail(sheet.origin, 0, sheet.file + ": tag_max " + std::to_string(count) + " does not fit the sheet's " +
                              std::to_string(sheet.rows.size()) + " rows");
  head.tag_max = static_cast<s16>(count);
  head.tag = nullptr;
  layout_host_to_be(PARAM_SHEET_layout, &head);
  std::memcpy(out.data(), &head, sizeof head);
  for (const ParamRowSrc& r : sheet.rows) {
    const Layout& l = row_layout(sheet, r.kind, r.line);
    // Starts at zero, so fields the source leaves out are written as 0.
    std::vector<u8> row(l.size, 0);
    // The sheets of two row kinds carry the kind in the row's first u16.
    if (d.row2) {
      // Written before the fields and in host order like them, so the swap after the loop covers
      // it too.
      u16 k = static_cast<u16>(r.kind);
      std::memcpy(row.data(), &k, 2);
    }
    for (const ParamFieldSrc& f : r.fields) param_set_field(sheet, r.kind, row.data(), f);
    layout_host_to_be(l, row.data());
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<u8> param_pack_build(const std::vector<ParamSheetSrc>& sheets) {
  std::vector<PackEntry> entries;
  for (const ParamSheetSrc& s : sheets) entries.push_back({s.file, param_sheet_bytes(s)});
  return pack_build(entries);
}

std::filesystem::path param_source_dir() {
  // The build names the source tree's data folder; __FILE__ may be relative.
  return std::filesystem::path(GH_DATA_DIR) / "param";
}
